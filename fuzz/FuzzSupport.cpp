// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "core/util/DataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

QString dataDir()
{
    // Removed when the run ends; libFuzzer leaves through exit(). In memory when
    // the system has a tmpfs for it: every save syncs the disk, which would
    // keep a file target to a few runs a second.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? QStringLiteral("/dev/shm/jizhangbu-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/jizhangbu-fuzz-XXXXXX"));
    static const bool set = [] {
        if (!dir.isValid())
            fail("dir.isValid()", dir.errorString());
        setDataDir(dir.path());
        return true;
    }();
    (void)set;
    return ::dataDir();
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(dataDir() + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("writeFile", file.errorString());
}

QString emptyConnection()
{
    static const QString name = [] {
        const QString connection = QStringLiteral("fuzz");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            fail("db.open()", db.lastError().text());
        return connection;
    }();
    return name;
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "property failed: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

}
