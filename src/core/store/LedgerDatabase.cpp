#include "core/store/LedgerDatabase.h"

#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/SystemError.h"
#include "core/util/SqlQuery.h"
#include "core/store/DatabaseLock.h"
#include "core/store/TextCollation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <memory>

namespace LedgerDatabase {

QString monthTableName(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

QString quoted(const QString &name)
{
    QString inner = name;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString filePath(const QString &databaseName)
{
    return dataDir() + databaseName + QStringLiteral(".db");
}

QString nameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("資料庫名稱不可空白。");
    if (name == u'.' || name.contains(QStringLiteral("..")) || name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("資料庫名稱不可包含路徑符號（/、\\ 或 ..）。");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("資料庫名稱不可包含控制字元。");
    if (name.contains(u'[') || name.contains(u']') || name.startsWith(u';'))
        return QStringLiteral("資料庫名稱不可包含 [ 或 ]，也不可用 ; 開頭。");
    if (name.toUtf8().size() > 200)
        return QStringLiteral("資料庫名稱太長。");
    return {};
}

namespace {
// The shared lock of each open connection.
std::map<QString, std::unique_ptr<DatabaseLock>> g_locks;

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

QString integerColumn(const QString &name)
{
    return QStringLiteral("%1 INTEGER CONSTRAINT %1 CHECK(%1 BETWEEN -2147483648 AND 2147483647)").arg(name);
}

QString textColumn(const QString &name, int width)
{
    return QStringLiteral("%1 TEXT CONSTRAINT %1 CHECK(length(%1) <= %2)").arg(name).arg(width);
}
}

qsizetype textLength(const QString &text)
{
    return text.toUcs4().size();
}

void open(const QString &connection, const QString &path, bool create)
{
    auto lock = DatabaseLock::tryLock(path, DatabaseLock::Shared);
    if (!lock)
        throw DatabaseError(QStringLiteral("另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再開啟。").arg(path));
    const bool exists = QFileInfo::exists(path);
    if (!create && !exists)
        throw DatabaseError(QStringLiteral("找不到資料庫檔案：%1").arg(path));
    if (exists && !isSqliteFile(path))
        throw DatabaseError(QStringLiteral("%1 不是本程式的資料庫檔案，沒有開啟也沒有變更它。").arg(path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString message = databaseMessage(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw DatabaseError(QStringLiteral("無法開啟資料庫 %1：%2").arg(path, message));
    }
    TextCollation::install(db);
    g_locks[connection] = std::move(lock);
    // Reading the schema makes a damaged file fail here, not at the first listing.
    firstRow(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    execStatement(connection, QStringLiteral("PRAGMA synchronous = FULL"));
    // A write-ahead log commits with one flush to disk instead of two, and lets a
    // second copy of the program read while the first writes; every commit is still
    // on disk before the statement returns. An empty file is left as it is.
    if (create || QFileInfo(path).size() > 0)
        execStatement(connection, QStringLiteral("PRAGMA journal_mode = WAL"));
}

void create(const QString &path, const QString &firstTable, int summaryWidth)
{
    const QString staged = QStringLiteral("%1.%2.new").arg(path).arg(QCoreApplication::applicationPid());
    const auto removeStaged = [&] {
        for (const QString &suffix : { QString(), QStringLiteral("-journal") })
            QFile::remove(staged + suffix);
    };
    removeStaged();
    const QString connection = QStringLiteral("create-") + staged;
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(staged);
            if (!db.open())
                throw DatabaseError(QStringLiteral("無法建立資料庫 %1：%2").arg(path, databaseMessage(db.lastError())));
        }
        execStatement(connection, QStringLiteral("PRAGMA synchronous = FULL"));
        ensureMonthTable(connection, firstTable, summaryWidth);
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        const int fd = ::open(QFile::encodeName(staged).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced || ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
            throw FileCreateError(QCoreApplication::translate("LedgerDatabase", "無法建立資料庫檔案 %1（%2）。")
                                      .arg(path, systemErrorText(errno)));
    } catch (...) {
        if (QSqlDatabase::contains(connection)) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
        removeStaged();
        throw;
    }
}

void openReadOnly(const QString &connection, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(QStringLiteral("找不到資料庫檔案：%1").arg(path));
    if (!isSqliteFile(path))
        throw DatabaseError(QStringLiteral("%1 不是本程式的資料庫檔案，沒有開啟也沒有變更它。").arg(path));
    const bool folderWritable = ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
    std::unique_ptr<DatabaseLock> lock;
    if (folderWritable) {
        lock = DatabaseLock::tryLock(path, DatabaseLock::Shared);
        if (!lock)
            throw DatabaseError(
                QStringLiteral("另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再試。").arg(path));
    }
    // Without a log beside it, a file in a folder no one can write is read as
    // it stands; SQLite could not make its shared-memory index there.
    const bool frozen = !folderWritable && !QFileInfo::exists(path + QStringLiteral("-wal"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
        + (frozen ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString message = databaseMessage(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw DatabaseError(QStringLiteral("無法開啟資料庫 %1：%2").arg(path, message));
    }
    TextCollation::install(db);
    if (lock)
        g_locks[connection] = std::move(lock);
    firstRow(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void close(const QString &connection)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    g_locks.erase(connection);
}

void checkpoint(const QString &connection)
{
    // TRUNCATE waits (up to the busy timeout) for readers of another copy. Should
    // it still find one, the entry is committed all the same, in the log, and
    // the next command's checkpoint moves it: nothing to report.
    firstRow(connection, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

bool tableExists(const QString &connection, const QString &table)
{
    return QSqlDatabase::database(connection, false).tables().contains(table);
}

void ensureMonthTable(const QString &connection, const QString &table, int summaryWidth)
{
    if (tableExists(connection, table))
        return;
    // Another copy starting in the same new month may create it between the check and here.
    const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, %2, 日期 TEXT, %3, %4, %5, %6, %7, %8)")
                            .arg(quoted(table), textColumn(QStringLiteral("帳目名稱"), kNameWidth),
                                 textColumn(QStringLiteral("帳目類型"), kTypeWidth),
                                 textColumn(QStringLiteral("結帳方式"), kMethodWidth), integerColumn(QStringLiteral("金額")),
                                 integerColumn(QStringLiteral("數量")), integerColumn(QStringLiteral("總計")),
                                 textColumn(QStringLiteral("摘要"), summaryWidth));
    execStatement(connection, sql);
}

QStringList monthTables(const QStringList &tables)
{
    static const QRegularExpression month(QStringLiteral("^\\d{6}$"));
    QStringList out;
    for (const QString &t : tables)
        if (month.match(t).hasMatch())
            out << t;
    return out;
}

QStringList entryTables(const QString &connection, const QStringList &monthTables, QStringList *skipped)
{
    static const QStringList needed = { QStringLiteral("ID"), QStringLiteral("帳目名稱"), QStringLiteral("日期"),
        QStringLiteral("帳目類型"), QStringLiteral("結帳方式"), QStringLiteral("金額"), QStringLiteral("數量"),
        QStringLiteral("總計"), QStringLiteral("摘要") };
    QStringList out;
    for (const QString &table : monthTables) {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
            throw DatabaseError(databaseMessage(q.lastError()));
        QStringList columns;
        while (q.next())
            columns << q.value(1).toString();
        const bool whole = std::all_of(needed.begin(), needed.end(), [&](const QString &c) { return columns.contains(c); });
        if (whole)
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
    return QCoreApplication::translate("LedgerDatabase",
        "資料表 %1 缺少帳目的欄位（可能是別的程式建立或修改的），所以略過了它；其他月份照常處理。")
        .arg(skipped.join(QStringLiteral("、")));
}

QStringList tableList(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("資料庫尚未開啟"));
    QStringList names;
    for (const QString &name : db.tables(QSql::Tables) + db.tables(QSql::Views))
        if (!name.startsWith(QStringLiteral("sqlite_")))
            names << name;
    names.sort();
    return names;
}

int summaryWidth(const QString &connection, const QString &table)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"));
    q.addBindValue(table);
    if (!q.exec())
        throw DatabaseError(databaseMessage(q.lastError()));
    if (!q.next())
        return 0;
    static const QRegularExpression limit(QStringLiteral("length\\(摘要\\)\\s*<=\\s*(\\d+)"));
    const auto m = limit.match(q.value(0).toString());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QVariantList firstRow(const QString &connection, const QString &sql)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(sql);
    q.open();
    QVariantList row;
    if (!q.atEnd())
        for (const QString &f : q.fieldNames())
            row << q.fieldValue(f);
    return row;
}

}
