// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/Backups.h"

#include "core/store/DatabaseLock.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/SqliteHandle.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/PrivateFiles.h"
#include "core/util/SqlQuery.h"
#include "core/util/SystemError.h"
#include "core/util/TextCodec.h"
#include "core/util/UserText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Backups {

namespace {
constexpr int kDailyKept = 14;
constexpr int kMonthsKept = 12;
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const char *const kLogs[] = { "-wal", "-journal", "-shm" };

QString suffixOf(Kind kind)
{
    switch (kind) {
    case Kind::Daily:
        return QString();
    case Kind::Replaced:
        return QStringLiteral("-replaced");
    case Kind::BeforeRestore:
        return QStringLiteral("-before-restore");
    case Kind::BeforeImport:
        return QStringLiteral("-before-import");
    case Kind::LeftoverLog:
        return QStringLiteral("-leftover-log");
    }
    return QString();
}

struct Parsed {
    QDateTime taken;
    Kind kind = Kind::Daily;
};

std::optional<Parsed> parse(const QString &fileName, const QString &databaseName)
{
    const QRegularExpression pattern(
        QStringLiteral("^%1-(\\d{8}-\\d{6})(-replaced|-before-restore|-before-import|-leftover-log)?\\.db$")
            .arg(QRegularExpression::escape(databaseName)));
    const auto m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    Parsed p;
    p.taken = QDateTime::fromString(m.captured(1), kStampFormat);
    if (!p.taken.isValid())
        return std::nullopt;
    p.kind = m.captured(2).isEmpty()                    ? Kind::Daily
        : m.captured(2) == suffixOf(Kind::Replaced)     ? Kind::Replaced
        : m.captured(2) == suffixOf(Kind::BeforeImport) ? Kind::BeforeImport
        : m.captured(2) == suffixOf(Kind::LeftoverLog)  ? Kind::LeftoverLog
                                                        : Kind::BeforeRestore;
    return p;
}

QString databaseName(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

bool isKeptAsFound(const QString &backupPath)
{
    return backupPath.endsWith(suffixOf(Kind::LeftoverLog) + QStringLiteral(".db"));
}

QString databasePathOf(const QString &connection)
{
    return QSqlDatabase::database(connection, false).databaseName();
}

// A name in the backups folder that no file has yet, stamped with now.
QString freePath(const QString &databasePath, Kind kind)
{
    const QString dir = folder(databasePath);
    if (!makePrivatePath(dir))
        throw FileCreateError(QCoreApplication::translate("Backups",
            "無法建立備份資料夾 "
            "%1（可能有同名的檔案，或資料夾是唯讀的）。帳簿本身的資料都在，沒有受到影響；請檢查這個位置。")
                                  .arg(QDir::toNativeSeparators(dir)));
    QDateTime at(today(), QTime::currentTime());
    for (;;) {
        const QString path = dir
            + QStringLiteral("%1-%2%3.db").arg(databaseName(databasePath), at.toString(kStampFormat), suffixOf(kind));
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
        at = at.addSecs(1);
    }
}

// Throws FileCreateError with the message made from the system's reason.
void syncFile(const QString &path, const std::function<QString(const QString &reason)> &message)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw FileCreateError(message(systemErrorText(error)));
}

// SQLite's online backup, a few pages at a time: between steps the copy holds
// no read transaction, so a checkpoint after a confirmed entry never waits for
// it, and a change another connection commits meanwhile makes it start over.
// Returns SQLite's result code.
int stepInto(sqlite3 *source, const QString &part)
{
    constexpr int kPagesPerStep = 64;
    constexpr int kBusyTries = 1000;
    sqlite3 *target = nullptr;
    // Made private first: SQLite would give a new file the umask's mode, and its journal takes the file's.
    if (makePrivateFile(part) != 0)
        return SQLITE_CANTOPEN;
    int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
    const auto closeTarget = qScopeGuard([&] { sqlite3_close_v2(target); });
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return sqlite3_errcode(target);
    int busy = 0;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            ++busy;
        // A moment between steps lets a writer or a checkpoint of the window in.
        QThread::msleep(rc == SQLITE_OK ? 1 : 10);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && busy < kBusyTries);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return rc == SQLITE_OK ? SQLITE_BUSY : rc;
    if (finished != SQLITE_OK)
        return finished;
    // The pages carry the ledger's write-ahead-log mark, which SQLite reads
    // only when it opens the file: opened again, the copy becomes one file.
    sqlite3_close_v2(target);
    target = nullptr;
    rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_exec(target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

// A consistent copy however busy the database is; a copy cut short by a
// crash keeps its temporary name and is never taken for a backup.
void copyInto(const QString &connection, const QString &target)
{
    const QFileInfo info(target);
    // Named after this process: two copies started in the same second must not
    // write into, or rename away, each other's copy.
    const QString part = QStringLiteral("%1/.%2.%3.part")
                             .arg(info.absolutePath(), info.fileName(), QString::number(QCoreApplication::applicationPid()));
    // SQLite writes the copy through a journal of its own beside it.
    const auto removePart = [&] {
        for (const QString &suffix : { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(part + suffix);
    };
    removePart();
    auto cleanUp = qScopeGuard(removePart);
    if (stepInto(sqliteHandle(QSqlDatabase::database(connection, false)), part) != SQLITE_OK)
        // The database's own message would say the data was not written.
        throw FileCreateError(QCoreApplication::translate("Backups",
            "無法在備份資料夾 %1 寫入備份（它可能不是資料夾、是唯讀的，或磁碟已滿）。帳簿本身的資料都在，沒有受到影響；"
            "請檢查這個資料夾。")
                                  .arg(QDir::toNativeSeparators(info.absolutePath())));
    syncFile(part, [&](const QString &reason) {
        return QCoreApplication::translate("Backups",
            "無法在備份資料夾 %1 寫完備份（%2）。帳簿本身的資料都在，沒有受到影響；請檢查這個資料夾。")
            .arg(QDir::toNativeSeparators(info.absolutePath()), reason);
    });
    // Another copy made the same backup in the same second: one is enough.
    if (QFileInfo::exists(target))
        return;
    if (!QFile::rename(part, target))
        throw FileCreateError(QCoreApplication::translate("Backups", "無法把備份檔命名為 %1。").arg(target));
    cleanUp.dismiss();
}

enum class Count { All, AnyAtAll };

// The entries in the month tables of an open database; -1 when it has none
// or cannot be read. AnyAtAll says 1 as soon as one month holds an entry,
// looking at the newest first: the day's backup asks that at every start.
int countEntries(const QString &connection, Count how)
{
    try {
        QStringList months = LedgerDatabase::monthTables(LedgerDatabase::tableList(connection));
        if (how == Count::AnyAtAll) {
            std::sort(months.begin(), months.end(), std::greater<>());
            for (const QString &t : months)
                if (LedgerDatabase::firstRow(
                        connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(LedgerDatabase::quoted(t)))
                        .value(0)
                        .toBool()
                    && !LedgerDatabase::entryTables(connection, { t }, nullptr).isEmpty())
                    return 1;
        }
        const QStringList tables = LedgerDatabase::entryTables(connection, months, nullptr);
        if (tables.isEmpty())
            return -1;
        int count = 0;
        if (how == Count::All)
            for (const QString &t : tables)
                count += LedgerDatabase::firstRow(
                    connection, QStringLiteral("SELECT count(*) FROM %1").arg(LedgerDatabase::quoted(t)))
                             .value(0)
                             .toInt();
        return count;
    } catch (const Exception &) {
        return -1;
    }
}

int entriesIn(const QString &path, Count how)
{
    // One name per thread: the day's backup counts on a thread of its own.
    const QString connection = QStringLiteral("backup-count-%1").arg(quintptr(QThread::currentThreadId()));
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        if (isKeptAsFound(path)) {
            // Its database file alone: a look at the list must not touch the log kept with it.
            db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        }
        if (db.open())
            count = countEntries(connection, how);
    }
    QSqlDatabase::removeDatabase(connection);
    return count;
}

void syncFolder(const QString &dir)
{
    // The renames themselves reach the disk; a folder that cannot be synced
    // (some file systems) still holds them in order.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A byte-for-byte copy into a new private file, synced. Returns 0 or errno.
int copyBytes(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return errno;
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    const int out = ::open(
        QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (out < 0)
        return errno;
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
        if (error != 0)
            break;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    return error;
}

void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileCreateError(
            QCoreApplication::translate("Backups", "無法把 %1 移到 %2。（%3）").arg(from, to, systemErrorText(errno)));
}
}

QString folder(const QString &databasePath)
{
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/backups/");
}

QList<Backup> list(const QString &databasePath)
{
    QList<Backup> found;
    const QString dir = folder(databasePath);
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        if (const auto p = parse(name, databaseName(databasePath)))
            found << Backup { dir + name, p->taken, p->kind };
    }
    std::sort(found.begin(), found.end(), [](const Backup &a, const Backup &b) { return a.taken > b.taken; });
    return found;
}

QString label(const Backup &backup)
{
    const QString when = backup.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    switch (backup.kind) {
    case Kind::Daily:
        return QCoreApplication::translate("Backups", "%1（每日備份）").arg(when);
    case Kind::Replaced:
        return QCoreApplication::translate("Backups", "%1（覆蓋前的資料庫）").arg(when);
    case Kind::BeforeRestore:
        return QCoreApplication::translate("Backups", "%1（還原前的資料庫）").arg(when);
    case Kind::BeforeImport:
        return QCoreApplication::translate("Backups", "%1（匯入前的資料庫）").arg(when);
    case Kind::LeftoverLog:
        return QCoreApplication::translate("Backups", "%1（開啟時留有記錄檔）").arg(when);
    }
    return when;
}

namespace {
QStringList expiredOfKind(const QStringList &fileNames, const QString &databaseName, const QDate &today, Kind kind)
{
    // The newest daily copy of each day, newest day first.
    QMap<QDate, QPair<QDateTime, QString>> newestOfDay;
    QStringList daily;
    for (const QString &name : fileNames) {
        const auto p = parse(name, databaseName);
        // A copy named after today was made while the clock was set ahead: it
        // cannot be placed in time, so it is neither counted nor removed.
        if (!p || p->kind != kind || p->taken.date() > today)
            continue;
        daily << name;
        auto it = newestOfDay.find(p->taken.date());
        if (it == newestOfDay.end() || it->first < p->taken)
            newestOfDay[p->taken.date()] = { p->taken, name };
    }
    QStringList kept;
    const auto days = newestOfDay.values();
    for (qsizetype i = days.size() - 1, n = 0; i >= 0 && n < kDailyKept; --i, ++n)
        kept << days[i].second;
    // Then the newest of each month from today's back over the last twelve.
    const QDate firstMonth = QDate(today.year(), today.month(), 1).addMonths(1 - kMonthsKept);
    QMap<QPair<int, int>, QPair<QDateTime, QString>> newestOfMonth;
    for (const auto &[taken, name] : days) {
        const QDate d = taken.date();
        if (d < firstMonth || d > today)
            continue;
        newestOfMonth[{ d.year(), d.month() }] = { taken, name };
    }
    for (const auto &[taken, name] : newestOfMonth.values())
        kept << name;
    QStringList gone;
    for (const QString &name : daily)
        if (!kept.contains(name))
            gone << name;
    return gone;
}

}

QStringList expired(const QStringList &fileNames, const QString &databaseName, const QDate &today)
{
    return expiredOfKind(fileNames, databaseName, today, Kind::Daily)
        + expiredOfKind(fileNames, databaseName, today, Kind::BeforeImport);
}

QString copy(const QString &connection, Kind kind)
{
    const QString target = freePath(databasePathOf(connection), kind);
    copyInto(connection, target);
    return target;
}

QString daily(const QString &connection)
{
    const QString databasePath = databasePathOf(connection);
    // Today's copy stands, unless it holds no entry (the empty ledger of a
    // first start) and the ledger has some by now.
    bool madeToday = false;
    for (const Backup &b : list(databasePath)) {
        if (b.kind != Kind::Daily || b.taken.date() != today())
            continue;
        if (entriesIn(b.path, Count::AnyAtAll) != 0)
            return QString();
        madeToday = true;
    }
    if (madeToday && countEntries(connection, Count::AnyAtAll) <= 0)
        return QString();
    const QString made = copy(connection, Kind::Daily);
    // Another copy may have checkpointed while the copy was read and found the
    // log in use: move what is left into the file now.
    try {
        LedgerDatabase::checkpoint(connection);
    } catch (const Exception &) {
        // The next change's checkpoint tries again.
    }
    const QString dir = folder(databasePath);
    QStringList stuck;
    // Today's copies stay until tomorrow: the one made at start may be what the user wants back.
    const QString todays
        = QStringLiteral("%1-%2-").arg(databaseName(databasePath), today().toString(QStringLiteral("yyyyMMdd")));
    for (const QString &name : expired(QDir(dir).entryList(QDir::Files), databaseName(databasePath), today()))
        if (!name.startsWith(todays) && !QFile::remove(dir + name))
            stuck << name;
    if (!stuck.isEmpty())
        throw FileCreateError(
            QCoreApplication::translate("Backups", "今天的備份已完成，但無法刪除過期的備份：%1。請檢查 %2 的權限。")
                .arg(stuck.join(QCoreApplication::translate("Backups", "、")), dir));
    return made;
}

QString setAside(const QString &databasePath, Kind kind)
{
    const QString target = freePath(databasePath, kind);
    // Logs first: a log left beside the path would be replayed into the new
    // database made there.
    for (const char *log : kLogs)
        if (QFileInfo::exists(databasePath + QLatin1String(log)))
            replaceFile(databasePath + QLatin1String(log), target + QLatin1String(log));
    replaceFile(databasePath, target);
    return target;
}

QStringList strayLogs(const QString &databasePath)
{
    QStringList logs;
    if (QFileInfo::exists(databasePath))
        return logs;
    for (const char *log : kLogs)
        if (QFileInfo::exists(databasePath + QLatin1String(log)))
            logs << databasePath + QLatin1String(log);
    return logs;
}

QStringList setAsideStrayLogs(const QString &databasePath)
{
    const QStringList logs = strayLogs(databasePath);
    QStringList moved;
    if (logs.isEmpty())
        return moved;
    const QString target = freePath(databasePath, Kind::LeftoverLog);
    for (const QString &log : logs) {
        const QString to = target + log.mid(databasePath.size());
        replaceFile(log, to);
        moved << to;
    }
    return moved;
}

QString keepAsFound(const QString &databasePath)
{
    const QString log = databasePath + QStringLiteral("-wal");
    const auto failed = [&](const QString &reason) {
        return FileCreateError(QCoreApplication::translate("Backups",
            "資料庫 %1 旁留有記錄檔 %2；開啟資料庫會把它寫進資料庫，所以本程式要先把兩個檔案照原樣複製到 %3，"
            "但複製失敗：%4\n資料庫沒有開啟，兩個檔案都保持原樣。請清出磁碟空間或檢查這個資料夾的權限後再開啟。")
                                   .arg(QDir::toNativeSeparators(databasePath), QDir::toNativeSeparators(log),
                                       QDir::toNativeSeparators(folder(databasePath)), reason));
    };
    QString target;
    try {
        target = freePath(databasePath, Kind::LeftoverLog);
    } catch (const FileCreateError &e) {
        throw failed(e.message());
    }
    // The logs keep their endings after the copy's name, where SQLite looks for them.
    QStringList endings;
    for (const char *ending : kLogs)
        if (QFileInfo::exists(databasePath + QLatin1String(ending)))
            endings << QLatin1String(ending);
    // The database last: the restore list never shows a copy whose log is missing.
    endings << QString();
    const QFileInfo info(target);
    const auto partOf = [&](const QString &ending) {
        return QStringLiteral("%1/.%2%3.%4.part")
            .arg(info.absolutePath(), info.fileName(), ending, QString::number(QCoreApplication::applicationPid()));
    };
    QStringList made;
    auto removeMade = qScopeGuard([&] {
        for (const QString &path : made)
            QFile::remove(path);
    });
    for (const QString &ending : endings) {
        const QString part = partOf(ending);
        QFile::remove(part);
        made << part;
        if (const int error = copyBytes(databasePath + ending, part); error != 0)
            throw failed(QCoreApplication::translate("Backups", "%1（%2）")
                             .arg(QDir::toNativeSeparators(databasePath + ending), systemErrorText(error)));
    }
    for (const QString &ending : endings) {
        if (std::rename(QFile::encodeName(partOf(ending)).constData(), QFile::encodeName(target + ending).constData())
            != 0)
            throw failed(QCoreApplication::translate("Backups", "%1（%2）")
                             .arg(QDir::toNativeSeparators(target + ending), systemErrorText(errno)));
        made.replace(made.indexOf(partOf(ending)), target + ending);
    }
    syncFolder(info.absolutePath());
    removeMade.dismiss();
    return target;
}

namespace {
QString planPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".restore-plan");
}

QString stagedPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".restoring");
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The staged copy and the logs staged with a copy kept as found.
QStringList stagedFiles(const QString &databasePath)
{
    QStringList files { stagedPath(databasePath) };
    for (const char *log : kLogs)
        files << stagedPath(databasePath) + QLatin1String(log);
    return files;
}

bool anyStaged(const QString &databasePath)
{
    const QStringList files = stagedFiles(databasePath);
    return std::any_of(files.begin(), files.end(), [](const QString &f) { return exists(f); });
}

void removeStaged(const QString &databasePath)
{
    for (const QString &f : stagedFiles(databasePath))
        QFile::remove(f);
}

// Carries out a written plan, from wherever a crash stopped it: what lies at
// the database's path (its logs first) goes to the place the plan names, then
// the staged backup takes its place. Each step is a rename that is skipped
// once done, so running it again finishes the same restore. The caller holds
// the exclusive lock.
QString rollForward(const QString &databasePath)
{
    const QString target = QString::fromUtf8(readFileBytes(planPath(databasePath))).trimmed();
    if (target.isEmpty() || QFileInfo(target).absolutePath() + u'/' != folder(databasePath))
        throw DatabaseError(QCoreApplication::translate("Backups",
            "還原計畫檔 %1 已損壞，無法判斷還原進行到哪裡。資料庫與備份都沒有變更；請把這個檔案移走後再開啟本程式。")
                                .arg(planPath(databasePath)));
    const QString staged = stagedPath(databasePath);
    if (exists(staged)) {
        for (const char *log : kLogs) {
            const QString from = databasePath + QLatin1String(log);
            if (exists(from))
                replaceFile(from, target + QLatin1String(log));
        }
        if (exists(databasePath))
            replaceFile(databasePath, target);
        replaceFile(staged, databasePath);
    }
    // The logs of a copy kept as found follow its database: after a crash in
    // between, the database is in place and only they are left to move.
    for (const char *log : kLogs)
        if (exists(staged + QLatin1String(log)))
            replaceFile(staged + QLatin1String(log), databasePath + QLatin1String(log));
    syncFolder(QFileInfo(databasePath).absolutePath());
    if (!QFile::remove(planPath(databasePath)))
        throw FileCreateError(
            QCoreApplication::translate("Backups", "備份已還原，但無法刪除還原計畫檔 %1。請檢查資料夾的權限。")
                .arg(planPath(databasePath)));
    return exists(target) ? target : QString();
}
}

QString finishInterruptedRestore(const QString &databasePath)
{
    if (!exists(planPath(databasePath))) {
        // A staged copy without a plan: the restore stopped before it changed anything.
        if (anyStaged(databasePath)) {
            const auto lock = DatabaseLock::tryLock(databasePath, DatabaseLock::Exclusive);
            if (lock && !exists(planPath(databasePath)))
                removeStaged(databasePath);
        }
        return QString();
    }
    const auto lock = DatabaseLock::tryLock(databasePath, DatabaseLock::Exclusive);
    if (!lock)
        return QString(); // the copy that holds it is restoring right now
    if (!exists(planPath(databasePath)))
        return QString();
    return rollForward(databasePath);
}

int entryCount(const QString &path)
{
    return entriesIn(path, Count::All);
}

QString describe(const Backup &backup)
{
    const qint64 bytes = QFileInfo(backup.path).size();
    const QString size = bytes >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1)
                                              : QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    const int count = entryCount(backup.path);
    const QString entries = count < 0 ? QCoreApplication::translate("Backups", "無法讀取")
                                      : QCoreApplication::translate("Backups", "%1 筆").arg(count);
    return QCoreApplication::translate("Backups", "%1，%2，%3").arg(label(backup), size, entries);
}

QString stage(const QString &databasePath, const QString &backupPath)
{
    const QString staged = stagedPath(databasePath);
    // A copy kept as found goes back as it was, its logs too, byte for byte.
    const bool asFound = isKeptAsFound(backupPath);
    removeStaged(databasePath);
    auto dropStaged = qScopeGuard([&] { removeStaged(databasePath); });
    const auto writeFailed = [](const QString &file, int error) {
        return FileCreateError(
            QCoreApplication::translate("Backups", "無法寫入還原用的暫存檔 %1（%2），沒有還原，資料庫保持原樣。")
                .arg(QDir::toNativeSeparators(file), systemErrorText(error)));
    };
    {
        const QString source = QStringLiteral("backup-source");
        bool opened = false;
        QString openError;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source);
            if (asFound) {
                // Its database file alone, only read: SQLite would replay the
                // log kept with it into the copy and then delete the log.
                db.setDatabaseName(
                    QUrl::fromLocalFile(backupPath).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            } else {
                // A single clean file from the backup and any log beside it.
                db.setDatabaseName(backupPath);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            }
            opened = db.open();
            openError = databaseMessage(db.lastError());
        }
        auto closeSource = qScopeGuard([&] {
            {
                QSqlDatabase db = QSqlDatabase::database(source, false);
                if (db.isValid())
                    db.close();
            }
            QSqlDatabase::removeDatabase(source);
        });
        if (!opened)
            throw DatabaseError(QCoreApplication::translate("Backups", "無法開啟備份 %1，沒有還原，資料庫保持原樣。%2")
                                    .arg(backupPath, openError));
        try {
            // An empty file or another program's database is no ledger to put in its place.
            const QStringList tables = LedgerDatabase::tableList(source);
            if (LedgerDatabase::entryTables(source, LedgerDatabase::monthTables(tables), nullptr).isEmpty())
                throw Exception(
                    QCoreApplication::translate(
                        "Backups", "%1 裡沒有任何月份的帳（%2），不像本程式的帳簿，所以沒有還原；資料庫保持原樣。")
                        .arg(backupPath,
                            tables.isEmpty()
                                ? QCoreApplication::translate("Backups", "它是空的")
                                : QCoreApplication::translate("Backups", "它的資料表是 %1")
                                      .arg(shortInput(tables.join(QCoreApplication::translate("Backups", "、")), 80))));
            if (!asFound) {
                // Made private first; VACUUM INTO fills an empty file.
                if (const int error = makePrivateFile(staged); error != 0)
                    throw writeFailed(staged, error);
                execStatement(source, QStringLiteral("VACUUM INTO ?"), { staged });
            }
        } catch (const DatabaseError &e) {
            throw DatabaseError(QCoreApplication::translate("Backups", "無法讀取備份 %1，沒有還原，資料庫保持原樣。%2")
                                    .arg(backupPath, e.message()));
        }
    }
    if (asFound) {
        QStringList endings { QString() };
        for (const char *log : kLogs)
            if (QFileInfo::exists(backupPath + QLatin1String(log)))
                endings << QLatin1String(log);
        for (const QString &ending : endings)
            if (const int error = copyBytes(backupPath + ending, staged + ending); error != 0)
                throw writeFailed(staged + ending, error);
    } else {
        syncFile(staged, [&](const QString &reason) {
            return QCoreApplication::translate("Backups", "無法寫入還原用的暫存檔 %1（%2），沒有還原，資料庫保持原樣。")
                .arg(QDir::toNativeSeparators(staged), reason);
        });
    }
    // The restored file takes the place of the database there, and its mode.
    struct stat replaced { };
    if (::stat(QFile::encodeName(databasePath).constData(), &replaced) == 0
        && ::chmod(QFile::encodeName(staged).constData(), replaced.st_mode & 07777) != 0)
        throw writeFailed(staged, errno);
    dropStaged.dismiss();
    return staged;
}

QString swapIn(const QString &databasePath)
{
    auto dropStaged = qScopeGuard([&] { removeStaged(databasePath); });
    // The plan names where the replaced database goes; once it is on disk,
    // a crash anywhere below is finished at the next start. The replaced
    // database goes into the folder as it is, logs and all: kept whole even
    // when it cannot be read.
    const QString kept = freePath(databasePath, Kind::BeforeRestore);
    try {
        writeFileAtomically(planPath(databasePath), kept.toUtf8());
    } catch (const Exception &e) {
        throw FileCreateError(QCoreApplication::translate("Backups", "沒有還原，資料庫保持原樣：%1").arg(e.message()));
    }
    dropStaged.dismiss();
    QString moved;
    try {
        moved = rollForward(databasePath);
    } catch (const Exception &) {
        // Once more, from where it stopped; after that the next start finishes it.
        try {
            moved = rollForward(databasePath);
        } catch (const Exception &e) {
            throw FileCreateError(QCoreApplication::translate(
                "Backups", "還原沒有完成：%1 下次開啟本程式時會從中斷的地方完成還原，不會遺失資料。")
                                      .arg(e.message()));
        }
    }
    return moved;
}

}
