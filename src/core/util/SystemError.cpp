// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/SystemError.h"

#include <QCoreApplication>
#include <cerrno>

QString systemErrorText(int error)
{
    // Each common errno gets its own sentence in the interface language; any other value, 0
    // included, shows its number.
    switch (error) {
    case ENOENT:
        return QCoreApplication::translate("SystemError", "找不到這個檔案或資料夾");
    case EACCES:
    // A denied access and an operation not permitted both read as no permission.
    case EPERM:
        return QCoreApplication::translate("SystemError", "沒有權限");
    case EROFS:
        return QCoreApplication::translate("SystemError", "所在的磁碟是唯讀的");
    case ENOSPC:
        return QCoreApplication::translate("SystemError", "磁碟空間已滿");
    case EDQUOT:
        return QCoreApplication::translate("SystemError", "已超過磁碟配額");
    case EIO:
        return QCoreApplication::translate("SystemError", "磁碟讀寫錯誤");
    case EISDIR:
        return QCoreApplication::translate("SystemError", "這是一個資料夾");
    // Also what makePrivatePath reports when a part of the path exists but is not a folder.
    case ENOTDIR:
        return QCoreApplication::translate("SystemError", "路徑中有一段不是資料夾");
    case ELOOP:
        return QCoreApplication::translate("SystemError", "這是符號連結");
    // makePrivateFile returns this for an entry already at its path.
    case EEXIST:
        return QCoreApplication::translate("SystemError", "已經存在");
    case EBUSY:
        return QCoreApplication::translate("SystemError", "正在使用中");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SystemError", "名稱太長");
    case EFBIG:
        return QCoreApplication::translate("SystemError", "檔案太大");
    case EMFILE:
    // The per-process limit (EMFILE) and the system-wide one (ENFILE) read the same.
    case ENFILE:
        return QCoreApplication::translate("SystemError", "開啟的檔案太多");
    case EXDEV:
        return QCoreApplication::translate("SystemError", "不能跨磁碟搬移");
    case ENOTEMPTY:
        return QCoreApplication::translate("SystemError", "資料夾不是空的");
    default:
        return QCoreApplication::translate("SystemError", "系統錯誤碼 %1").arg(error);
    }
}
