// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/InterfaceLanguage.h"

#include <QStringList>

namespace {
// "en_GB.UTF-8@euro" -> "en_GB"
QString bareName(const QString &name)
{
    qsizetype end = name.size();
    // The name ends at the first '.' or '@', whichever comes first; a name with neither stays
    // whole.
    for (const QChar c : { u'.', u'@' })
        if (const qsizetype at = name.indexOf(c); at >= 0 && at < end)
            end = at;
    return name.left(end);
}

bool isPlainC(const QString &name)
{
    const QString bare = bareName(name);
    return bare.isEmpty() || bare == u"C" || bare == u"POSIX";
}
}

QLocale chineseLocale()
{
    return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
}

bool isEnglish(const QLocale &locale)
{
    return locale.language() == QLocale::English;
}

QLocale interfaceLocale(const QString &messagesLocale, const QString &languages)
{
    // A C or POSIX locale, or none set at all, means the source texts even when LANGUAGE lists
    // other languages.
    if (isPlainC(messagesLocale))
        return chineseLocale();
    // LANGUAGE entries are tried in order and the message locale last: "fr:en_GB" skips "fr" and
    // gives British English.
    QStringList wanted = languages.split(u':', Qt::SkipEmptyParts);
    wanted << messagesLocale;
    for (const QString &name : std::as_const(wanted)) {
        const QString bare = bareName(name);
        // Only the language part counts, cut at '_' or '-' and lower-cased: "EN-us" and
        // "en_US.UTF-8" both give "en".
        const QString language = bare.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
        if (language == u"zh")
            return chineseLocale();
        if (language == u"en") {
            // "en" alone names no country; dates then take the American form Qt gives it.
            const QLocale english(bare);
            return isEnglish(english) ? english : QLocale(QLocale::English, QLocale::UnitedStates);
        }
    }
    // Neither language is asked for: the source texts.
    return chineseLocale();
}

QLocale interfaceLocale()
{
    QString messages;
    // The first variable that is set and not empty wins; with none, messages stays empty and the
    // Chinese texts are chosen.
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty())
            break;
    }
    return interfaceLocale(messages, qEnvironmentVariable("LANGUAGE"));
}
