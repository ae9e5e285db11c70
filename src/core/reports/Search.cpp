// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/Search.h"

#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/store/LedgerDatabase.h"

namespace Search {

// minTotal and maxTotal count as set whenever they hold a value, even 0. So a minimum of 0 still
// makes the criteria non-empty.
bool Criteria::isEmpty() const
{
    return text.isEmpty() && type.isEmpty() && method.isEmpty() && !minTotal && !maxTotal && !from.isValid()
        && !to.isValid();
}

// The conditions are joined with AND into one WHERE clause, which is repeated in every table's
// SELECT. The bound values are therefore appended once per table, in placeholder order. For
// example, text and type over three tables give 3 values per table, 9 in all.
Statement statement(const QStringList &monthTables, const Criteria &c)
{
    QStringList conditions;
    QVariantList binds;
    if (!c.text.isEmpty()) {
        // instr, not LIKE: a pattern has a length limit (a pasted page of text
        // would fail), and the text's own % and _ mean nothing. lower() folds
        // ASCII letters as LIKE does.
        conditions << QStringLiteral("(instr(lower(帳目名稱), lower(?)) > 0 OR instr(lower(摘要), lower(?)) > 0)");
        // The text is bound twice, once for each of the two placeholders above.
        binds << c.text << c.text;
    }
    if (!c.type.isEmpty()) {
        conditions << QStringLiteral("帳目類型 = ?");
        binds << c.type;
    }
    if (!c.method.isEmpty()) {
        conditions << QStringLiteral("結帳方式 = ?");
        binds << c.method;
    }
    if (c.minTotal) {
        conditions << QStringLiteral("總計 >= ?");
        binds << *c.minTotal;
    }
    if (c.maxTotal) {
        conditions << QStringLiteral("總計 <= ?");
        binds << *c.maxTotal;
    }
    // Dates are ISO texts, so they compare as dates.
    if (c.from.isValid()) {
        conditions << QStringLiteral("日期 >= ?");
        binds << c.from.toString(Qt::ISODate);
    }
    if (c.to.isValid()) {
        conditions << QStringLiteral("日期 <= ?");
        binds << c.to.toString(Qt::ISODate);
    }
    // With no conditions there is no WHERE clause, so every row of every table is returned.
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(" AND ");

    Statement s;
    QStringList selects;
    for (const QString &table : monthTables) {
        // The table's name is selected as the 月份 column, so each row carries the month table it
        // came from. The columns come from MonthTable::shown().
        selects << QStringLiteral("SELECT '%1' AS 月份, ID, %2 FROM %3%4")
                       .arg(table, MonthTable::list(MonthTable::shown()), LedgerDatabase::quoted(table), where);
        s.binds << binds;
    }
    // With no tables the statement's text stays empty, and run then returns no hits without
    // querying.
    if (selects.isEmpty())
        return s;
    // The ORDER BY applies to the whole union, not to each SELECT.
    s.sql = selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 日期, 月份, ID");
    return s;
}

QList<Hit> run(const QString &connection, const Criteria &criteria, QStringList *skipped)
{
    // Tables lacking an entry's columns are dropped here and their names go into skipped.
    const QStringList tables = LedgerDatabase::entryTables(
        connection, LedgerDatabase::monthTables(LedgerDatabase::tableList(connection)), skipped);
    const Statement s = statement(tables, criteria);
    QList<Hit> hits;
    if (s.sql.isEmpty())
        return hits;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(s.sql);
    q.setBindValues(s.binds);
    q.open();
    const EntryReader reader(q);
    for (int r = 0; r < q.rowCount(); ++r)
        hits << reader.at(r);
    return hits;
}

// Only the two stored type words are added to income or expense. Entries of any other type raise
// the count only.
Summary summarize(const QList<Hit> &hits)
{
    Summary s;
    s.count = int(hits.size());
    for (const Hit &h : hits) {
        if (h.type == QStringLiteral("收入"))
            s.income += h.total;
        else if (h.type == QStringLiteral("支出"))
            s.expense += h.total;
    }
    return s;
}

}
