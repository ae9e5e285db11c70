// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// The interface speaks Traditional Chinese (the source texts) or English. The
// choice follows the message locale the way gettext does: LANGUAGE is a list of
// preferences, but a C or POSIX locale means the untranslated texts.
// messagesLocale: the first set of LC_ALL, LC_MESSAGES and LANG; languages: LANGUAGE.
QLocale interfaceLocale(const QString &messagesLocale, const QString &languages);
// The same, read from this process's environment.
QLocale interfaceLocale();

bool isEnglish(const QLocale &locale);
// The locale of the source texts, also for dates and numbers in a Chinese interface.
QLocale chineseLocale();
