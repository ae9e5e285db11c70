// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions()
{
    // Two installed families only: the Kai face for 標楷體, the CJK sans face
    // (it has Latin glyphs too) for every other face of the layouts.
    const QString kai = QStringLiteral("AR PL UKai TW");
    const QString sans = QStringLiteral("Noto Sans CJK TC");
    QFont::insertSubstitutions(QStringLiteral("標楷體"), {kai, sans});
    for (const char *face : {"細明體", "新細明體", "MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromUtf8(face), sans);
}
