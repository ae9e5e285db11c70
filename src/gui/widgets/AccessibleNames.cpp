// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/AccessibleNames.h"

#include <QLabel>
#include <QToolButton>

namespace {
// "數     量    ：" is read as "數量".
QString spokenLabel(QString text)
{
    text.remove(u'&');
    text = text.simplified().remove(u' ');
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
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->accessibleName().isEmpty() && button->text().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
}
