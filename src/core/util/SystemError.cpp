// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/SystemError.h"

#include <QCoreApplication>
#include <cerrno>

QString systemErrorText(int error)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("SystemError", text); };
    switch (error) {
    case ENOENT:
        return tr("找不到這個檔案或資料夾");
    case EACCES:
    case EPERM:
        return tr("沒有權限");
    case EROFS:
        return tr("所在的磁碟是唯讀的");
    case ENOSPC:
        return tr("磁碟空間已滿");
    case EDQUOT:
        return tr("已超過磁碟配額");
    case EIO:
        return tr("磁碟讀寫錯誤");
    case EISDIR:
        return tr("這是一個資料夾");
    case ENOTDIR:
        return tr("路徑中有一段不是資料夾");
    case ELOOP:
        return tr("這是符號連結");
    case EEXIST:
        return tr("已經存在");
    case EBUSY:
        return tr("正在使用中");
    case ENAMETOOLONG:
        return tr("名稱太長");
    case EFBIG:
        return tr("檔案太大");
    case EMFILE:
    case ENFILE:
        return tr("開啟的檔案太多");
    case EXDEV:
        return tr("不能跨磁碟搬移");
    case ENOTEMPTY:
        return tr("資料夾不是空的");
    default:
        return tr("系統錯誤碼 %1").arg(error);
    }
}
