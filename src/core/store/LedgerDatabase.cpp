// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/LedgerDatabase.h"

#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSet>

namespace LedgerDatabase {

// For years 1000 to 9999 the name is computed arithmetically: March 2024 gives 2024 * 100 + 3 =
// 202403, the same six digits the "yyyyMM" pattern would give. Other years fall back to the
// pattern.
QString monthTableName(const QDate &date)
{
    // A formatting pattern costs more than the insert this names (an import names one a line).
    if (date.year() >= 1000 && date.year() <= 9999)
        return QString::number(date.year() * 100 + date.month());
    return date.toString(QStringLiteral("yyyyMM"));
}

// Doubles every double quote inside the name and wraps the result in double quotes, so a"b becomes
// "a""b".
QString quoted(const QString &name)
{
    // A copy is needed because QString::replace changes the string in place and name is const.
    QString inner = name;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString filePath(const QString &databaseName)
{
    // No separator is added between dataDir() and the name, and ".db" is appended, so "home"
    // becomes dataDir() + "home.db".
    return dataDir() + databaseName + QStringLiteral(".db");
}

// The checks run in order and the first that fails gives the message. An empty result means the
// name is accepted.
QString nameError(const QString &name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("Database", "資料庫名稱不可空白。");
    // Rejects "." on its own, any "..", and both kinds of slash, so the name stays one file name
    // once filePath joins it to the data folder.
    if (name == u'.' || name.contains(QStringLiteral("..")) || name.contains(u'/') || name.contains(u'\\'))
        return QCoreApplication::translate("Database", "資料庫名稱不可包含路徑符號（/、\\ 或 ..）。");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QCoreApplication::translate("Database", "資料庫名稱不可包含控制字元。");
    if (name.contains(u'[') || name.contains(u']') || name.startsWith(u';'))
        return QCoreApplication::translate("Database", "資料庫名稱不可包含 [ 或 ]，也不可用 ; 開頭。");
    // The limit counts UTF-8 bytes, not characters: 70 characters of three bytes each (210 bytes)
    // are refused.
    if (name.toUtf8().size() > 200)
        return QCoreApplication::translate("Database", "資料庫名稱太長。");
    return {};
}

qsizetype textLength(const QString &text)
{
    // toUcs4 joins surrogate pairs, so a character outside the Basic Multilingual Plane counts
    // once, not twice as QString::size would count it.
    return text.toUcs4().size();
}

bool tableExists(const QString &connection, const QString &table)
{
    // Passing false does not open the connection. The answer comes from the connection's table
    // list as it stands.
    return QSqlDatabase::database(connection, false).tables().contains(table);
}

void ensureMonthTable(WriteTransaction &transaction, const QString &table, int summaryWidth)
{
    // When the table is missing, the statement comes from MonthTable::createStatement with the
    // given summary width and runs inside the caller's transaction.
    if (tableExists(transaction.connection(), table))
        return;
    // Another copy starting in the same new month may create it between the check and here.
    const QString sql = MonthTable::createStatement(table, summaryWidth);
    execStatement(transaction.connection(), sql);
}

QStringList monthTables(const QStringList &tables)
{
    // The pattern is anchored and takes exactly six digits: "202403" matches, but "2024031" and
    // "x202403" do not. The month's range is not checked, so "999999" also passes.
    static const QRegularExpression month(QStringLiteral("^\\d{6}$"));
    QStringList out;
    for (const QString &t : tables)
        if (month.match(t).hasMatch())
            out << t;
    return out;
}

QStringList entryTables(const QString &connection, const QStringList &monthTables, QStringList *skipped)
{
    // The columns a month table must have: "ID" plus the names of every stored column.
    static const QStringList needed = QStringList { QStringLiteral("ID") } + MonthTable::names(MonthTable::stored());
    // With no tables, no query runs and skipped is left as it was.
    if (monthTables.isEmpty())
        return {};
    // One statement over the schema: a statement per table costs more than
    // the search itself in a ledger of many years.
    const auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
    SqlQuery q;
    q.setConnectionName(connection);
    // The join gives one row per table and matching needed column. HAVING keeps only tables where
    // all of the needed columns were found, so a table missing one column has one row too few and
    // drops out.
    q.setSql(QStringLiteral("SELECT t.name FROM sqlite_master AS t JOIN pragma_table_info(t.name) AS c "
                            "WHERE t.type = 'table' AND t.name IN (%1) AND c.name IN (%2) "
                            "GROUP BY t.name HAVING count(*) = %3")
                 .arg(marks(monthTables.size()), marks(needed.size()))
                 .arg(needed.size()));
    // Binding order must follow the placeholders: all table names first, then all column names.
    for (const QString &table : monthTables)
        q.addBindValue(table);
    for (const QString &column : needed)
        q.addBindValue(column);
    q.open();
    QSet<QString> whole;
    for (q.first(); !q.atEnd(); q.next())
        whole.insert(q.fieldValue(QStringLiteral("name")).toString());
    QStringList out;
    // Walking the caller's list keeps its order in both outputs, whatever order the query grouped
    // in.
    for (const QString &table : monthTables) {
        if (whole.contains(table))
            out << table;
        else if (skipped)
            *skipped << table;
    }
    return out;
}

QString skippedTablesMessage(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return {};
    return QCoreApplication::translate(
        "LedgerDatabase", "資料表 %1 缺少帳目的欄位（可能是別的程式建立或修改的），所以略過了它；其他月份照常處理。")
        .arg(skipped.join(QCoreApplication::translate("Database", "、")));
}

QStringList tableList(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw DatabaseError(QCoreApplication::translate("Database", "資料庫尚未開啟"));
    QStringList names;
    // Views are listed too, while SQLite's internal "sqlite_" names are dropped. The result is
    // sorted so callers get a stable order.
    for (const QString &name : db.tables(QSql::Tables) + db.tables(QSql::Views))
        if (!name.startsWith(QStringLiteral("sqlite_")))
            names << name;
    names.sort();
    return names;
}

int summaryWidth(const QString &connection, const QString &table)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"));
    q.addBindValue(table);
    q.open();
    // Returns 0 when no table of that name exists.
    if (q.atEnd())
        return 0;
    // Reads the length check on the summary column out of the table's CREATE text: "length(摘要) <=
    // 40" gives 40. A table without that check gives 0.
    static const QRegularExpression limit(QStringLiteral("length\\(摘要\\)\\s*<=\\s*(\\d+)"));
    const auto m = limit.match(q.fieldValue(QStringLiteral("sql")).toString());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

qint64 dataVersion(const QString &connection)
{
    // Returns -1 before any query runs when the connection is unknown or closed.
    if (!QSqlDatabase::contains(connection) || !QSqlDatabase::database(connection, false).isOpen())
        return -1;
    const QVariantList row = firstRow(connection, QStringLiteral("PRAGMA data_version"));
    return row.isEmpty() ? -1 : row.first().toLongLong();
}

QVariantList firstRow(const QString &connection, const QString &sql)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(sql);
    q.open();
    QVariantList row;
    // The row holds one value per field, in the order fieldNames gives. It stays empty when the
    // statement returns nothing.
    if (!q.atEnd())
        for (const QString &f : q.fieldNames())
            row << q.fieldValue(f);
    return row;
}

}
