// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recurring/Schedule.h"

#include <QCoreApplication>
#include <algorithm>

namespace Schedule {

// Each month gets one integer, and consecutive months differ by one. For example, March 2024 gives
// 2024 * 12 + 3 - 1 = 24290. Dividing by 12 gives back the year, and the remainder plus one gives
// back the month.
int monthIndex(int year, int month)
{
    return year * 12 + month - 1;
}

int monthIndex(const QDate &date)
{
    return monthIndex(date.year(), date.month());
}

// Only exactly six characters, all digits, are accepted. Because of that, toInt never sees a sign
// or a space. A month of 00 or 13 also gives -1. The year is not range-checked here. For example,
// "202403" gives 24290.
int monthIndex(const QString &yyyymm)
{
    if (yyyymm.size() != 6)
        return -1;
    for (const QChar c : yyyymm)
        if (c < u'0' || c > u'9')
            return -1;
    const int month = yyyymm.mid(4).toInt();
    if (month < 1 || month > 12)
        return -1;
    return monthIndex(yyyymm.left(4).toInt(), month);
}

QString monthName(int index)
{
    // The year is zero-padded to four digits and the month to two, so 24290 turns back into
    // "202403".
    return QStringLiteral("%1%2").arg(index / 12, 4, 10, QChar(u'0')).arg(index % 12 + 1, 2, 10, QChar(u'0'));
}

QDate dateIn(int monthIndex, int day)
{
    const QDate first(monthIndex / 12, monthIndex % 12 + 1, 1);
    // Clamping makes day 31 fall on the month's last day. For February 2023 (index 24277) it gives
    // 28 February. A day below 1 gives the first of the month.
    return first.addDays(std::clamp(day, 1, first.daysInMonth()) - 1);
}

// The checks run in order, and only the first failure is reported. An empty string means the rule
// can be saved.
QString ruleError(const Rule &rule)
{
    if (rule.day < 1 || rule.day > 31)
        return QCoreApplication::translate("Schedule", "每月的日期必須在 1 到 31 之間。");
    if (!kIntervals.contains(rule.every))
        return QCoreApplication::translate("Schedule", "重複的間隔只能是 1、2、3、6 或 12 個月。");
    if (rule.firstMonth < monthIndex(1900, 1) || rule.firstMonth > monthIndex(9999, 12))
        return QCoreApplication::translate("Schedule", "第一個月份無效。");
    // Any negative last month means "no last month", so the ordering check is skipped.
    if (rule.lastMonth >= 0 && rule.lastMonth < rule.firstMonth)
        return QCoreApplication::translate("Schedule", "最後月份不可早於第一個月份。");
    if (rule.count < 0)
        return QCoreApplication::translate("Schedule", "次數不可為負數。");
    return {};
}

// The last month is rounded down onto the series. Take first month 24288, every 3 and last month
// 24296: (8 / 3) * 3 = 6 gives 24294. A count of 2 gives 24288 + 3 = 24291, and the earlier limit,
// 24291, wins. Callers check that every is at least 1 before dividing by it.
int lastOccurrence(const Rule &rule)
{
    int last = -1;
    if (rule.lastMonth >= 0)
        last = rule.firstMonth + (rule.lastMonth - rule.firstMonth) / rule.every * rule.every;
    if (rule.count > 0) {
        const int byCount = rule.firstMonth + (rule.count - 1) * rule.every;
        last = last < 0 ? byCount : std::min(last, byCount);
    }
    return last;
}

QList<int> months(const Rule &rule, int from, int to)
{
    QList<int> out;
    if (rule.every < 1)
        return out;
    const int last = lastOccurrence(rule);
    if (last >= 0)
        to = std::min(to, last);
    int month = rule.firstMonth;
    // From is rounded up to the next occurrence. With first month 24288, every 3 and from 24290:
    // (2 + 2) / 3 * 3 = 3 gives 24291. When from is after to, the list comes out empty.
    if (from > month)
        month += (from - month + rule.every - 1) / rule.every * rule.every;
    for (; month <= to; month += rule.every)
        out << month;
    return out;
}

// Months are taken from notBefore through today's month. The current month's date may still lie
// after today, so it is kept only once the date has passed. Handled occurrences are keyed by month
// index, not by date.
QList<QDate> pending(const Rule &rule, const QDate &today, const QSet<int> &handled, int notBefore)
{
    QList<QDate> out;
    for (const int month : months(rule, notBefore, monthIndex(today))) {
        const QDate date = dateIn(month, rule.day);
        if (date <= today && !handled.contains(month))
            out << date;
    }
    return out;
}

QDate next(const Rule &rule, const QSet<int> &handled, int notBefore)
{
    if (rule.every < 1)
        return {};
    // With no last occurrence the loop has no upper bound. It still ends, because an endless
    // series always has an unhandled month past the handled ones. A null date comes back only when
    // every remaining month is handled.
    const int last = lastOccurrence(rule);
    int month = rule.firstMonth;
    if (notBefore > month)
        month += (notBefore - month + rule.every - 1) / rule.every * rule.every;
    // Handled months are few; past them the next one is found.
    for (; last < 0 || month <= last; month += rule.every)
        if (!handled.contains(month))
            return dateIn(month, rule.day);
    return {};
}

}
