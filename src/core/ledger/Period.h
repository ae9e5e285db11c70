// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The year, month and day choices of the side panel, without widgets.
namespace Period {

bool isLeapYear(int year);
// Days of a month by the Gregorian calendar; 0 for a month number outside 1..12.
int daysInMonth(int year, int month);
// The day list for a month: "整月份" followed by "01".."nn".
QStringList dayItems(int days);
// Empty when the chosen year and month items name a month table, else the message to show.
QString monthTableError(const QString &yearItem, const QString &monthItem);

// The earliest date an entry may carry: the ROC calendar's first year, so a
// date typed in either calendar is one the ledger can hold.
inline const QDate kFirstEntryDate { 1912, 1, 1 };
// The latest: one year ahead of today, inclusive, for a plan made ahead.
QDate lastEntryDate(const QDate &today);
// Empty when an entry may carry the date (typed, or read from a file), else
// the message that names what was written, the date read and the range.
QString entryDateError(const QString &written, const QDate &date, const QDate &today);

// The first day of a month table "yyyymm"; an invalid date for any other name.
QDate firstDayOf(const QString &monthTable);
// A new entry of a month table is dated today when today lies in that month,
// else on the month's first day, so it is listed under the month it is stored in.
QDate newEntryDate(const QString &monthTable, const QDate &today);

}
