// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Copies of a database in the "backups" folder beside it, named
// "<name>-yyyyMMdd-HHmmss.db" for the daily copies; a database set aside by an
// overwrite or a restore carries "-replaced" or "-before-restore" after the
// time and is never removed by the rotation. A copy made before an import
// carries "-before-import" and is rotated as the daily copies are. A database
// found with a log beside it is copied as it was, log and all, under
// "-leftover-log" (the logs keep their endings after the copy's name), and is
// kept too.
namespace Backups {

enum class Kind { Daily, Replaced, BeforeRestore, BeforeImport, LeftoverLog };

struct Backup {
    QString path;
    QDateTime taken;
    Kind kind = Kind::Daily;
};

QString folder(const QString &databasePath);
// The backups of a database, newest first.
QList<Backup> list(const QString &databasePath);
// How the restore choice shows a backup.
QString label(const Backup &backup);

// Of the files in a backups folder, the daily copies of the database that the
// rotation removes: it keeps the newest copy of each of the 14 latest days
// with a copy, and the newest copy of each of the last 12 months up to today's.
QStringList expired(const QStringList &fileNames, const QString &databaseName, const QDate &today);

// A consistent copy of the database open on the connection, written under a
// temporary name and renamed when complete. Returns its path.
QString copy(const QString &connection, Kind kind);
// Unless the database has a daily copy of today, makes one and removes the
// expired ones. Returns the path made, or an empty text.
QString daily(const QString &connection);
// Copies a database that no copy has open (the caller holds its exclusive
// lock) and the logs beside it byte for byte, before SQLite reads them: the
// files as they were, whatever a log would do to the database. Returns the
// copy's path; throws FileCreateError and leaves nothing behind when a file
// cannot be copied.
QString keepAsFound(const QString &databasePath);
// Moves a database that no copy has open (the caller holds its exclusive
// lock) into the backups folder with its logs. Returns where it went.
QString setAside(const QString &databasePath, Kind kind);
// Moves the logs of a database that is not there (-wal, -shm: left when the
// file was deleted or not copied along) into the backups folder, so that a
// new database made at the path cannot take their changes. Returns where they
// went; none when the database is there or has no such logs.
QStringList setAsideStrayLogs(const QString &databasePath);
// The logs beside a database path that is not there; none when it is.
QStringList strayLogs(const QString &databasePath);
// The first half of a restore: a single clean copy of a backup (with any log
// beside it) written and flushed beside the database; a copy kept as found is
// copied byte for byte with its logs, to be put back as it was. A file that holds no
// month table (an empty file, another program's database) is refused. Returns
// the copy's path; the database is not touched.
QString stage(const QString &databasePath, const QString &backupPath);
// The second half, while the caller holds the database's exclusive lock and
// nothing has it open: the database is set aside as one more backup and the
// staged copy takes its place. The swap follows a plan written first, so a
// crash in the middle is finished by finishInterruptedRestore at the next
// start. Returns where the replaced database went (empty when there was none).
QString swapIn(const QString &databasePath);
// Finishes a restore a crash interrupted; returns where the replaced database
// went, or an empty text when there was nothing to finish.
QString finishInterruptedRestore(const QString &databasePath);

// The entries in a backup's month tables, or -1 when it cannot be read.
int entryCount(const QString &path);
// How the restore choice shows a backup: its label, size and entry count.
QString describe(const Backup &backup);

}
