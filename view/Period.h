#pragma once

#include <QString>
#include <QStringList>

// The year, month and day choices of the side panel, without widgets.
namespace Period {

bool isLeapYear(int year);
// Days of a month by the Gregorian calendar; 0 for a month number outside 1..12.
int daysInMonth(int year, int month);
// The day list for a month: "整月份" followed by "01".."nn".
QStringList dayItems(int days);
// Empty when the chosen year and month items name a month table, else the message to show.
QString monthTableError(const QString &yearItem, const QString &monthItem);

}
