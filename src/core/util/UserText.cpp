// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/UserText.h"

#include <QCoreApplication>
#include <QList>

namespace {
bool isDirectionControl(uint c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}
}

QString shortInput(const QString &text, int maxLength)
{
    // Direction marks of the text itself could close the isolation early; a
    // line break would tear the sentence apart.
    // A text of megabytes is cut before it is looked at.
    const QString head = text.left(qsizetype(maxLength) * 2 + 2);
    QList<uint> kept;
    for (const uint c : head.toUcs4()) {
        if (isDirectionControl(c))
            continue;
        kept << (c == u'\r' || c == u'\n' ? uint(u' ') : c);
    }
    QString shown = QString::fromUcs4(
        reinterpret_cast<const char32_t *>(kept.constData()), qMin<qsizetype>(kept.size(), maxLength));
    if (kept.size() > maxLength || head.size() < text.size())
        shown += u'…';
    return shown;
}

QString quoteInput(const QString &text, int maxLength)
{
    // First strong isolate … pop directional isolate.
    return QCoreApplication::translate("UserText", "「%1」")
        .arg(QStringLiteral("\u2068%1\u2069").arg(shortInput(text, maxLength)));
}
