// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Translations.h"

#include "core/util/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

void installTranslations(const QLocale &locale)
{
    // Holds the translators from the previous call; QPointer skips any already deleted with the
    // application object.
    static QList<QPointer<QTranslator>> installed;
    for (const QPointer<QTranslator> &t : std::as_const(installed))
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    installed.clear();

    // The locale becomes the default before any file loads, even when loading fails.
    QLocale::setDefault(locale);
    const auto load = [](const QString &name, const QString &folder) {
        // Parented to the application; one that fails to load or install is deleted at once, so
        // the list holds only installed translators.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            installed << translator;
        else
            delete translator;
    };
    // The program's source texts are Chinese; Qt's own are English.
    if (isEnglish(locale)) {
        // Each language loads a single file: the program's English texts, or Qt's own in Chinese.
        load(QStringLiteral("jizhangbu_en"), QStringLiteral(":/i18n"));
    } else {
        load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
}
