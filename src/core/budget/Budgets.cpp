// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/budget/Budgets.h"

#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>

namespace Budgets {

using LedgerDatabase::quoted;

// A set whole-month figure wins even when items have figures. For example, whole month 5000 with
// items 2000 and 1000 gives 5000. Without the whole-month figure it gives 3000, and with no
// figures at all it gives none.
std::optional<qint64> MonthBudget::total() const
{
    if (wholeMonth)
        return wholeMonth;
    if (items.isEmpty())
        return std::nullopt;
    qint64 sum = 0;
    for (const qint64 amount : items)
        sum += amount;
    return sum;
}

// Among settings for the same target, the standing figure is the one with the latest fromMonth not
// after month. A month's own figure counts only in its own month and only with an amount. Example:
// 3000 from month 10, 4000 from month 14, and 500 own to month 15. Month 15 gives amount 500, held
// 4000, ownToMonth true. Month 12 gives 3000 and held 3000.
Figure figure(const QList<Setting> &settings, bool wholeMonth, const QString &item, int month)
{
    const Setting *latest = nullptr;
    const Setting *own = nullptr;
    for (const Setting &s : settings) {
        if (s.wholeMonth != wholeMonth || (!wholeMonth && s.item != item))
            continue;
        if (s.onlyThisMonth) {
            if (s.fromMonth == month && s.amount)
                own = &s;
        } else if (s.fromMonth <= month && (!latest || s.fromMonth > latest->fromMonth)) {
            latest = &s;
        }
    }
    // If the latest standing setting has no amount, the budget ends: held is none from its month
    // on.
    const std::optional<qint64> held = latest ? latest->amount : std::nullopt;
    return { own ? own->amount : held, held, own != nullptr };
}

MonthBudget forMonth(const QList<Setting> &settings, int month)
{
    MonthBudget out;
    // Every item ever named gets a figure. Items whose figure is none in this month are left out
    // of items.
    out.wholeMonth = figure(settings, true, QString(), month).amount;
    QSet<QString> items;
    for (const Setting &s : settings)
        if (!s.wholeMonth)
            items.insert(s.item);
    for (const QString &item : items)
        if (const auto amount = figure(settings, false, item, month).amount)
            out.items.insert(item, *amount);
    return out;
}

// Lines come in item-name order because budget.items is a QMap. An item with a budget but no
// expenses gets spent 0.
QList<Line> lines(const QMap<QString, qint64> &spentByItem, const MonthBudget &budget)
{
    QList<Line> out;
    for (auto it = budget.items.cbegin(); it != budget.items.cend(); ++it)
        out << Line { it.key(), spentByItem.value(it.key()), it.value() };
    return out;
}

Summary summary(const QMap<QString, qint64> &spentByItem, const MonthBudget &budget)
{
    Summary out;
    out.budget = budget.total();
    // Spent sums every item, those without a budget included, while the budget may be only the sum
    // of item budgets.
    for (const qint64 spent : spentByItem)
        out.spent += spent;
    return out;
}

// Example with budget 1000: before 900 and after 1200 gives 200. Before 1100 and after 1200 also
// gives 200, since the entry still raised spending. An after of 1000 or less gives none, and so
// does an after not above before.
std::optional<qint64> overBy(qint64 before, qint64 after, const std::optional<qint64> &budget)
{
    if (!budget || after <= *budget || after <= before)
        return std::nullopt;
    return after - *budget;
}

OverBudgetCheck::OverBudgetCheck(
    const QString &connection, const QString &monthTable, const QString &type, const QString &item)
    : m_connection(connection), m_monthTable(monthTable), m_item(item)
{
    const int month = Schedule::monthIndex(monthTable);
    // Only expense entries in a valid month of a ledger with a budget table are watched. Otherwise
    // m_budget stays empty and over() gives nothing.
    if (type != QStringLiteral("支出") || month < 0 || !LedgerDatabase::tableExists(connection, kTable))
        return;
    m_budget = figure(settings(connection), false, item, month).amount;
    // A month's first entry makes its table in the write this check watches: nothing spent before it.
    if (m_budget && LedgerDatabase::tableExists(connection, monthTable))
        m_before = spent();
}

std::optional<qint64> OverBudgetCheck::over() const
{
    // spent() is queried again here, so over() must be called after the write, when the month's
    // table exists.
    return m_budget ? overBy(m_before, spent(), m_budget) : std::nullopt;
}

qint64 OverBudgetCheck::spent() const
{
    SqlQuery q;
    q.setConnectionName(m_connection);
    q.setSql(
        QStringLiteral("SELECT SUM(總計) FROM %1 WHERE 帳目類型 = '支出' AND 帳目名稱 = ?").arg(quoted(m_monthTable)));
    q.addBindValue(m_item);
    q.open();
    return q.atEnd() ? 0 : q.value(0, 0).toLongLong();
}

QMap<QString, qint64> spentByItem(const QString &connection, const QString &monthTable)
{
    QMap<QString, qint64> out;
    // A month with no table has no entries, so the map is left empty instead of querying a missing
    // table.
    if (!LedgerDatabase::tableExists(connection, monthTable))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 帳目名稱, SUM(總計) FROM %1 WHERE 帳目類型 = '支出' GROUP BY 帳目名稱")
                 .arg(quoted(monthTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        out.insert(q.value(r, 0).toString(), q.value(r, 1).toLongLong());
    return out;
}

QList<Setting> settings(const QString &connection)
{
    QList<Setting> out;
    if (!LedgerDatabase::tableExists(connection, kTable))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 整月, 帳目名稱, 起始月份, 僅此月, 金額 FROM %1").arg(quoted(kTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r) {
        Setting s;
        s.wholeMonth = q.value(r, 0).toInt() != 0;
        s.item = q.value(r, 1).toString();
        s.fromMonth = Schedule::monthIndex(q.value(r, 2).toString());
        s.onlyThisMonth = q.value(r, 3).toInt() != 0;
        // A NULL amount is kept as none: the budget ends from that month on.
        if (!q.value(r, 4).isNull())
            s.amount = q.value(r, 4).toLongLong();
        // A row changed outside the program into no month at all is left out.
        if (s.fromMonth >= 0)
            out << s;
    }
    return out;
}

void write(WriteTransaction &transaction, const QList<Setting> &changes)
{
    const QString &connection = transaction.connection();
    // Every change is checked before anything is written, so one negative amount rejects the whole
    // batch.
    for (const Setting &s : changes)
        if (s.amount && *s.amount < 0)
            throw Exception(QCoreApplication::translate("Budgets", "預算不可為負數。"));
    // The table is made inside the caller's transaction, together with the first settings written.
    execStatement(connection,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (整月 INTEGER NOT NULL CHECK(整月 IN (0, 1)), "
            "帳目名稱 TEXT NOT NULL, 起始月份 TEXT NOT NULL, 僅此月 INTEGER NOT NULL CHECK(僅此月 IN (0, 1)), "
            "金額 INTEGER CHECK(金額 >= 0), PRIMARY KEY (整月, 帳目名稱, 起始月份, 僅此月))")
            .arg(quoted(kTable)));
    for (const Setting &s : changes) {
        // A whole-month key always uses an empty item name, whatever item text the setting
        // carries.
        const QVariantList key { s.wholeMonth ? 1 : 0, s.wholeMonth ? QStringLiteral("") : s.item,
            Schedule::monthName(s.fromMonth), s.onlyThisMonth ? 1 : 0 };
        // A month's own figure without an amount is deleted rather than stored. A standing setting
        // without an amount is stored as NULL, ending the budget from its month.
        if (s.onlyThisMonth && !s.amount) {
            execStatement(connection,
                QStringLiteral("DELETE FROM %1 WHERE 整月 = ? AND 帳目名稱 = ? AND 起始月份 = ? AND 僅此月 = ?")
                    .arg(quoted(kTable)),
                key);
            continue;
        }
        execStatement(connection,
            QStringLiteral("INSERT OR REPLACE INTO %1 (整月, 帳目名稱, 起始月份, 僅此月, 金額) VALUES (?, ?, ?, ?, ?)")
                .arg(quoted(kTable)),
            QVariantList(key) << (s.amount ? QVariant(*s.amount) : QVariant(QMetaType::fromType<qlonglong>())));
    }
}

}
