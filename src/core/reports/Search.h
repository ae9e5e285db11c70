// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/MonthTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Finding entries in every month table at once. No widgets here.
namespace Search {

// What the user asked for; an empty or null part does not narrow the search.
struct Criteria {
    // A part of the item name or the summary, taken literally (% and _ too).
    QString text;
    QString type;
    QString method;
    // The total (unit price × quantity) lies within these, both included.
    std::optional<qint64> minTotal;
    std::optional<qint64> maxTotal;
    QDate from;
    QDate to;
    bool isEmpty() const;
};

// An entry found, with its month table and ID.
using Hit = Entry;

struct Summary {
    int count = 0;
    qint64 income = 0;
    qint64 expense = 0;
    qint64 balance() const { return income - expense; }
};

// One statement over every table with the criteria as bound values; rows by
// date, then table and ID.
struct Statement {
    QString sql;
    QVariantList binds;
};
Statement statement(const QStringList &monthTables, const Criteria &criteria);

// Runs the search over every month table of the connection; a table without
// the columns of an entry is left out and named in skipped.
QList<Hit> run(const QString &connection, const Criteria &criteria, QStringList *skipped = nullptr);

Summary summarize(const QList<Hit> &hits);

}
