// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/Totals.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A year at a glance: the totals of its twelve month tables and its expenses
// by item name. No widgets here.
namespace YearReport {

struct Month {
    int month = 0; // 1..12
    bool hasTable = false;
    MonthTotals totals;
    // The month's expense budget as it held in that month; none when none was set.
    std::optional<qint64> budget;
};

struct ItemTotal {
    QString name;
    qint64 total = 0;
    bool operator==(const ItemTotal &) const = default;
};

struct Report {
    int year = 0;
    QList<Month> months; // twelve, January first; a month without a table has zeros
    MonthTotals yearTotals;
    QList<ItemTotal> expenseByName; // largest first
    bool hasBudgets() const;
};

// The years that have month tables, oldest first.
QStringList years(const QStringList &tables);

Report compute(const QString &connection, int year);

}
