// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/LeftoverLog.h"

#include "core/store/Backups.h"
#include "core/store/DatabaseLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace LeftoverLog {

namespace {
// A log's header alone holds no change to replay.
constexpr qint64 kWalHeaderBytes = 32;

QString logOf(const QString &databasePath)
{
    return databasePath + QStringLiteral("-wal");
}

bool holdsChanges(const QString &databasePath)
{
    const QFileInfo log(logOf(databasePath));
    return log.exists() && log.size() > kWalHeaderBytes && QFileInfo::exists(databasePath);
}
}

QString keep(const QString &databasePath)
{
    if (!holdsChanges(databasePath))
        return QString();
    // Only a copy that holds the database open keeps others from the exclusive
    // lock: then the log is its own, in use, and no leftover.
    const auto lock = DatabaseLock::tryLock(databasePath, DatabaseLock::Exclusive);
    if (!lock || !holdsChanges(databasePath))
        return QString();
    return Backups::keepAsFound(databasePath);
}

QString notice(const QString &databasePath, const QString &copyPath)
{
    return QCoreApplication::translate("LeftoverLog",
        "資料庫 %1 旁留有記錄檔 %2：上次開著這個資料庫的程式沒有正常結束，或這個記錄檔是和資料庫一起從別處複製來的。"
        "開啟資料庫時，記錄檔裡的變更已寫進資料庫。\n\n寫入前，這兩個檔案已照原樣複製為 %3 與 %4。"
        "「檔案」選單的「還原備份」把它列為「開啟時留有記錄檔」，還原它會把兩個檔案照原樣放回。")
        .arg(QDir::toNativeSeparators(databasePath), QDir::toNativeSeparators(logOf(databasePath)),
            QDir::toNativeSeparators(copyPath), QDir::toNativeSeparators(logOf(copyPath)));
}

}
