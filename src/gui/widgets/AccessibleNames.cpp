// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/AccessibleNames.h"

#include <QLabel>
#include <QToolButton>

namespace {
bool isWide(QChar c)
{
    // Every code point from U+2E80 up counts as wide, and a space beside one is treated as
    // padding.
    return c.unicode() >= 0x2e80;
}

// "數     量    ：" is read as "數量"; "Unit price:" keeps its space.
QString spokenLabel(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    // Walking backwards keeps the indices still to visit valid after a removal; a space with a
    // wide character on either side goes, so a space between two Latin letters stays.
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i] == u' ' && ((i > 0 && isWide(text[i - 1])) || (i + 1 < text.size() && isWide(text[i + 1]))))
            text.remove(i, 1);
    while (text.endsWith(u'：') || text.endsWith(u':'))
        text.chop(1);
    return text;
}
}

void nameControls(QWidget *window)
{
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (QWidget *control = label->buddy(); control && control->accessibleName().isEmpty())
            control->setAccessibleName(spokenLabel(label->text()));
    // A tool button is named from its tooltip only when it has no text and the tooltip is not
    // empty.
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->accessibleName().isEmpty() && button->text().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
}
