// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The carrier download of the e-invoice platform (載具消費明細): lines of
// fields split by '|'. "表頭=M|..." names the columns of the M lines (one per
// invoice), "明細=D|..." those of the D lines (the items). Versions of the file
// order and name the columns differently, so columns are found by name only.
namespace EInvoiceFile {

struct Item {
    int line = 0;
    QString name;
    qint64 cents = 0; // the subtotal; an allowance or discount line is negative
};

struct Invoice {
    int line = 0; // of its M line, from 1
    QStringList source; // the M line's fields
    QString number;
    QString dateText;
    QDate date; // null when the text is not a date
    QString sellerName;
    QString status;
    bool hasStatus = false; // whether the file has a status column
    // The invoice's amount as the file states it; empty when missing or unreadable.
    std::optional<qint64> totalCents;
    QString totalText;
    // An allowance amount column; an allowance flag (a status or a 是/Y column).
    std::optional<qint64> allowanceCents;
    bool allowanceFlag = false;
    QList<Item> items;

    bool voided() const;
    // A status that says neither issued, allowed nor voided (已退貨, 註銷, an
    // empty one): what the invoice still costs is not known.
    bool unknownStatus() const;
};

// Item lines whose invoice has no M line in the file.
struct Orphan {
    int line = 0;
    QString number;
    QStringList source;
    QString reason;
};

struct Content {
    QList<Invoice> invoices;
    QList<Orphan> orphans;
};

// Whether a decoded text starts like a carrier download (its first lines hold a 表頭=M header).
bool looksLikeDownload(const QString &text);

// The longest line read, in characters: the platform's lines are a few
// hundred; a longer one is not read but shown as refused with its length.
constexpr qsizetype kMaxLineLength = 10'000;

// Called now and then with how far the work is of how much there is; false stops it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Reads every invoice and item; items are joined to their invoice wherever
// they stand. Throws Exception when the header line is missing, too long or
// lacks the invoice number, date or amount column, and CsvImport::Cancelled
// when progress stops it.
Content parse(const QString &text, const Progress &progress = {});

// yyyymmdd, ROC yyymmdd (or yymmdd), and the forms with separators.
QDate parseDate(const QString &text);
// "1,280", "-4", "45.00" in hundredths; nothing for anything else.
std::optional<qint64> parseCents(const QString &text);

// What the invoice costs after an allowance, in whole dollars rounded half
// away from zero, and the allowance taken off (0 when none). Nothing when the
// file gives no readable amount.
struct Amount {
    qint64 dollars = 0;
    qint64 allowance = 0;
};
std::optional<Amount> amount(const Invoice &invoice);

}
