#include "gui/widgets/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions()
{
    const QString kai = QStringLiteral("AR PL UKai TW");
    const QString ming = QStringLiteral("AR PL UMing TW");
    const QString sans = QStringLiteral("Noto Sans CJK TC");
    QFont::insertSubstitutions(QStringLiteral("標楷體"), {kai, ming, sans});
    QFont::insertSubstitutions(QStringLiteral("細明體"), {ming, sans});
    QFont::insertSubstitutions(QStringLiteral("新細明體"), {ming, sans});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {sans, ming});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), sans});
}
