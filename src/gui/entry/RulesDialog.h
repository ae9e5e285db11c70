// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/Rules.h"

#include <QDialog>
#include <memory>

class LedgerDocument;

namespace Ui {
class RulesDialog;
}

// The rules of a ledger in a small table: add, change, remove, and save all
// of them at once.
class RulesDialog : public QDialog {
    Q_OBJECT
public:
    RulesDialog(LedgerDocument &document, QWidget *owner = nullptr);
    ~RulesDialog() override;

    void addRule();
    void removeRule();
    QList<Rules::Rule> rules() const;
    // Saves the rules and closes; a rule that cannot be stored is named and the window stays.
    void accept() override;

private:
    std::unique_ptr<Ui::RulesDialog> ui;
    LedgerDocument &m_document;
    // The rules as read when the dialog opened: the edit is made from them.
    QList<Rules::Rule> m_read;
};
