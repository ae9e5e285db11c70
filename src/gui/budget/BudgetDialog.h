// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/budget/Budgets.h"

#include <QDialog>
#include <memory>

namespace Ui {
class BudgetDialog;
}
class LedgerDocument;

// Monthly budgets: one per expense item name and one for the whole month,
// each holding from the month chosen on, and a figure for that month alone.
class BudgetDialog : public QDialog {
    Q_OBJECT
public:
    explicit BudgetDialog(LedgerDocument &document, QWidget *parent = nullptr);
    ~BudgetDialog() override;

    // Shows the figures of a month ("yyyymm" index of Schedule).
    void showMonth(int month);
    int month() const { return m_month; }
    // Writes what was changed, in one transaction; throws Exception, nothing
    // written, when a figure is not a whole amount of zero or more.
    void apply();
    void accept() override;

    // The settings the table's changes make, unchecked input refused.
    QList<Budgets::Setting> changes() const;

private:
    void chooseMonth();

    std::unique_ptr<Ui::BudgetDialog> ui;
    LedgerDocument &m_document;
    int m_month = 0;
    // The texts shown when the month was listed, to find what changed.
    QStringList m_items;
    // The settings the figures shown were read from: changes are made from them.
    QList<Budgets::Setting> m_shownSettings;
    QStringList m_shownFrom;
    QStringList m_shownOwn;
};
