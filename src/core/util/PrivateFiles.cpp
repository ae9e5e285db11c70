// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isFolder(const QByteArray &path)
{
    struct stat st { };
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
}

bool makePrivatePath(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (isFolder(QFile::encodeName(absolute)))
        return true;
    // Down from the nearest folder that exists; each one made here is private.
    qsizetype from = absolute.size();
    // Steps back to each '/' until a prefix is a folder: for "/home/u/a/b" with only "/home/u"
    // there, from stops at the '/' that ends "/home/u".
    while (from > 0 && !isFolder(QFile::encodeName(absolute.left(from))))
        from = absolute.lastIndexOf(u'/', from - 1);
    for (qsizetype end = absolute.indexOf(u'/', from + 1);; end = absolute.indexOf(u'/', end + 1)) {
        const QByteArray part = QFile::encodeName(end < 0 ? absolute : absolute.left(end));
        // Another process may make the same folder at the same moment.
        if (::mkdir(part.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
        // mkdir leaves an existing entry alone, so each part is checked to be a folder; a file
        // there ends with ENOTDIR.
        if (!isFolder(part)) {
            errno = ENOTDIR;
            return false;
        }
        if (end < 0)
            return true;
    }
}

int makePrivateFile(const QString &path)
{
    // O_EXCL refuses any entry already at the path, a link included, so the mode is set only on a
    // file made here; the descriptor is closed at once.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}
