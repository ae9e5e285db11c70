// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// When a repeating entry falls due. Months are counted as year * 12 + month - 1,
// so that a gap of several months is plain arithmetic.
namespace Schedule {

int monthIndex(int year, int month);
int monthIndex(const QDate &date);
// From a "yyyymm" text; -1 when it is not one.
int monthIndex(const QString &yyyymm);
// "yyyymm" of a month index.
QString monthName(int index);
// The day of a month; a day past the month's end falls on its last day.
QDate dateIn(int monthIndex, int day);

// The months between occurrences the window offers.
inline const QList<int> kIntervals { 1, 2, 3, 6, 12 };

struct Rule {
    int day = 1; // 1..31
    int every = 1; // months from one occurrence to the next
    int firstMonth = 0;
    int lastMonth = -1; // -1: no last month
    int count = 0; // 0: no limit on the number of occurrences
    bool operator==(const Rule &) const = default;
};

// Empty when the rule can be kept, else what is wrong, for the user.
QString ruleError(const Rule &rule);
// The month of the last occurrence, or -1 when the series never ends.
int lastOccurrence(const Rule &rule);
// The months of the occurrences from one month to another, both included.
QList<int> months(const Rule &rule, int from, int to);
// The occurrences due by a day, oldest first: on or before it, not handled
// already and not before notBefore (the month a paused series resumed).
QList<QDate> pending(const Rule &rule, const QDate &today, const QSet<int> &handled, int notBefore = -1);
// The first occurrence not handled and not before notBefore, due or not; null when the series is over.
QDate next(const Rule &rule, const QSet<int> &handled, int notBefore = -1);

}
