// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ChangeLog.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/MonthTable.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QDateTime>

namespace ChangeLog {

using LedgerDatabase::quoted;

namespace {
void ensureTables(WriteTransaction &transaction)
{
    // The CREATE statements run only when transaction.firstTime reports kTable as new; later calls
    // in the same transaction return at once.
    if (!transaction.firstTime(kTable))
        return;
    const QString &c = transaction.connection();
    // The primary key gives each table-and-ID place at most one identity, and UNIQUE keeps an
    // identity at one place.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (資料表 TEXT NOT NULL, ID INTEGER NOT NULL, "
                       "識別 TEXT NOT NULL UNIQUE, PRIMARY KEY (資料表, ID))")
            .arg(quoted(kIdentities)));
    // AUTOINCREMENT makes SQLite never reuse a 序號, so a row's version only grows, even after
    // deletes.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (序號 INTEGER PRIMARY KEY AUTOINCREMENT, 種類 TEXT NOT NULL, "
                       "識別 TEXT NOT NULL, 之前 TEXT, 之後 TEXT, 依據 INTEGER NOT NULL DEFAULT 0, 時間 TEXT NOT NULL)")
            .arg(quoted(kTable)));
    // The index on (識別, 序號) serves version's max(序號) for one identity.
    execStatement(c,
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (識別, 序號)")
            .arg(quoted(kTable + QStringLiteral("_識別")), quoted(kTable)));
}

// The values of an entry row as one JSON object, in the table's order.
QString entryJson(const QString &row)
{
    // The result is an SQL expression, not values: each pair is a quoted key and the alias's
    // column, which json_object evaluates per row in SQLite.
    QStringList pairs;
    for (const MonthTable::Column c : MonthTable::stored())
        pairs << QStringLiteral("'%1', %2.%3").arg(MonthTable::name(c), row, quoted(MonthTable::name(c)));
    return QStringLiteral("json_object(%1)").arg(pairs.join(QStringLiteral(", ")));
}

QString now()
{
    // UTC in ISO form with milliseconds, so the texts sort in time order.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QVariant textOrNull(const QString &text)
{
    // An empty text is bound as a null QString, stored as NULL. Reading it back with toString
    // gives the empty text again.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

void insert(WriteTransaction &transaction, const QString &kind, const QString &identity, const QString &before,
    const QString &after)
{
    // Read before the insert, so it is the row's newest record so far, or 0 for its first change.
    const qint64 basedOn = version(transaction.connection(), identity);
    execStatement(transaction.connection(),
        QStringLiteral("INSERT INTO %1 (種類, 識別, 之前, 之後, 依據, 時間) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(quoted(kTable)),
        { kind, identity, textOrNull(before), textOrNull(after), basedOn, now() });
}
}

QString identity(WriteTransaction &transaction, const QString &table, qint64 id)
{
    ensureTables(transaction);
    const QString &c = transaction.connection();
    // INSERT OR IGNORE keeps an identity that already exists. A new one is 16 random bytes as 32
    // lowercase hex digits.
    execStatement(c,
        QStringLiteral("INSERT OR IGNORE INTO %1 (資料表, ID, 識別) VALUES (?, ?, lower(hex(randomblob(16))))")
            .arg(quoted(kIdentities)),
        { table, id });
    SqlQuery q;
    q.setConnectionName(c);
    q.setSql(QStringLiteral("SELECT 識別 FROM %1 WHERE 資料表 = ? AND ID = ?").arg(quoted(kIdentities)));
    q.addBindValue(table);
    q.addBindValue(id);
    q.open();
    return q.value(0, 0).toString();
}

QString entryValues(WriteTransaction &transaction, const QString &monthTable, qint64 id)
{
    // With no table or no row, the result is empty: the before of a row being made, or the after
    // of a deleted one.
    if (!LedgerDatabase::tableExists(transaction.connection(), monthTable))
        return {};
    SqlQuery q;
    q.setConnectionName(transaction.connection());
    q.setSql(
        QStringLiteral("SELECT %1 FROM %2 AS e WHERE ID = ?").arg(entryJson(QStringLiteral("e")), quoted(monthTable)));
    q.addBindValue(id);
    q.open();
    return q.atEnd() ? QString() : q.value(0, 0).toString();
}

void entryChanged(WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &before)
{
    // The after is read once the write is done, so a deleted entry records an empty after.
    const QString after = entryValues(transaction, monthTable, id);
    insert(transaction, kEntry, identity(transaction, monthTable, id), before, after);
}

void entryMoved(WriteTransaction &transaction, const QString &fromTable, qint64 fromId, const QString &toTable,
    qint64 toId, const QString &before)
{
    // Needed here, since the UPDATE below runs before entryChanged reaches identity.
    ensureTables(transaction);
    const QString &c = transaction.connection();
    // A mapping left at the new place belongs to a row no longer there; the
    // moved entry's own identity takes the place.
    execStatement(
        c, QStringLiteral("DELETE FROM %1 WHERE 資料表 = ? AND ID = ?").arg(quoted(kIdentities)), { toTable, toId });
    // Carries the old place's identity to the new one. If the old row had none, nothing moves, and
    // entryChanged then makes a fresh identity.
    execStatement(c,
        QStringLiteral("UPDATE %1 SET 資料表 = ?, ID = ? WHERE 資料表 = ? AND ID = ?").arg(quoted(kIdentities)),
        { toTable, toId, fromTable, fromId });
    entryChanged(transaction, toTable, toId, before);
}

void entriesAdded(WriteTransaction &transaction, const QString &monthTable, qint64 first)
{
    ensureTables(transaction);
    const QString &c = transaction.connection();
    // One statement each for the whole import: a million entries stay a matter of seconds.
    execStatement(c,
        QStringLiteral("INSERT OR IGNORE INTO %1 (資料表, ID, 識別) SELECT ?, ID, lower(hex(randomblob(16))) "
                       "FROM %2 WHERE ID >= ?")
            .arg(quoted(kIdentities), quoted(monthTable)),
        { monthTable, first });
    // These records have a NULL before and a basedOn of 0. ORDER BY e.ID gives the records rising
    // 序號 in ID order.
    execStatement(c,
        QStringLiteral("INSERT INTO %1 (種類, 識別, 之前, 之後, 依據, 時間) SELECT ?, r.識別, NULL, %2, 0, ? "
                       "FROM %3 AS e JOIN %4 AS r ON r.資料表 = ? AND r.ID = e.ID WHERE e.ID >= ? ORDER BY e.ID")
            .arg(quoted(kTable), entryJson(QStringLiteral("e")), quoted(monthTable), quoted(kIdentities)),
        { kEntry, now(), monthTable, first });
}

void changed(WriteTransaction &transaction, const QString &kind, const QString &identity, const QString &before,
    const QString &after)
{
    ensureTables(transaction);
    insert(transaction, kind, identity, before, after);
}

qint64 version(const QString &connection, const QString &identity)
{
    // No log table: every row is at version 0.
    if (!LedgerDatabase::tableExists(connection, kTable))
        return 0;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT max(序號) FROM %1 WHERE 識別 = ?").arg(quoted(kTable)));
    q.addBindValue(identity);
    q.open();
    // max over no rows is NULL, which toLongLong turns into 0.
    return q.value(0, 0).toLongLong();
}

QList<Record> since(const QString &connection, qint64 version)
{
    QList<Record> out;
    if (!LedgerDatabase::tableExists(connection, kTable))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 序號, 種類, 識別, 之前, 之後, 依據 FROM %1 WHERE 序號 > ? ORDER BY 序號")
                 .arg(quoted(kTable)));
    q.addBindValue(version);
    q.open();
    // The columns are read in the order of Record's fields.
    for (int r = 0; r < q.rowCount(); ++r)
        out << Record { q.value(r, 0).toLongLong(), q.value(r, 1).toString(), q.value(r, 2).toString(),
            q.value(r, 3).toString(), q.value(r, 4).toString(), q.value(r, 5).toLongLong() };
    return out;
}

}
