// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqlQuery;

// The month statistics of the chart page: one grouped statement each, whose
// rows become the bars.
namespace Statistics {

// Statistics 0..5; the last one shows each day's income and expense side by side.
constexpr int kCount = 6;
bool exists(int index);
// The list item and chart title of a statistic.
QString title(int index);
QString statement(int index, const QString &monthTable);

// One group of bars: a value for each of the statistic's sets.
struct Bar {
    QString label;
    QList<qint64> values;
    bool operator==(const Bar &) const = default;
};
// The names of a statistic's sets of bars, empty when it has one unnamed set.
QStringList setNames(int index);
// The bars of a statistic's rows, in the order the query holds them; dates
// are labelled month/day.
QList<Bar> bars(const SqlQuery &query, int index);

}
