// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lottery/LotteryBook.h"

#include <QDialog>
#include <memory>

namespace Ui {
class LotteryDialog;
}
class LedgerDocument;

// The invoice lottery of one period: its winning numbers, typed or read from
// a pasted announcement and kept in the ledger, the invoices of the period
// that win with their prize and the claim dates, and a prize recorded as
// income with one click.
class LotteryDialog : public QDialog {
    Q_OBJECT
public:
    explicit LotteryDialog(LedgerDocument &document, QWidget *owner = nullptr);
    ~LotteryDialog() override;

    Lottery::Period period() const;
    // Shows a period: its numbers as kept and its winning invoices.
    void choosePeriod(const Lottery::Period &period);
    // Fills the number fields from the pasted announcement (and its period).
    void readAnnouncement();
    // Keeps the typed numbers for the period and lists its winning invoices.
    void check();
    // Records the chosen row's prize as income dated today.
    void recordPrize();
    // The numbers as typed; throws Exception for a cloud prize without its amount.
    Lottery::WinningNumbers typedNumbers() const;

private:
    void showNumbers(const std::optional<Lottery::WinningNumbers> &numbers);
    void listWins();
    void showClaimDates();
    void chooseRow();

    std::unique_ptr<Ui::LotteryDialog> ui;
    LedgerDocument &m_document;
    QList<LotteryBook::Win> m_wins;
};
