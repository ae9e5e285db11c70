#include "core/store/Backups.h"

#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/store/LedgerDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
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
    }
    return QString();
}

struct Parsed {
    QDateTime taken;
    Kind kind = Kind::Daily;
};

std::optional<Parsed> parse(const QString &fileName, const QString &databaseName)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{8}-\\d{6})(-replaced|-before-restore)?\\.db$")
                                         .arg(QRegularExpression::escape(databaseName)));
    const auto m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    Parsed p;
    p.taken = QDateTime::fromString(m.captured(1), kStampFormat);
    if (!p.taken.isValid())
        return std::nullopt;
    p.kind = m.captured(2).isEmpty()                ? Kind::Daily
        : m.captured(2) == suffixOf(Kind::Replaced) ? Kind::Replaced
                                                    : Kind::BeforeRestore;
    return p;
}

QString databaseName(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

QString databasePathOf(const QString &connection)
{
    return QSqlDatabase::database(connection, false).databaseName();
}

// A name in the backups folder that no file has yet, stamped with now.
QString freePath(const QString &databasePath, Kind kind)
{
    const QString dir = folder(databasePath);
    if (!QDir().mkpath(dir))
        throw FileCreateError(QStringLiteral("無法建立備份資料夾 %1，請檢查資料夾的寫入權限。").arg(dir));
    QDateTime at(today(), QTime::currentTime());
    for (;;) {
        const QString path = dir
            + QStringLiteral("%1-%2%3.db").arg(databaseName(databasePath), at.toString(kStampFormat), suffixOf(kind));
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
        at = at.addSecs(1);
    }
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw FileCreateError(QStringLiteral("無法寫入備份檔 %1。（%2）").arg(path, qt_error_string(error)));
}

// VACUUM INTO writes a consistent copy however busy the database is; a copy
// cut short by a crash keeps its temporary name and is never taken for a backup.
void vacuumInto(const QString &connection, const QString &target)
{
    const QFileInfo info(target);
    // Named after this process: two copies started in the same second must not
    // write into, or rename away, each other's copy.
    const QString part = QStringLiteral("%1/.%2.%3.part")
                             .arg(info.absolutePath(), info.fileName(), QString::number(QCoreApplication::applicationPid()));
    QFile::remove(part);
    auto cleanUp = qScopeGuard([&] { QFile::remove(part); });
    execStatement(connection, QStringLiteral("VACUUM INTO ?"), { part });
    syncFile(part);
    // Another copy made the same backup in the same second: one is enough.
    if (QFileInfo::exists(target))
        return;
    if (!QFile::rename(part, target))
        throw FileCreateError(QStringLiteral("無法把備份檔命名為 %1。").arg(target));
    cleanUp.dismiss();
}

void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileCreateError(QStringLiteral("無法把 %1 移到 %2。（%3）").arg(from, to, qt_error_string(errno)));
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
        return QStringLiteral("%1（每日備份）").arg(when);
    case Kind::Replaced:
        return QStringLiteral("%1（覆蓋前的資料庫）").arg(when);
    case Kind::BeforeRestore:
        return QStringLiteral("%1（還原前的資料庫）").arg(when);
    }
    return when;
}

QStringList expired(const QStringList &fileNames, const QString &databaseName, const QDate &today)
{
    // The newest daily copy of each day, newest day first.
    QMap<QDate, QPair<QDateTime, QString>> newestOfDay;
    QStringList daily;
    for (const QString &name : fileNames) {
        const auto p = parse(name, databaseName);
        if (!p || p->kind != Kind::Daily)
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

QString copy(const QString &connection, Kind kind)
{
    const QString target = freePath(databasePathOf(connection), kind);
    vacuumInto(connection, target);
    return target;
}

QString daily(const QString &connection)
{
    const QString databasePath = databasePathOf(connection);
    for (const Backup &b : list(databasePath))
        if (b.kind == Kind::Daily && b.taken.date() == today())
            return QString();
    const QString made = copy(connection, Kind::Daily);
    const QString dir = folder(databasePath);
    QStringList stuck;
    for (const QString &name : expired(QDir(dir).entryList(QDir::Files), databaseName(databasePath), today()))
        if (!QFile::remove(dir + name))
            stuck << name;
    if (!stuck.isEmpty())
        throw FileCreateError(QStringLiteral("今天的備份已完成，但無法刪除過期的備份：%1。請檢查 %2 的權限。")
                                  .arg(stuck.join(QStringLiteral("、")), dir));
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

QString stage(const QString &databasePath, const QString &backupPath)
{
    const QString staged = databasePath + QStringLiteral(".restoring");
    QFile::remove(staged);
    auto removeStaged = qScopeGuard([&] { QFile::remove(staged); });
    {
        // A single clean file from the backup and any log beside it.
        const QString source = QStringLiteral("backup-source");
        bool opened = false;
        QString openError;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source);
            db.setDatabaseName(backupPath);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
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
            throw DatabaseError(
                QStringLiteral("無法開啟備份 %1，沒有還原，資料庫保持原樣。%2").arg(backupPath, openError));
        try {
            execStatement(source, QStringLiteral("VACUUM INTO ?"), { staged });
        } catch (const DatabaseError &e) {
            throw DatabaseError(
                QStringLiteral("無法讀取備份 %1，沒有還原，資料庫保持原樣。%2").arg(backupPath, e.message()));
        }
    }
    syncFile(staged);
    removeStaged.dismiss();
    return staged;
}

QString swapIn(const QString &databasePath, const QString &staged)
{
    // The replaced database goes into the folder as it is, logs and all: kept
    // whole even when it cannot be read.
    const QString kept = QFileInfo::exists(databasePath) ? setAside(databasePath, Kind::BeforeRestore) : QString();
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(databasePath).constData()) != 0)
        throw FileCreateError(QStringLiteral("無法把備份放到 %1，沒有還原；原來的資料庫已移到 %2，可以再試一次。（%3）")
                                  .arg(databasePath, kept, qt_error_string(errno)));
    return kept;
}

}
