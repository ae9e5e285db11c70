// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/TypedDate.h"

#include "core/util/Numbers.h"

#include <QRegularExpression>

namespace TypedDate {

namespace {
// Adding this to an ROC year gives the Western one: 115 becomes 2026.
constexpr int kRocYearOffset = 1911;

// Year, month and day with one separator; the year may follow 民國.
const QRegularExpression &fullDate()
{
    // The backreference \3 makes the second separator the same as the first, so "115/12.3" is
    // refused. Groups: 1 is 民國, 2 the year, 4 the month, 5 the day.
    static const QRegularExpression full(QStringLiteral("^(民國)?\\s*([0-9]{1,4})([-/.])([0-9]{1,2})\\3([0-9]{1,2})$"));
    return full;
}
}

QDate read(const QString &text, int yearShown)
{
    // The full-width slash is turned into a plain one so that it matches the separator class.
    const QString t = Numbers::asciiForms(text).trimmed().replace(u'／', u'/');
    const QRegularExpression &full = fullDate();
    if (const auto m = full.match(t); m.hasMatch()) {
        int year = m.captured(2).toInt();
        // A year after 民國, or of up to three digits, is taken as an ROC year: "99/1/2" gives
        // 2010-01-02. A four-digit year without 民國 is kept as typed.
        if (!m.captured(1).isEmpty() || m.captured(2).size() <= 3)
            year += kRocYearOffset;
        // A day that does not exist, such as 2/30, makes QDate null rather than rolling over into
        // the next month.
        return QDate(year, m.captured(4).toInt(), m.captured(5).toInt());
    }
    // Eight digits are always a Western year: "20261203".
    static const QRegularExpression packed(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    if (const auto m = packed.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression monthDay(QStringLiteral("^([0-9]{1,2})([-/.])([0-9]{1,2})$"));
    // m/d is only read when a year is passed. With the default 0 it falls through to a null date.
    if (const auto m = monthDay.match(t); m.hasMatch() && yearShown > 0)
        return QDate(yearShown, m.captured(1).toInt(), m.captured(3).toInt());
    return {};
}

namespace {
// Within the last ten years or the next one, where a short year is believed.
bool nearToday(const QDate &date, const QDate &today)
{
    // With today 2026-03-01, the dates from 2016-03-01 through 2027-03-01 count, both ends
    // included.
    return date >= today.addYears(-10) && date <= today.addYears(1);
}

// "20/3/1" seen in 2026 reads as ROC 1931 and as 2020; only 2020 is near, so it is taken. "50/1/1"
// gives 1961 and 2050, neither near, so both become choices. The ROC reading always comes first
// and is always the older one.
Reading shortYear(int year, int month, int day, const QDate &today)
{
    QList<QDate> readings;
    // There is no ROC year 0, so "0/1/1" has only the 2000 reading.
    if (year > 0)
        readings << QDate(year + kRocYearOffset, month, day);
    readings << QDate(2000 + year, month, day);
    // Readings of a day that does not exist are dropped. If none remain, the result has a null
    // date and no choices.
    readings.removeIf([](const QDate &d) { return !d.isValid(); });
    QList<QDate> near = readings;
    near.removeIf([&](const QDate &d) { return !nearToday(d, today); });
    // A single valid reading that is not near is still returned as a one-item choice list.
    if (near.size() == 1)
        return { near.first(), {} };
    return { {}, readings };
}

Reading withoutYear(int month, int day, const QDate &today)
{
    // Back from next year: the first that is not beyond a month ahead; a 29
    // February looks back to its last leap year.
    const QDate latest = today.addMonths(1);
    // With today 2026-01-01 and 12/31, the loop skips 2027 and 2026 because both are past
    // 2026-02-01, then takes 2025-12-31. The ten years tried always include a leap year for 2/29.
    for (int year = today.year() + 1; year >= today.year() - 8; --year)
        if (const QDate d(year, month, day); d.isValid() && d <= latest)
            return { d, {} };
    // Reached for a day no year has, such as 13/1 or 2/30.
    return {};
}
}

Reading interpret(const QString &text, const QDate &today)
{
    const QString t = Numbers::asciiForms(text).trimmed().replace(u'／', u'/');
    const QRegularExpression &full = fullDate();
    if (const auto m = full.match(t); m.hasMatch()) {
        const int year = m.captured(2).toInt();
        const int month = m.captured(4).toInt();
        const int day = m.captured(5).toInt();
        // A three-digit year, or one after 民國, is an ROC year. Year 0 has no ROC date, so it gives
        // a null date.
        if (!m.captured(1).isEmpty() || m.captured(2).size() == 3)
            return { year > 0 ? QDate(year + kRocYearOffset, month, day) : QDate(), {} };
        if (m.captured(2).size() == 4)
            return { QDate(year, month, day), {} };
        return shortYear(year, month, day, today);
    }
    static const QRegularExpression monthDay(QStringLiteral("^([0-9]{1,2})([-/.])([0-9]{1,2})$"));
    if (const auto m = monthDay.match(t); m.hasMatch())
        return withoutYear(m.captured(1).toInt(), m.captured(3).toInt(), today);
    // Anything else, yyyymmdd for instance, goes through read() with no year shown, which yields a
    // null date when it does not parse.
    return { read(t), {} };
}

QString iso(const QDate &date)
{
    // By hand for the years an entry can have: Qt formats through printf, a cost on every imported line.
    const int y = date.year();
    // Only a four-digit year fits the ten characters built below.
    if (y < 1000 || y > 9999)
        return date.toString(Qt::ISODate);
    // n % 10 keeps the last digit: for 2026, y / 100 is 20, which gives '0'.
    const auto digit = [](int n) { return QChar(u'0' + n % 10); };
    const QChar text[10] = { digit(y / 1000), digit(y / 100), digit(y / 10), digit(y), u'-', digit(date.month() / 10),
        digit(date.month()), u'-', digit(date.day() / 10), digit(date.day()) };
    return QString(text, 10);
}

}
