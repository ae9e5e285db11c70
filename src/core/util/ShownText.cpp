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
    // Each listed text is compared exactly, as decoded from UTF-8, and a match is translated under
    // the context it was marked with; any other text, the empty one too, comes back unchanged.
    for (const char *text : kStoredTexts)
        if (stored == QString::fromUtf8(text))
            return QCoreApplication::translate("StoredText", text);
    return stored;
}

namespace {
bool isHidden(char32_t c)
{
    // Joiners stay: emoji and some scripts need them, and they reorder nothing.
    if (c == 0x200C || c == 0x200D)
        return false;
    // Controls, format characters and line and paragraph separators count as hidden; spaces and
    // visible characters do not.
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}
}

QString visibleControls(const QString &text)
{
    // Most texts have none: returned as they are, without a copy.
    bool any = false;
    // toUcs4 joins surrogate pairs, so a format character above U+FFFF is tested and replaced as
    // one code point.
    for (const char32_t c : text.toUcs4())
        if (isHidden(c)) {
            any = true;
            break;
        }
    if (!any)
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const char32_t c : text.toUcs4()) {
        // C0 controls map onto the Control Pictures block (a tab, 0x09, becomes U+2409), DEL
        // becomes U+2421, and every other hidden character, C1 controls too, shows at least four
        // upper-case hex digits, as "<U+0085>".
        if (!isHidden(c))
            shown += QString::fromUcs4(&c, 1);
        else if (c < 0x20)
            shown += QChar(char16_t(0x2400 + c));
        else if (c == 0x7F)
            shown += QChar(char16_t(0x2421));
        else
            shown += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    }
    return shown;
}
