// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <memory>

class DatabaseLock;

// The one owner of a ledger's database file. It alone opens the file, and only
// through SQLite: POSIX drops every lock a process holds on a file when any
// descriptor of it is closed, so a peek at the file with anything else would
// take SQLite's locks away from under it and let another copy remove the log
// this copy still writes to. It holds the lock that tells other copies the
// file is open, hands out every connection and runs checkpoints, the daily
// backup and restore.
class LedgerFile {
public:
    // connection: the name of the main connection, used in the thread that opens it.
    explicit LedgerFile(QString connection);
    // Closes every connection still open and lets go of the lock.
    ~LedgerFile();
    LedgerFile(const LedgerFile &) = delete;
    LedgerFile &operator=(const LedgerFile &) = delete;

    // Opens (with create, makes) the database file on the main connection,
    // holding the file's shared lock until close. Refuses a file that is
    // missing or is not an SQLite database.
    void open(const QString &path, bool create);
    // Where the last open copied a database found with a leftover log, before
    // SQLite replayed it (LeftoverLog); empty when it found none.
    QString leftoverLogCopy() const { return m_leftoverLogCopy; }
    // Opens a database only to read it, changing nothing on disk: also in a
    // folder that cannot be written, where no lock file can be made and no other
    // copy can be writing (SQLite's log could not be made there).
    void openReadOnly(const QString &path);
    // Makes a new database file with its first month table, whole under another
    // name first and then renamed into place: a crash leaves no half-made ledger.
    static void create(const QString &path, const QString &firstTable, int summaryWidth);
    void close();
    bool isOpen() const { return !m_path.isEmpty(); }

    // Which file a path names (device and inode): a sync tool or the user may
    // put another file at the path by rename while it is open here.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        bool exists() const { return inode != 0; }
        bool operator==(const Identity &) const = default;
    };
    static Identity identityOf(const QString &path);
    // The file opened, as it was when opened.
    Identity identity() const { return m_identity; }
    QString path() const { return m_path; }
    QString connection() const { return m_connection; }

    // One more connection to the open file for the calling thread (a worker's);
    // close it in the same thread. Every one of them must be closed before a
    // restore.
    QString openConnection();
    void closeConnection(const QString &name);
    // The connections given out and not closed yet.
    int openConnections() const;

    // Moves every change of the write-ahead log into the database file, so
    // that the file alone holds every committed entry.
    void checkpoint();
    // Unless there is a daily copy of today, makes one and removes the expired
    // ones. Returns the path made, or an empty text.
    QString dailyBackup();
    // Puts a backup in place of the database at databasePath (the file open
    // here, or one that could not be opened) once no other copy has it open:
    // the database is set aside as one more backup and the main connection is
    // opened on the restored file. Every other connection must be closed.
    // Returns where the replaced database went (empty when there was none).
    // On failure the main connection is open on the database as it was.
    QString restore(const QString &databasePath, const QString &backupPath);

private:
    void openConnection(const QString &name, bool create);

    QString m_connection;
    QString m_path;
    Identity m_identity;
    QString m_leftoverLogCopy;
    std::unique_ptr<DatabaseLock> m_lock;
    mutable QMutex m_mutex;
    QSet<QString> m_others;
    int m_given = 0;
};
