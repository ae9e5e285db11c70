// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Dates as people type them and files write them.
namespace TypedDate {

// yyyy/m/d, yyyy-mm-dd, yyyy.mm.dd, yyyymmdd, the ROC calendar's year
// ("115/12/3", "民國 115/12/3"), and, when yearShown is given, m/d in that
// year. Full-width digits count. A null date for anything else, a day that
// does not exist included: nothing is guessed.
QDate read(const QString &text, int yearShown = 0);

// What a date typed by hand names, seen from today. A four-digit year is a
// Western one, a three-digit year (or one after 民國) an ROC year; a year of
// one or two digits is read both ways (ROC, and 20xx) and taken when exactly
// one reading falls within the last ten years or the next one, else both
// are offered. m/d without a year is the latest such day not later than a
// month ahead (12/31 on 1 January is yesterday).
struct Reading {
    QDate date; // the one date the text names
    QList<QDate> choices; // or the readings the user must choose from, oldest first
    bool ambiguous() const { return !choices.isEmpty(); }
};
Reading interpret(const QString &text, const QDate &today);

// yyyy-MM-dd, as the month tables hold dates.
QString iso(const QDate &date);

}
