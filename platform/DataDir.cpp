/*
 * Chooses the data directory on each call. An override from setDataDir wins, then a writable
 * executable directory, then the application data location, which is created first. The result
 * always ends in '/'.
 */
#include "platform/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Empty means no override.
QString g_override;

QString withSeparator(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}
}

QString dataDir()
{
    if (!g_override.isEmpty())
        return withSeparator(g_override);
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir).isWritable())
        return withSeparator(exeDir);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(appData);
    return withSeparator(appData);
}

QString settingsPath()
{
    return dataDir() + QStringLiteral("ledger.ini");
}

void setDataDir(const QString &path)
{
    g_override = path;
}
