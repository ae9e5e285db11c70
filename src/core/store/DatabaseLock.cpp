// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/DatabaseLock.h"

#include "core/util/Exception.h"
#include "core/util/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kSharedWaitMs = 10000;

// What is wrong with the lock file's place, and what to do about it.
QString lockFileProblem(const QString &lockPath, int error)
{
    switch (error) {
    case ELOOP:
        return QCoreApplication::translate("DatabaseLock",
            "鎖定檔 %1 是符號連結；為免寫到別處，本程式不經由連結開啟它，所以沒有開啟資料庫。請刪除這個連結後再開啟。")
            .arg(lockPath);
    case EISDIR:
        return QCoreApplication::translate(
            "DatabaseLock", "鎖定檔的位置 %1 被一個資料夾佔用，所以沒有開啟資料庫。請把這個資料夾移走或改名後再開啟。")
            .arg(lockPath);
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate(
            "DatabaseLock", "無法在資料庫旁建立鎖定檔 %1（%2），所以沒有開啟資料庫。請檢查資料夾的寫入權限。")
            .arg(lockPath, systemErrorText(error));
    default:
        return QCoreApplication::translate("DatabaseLock", "無法建立鎖定檔 %1（%2），所以沒有開啟資料庫。")
            .arg(lockPath, systemErrorText(error));
    }
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}
}

DatabaseLock::DatabaseLock(QString lockPath, int fd) : m_lockPath(std::move(lockPath)), m_fd(fd) { }

std::unique_ptr<DatabaseLock> DatabaseLock::tryLock(const QString &databasePath, Mode mode)
{
    const QString lockPath = databasePath + QStringLiteral(".lock");
    const QByteArray name = QFile::encodeName(lockPath);
    const int operation = (mode == Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    for (int waited = 0;;) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            throw DatabaseError(lockFileProblem(lockPath, errno));
        if (::flock(fd, operation) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK)
                throw DatabaseError(QCoreApplication::translate("Database", "無法鎖定資料庫 %1。（%2）")
                                        .arg(databasePath, systemErrorText(error)));
            // An exclusive holder only replaces the file and lets go again.
            if (mode == Exclusive || waited >= kSharedWaitMs)
                return nullptr;
            QThread::msleep(50);
            waited += 50;
            continue;
        }
        // The last holder may have removed the file between our open and flock.
        if (sameFile(fd, name))
            return std::unique_ptr<DatabaseLock>(new DatabaseLock(lockPath, fd));
        ::close(fd);
    }
}

DatabaseLock::~DatabaseLock()
{
    // Only while no one else holds it; a copy that opened the file meanwhile
    // finds it gone after its flock and opens it anew.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, QFile::encodeName(m_lockPath)))
        ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}
