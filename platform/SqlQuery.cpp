/*
 * Runs SQL on a named Qt SQL connection. A SqlQuery keeps its whole result in memory. open()
 * closes first, runs the statement with its positional binds, copies the field names and every
 * row, then emits changed. Rows are then read by field name at a current row that next() advances.
 * run() does the prepare, bind and execute steps and throws DatabaseError, worded by
 * databaseMessage, on any failure. execStatement runs a statement and keeps nothing.
 */
#include "platform/SqlQuery.h"

#include "platform/Exception.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// SQLite's extended result code for a failed CHECK constraint.
constexpr int kSqliteConstraintCheck = 275;

QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &binds)
{
    // false means the connection is not opened here: one that is not already open throws.
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("資料庫尚未開啟"));
    QSqlQuery q(db);
    // Forward-only is enough because rows are copied once, in order.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatabaseError(databaseMessage(q.lastError()));
    // Binds are positional, in list order, one per placeholder.
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(databaseMessage(q.lastError()));
    return q;
}
}

QString databaseMessage(const QSqlError &error)
{
    // Example: "CHECK constraint failed: Amount" names the column "Amount". Without a match the
    // name is left empty.
    if (error.nativeErrorCode().toInt() == kSqliteConstraintCheck) {
        static const QRegularExpression field(QStringLiteral("CHECK constraint failed: (\\S+)"));
        const auto m = field.match(error.databaseText());
        const QString column = m.hasMatch() ? m.captured(1) : QString();
        return QStringLiteral("「%1」的值超出欄位限制，資料未寫入。").arg(column);
    }
    // The database's own text stays, after a sentence the user can read.
    const QString own = error.text().trimmed();
    const QString text = error.databaseText();
    static const QRegularExpression table(QStringLiteral("no such table: (\\S+)"));
    static const QRegularExpression column(QStringLiteral("(?:no such column:|has no column named) (\\S+)"));
    if (const auto m = table.match(text); m.hasMatch())
        return QStringLiteral("資料庫中沒有資料表 %1。（%2）").arg(m.captured(1), own);
    if (const auto m = column.match(text); m.hasMatch())
        return QStringLiteral("資料表缺少欄位 %1。（%2）").arg(m.captured(1), own);
    if (text.contains(QStringLiteral("malformed")) || text.contains(QStringLiteral("not a database")))
        return QStringLiteral("資料庫檔案已損壞，無法讀寫。（%1）").arg(own);
    if (text.contains(QStringLiteral("locked")) || text.contains(QStringLiteral("busy")))
        return QStringLiteral("資料庫正由另一個程式使用中，請稍後再試。（%1）").arg(own);
    return QStringLiteral("資料庫錯誤：%1").arg(own);
}

SqlQuery::SqlQuery(QObject *parent) : QObject(parent) { }

void SqlQuery::setSql(const QString &text)
{
    m_sql = text;
    // New SQL drops the binds of the previous statement.
    m_binds.clear();
}

void SqlQuery::open()
{
    // Closing first means a failed run leaves the query inactive with no rows.
    close();
    QSqlQuery q = run(m_connection, m_sql, m_binds);
    const QSqlRecord rec = q.record();
    m_fields.clear();
    for (int i = 0; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    const int n = rec.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        m_rows << std::move(row);
    }
    m_active = true;
    // Row 0 is the first row. With an empty result, fieldValue throws for having no row.
    m_currentRow = 0;
    emit changed();
}

void SqlQuery::execute()
{
    close();
    run(m_connection, m_sql, m_binds);
}

void SqlQuery::close()
{
    const bool wasActive = m_active;
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    m_currentRow = 0;
    // changed is emitted only when an active result is dropped.
    if (wasActive)
        emit changed();
}

void SqlQuery::setCurrentRow(int row)
{
    m_currentRow = row;
}

void SqlQuery::next()
{
    // Stops one past the last row, where fieldValue throws.
    if (m_currentRow < m_rows.size())
        ++m_currentRow;
}

QVariant SqlQuery::fieldValue(const QString &name) const
{
    const int field = fieldIndex(name);
    // A closed query or an unknown name throws.
    if (!m_active || field < 0)
        throw DatabaseError(QStringLiteral("找不到欄位：%1").arg(name));
    if (m_currentRow >= m_rows.size())
        throw DatabaseError(QStringLiteral("沒有選取的資料列"));
    return m_rows[m_currentRow][field];
}

void execStatement(const QString &connection, const QString &sql, const QVariantList &binds)
{
    run(connection, sql, binds);
}
