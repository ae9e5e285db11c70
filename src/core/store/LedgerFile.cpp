// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/LedgerFile.h"

#include "core/store/Backups.h"
#include "core/store/DatabaseLock.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LeftoverLog.h"
#include "core/store/TextCollation.h"
#include "core/util/Exception.h"
#include "core/util/PrivateFiles.h"
#include "core/util/SqlQuery.h"
#include "core/util/SystemError.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SQLite's result code SQLITE_NOTADB, for a file that is not a database.
constexpr int kSqliteNotADatabase = 26;

// The files opened by connection name (LedgerDatabase::open).
QMutex g_namedMutex;
// Owns each LedgerFile opened through LedgerDatabase::open, keyed by connection name. It is only
// touched under g_namedMutex.
std::map<QString, std::unique_ptr<LedgerFile>> g_named;

// The inner scope releases the QSqlDatabase handle before removeDatabase, which expects no handle
// of the connection to remain.
void removeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}

LedgerFile::LedgerFile(QString connection) : m_connection(std::move(connection)) { }

LedgerFile::~LedgerFile()
{
    close();
}

void LedgerFile::open(const QString &path, bool create)
{
    // The file is first closed if open, then the leftover-log step runs before the lock is taken
    // and before SQLite opens anything. Its result is kept in m_leftoverLogCopy.
    close();
    m_leftoverLogCopy = LeftoverLog::keep(path);
    auto lock = DatabaseLock::tryLock(path, DatabaseLock::Shared);
    // A null lock means an exclusive holder (an overwrite or a restore) kept the lock through the
    // shared wait.
    if (!lock)
        throw DatabaseError(QCoreApplication::translate("Database", "另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再開啟。").arg(path));
    const bool exists = QFileInfo::exists(path);
    // A missing file that is not to be created is refused. When -wal or -shm logs lie beside it,
    // the message names them, and nothing is changed.
    if (!create && !exists) {
        const QStringList strays = Backups::strayLogs(path);
        if (strays.isEmpty())
            throw DatabaseError(QCoreApplication::translate("Database", "找不到資料庫檔案：%1").arg(path));
        QStringList shown;
        for (const QString &file : strays)
            shown << QDir::toNativeSeparators(file);
        throw DatabaseError(QCoreApplication::translate("Database",
            "找不到資料庫檔案 %1，旁邊只留有它的記錄檔：\n%2\n\n記錄檔只存著最近的變更，沒有資料庫檔案就讀不出資料；"
            "本程式沒有變更這些檔案。請把資料庫檔案放回原處，或用「檔案」選單的「還原備份」取回一份備份。")
                                .arg(QDir::toNativeSeparators(path), shown.join(u'\n')));
    }
    m_path = path;
    m_lock = std::move(lock);
    // Any throw from here on closes again, which drops the lock and clears m_path.
    auto undo = qScopeGuard([this] { close(); });
    try {
        openConnection(m_connection, create);
    } catch (const DatabaseError &e) {
        // SQLITE_NOTADB is turned into a message saying the file was left untouched; every other
        // error passes through unchanged.
        if (e.code() == kSqliteNotADatabase)
            throw DatabaseError(QCoreApplication::translate("Database", "%1 不是本程式的資料庫檔案，沒有開啟也沒有變更它。").arg(path));
        throw;
    }
    // The device and inode are taken only after the connection opened successfully.
    m_identity = identityOf(path);
    undo.dismiss();
}

LedgerFile::Identity LedgerFile::identityOf(const QString &path)
{
    // stat opens nothing, so it takes no lock away from SQLite.
    struct stat info { };
    // An empty path, or a stat that fails, gives an empty Identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino) };
}

void LedgerFile::openReadOnly(const QString &path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(QCoreApplication::translate("Database", "找不到資料庫檔案：%1").arg(path));
    // A lock file can only be made where the folder is writable, so in a read-only folder no lock
    // is taken.
    const bool folderWritable = ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
    if (folderWritable) {
        m_lock = DatabaseLock::tryLock(path, DatabaseLock::Shared);
        if (!m_lock)
            throw DatabaseError(
                QCoreApplication::translate("Database", "另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再試。").arg(path));
    }
    auto undo = qScopeGuard([this] { close(); });
    // Without a log beside it, a file in a folder no one can write is read as
    // it stands; SQLite could not make its shared-memory index there.
    const bool frozen = !folderWritable && !QFileInfo::exists(path + QStringLiteral("-wal"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        // The fully encoded file URL keeps characters such as '?' or '#' in the path from being
        // read as URI parts. immutable=1 has SQLite read the file without locking; mode=ro opens
        // it read-only as usual.
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
            + (frozen ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro")));
        // QSQLITE_OPEN_URI is what makes SQLite honour the query parameters above.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            const QString message = databaseMessage(db.lastError());
            // The handle is dropped before removeDatabase so no handle of the connection remains.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw DatabaseError(QCoreApplication::translate("Database", "無法開啟資料庫 %1：%2").arg(path, message));
        }
        TextCollation::install(db);
    }
    m_path = path;
    m_identity = identityOf(path);
    try {
        // Reading the schema makes a file that is not a database fail now, with the code checked
        // below.
        LedgerDatabase::firstRow(m_connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DatabaseError &e) {
        if (e.code() == kSqliteNotADatabase)
            throw DatabaseError(QCoreApplication::translate("Database", "%1 不是本程式的資料庫檔案，沒有開啟也沒有變更它。").arg(path));
        throw;
    }
    undo.dismiss();
}

void LedgerFile::create(const QString &path, const QString &firstTable, int summaryWidth)
{
    // The database is built under a staged name and only renamed onto path once complete. For
    // example, path /d/home.db with pid 4242 gives /d/home.db.4242.new.
    const QString staged = QStringLiteral("%1.%2.new").arg(path).arg(QCoreApplication::applicationPid());
    const auto removeStaged = [&] {
        // The staged connection never switches to WAL, so only a rollback journal can lie beside
        // the staged file.
        for (const QString &suffix : { QString(), QStringLiteral("-journal") })
            QFile::remove(staged + suffix);
    };
    // Clears any file a previous process with the same pid left under this name.
    removeStaged();
    const QString connection = QStringLiteral("create-") + staged;
    try {
        // SQLite keeps the mode of the empty file it finds, and gives it to the file's logs.
        if (const int error = makePrivateFile(staged); error != 0)
            throw FileCreateError(QCoreApplication::translate("LedgerDatabase", "無法建立資料庫檔案 %1（%2）。")
                                      .arg(path, systemErrorText(error)));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(staged);
            if (!db.open())
                throw DatabaseError(QCoreApplication::translate("Database", "無法建立資料庫 %1：%2").arg(path, databaseMessage(db.lastError())));
        }
        execStatement(connection, QStringLiteral("PRAGMA synchronous = FULL"));
        {
            WriteTransaction transaction(connection);
            LedgerDatabase::ensureMonthTable(transaction, firstTable, summaryWidth);
            transaction.commit();
        }
        // The connection is closed and removed first, so no SQLite handle remains on the staged
        // file when it is flushed and renamed.
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        const int fd = ::open(QFile::encodeName(staged).constData(), O_RDONLY | O_CLOEXEC);
        // The flush puts the contents on disk before the rename makes them visible at path. A
        // crash therefore cannot leave a partly written file under the real name.
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        // errno comes from whichever call failed: open, fsync or rename.
        if (!synced || ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
            throw FileCreateError(QCoreApplication::translate("LedgerDatabase", "無法建立資料庫檔案 %1（%2）。")
                                      .arg(path, systemErrorText(errno)));
    } catch (...) {
        // On any failure the staged connection and files are removed and the error is rethrown.
        if (QSqlDatabase::contains(connection)) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
        removeStaged();
        throw;
    }
}

// Used both for the main connection and for each extra one, always on m_path.
void LedgerFile::openConnection(const QString &name, bool create)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        // For up to 10 seconds a statement waits for another connection's lock before failing as
        // busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            const QString message = databaseMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(QCoreApplication::translate("Database", "無法開啟資料庫 %1：%2").arg(m_path, message));
        }
        TextCollation::install(db);
    }
    // If a statement below throws, the new connection is removed again.
    auto undo = qScopeGuard([&] { removeConnection(name); });
    // Reading the schema makes a damaged file, or one that is no database at
    // all, fail here and not at the first listing; SQLite itself reads the header.
    LedgerDatabase::firstRow(name, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    execStatement(name, QStringLiteral("PRAGMA synchronous = FULL"));
    // A write-ahead log commits with one flush to disk instead of two, and lets a
    // second copy of the program read while the first writes; every commit is still
    // on disk before the statement returns. An empty file is left as it is.
    if (create || QFileInfo(m_path).size() > 0)
        execStatement(name, QStringLiteral("PRAGMA journal_mode = WAL"));
    undo.dismiss();
}

void LedgerFile::close()
{
    // The set is taken out under the mutex and the connections are removed outside it.
    QSet<QString> others;
    {
        QMutexLocker locker(&m_mutex);
        others.swap(m_others);
    }
    // A worker that did not close its connection has ended with its thread.
    for (const QString &name : others)
        removeConnection(name);
    removeConnection(m_connection);
    // The lock is released only after every connection is gone, so it is held as long as any of
    // them remains open.
    m_lock.reset();
    m_path.clear();
    m_identity = {};
}

QString LedgerFile::openConnection()
{
    QString name;
    {
        QMutexLocker locker(&m_mutex);
        if (!isOpen())
            throw DatabaseError(QCoreApplication::translate("Database", "資料庫尚未開啟"));
        // Incrementing m_given under the mutex gives concurrent callers distinct names, such as
        // "<connection>-1" and "<connection>-2".
        name = QStringLiteral("%1-%2").arg(m_connection).arg(++m_given);
    }
    openConnection(name, false);
    QMutexLocker locker(&m_mutex);
    // The name is registered only after the open succeeded, so a failed open leaves nothing in
    // m_others.
    m_others.insert(name);
    return name;
}

void LedgerFile::closeConnection(const QString &name)
{
    removeConnection(name);
    QMutexLocker locker(&m_mutex);
    m_others.remove(name);
}

int LedgerFile::openConnections() const
{
    QMutexLocker locker(&m_mutex);
    // restore refuses to run while this is above zero.
    return int(m_others.size());
}

void LedgerFile::checkpoint()
{
    LedgerDatabase::checkpoint(m_connection);
}

QString LedgerFile::dailyBackup()
{
    return Backups::daily(m_connection);
}

QString LedgerFile::restore(const QString &path, const QString &backupPath)
{
    // Refuses a path other than the one currently open, comparing absolute paths.
    if (isOpen() && QFileInfo(m_path).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        throw DatabaseError(QCoreApplication::translate("Backups", "%1 不是開著的資料庫，沒有還原。").arg(path));
    if (openConnections() > 0)
        throw DatabaseError(QCoreApplication::translate("Backups", "資料庫還有其他連線開著，所以沒有還原。請關閉搜尋視窗後再試一次。"));
    // A single clean file from the backup, made before anything is closed.
    const QString staged = Backups::stage(path, backupPath);

    close();
    QString kept;
    try {
        // The lock is local to this block and is released when the block ends, before open takes
        // its shared lock again.
        auto lock = DatabaseLock::tryLock(path, DatabaseLock::Exclusive);
        if (!lock) {
            // When the exclusive lock is refused, the staged copy is removed and the database is
            // left as it was.
            QFile::remove(staged);
            throw Exception(
                QCoreApplication::translate("Backups", "另一個執行中的個人記帳簿也開著資料庫 %1，所以沒有還原。請先關閉它再試一次。").arg(path));
        }
        kept = Backups::swapIn(path);
    } catch (const Exception &) {
        // The database as it was, when it is still there; the first error is the one to tell.
        try {
            // This reopen is best effort: its own error is dropped so the first error is rethrown.
            open(path, false);
        } catch (const Exception &) {
        }
        throw;
    }
    try {
        // The swap is done at this point. A failure here only reports where the old database went.
        open(path, false);
    } catch (const Exception &e) {
        // The backup is in place: only opening it again failed, which the next start tries anew.
        throw Exception(QCoreApplication::translate("LedgerFile",
            "已還原備份，還原前的資料庫另存為 %1。但還原後無法再開啟資料庫：%2\n請關閉個人記帳簿後再開啟一次。")
                            .arg(QDir::toNativeSeparators(kept), e.message()));
    }
    // Where the replaced database went, or empty when there was none.
    return kept;
}

namespace LedgerDatabase {

void open(const QString &connection, const QString &path, bool create)
{
    auto file = std::make_unique<LedgerFile>(connection);
    // The file is registered only after it opened; a failed open registers nothing.
    file->open(path, create);
    QMutexLocker locker(&g_namedMutex);
    g_named[connection] = std::move(file);
}

void close(const QString &connection)
{
    std::unique_ptr<LedgerFile> file;
    {
        QMutexLocker locker(&g_namedMutex);
        // The entry is moved out under the mutex, and the LedgerFile is destroyed outside it when
        // file goes out of scope.
        if (auto it = g_named.find(connection); it != g_named.end()) {
            file = std::move(it->second);
            g_named.erase(it);
        }
    }
    if (!file)
        removeConnection(connection);
}

void checkpoint(const QString &connection)
{
    // TRUNCATE waits (up to the busy timeout) for readers of another copy.
    firstRow(connection, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

}
