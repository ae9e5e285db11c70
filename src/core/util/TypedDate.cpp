// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/TypedDate.h"

#include "core/util/Numbers.h"

#include <QRegularExpression>

namespace TypedDate {

namespace {
constexpr int kRocYearOffset = 1911;
}

QDate read(const QString &text, int yearShown)
{
    const QString t = Numbers::asciiForms(text).trimmed().replace(u'／', u'/');
    static const QRegularExpression full(QStringLiteral("^(民國)?\\s*([0-9]{1,4})([-/.])([0-9]{1,2})\\3([0-9]{1,2})$"));
    if (const auto m = full.match(t); m.hasMatch()) {
        int year = m.captured(2).toInt();
        if (!m.captured(1).isEmpty() || m.captured(2).size() <= 3)
            year += kRocYearOffset;
        return QDate(year, m.captured(4).toInt(), m.captured(5).toInt());
    }
    static const QRegularExpression packed(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    if (const auto m = packed.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression monthDay(QStringLiteral("^([0-9]{1,2})([-/.])([0-9]{1,2})$"));
    if (const auto m = monthDay.match(t); m.hasMatch() && yearShown > 0)
        return QDate(yearShown, m.captured(1).toInt(), m.captured(3).toInt());
    return {};
}

QString iso(const QDate &date)
{
    // By hand for the years an entry can have: Qt formats through printf, a cost on every imported line.
    const int y = date.year();
    if (y < 1000 || y > 9999)
        return date.toString(Qt::ISODate);
    const auto digit = [](int n) { return QChar(u'0' + n % 10); };
    const QChar text[10] = { digit(y / 1000), digit(y / 100), digit(y / 10), digit(y), u'-', digit(date.month() / 10),
        digit(date.month()), u'-', digit(date.day() / 10), digit(date.day()) };
    return QString(text, 10);
}

}
