// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ExportTarget.h"

#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ExportTarget {

namespace {
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

struct Guarded {
    QString path;
    FileId id;
};

// Follows links, as a write through the path would.
bool identify(const QString &path, FileId *id, struct stat *info = nullptr)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *id = { st.st_dev, st.st_ino };
    if (info)
        *info = st;
    return true;
}

// Empty, with errno set, when the path does not lead anywhere.
QString realPath(const QString &path)
{
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer))
        return QString();
    return QFile::decodeName(buffer);
}

// Of an absolute path, the folder part as written: not cleaned, since ".."
// after a link leads where the link goes, not back.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Where a write through a path lands: the real folder (every link followed)
// and the name there. A last link that points at a name not made yet is
// followed too. When the folder cannot be reached, error says why and
// unreached names it.
struct Place {
    QString folder;
    QString name;
    int error = 0;
    QString unreached;
};

Place placeOf(const QString &path)
{
    QString written = QDir::isAbsolutePath(path) ? path : joined(QDir::currentPath(), path);
    Place place;
    // As many hops as the kernel follows before it gives up with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        place.name = written.mid(written.lastIndexOf(u'/') + 1);
        place.folder = realPath(parentOf(written));
        if (place.folder.isEmpty()) {
            place.error = errno;
            place.unreached = QDir::cleanPath(parentOf(written));
            return place;
        }
        const QByteArray here = QFile::encodeName(joined(place.folder, place.name));
        struct stat st { };
        if (::lstat(here.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return place;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(here.constData(), target, sizeof target - 1);
        if (length <= 0)
            return place;
        const QString link = QFile::decodeName(QByteArray(target, length));
        written = QDir::isAbsolutePath(link) ? link : joined(place.folder, link);
    }
    return place;
}

FileCreateError ledgerFile(const QString &path, const QString &file)
{
    return FileCreateError(QCoreApplication::translate(
        "ExportTarget", "不能匯出到 %1：那是帳簿的檔案 %2，匯出不會寫到它上面。請存到帳簿資料夾以外的地方。")
                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(file)));
}

FileCreateError ledgerFolder(const QString &path, const QString &folder)
{
    return FileCreateError(QCoreApplication::translate("ExportTarget",
        "不能匯出到 %1：這會寫進帳簿的資料夾 "
        "%2。為免蓋掉帳簿、備份或設定，匯出不寫到那裡；請存到這個資料夾以外的地方。")
                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
}

// A file of the folders that is the same file as id: another name of it (a
// hard link) may lie anywhere on the same file system.
QString sameFileBelow(const QList<Guarded> &folders, const FileId &id)
{
    for (const Guarded &folder : folders) {
        QDirIterator it(folder.path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            struct stat st { };
            if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && FileId { st.st_dev, st.st_ino } == id)
                return file;
        }
    }
    return QString();
}
}

void check(const QString &connection, const QString &path)
{
    const Place place = placeOf(path);
    if (place.error == ENOENT)
        throw FileCreateError(
            QCoreApplication::translate("ExportTarget", "無法匯出到 %1：資料夾 %2 不存在。請先建立它，或選別的資料夾。")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(place.unreached)));
    // A folder that cannot be reached (no permission, a loop of links) cannot
    // be written either; the write says why.
    if (place.error)
        return;

    // SQLite's own name of the file, also when it was opened by a URI.
    const QString databasePath = LedgerDatabase::firstRow(
        connection, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"))
                                     .value(0)
                                     .toString();
    QList<Guarded> folders;
    QList<Guarded> files;
    QStringList folderPaths { dataDir() };
    if (!databasePath.isEmpty()) {
        folderPaths << QFileInfo(databasePath).absolutePath() << Backups::folder(databasePath);
        for (const char *suffix : { "", "-wal", "-shm", "-journal" })
            if (FileId id; identify(databasePath + QLatin1String(suffix), &id))
                files.append({ databasePath + QLatin1String(suffix), id });
    }
    for (const QString &folder : folderPaths)
        if (FileId id; identify(folder, &id))
            folders.append({ QDir::cleanPath(folder), id });

    FileId target;
    struct stat info { };
    if (identify(joined(place.folder, place.name), &target, &info)) {
        for (const Guarded &file : files)
            if (file.id == target)
                throw ledgerFile(path, file.path);
        if (info.st_nlink > 1 && S_ISREG(info.st_mode))
            if (const QString same = sameFileBelow(folders, target); !same.isEmpty())
                throw ledgerFile(path, same);
        for (const Guarded &folder : folders)
            if (folder.id == target)
                throw ledgerFolder(path, folder.path);
    }
    for (QString folder = place.folder;; folder = parentOf(folder)) {
        if (FileId id; identify(folder, &id))
            for (const Guarded &guarded : folders)
                if (guarded.id == id)
                    throw ledgerFolder(path, guarded.path);
        if (folder == QStringLiteral("/"))
            break;
    }
}

}
