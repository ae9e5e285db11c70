// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The five figures of a month table. Sums are 64-bit so a busy month never wraps.
struct MonthTotals {
    qint64 income = 0;
    qint64 expense = 0;
    qint64 cash = 0;
    qint64 creditCard = 0;
    qint64 surplus() const { return income - expense; }
};

MonthTotals computeTotals(const QString &connection, const QString &monthTable);

// The caption with its month replaced: what stands before the first "月"
// becomes the two month digits of the table name.
QString captionForMonth(const QString &caption, const QString &monthTable);
