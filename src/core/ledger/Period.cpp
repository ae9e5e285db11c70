// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/Period.h"

#include "core/util/UserText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace Period {

bool isLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, while 1900 is not, being divisible by 100 but
    // not by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    // Indexed by month - 1. February's 28 is replaced by 29 in a leap year, so daysInMonth(2024,
    // 2) is 29.
    static const int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

QStringList dayItems(int days)
{
    // The whole-month item sits at index 0, so day d lands at index d. For example, dayItems(3) is
    // the label followed by "01", "02" and "03".
    QStringList items { QCoreApplication::translate("Period", "整月份") };
    for (int d = 1; d <= days; ++d)
        items << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    return items;
}

QString monthTableError(const QString &yearItem, const QString &monthItem)
{
    // A month table is named yyyymm; anything else would only fail later, after
    // the selected month had already been given up.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    // The checks run in order: year empty, year format, month empty, month format. The first
    // failure is the message returned, and the text the user typed is quoted in it.
    static const QRegularExpression month(QStringLiteral("^[0-9]{2}$"));
    if (yearItem.isEmpty())
        return QCoreApplication::translate("Period", "請先選擇年份。");
    if (!year.match(yearItem).hasMatch())
        return QCoreApplication::translate("Period", "%1不是有效的年份。").arg(quoteInput(yearItem));
    if (monthItem.isEmpty())
        return QCoreApplication::translate("Period", "請先選擇月份。");
    if (!month.match(monthItem).hasMatch())
        return QCoreApplication::translate("Period", "%1不是有效的月份。").arg(quoteInput(monthItem));
    return QString();
}

QDate firstDayOf(const QString &monthTable)
{
    static const QRegularExpression name(QStringLiteral("^([0-9]{4})([0-9]{2})$"));
    const auto m = name.match(monthTable);
    // "202403" gives 2024-03-01. A name that matches the pattern but has a month outside 1..12
    // still gives an invalid QDate.
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
}

QDate newEntryDate(const QString &monthTable, const QDate &today)
{
    const QDate first = firstDayOf(monthTable);
    // An unreadable table name falls back to today. For table 202403, a today of 2024-03-15 is
    // kept, while 2024-05-02 gives 2024-03-01.
    if (!first.isValid() || (today.year() == first.year() && today.month() == first.month()))
        return today;
    return first;
}

QDate lastEntryDate(const QDate &today)
{
    return today.addYears(1);
}

QString entryDateError(const QString &written, const QDate &date, const QDate &today)
{
    // Both ends of the range are inclusive, and the upper end moves with today.
    if (date >= kFirstEntryDate && date <= lastEntryDate(today))
        return {};
    const QString read = date.toString(Qt::ISODate);
    const QString first = kFirstEntryDate.toString(Qt::ISODate);
    const QString last = lastEntryDate(today).toString(Qt::ISODate);
    // A ROC year or a packed date is shown as read too: 民國 0 is 1911.
    if (written.trimmed() == read)
        return QCoreApplication::translate("Period", "日期「%1」不在可記帳的範圍內（%2 到 %3）。")
            .arg(read, first, last);
    return QCoreApplication::translate("Period", "日期「%1」即 %2，不在可記帳的範圍內（%3 到 %4）。")
        .arg(shortInput(written), read, first, last);
}
}
