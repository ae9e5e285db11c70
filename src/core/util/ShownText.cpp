// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/ShownText.h"

#include <QCoreApplication>

namespace {
// Only these are looked up; lupdate reads them from here.
const char *const kStoredTexts[] = {
    QT_TRANSLATE_NOOP("StoredText", "收入"),
    QT_TRANSLATE_NOOP("StoredText", "支出"),
    QT_TRANSLATE_NOOP("StoredText", "日期"),
    QT_TRANSLATE_NOOP("StoredText", "帳目名稱"),
    QT_TRANSLATE_NOOP("StoredText", "帳目類型"),
    QT_TRANSLATE_NOOP("StoredText", "結帳方式"),
    QT_TRANSLATE_NOOP("StoredText", "金額"),
    QT_TRANSLATE_NOOP("StoredText", "數量"),
    QT_TRANSLATE_NOOP("StoredText", "總計"),
    QT_TRANSLATE_NOOP("StoredText", "摘要"),
};
}

QString shownText(const QString &stored)
{
    for (const char *text : kStoredTexts)
        if (stored == QString::fromUtf8(text))
            return QCoreApplication::translate("StoredText", text);
    return stored;
}
