// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

// Every running copy of the program holds a shared lock on each database it
// has open; deleting or replacing a database takes the lock exclusively, which
// only succeeds while no copy has it open. The kernel keeps the lock (flock on
// "<database>.lock" beside the file) and lets go of it when a copy dies, so a
// crash never leaves a database locked.
class DatabaseLock {
public:
    enum Mode { Shared, Exclusive };

    // The lock, or nullptr when another holder keeps it from being taken: a
    // shared lock waits a while for an exclusive holder, an exclusive lock does
    // not wait. Throws DatabaseError when the lock file cannot be made.
    static std::unique_ptr<DatabaseLock> tryLock(const QString &databasePath, Mode mode);
    // Lets go; the last holder removes the lock file.
    ~DatabaseLock();

    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

private:
    DatabaseLock(QString lockPath, int fd);

    QString m_lockPath;
    int m_fd;
};
