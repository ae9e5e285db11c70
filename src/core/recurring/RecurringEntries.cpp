// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recurring/RecurringEntries.h"

#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <algorithm>

namespace RecurringEntries {

using LedgerDatabase::quoted;

namespace {
// Stores repeating entries in a series table, plus a record table holding one row per handled
// occurrence, keyed by series and month. list and handledMonths read these tables, and due asks
// Schedule for the pending dates of each unpaused series, passing the months already recorded.
// settle claims each decided occurrence by inserting its record row first, and writes the entry
// only when that insert added a row, so an occurrence that was already claimed is counted and left
// alone. add, update, setPaused and remove change series rows; add also records the month of a
// source entry as written.
const QString kWritten = QStringLiteral("寫入");
const QString kSkipped = QStringLiteral("略過");

// The order of these columns must match binds, and also list's field indexes, which start at 1
// after ID.
const QString kSeriesColumns = QStringLiteral(
    "帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 摘要, 日, 間隔月數, 起始月份, 結束月份, 次數, 暫停, 恢復月份");

// Looks texts up under the RecurringEntries translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("RecurringEntries", text);
}

QVariant monthOrNull(int month)
{
    // A negative month means none and is stored as a typed null string, so 結束月份 and 恢復月份 stay
    // NULL.
    return month >= 0 ? QVariant(Schedule::monthName(month)) : QVariant(QMetaType::fromType<QString>());
}

QVariantList binds(const Series &s)
{
    // Values follow kSeriesColumns order. A count of 0 or less becomes NULL, which satisfies
    // CHECK(次數 > 0), and paused becomes 1 or 0. total is not stored; list rebuilds it.
    return { s.values.name, s.values.type, s.values.method, s.values.amount, s.values.quantity, s.values.summary,
        s.rule.day, s.rule.every, Schedule::monthName(s.rule.firstMonth), monthOrNull(s.rule.lastMonth),
        s.rule.count > 0 ? QVariant(s.rule.count) : QVariant(QMetaType::fromType<int>()), s.paused ? 1 : 0,
        monthOrNull(s.resumedFrom) };
}

bool tablesExist(const QString &connection)
{
    // The false argument means the named connection is fetched without being opened. Both tables
    // are required because ensureTables always makes them together.
    const QStringList tables = QSqlDatabase::database(connection, false).tables();
    return tables.contains(kSeriesTable) && tables.contains(kRecordTable);
}

void record(const QString &connection, qint64 series, int month, const QString &outcome, const QString &monthTable,
    const QVariant &entryId, bool *fresh)
{
    // INSERT OR IGNORE against the (series, month) primary key, so a second attempt for the same
    // month adds no row.
    const int rows = execStatement(connection,
        QStringLiteral("INSERT OR IGNORE INTO %1 (重複帳目, 月份, 處理, 月份資料表, 帳目ID) VALUES (?, ?, ?, ?, ?)")
            .arg(quoted(kRecordTable)),
        { series, Schedule::monthName(month), outcome, monthTable, entryId });
    // fresh reports whether this call added the row; settle uses that to claim the occurrence.
    if (fresh)
        *fresh = rows == 1;
}

void check(const Series &series)
{
    // Turns any validation message into an Exception before anything is written.
    if (const QString error = seriesError(series); !error.isEmpty())
        throw Exception(error);
}
}

QString outcomeName(bool written)
{
    // These are the only two texts the CHECK on 處理 accepts.
    return written ? kWritten : kSkipped;
}

QString seriesError(const Series &series)
{
    if (const QString error = Schedule::ruleError(series.rule); !error.isEmpty())
        return error;
    if (series.values.type != QStringLiteral("收入") && series.values.type != QStringLiteral("支出"))
        return tr("帳目類型必須是收入或支出。");
    // Multiplies in 64 bits, so a product beyond int range can never equal total instead of
    // wrapping; for example, 250 times 3 needs a total of 750.
    if (qint64(series.values.amount) * series.values.quantity != series.values.total)
        return tr("總計必須等於帳目單價乘以數量。");
    return {};
}

void ensureTables(WriteTransaction &transaction)
{
    const QString &connection = transaction.connection();
    // The widths are those of a month table, so every occurrence fits the month it goes into.
    execStatement(connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "帳目名稱 TEXT NOT NULL CHECK(length(帳目名稱) <= %2), "
                       "帳目類型 TEXT NOT NULL CHECK(帳目類型 IN ('收入', '支出')), "
                       "結帳方式 TEXT NOT NULL CHECK(length(結帳方式) <= %3), "
                       "金額 INTEGER NOT NULL CHECK(金額 BETWEEN -2147483648 AND 2147483647), "
                       "數量 INTEGER NOT NULL CHECK(數量 BETWEEN -2147483648 AND 2147483647), "
                       "摘要 TEXT CHECK(length(摘要) <= %4), "
                       "日 INTEGER NOT NULL CHECK(日 BETWEEN 1 AND 31), "
                       "間隔月數 INTEGER NOT NULL CHECK(間隔月數 IN (1, 2, 3, 6, 12)), "
                       "起始月份 TEXT NOT NULL, 結束月份 TEXT, 次數 INTEGER CHECK(次數 > 0), "
                       "暫停 INTEGER NOT NULL DEFAULT 0, 恢復月份 TEXT)")
            .arg(quoted(kSeriesTable))
            .arg(LedgerDatabase::kNameWidth)
            .arg(LedgerDatabase::kMethodWidth)
            .arg(LedgerDatabase::kLaterSummaryWidth));
    // One row per occurrence handled: the key keeps two copies of the program
    // from writing the same occurrence.
    execStatement(connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (重複帳目 INTEGER NOT NULL, 月份 TEXT NOT NULL, "
                       "處理 TEXT NOT NULL CHECK(處理 IN ('寫入', '略過')), 月份資料表 TEXT, 帳目ID INTEGER, "
                       "PRIMARY KEY (重複帳目, 月份))")
            .arg(quoted(kRecordTable)));
}

QList<Series> list(const QString &connection)
{
    QList<Series> out;
    if (!tablesExist(connection))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    // AUTOINCREMENT IDs only grow, so series come back in the order they were added.
    q.setSql(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(kSeriesColumns, quoted(kSeriesTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r) {
        const auto at = [&](int field) { return q.value(r, field); };
        Series s;
        s.id = at(0).toLongLong();
        s.values.name = at(1).toString();
        s.values.type = at(2).toString();
        s.values.method = at(3).toString();
        s.values.amount = at(4).toInt();
        s.values.quantity = at(5).toInt();
        // total is derived: the product is computed in 64 bits and then narrowed to int.
        s.values.total = int(qint64(s.values.amount) * s.values.quantity);
        s.values.summary = at(6).toString();
        s.rule.day = at(7).toInt();
        s.rule.every = at(8).toInt();
        s.rule.firstMonth = Schedule::monthIndex(at(9).toString());
        // NULL columns map back to -1 or 0, the reverse of what binds stores.
        s.rule.lastMonth = at(10).isNull() ? -1 : Schedule::monthIndex(at(10).toString());
        s.rule.count = at(11).isNull() ? 0 : at(11).toInt();
        s.paused = at(12).toInt() != 0;
        s.resumedFrom = at(13).isNull() ? -1 : Schedule::monthIndex(at(13).toString());
        // A row edited outside the program into something the schedule cannot follow offers nothing.
        if (s.rule.firstMonth < 0)
            s.paused = true;
        out << s;
    }
    return out;
}

QHash<qint64, QSet<int>> handledMonths(const QString &connection)
{
    QHash<qint64, QSet<int>> out;
    if (!tablesExist(connection))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 重複帳目, 月份 FROM %1").arg(quoted(kRecordTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        out[q.value(r, 0).toLongLong()].insert(Schedule::monthIndex(q.value(r, 1).toString()));
    return out;
}

QDate nextDate(const Series &series, const QSet<int> &handled)
{
    // resumedFrom is passed on so that months before a resume are not offered.
    return Schedule::next(series.rule, handled, series.resumedFrom);
}

qint64 add(WriteTransaction &transaction, const Series &series, const std::optional<Source> &source)
{
    const QString &connection = transaction.connection();
    // Validated before ensureTables, so a refused series makes no tables.
    check(series);
    ensureTables(transaction);
    execStatement(connection,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(quoted(kSeriesTable), kSeriesColumns),
        binds(series));
    // last_insert_rowid belongs to the connection and is read straight after the INSERT, giving
    // the new series' ID.
    const qint64 id
        = LedgerDatabase::firstRow(connection, QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
    // The entry it was made from is its occurrence of that month, never offered again.
    if (source) {
        // A month table name that monthIndex cannot read gives a negative index, and then nothing
        // is recorded.
        const int month = Schedule::monthIndex(source->monthTable);
        if (month >= 0)
            record(connection, id, month, kWritten, source->monthTable, source->entryId, nullptr);
    }
    return id;
}

bool update(WriteTransaction &transaction, const Series &series)
{
    const QString &connection = transaction.connection();
    check(series);
    if (!tablesExist(connection))
        return false;
    // Returns false both when the tables are missing and when no row has the ID. Record rows are
    // untouched, so months already handled stay handled.
    return execStatement(connection,
               QStringLiteral("UPDATE %1 SET 帳目名稱 = ?, 帳目類型 = ?, 結帳方式 = ?, 金額 = ?, 數量 = ?, 摘要 = ?, "
                              "日 = ?, 間隔月數 = ?, 起始月份 = ?, 結束月份 = ?, 次數 = ?, 暫停 = ?, 恢復月份 = ? "
                              "WHERE ID = ?")
                   .arg(quoted(kSeriesTable)),
               binds(series) << series.id)
        == 1;
}

bool setPaused(WriteTransaction &transaction, qint64 id, bool paused, const QDate &today)
{
    const QString &connection = transaction.connection();
    if (!tablesExist(connection))
        return false;
    // A series going on again offers nothing from the months it was paused.
    const QString sql = paused ? QStringLiteral("UPDATE %1 SET 暫停 = 1 WHERE ID = ?")
                               : QStringLiteral("UPDATE %1 SET 暫停 = 0, 恢復月份 = ? WHERE ID = ?");
    const QVariantList values
        = paused ? QVariantList { id } : QVariantList { Schedule::monthName(Schedule::monthIndex(today)), id };
    return execStatement(connection, sql.arg(quoted(kSeriesTable)), values) == 1;
}

bool remove(WriteTransaction &transaction, qint64 id)
{
    const QString &connection = transaction.connection();
    if (!tablesExist(connection))
        return false;
    // Record rows are deleted first. The result reflects only whether the series row itself was
    // there.
    execStatement(connection, QStringLiteral("DELETE FROM %1 WHERE 重複帳目 = ?").arg(quoted(kRecordTable)), { id });
    return execStatement(connection, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(quoted(kSeriesTable)), { id })
        == 1;
}

QList<Occurrence> due(const QString &connection, const QDate &today)
{
    QList<Occurrence> out;
    // Read once for all series rather than once per series.
    const QHash<qint64, QSet<int>> handled = handledMonths(connection);
    for (const Series &s : list(connection)) {
        if (s.paused)
            continue;
        // handled.value gives an empty set for a series never handled, so all of its pending dates
        // are offered.
        for (const QDate &date : Schedule::pending(s.rule, today, handled.value(s.id), s.resumedFrom)) {
            Occurrence o { s.id, Schedule::monthIndex(date), s.values };
            // The date is written into the values as ISO text, the form settle parses back.
            o.values.date = date.toString(Qt::ISODate);
            out << o;
        }
    }
    // ISO date text sorts chronologically, and the stable sort keeps list's ID order within a day.
    std::stable_sort(
        out.begin(), out.end(), [](const Occurrence &a, const Occurrence &b) { return a.values.date < b.values.date; });
    return out;
}

Settled settle(WriteTransaction &transaction, const QList<Decision> &decisions)
{
    const QString &connection = transaction.connection();
    // An empty list returns before ensureTables, so it makes no tables.
    if (decisions.isEmpty())
        return {};
    ensureTables(transaction);
    Settled settled;
    // Tables are listed once up front; monthTablesMade then tracks the tables this call creates.
    const QStringList tablesBefore = LedgerDatabase::tableList(connection);
    for (const Decision &d : decisions) {
        const Occurrence &o = d.occurrence;
        SqlQuery exists;
        exists.setConnectionName(connection);
        exists.setSql(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(quoted(kSeriesTable)));
        exists.addBindValue(o.series);
        exists.open();
        // Checked for each decision, because the series may have been removed since due ran. A
        // missing series gets no record row and counts as already handled.
        const bool seriesThere = !exists.atEnd();
        bool fresh = false;
        if (seriesThere)
            record(connection, o.series, o.month, d.write ? kWritten : kSkipped, QString(), QVariant(), &fresh);
        if (!fresh) {
            ++settled.alreadyHandled;
            continue;
        }
        if (!d.write) {
            ++settled.skipped;
            settled.handled << Handled { o.series, o.month, false, QString(), 0, o.values };
            continue;
        }
        const QDate date = QDate::fromString(o.values.date, Qt::ISODate);
        // Throws after this occurrence's record row and any earlier entries were written within
        // the transaction.
        if (!date.isValid())
            throw Exception(tr("日期%1無效。").arg(o.values.date));
        // The entry goes into the month of the date it carries, while its record stays under
        // o.month.
        const QString table = LedgerDatabase::monthTableName(date);
        if (!tablesBefore.contains(table) && !settled.monthTablesMade.contains(table)) {
            LedgerDatabase::ensureMonthTable(transaction, table, LedgerDatabase::kLaterSummaryWidth);
            settled.monthTablesMade << table;
        }
        EntryRecord::insert(transaction, table, o.values);
        // The new entry's ID comes from last_insert_rowid, read right after EntryRecord::insert.
        const qint64 entryId
            = LedgerDatabase::firstRow(connection, QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
        // Fills in the link that was left blank when the record was claimed.
        execStatement(connection,
            QStringLiteral("UPDATE %1 SET 月份資料表 = ?, 帳目ID = ? WHERE 重複帳目 = ? AND 月份 = ?")
                .arg(quoted(kRecordTable)),
            { table, entryId, o.series, Schedule::monthName(o.month) });
        settled.handled << Handled { o.series, o.month, true, table, entryId, o.values };
        // Each table is listed once, in the order it was first written.
        if (!settled.monthTablesWritten.contains(table))
            settled.monthTablesWritten << table;
        ++settled.written;
    }
    return settled;
}

}
