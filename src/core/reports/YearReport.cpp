// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/YearReport.h"

#include "core/budget/Budgets.h"
#include "core/recurring/Schedule.h"
#include <algorithm>

#include "core/store/LedgerDatabase.h"

#include "core/util/SqlQuery.h"

namespace YearReport {

// A year is the first four characters of a month table's name. Each year is listed once, and
// sorting the four-digit texts orders them by year.
QStringList years(const QStringList &tables)
{
    QStringList out;
    for (const QString &t : LedgerDatabase::monthTables(tables))
        if (!out.contains(t.left(4)))
            out << t.left(4);
    out.sort();
    return out;
}

bool Report::hasBudgets() const
{
    return std::any_of(months.begin(), months.end(), [](const Month &m) { return m.budget.has_value(); });
}

Report compute(const QString &connection, int year)
{
    // A month table another program broke is left out, not the whole report.
    const QStringList tables = LedgerDatabase::entryTables(
        connection, LedgerDatabase::monthTables(LedgerDatabase::tableList(connection)), nullptr);
    const QList<Budgets::Setting> budgets = Budgets::settings(connection);
    Report r;
    r.year = year;
    QStringList expenseSelects;
    for (int m = 1; m <= 12; ++m) {
        Month month;
        month.month = m;
        // The table expected for each month is looked up among the usable tables. A missing month
        // keeps zero totals but still gets its budget.
        const QString table = LedgerDatabase::monthTableName(QDate(year, m, 1));
        month.hasTable = tables.contains(table);
        // The budget is the one from the settings in force for that month index.
        month.budget = Budgets::forMonth(budgets, Schedule::monthIndex(year, m)).total();
        if (month.hasTable) {
            // The same figures as the month's totals strip.
            month.totals = computeTotals(connection, table);
            // Only tables that exist contribute expense rows; these are unioned below.
            expenseSelects << QStringLiteral("SELECT 帳目名稱, 總計 FROM %1 WHERE 帳目類型='支出'")
                                  .arg(LedgerDatabase::quoted(table));
        }
        // Adding a missing month's zeros leaves the year totals unchanged.
        r.yearTotals.income += month.totals.income;
        r.yearTotals.expense += month.totals.expense;
        r.yearTotals.cash += month.totals.cash;
        r.yearTotals.creditCard += month.totals.creditCard;
        r.months << month;
    }
    // With no month tables in the year, no query is run and expenseByName stays empty.
    if (expenseSelects.isEmpty())
        return r;
    SqlQuery q;
    q.setConnectionName(connection);
    // Rows from all months are grouped by item name across the whole year. ORDER BY 2 DESC, 1 puts
    // the largest total first and breaks ties by name.
    q.setSql(QStringLiteral("SELECT 帳目名稱, SUM(總計) FROM (%1) GROUP BY 帳目名稱 ORDER BY 2 DESC, 1")
                 .arg(expenseSelects.join(QStringLiteral(" UNION ALL "))));
    q.open();
    for (int row = 0; row < q.rowCount(); ++row)
        r.expenseByName << ItemTotal { q.value(row, 0).toString(), q.value(row, 1).toLongLong() };
    return r;
}

}
