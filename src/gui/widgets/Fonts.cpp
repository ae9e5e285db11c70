#include "gui/widgets/Fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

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

void installTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void useInterfaceFace(QWidget *window)
{
    QFont font = window->font();
    // The substitutions above turn this name into the installed sans face.
    font.setFamilies({ QStringLiteral("MS Sans Serif") });
    window->setFont(font);
}
