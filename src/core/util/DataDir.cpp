// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/DataDir.h"

#include "core/util/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Set by setDataDir(); empty means dataDir() chooses each call.
QString g_override;

const QString kSettingsName = QStringLiteral("ledger.ini");

// Callers append file names straight onto the result, as settingsPath() does, so exactly one
// trailing slash is needed.
QString withSeparator(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}
}

DataDirChoice chooseDataDir(const QString &commandLineDir, const QString &programDir)
{
    // The command-line folder wins even when it does not exist yet; dataDirProblem() then reports
    // it.
    if (!commandLineDir.isEmpty())
        return { QDir(commandLineDir).absolutePath(), DataDirSource::CommandLine };
    // Portable use needs ledger.ini to be a regular file in the program's folder.
    if (QFileInfo(QDir(programDir).filePath(kSettingsName)).isFile())
        return { QDir(programDir).absolutePath(), DataDirSource::Portable };
    return { userDataDir(), DataDirSource::User };
}

QString userDataDir()
{
    // The XDG rules say a relative XDG_DATA_HOME is invalid and to be ignored:
    // it would put the ledger wherever the program happens to be started.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // Qt's location is used only for an absolute XDG_DATA_HOME; otherwise ~/.local/share is built
    // by hand.
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : QDir::homePath() + QStringLiteral("/.local/share");
    return base + u'/' + QStringLiteral(LEDGER_APP_ID);
}

QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + QStringLiteral(LEDGER_APP_ID);
}

QString dataDirProblem(const DataDirChoice &choice)
{
    // A real write, not the permission bits: they say nothing on a read-only mount.
    QTemporaryFile probe(QDir(choice.path).filePath(QStringLiteral(".write-test-XXXXXX")));
    // The folder is made before the probe opens, and the || short-circuits. QTemporaryFile removes
    // the probe when it goes out of scope.
    if (makePrivatePath(choice.path) && probe.open())
        return QString();
    const QString folder = QDir::toNativeSeparators(choice.path);
    switch (choice.source) {
    case DataDirSource::Portable:
        return QCoreApplication::translate("DataDir",
            "程式所在的資料夾「%1」裡有 ledger.ini，帳簿就在那裡，但這個資料夾無法寫入。\n"
            "請把整個資料夾複製到可以寫入的地方再開啟，或用 --data-dir 指定帳簿所在的資料夾。")
            .arg(folder);
    case DataDirSource::CommandLine:
        return QCoreApplication::translate("DataDir", "--data-dir 指定的資料夾「%1」無法建立或寫入。").arg(folder);
    // User falls through to the general message below.
    case DataDirSource::User:
        break;
    }
    return QCoreApplication::translate(
        "DataDir", "存放帳簿的資料夾「%1」無法建立或寫入。\n可以用 --data-dir 指定別的資料夾。")
        .arg(folder);
}

QString dataDir()
{
    if (!g_override.isEmpty())
        return withSeparator(g_override);
    // With no override, the choice is made again on each call, so a ledger.ini added later changes
    // the answer.
    return withSeparator(chooseDataDir(QString(), QCoreApplication::applicationDirPath()).path);
}

QString settingsPath()
{
    return dataDir() + kSettingsName;
}

void setDataDir(const QString &path)
{
    g_override = path;
}
