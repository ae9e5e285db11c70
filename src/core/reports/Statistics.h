// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class SqlQuery;

// The month statistics of the chart page: one grouped statement each, whose
// rows become the bars.
namespace Statistics {

// Statistics 0..4; the list's last item has no statement behind it.
constexpr int kCount = 5;
bool exists(int index);
// The list item and chart title of a statistic.
QString title(int index);
QString statement(int index, const QString &monthTable);

struct Bar {
    QString label;
    qint64 value = 0;
    bool operator==(const Bar &) const = default;
};
// The bars of a statistic's rows, in the order the query holds them; dates
// are labelled in the user's short date format.
QList<Bar> bars(const SqlQuery &query, int index);

}
