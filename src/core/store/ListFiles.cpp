// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ListFiles.h"

#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/TextCodec.h"

#include <QCoreApplication>
#include <QFile>

namespace ListFiles {

// The list file sits in dataDir() under its bare name, appended as it is with no separator added
// here.
QString path(const QString &name)
{
    return dataDir() + name;
}

QStringList load(const QString &name)
{
    const QByteArray bytes = readFileBytes(path(name));
    // Read on, the items after a NUL byte would be dropped, and a save would lose them for good.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0 && !utf16)
        throw FileOpenError(QCoreApplication::translate("Files",
            "清單檔 %1 的第 %2 行有空字元（NUL），檔案可能已損壞；沒有讀入也沒有變更它。請從備份取回這個檔案，"
            "或用文字編輯器刪掉那個字元。")
                                .arg(path(name))
                                .arg(bytes.left(nul).count('\n') + 1));
    // Guessed items from an unknown encoding would be saved back over the real ones.
    if (!isReadableText(bytes))
        throw FileOpenError(QCoreApplication::translate(
            "Files", "無法辨識清單檔 %1 的文字編碼（只接受 Big5 或 UTF-8），沒有讀入也沒有變更它。")
                                .arg(path(name)));
    return splitLines(decodeText(bytes));
}

void save(const QString &name, const QStringList &items)
{
    // The items are joined into one text, encoded and written whole, so the file holds either the
    // old list or the new one.
    writeFileAtomically(path(name), encodeText(joinLines(items)));
}

QStringList defaults(const QString &name)
{
    if (name == NameIn)
        return { QStringLiteral("薪水"), QStringLiteral("存款利息"), QStringLiteral("上會利息"),
            QStringLiteral("統一發票"), QStringLiteral("樂透彩券"), QStringLiteral("其他收入") };
    if (name == NameOut)
        return { QStringLiteral("早餐"), QStringLiteral("中餐"), QStringLiteral("晚餐"), QStringLiteral("下午茶"),
            QStringLiteral("宵夜"), QStringLiteral("其他食物支出"), QStringLiteral("化妝品"), QStringLiteral("服飾"),
            QStringLiteral("飲料"), QStringLiteral("加油"), QStringLiteral("文具用品"), QStringLiteral("日用品"),
            QStringLiteral("書籍"), QStringLiteral("交通支出"), QStringLiteral("行動通訊"), QStringLiteral("電腦產品"),
            QStringLiteral("醫療支出"), QStringLiteral("貸款償還"), QStringLiteral("其他支出") };
    if (name == MethIn)
        return { QStringLiteral("現金"), QStringLiteral("匯款"), QStringLiteral("支票") };
    if (name == MethOut)
        return { QStringLiteral("現金"), QStringLiteral("信用卡") };
    // Any name other than the four list names has no defaults.
    return {};
}

void writeDefaults(DefaultsMode mode)
{
    // ReplaceAll writes all four files. OnlyMissing writes only those that do not exist, so a kept
    // file, even an empty one, keeps its items. A save that throws stops the loop and leaves the
    // later files in the order unwritten.
    for (const QString &name : { NameIn, NameOut, MethIn, MethOut })
        if (mode == DefaultsMode::ReplaceAll || !QFile::exists(path(name)))
            save(name, defaults(name));
}

}
