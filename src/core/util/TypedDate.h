// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Dates as people type them and files write them.
namespace TypedDate {

// yyyy/m/d, yyyy-mm-dd, yyyy.mm.dd, yyyymmdd, the ROC calendar's year
// ("115/12/3", "民國 115/12/3"), and, when yearShown is given, m/d in that
// year. Full-width digits count. A null date for anything else, a day that
// does not exist included: nothing is guessed.
QDate read(const QString &text, int yearShown = 0);

// yyyy-MM-dd, as the month tables hold dates.
QString iso(const QDate &date);

}
