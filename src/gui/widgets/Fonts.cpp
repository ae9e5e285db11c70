// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Fonts.h"

#include "gui/widgets/InterfaceStyle.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace {
// A CJK sans with Latin glyphs of its own: one family draws the whole interface.
const QString kInterfaceFace = QStringLiteral("Noto Sans CJK TC");
const QString kKaiFace = QStringLiteral("AR PL UKai TW");
}

void installInterfaceFonts()
{
    QFont::insertSubstitutions(QStringLiteral("標楷體"), { kKaiFace, kInterfaceFace });
    // Font family names the .ui files ask for, not interface text: never translated.
    for (const char *face : { "細明體", "新細明體", "MS Sans Serif", "Arial" })
        QFont::insertSubstitution(QString::fromUtf8(face), kInterfaceFace);
    QFont font = QApplication::font();
    font.setFamilies({ kInterfaceFace });
    QApplication::setFont(font);
}

void installInterfaceStyle()
{
    QApplication::setStyle(new InterfaceStyle);
}
