// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/SqlQuery.h"

#include "core/util/Exception.h"
#include "core/util/ShownText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {
// SQLite's extended code for a failed CHECK constraint, compared whole rather than by its low
// byte.
constexpr int kSqliteConstraintCheck = 275;

[[noreturn]] void fail(const QSqlQuery &q)
{
    // nativeErrorCode is text; toInt gives 0 when it is not a number, and that 0 reaches the
    // exception as well.
    throw DatabaseError(databaseMessage(q.lastError()), q.lastError().nativeErrorCode().toInt());
}

QSqlQuery prepared(const QString &connection, const QString &sql)
{
    // database() is asked not to open the connection, so a closed one is reported instead of
    // opened here.
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw DatabaseError(QCoreApplication::translate("Database", "資料庫尚未開啟"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q);
    return q;
}

void exec(QSqlQuery &q, const QVariantList &binds)
{
    // Values bind by position from 0; binding again on the same prepared statement replaces the
    // earlier values, which lets a kept statement run once per set.
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        fail(q);
}

QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = prepared(connection, sql);
    exec(q, binds);
    return q;
}
}

QString databaseMessage(const QSqlError &error)
{
    // Only the database's own text follows the sentence: the driver's part
    // ("Unable to fetch row") says nothing a user can act on.
    const QString own = error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed();
    const int code = error.nativeErrorCode().toInt();
    if (code == kSqliteConstraintCheck) {
        static const QRegularExpression field(QStringLiteral("CHECK constraint failed: (\\S+)"));
        const auto m = field.match(own);
        // With no match the column is empty and stays empty through shownText; a stored column
        // name such as 金額 shows in the interface language.
        const QString column = m.hasMatch() ? m.captured(1) : QString();
        return QCoreApplication::translate("Database", "「%1」的值超出欄位限制，資料未寫入。").arg(shownText(column));
    }
    static const QRegularExpression table(QStringLiteral("no such table: (\\S+)"));
    static const QRegularExpression column(QStringLiteral("(?:no such column:|has no column named) (\\S+)"));
    if (const auto m = table.match(own); m.hasMatch())
        return QCoreApplication::translate("Database", "資料庫中沒有資料表 %1。（%2）").arg(m.captured(1), own);
    if (const auto m = column.match(own); m.hasMatch())
        return QCoreApplication::translate("Database", "資料表缺少欄位 %1。（%2）").arg(m.captured(1), own);
    // SQLite's primary result codes; the extended ones carry them in the low byte.
    QString sentence;
    // 275 & 0xFF is 19, a constraint failure with no case here, so other constraint errors, and
    // code 0, get the generic message.
    switch (code & 0xFF) {
    case 13: // SQLITE_FULL
        sentence
            = QCoreApplication::translate("Database", "磁碟空間已滿，資料沒有寫入。請清出一些磁碟空間後再試一次。");
        break;
    case 8: // SQLITE_READONLY
        sentence = QCoreApplication::translate(
            "Database", "資料庫檔案或它所在的資料夾是唯讀的，資料沒有寫入。請檢查檔案與資料夾的寫入權限。");
        break;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        sentence = QCoreApplication::translate(
            "Database", "資料庫正由另一個程式使用中，資料沒有寫入。請稍後再試，或先關閉那個程式。");
        break;
    case 26: // SQLITE_NOTADB
        sentence = QCoreApplication::translate(
            "Database", "這個檔案不是資料庫，本程式沒有讀寫它。請確認檔案沒有被換掉，或從備份還原。");
        break;
    case 11: // SQLITE_CORRUPT
        sentence = QCoreApplication::translate(
            "Database", "資料庫檔案已損壞，無法讀寫。請從「檔案」選單的「還原備份」取回較早的備份。");
        break;
    case 14: // SQLITE_CANTOPEN
    case 3: // SQLITE_PERM
        sentence = QCoreApplication::translate(
            "Database", "無法開啟資料庫檔案。請檢查檔案與資料夾是否存在、是否有讀寫權限。");
        break;
    case 10: // SQLITE_IOERR
        sentence = QCoreApplication::translate(
            "Database", "讀寫資料庫檔案時磁碟發生錯誤，資料可能沒有寫入。請檢查磁碟後再試一次。");
        break;
    default:
        return QCoreApplication::translate("Database", "資料庫錯誤：%1").arg(own);
    }
    return QCoreApplication::translate("Database", "%1（%2）").arg(sentence, own);
}

SqlQuery::SqlQuery(QObject *parent) : QObject(parent) { }

SqlQuery::~SqlQuery() = default;

void SqlQuery::setSql(const QString &text)
{
    // A kept prepared statement belongs to the old text, so it goes with the values; rows already
    // read stay until open or close.
    m_sql = text;
    m_binds.clear();
    m_prepared.reset();
}

void SqlQuery::open()
{
    // close drops any kept statement and the old rows first; if read then throws, the query stays
    // inactive and empty.
    close();
    read(0);
    m_active = true;
    m_currentRow = 0;
    emit changed();
}

void SqlQuery::read(int offset) const
{
    QVariantList binds = m_binds;
    QString sql = m_sql;
    if (m_pageSize > 0) {
        // One row past the page says whether another page follows.
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << m_pageSize + 1 << offset;
    }
    QSqlQuery q = run(m_connection, sql, binds);
    const QSqlRecord rec = q.record();
    // Field names come from the first page alone; later pages only add rows.
    if (offset == 0) {
        m_fields.clear();
        for (int i = 0; i < rec.count(); ++i)
            m_fields << rec.fieldName(i);
    }
    const int n = rec.count();
    int read = 0;
    while (q.next()) {
        // The extra row only signals another page and is not kept; the next page starts with it.
        if (m_pageSize > 0 && read == m_pageSize) {
            m_more = true;
            return;
        }
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        m_rows << std::move(row);
        ++read;
    }
    m_more = false;
}

void SqlQuery::fetchMore() const
{
    if (!canFetchMore())
        return;
    // The rows held are the next page's offset: with 100 held and pages of 100, read(100) fetches
    // rows 100 to 199 and the signal gives (100, 199).
    const int before = int(m_rows.size());
    QVector<QVariantList> kept;
    kept.swap(m_rows);
    // Read aside first: the rows are announced before they appear.
    read(before);
    QVector<QVariantList> page;
    page.swap(m_rows);
    m_rows.swap(kept);
    // An empty page announces nothing; read has already cleared m_more, so fetchAll stops.
    if (page.isEmpty())
        return;
    emit rowsAboutToBeAppended(before, before + int(page.size()) - 1);
    m_rows.append(std::move(page));
    emit rowsAppended();
}

void SqlQuery::fetchAll() const
{
    while (canFetchMore())
        fetchMore();
}

int SqlQuery::execute()
{
    // Any rows read before are dropped, announced if they were open.
    clearRows();
    std::optional<QSqlQuery> once;
    if (!m_prepared)
        once.emplace(prepared(m_connection, m_sql));
    // The kept statement when there is one, otherwise one prepared for this call alone.
    QSqlQuery &statement = m_prepared ? *m_prepared : *once;
    exec(statement, m_binds);
    const QVariant id = statement.lastInsertId();
    m_lastInsertId = id.isValid() ? id.toLongLong() : -1;
    const int rows = statement.numRowsAffected();
    // Only a statement just prepared and run without error is kept; if exec throws, nothing is
    // kept.
    if (m_keepPrepared && once)
        m_prepared = std::make_unique<QSqlQuery>(std::move(*once));
    return rows;
}

void SqlQuery::close()
{
    m_prepared.reset();
    clearRows();
}

void SqlQuery::clearRows()
{
    // changed is emitted only when rows were open, so closing a closed query is silent.
    const bool wasActive = m_active;
    m_active = false;
    m_more = false;
    m_fields.clear();
    m_rows.clear();
    m_currentRow = 0;
    if (wasActive)
        emit changed();
}

void SqlQuery::setCurrentRow(int row)
{
    // No range check here: atEnd and fieldValue judge the row when it is used.
    m_currentRow = row;
}

void SqlQuery::next()
{
    if (m_currentRow < m_rows.size())
        ++m_currentRow;
}

QVariant SqlQuery::fieldValue(const QString &name) const
{
    // Names match exactly, case included; a closed query has no field names, so every name fails.
    const int field = fieldIndex(name);
    if (!m_active || field < 0)
        throw DatabaseError(QCoreApplication::translate("Database", "找不到欄位：%1").arg(name));
    if (m_currentRow >= m_rows.size())
        throw DatabaseError(QCoreApplication::translate("Database", "沒有選取的資料列"));
    return m_rows[m_currentRow][field];
}

int execStatement(const QString &connection, const QString &sql, const QVariantList &binds)
{
    // A fresh SqlQuery each call: the statement is prepared, run and dropped, and errors throw as
    // from execute.
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(sql);
    q.setBindValues(binds);
    return q.execute();
}
