// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lottery/Lottery.h"
#include "core/store/MonthTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class WriteTransaction;

// The lottery in the ledger: the winning numbers kept per period in a table
// of their own, the invoices of a period (e-invoices imported from a carrier
// and paper invoices typed with an entry, both in the invoice table, each
// linked to its entry) and the prizes already recorded as income.
namespace LotteryBook {

// Not a month table: those are named yyyymm.
inline const QString kNumbersTable = QStringLiteral("發票中獎號碼");
// The income item a prize is recorded under.
inline const QString kPrizeItem = QStringLiteral("統一發票");

// The numbers saved for a period; nothing before they are.
std::optional<Lottery::WinningNumbers> numbers(const QString &connection, const Lottery::Period &period);
// Replaces a period's numbers, making the table on first use; numbers with a
// problem (see Lottery::problem) throw Exception, nothing written.
void saveNumbers(WriteTransaction &transaction, const Lottery::Period &period, const Lottery::WinningNumbers &numbers);
// The numbers as a change record holds them; empty for none.
QString numbersJson(const std::optional<Lottery::WinningNumbers> &numbers);

struct Invoice {
    QString number;
    QString monthTable;
    bool paper = false;
    // Nothing when the entry it was written with is deleted: the number still
    // counts (the invoice itself is still in the drawer).
    std::optional<Entry> entry;
};
// The invoices of the period's two months, by number.
QList<Invoice> invoicesOf(const QString &connection, const Lottery::Period &period);

struct Win {
    Invoice invoice;
    Lottery::Prize prize;
    bool recorded = false; // an income entry for it is in the ledger
};
// Every invoice of the period that wins, largest prize first.
QList<Win> check(const QString &connection, const Lottery::Period &period, const Lottery::WinningNumbers &numbers);

// The summary of the income entry that records a prize: 「發票 AB12345678 頭獎」.
QString prizeSummary(const QString &invoiceNumber, const Lottery::Prize &prize);
// The invoice numbers whose prize is recorded (income entries of kPrizeItem).
QSet<QString> recordedPrizes(const QString &connection);

// A paper invoice's number as typed ("ab-1234 5678", full-width too) in its
// stored form "AB12345678"; an empty text stays empty.
QString paperNumber(const QString &typed);
// Why a number in stored form is no invoice number (two letters, eight digits), or an empty text.
QString paperNumberProblem(const QString &number);
// The paper invoice number linked to an entry; empty when none.
QString paperNumberOf(const QString &connection, const QString &monthTable, qint64 id);
// The values of the invoice table's row as a change record holds them; empty when none.
QString invoiceJson(const QString &connection, const QString &number);
// Why the number cannot go on the entry (monthTable, id; none for a new one):
// another entry holds it. An empty text otherwise.
QString paperNumberHeld(const QString &connection, const QString &number, const QString &monthTable, qint64 id);
// Links a paper invoice number to an entry, replacing the number it had;
// an empty number removes the link. A number that another entry still holds
// throws Exception, nothing written; one whose entry was deleted moves to this
// entry. Returns the numbers whose row changed.
QStringList setPaperNumber(WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &number);

}
