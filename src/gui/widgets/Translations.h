// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// Loads the texts of the interface language and makes its locale the default, so
// Qt's own texts (standard buttons, the calendar, --help) and dates and numbers
// follow the interface, whatever LC_TIME says. A second call replaces the first.
// Needs an application object.
void installTranslations(const QLocale &locale);
