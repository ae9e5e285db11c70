// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/Rules.h"

#include <QDialog>
#include <memory>

namespace Ui {
class RuleDialog;
}

// One rule: the text to look for, the item name it gives and, optionally, the
// method. Asked from an import preview's row ("以後都這樣分類").
class RuleDialog : public QDialog {
    Q_OBJECT
public:
    RuleDialog(const Rules::Rule &suggested, const QStringList &names, const QStringList &methods,
        QWidget *owner = nullptr);
    ~RuleDialog() override;

    Rules::Rule rule() const;
    // Accepts only a rule that can be stored and names an item of the list;
    // otherwise says why and stays.
    void accept() override;

private:
    std::unique_ptr<Ui::RuleDialog> ui;
    QStringList m_names;
};
