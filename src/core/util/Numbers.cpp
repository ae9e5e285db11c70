// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/Numbers.h"

#include "core/util/Exception.h"
#include "core/util/UserText.h"

#include <QCoreApplication>

namespace Numbers {

QString asciiForms(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Each character is replaced by exactly one, so the result has the text's length; the
        // minus sign U+2212 also becomes '-'.
        if (u >= u'０' && u <= u'９')
            c = QChar(u'0' + (u - u'０'));
        else if (u == u'，')
            c = u',';
        else if (u == u'．')
            c = u'.';
        else if (u == u'－' || u == u'−')
            c = u'-';
        else if (u == u'＋')
            c = u'+';
    }
    return out;
}

// Read by hand, not by a pattern: an import reads several numbers on each of a million lines.
std::optional<Decimal> readDecimal(const QString &text)
{
    const QString t = asciiForms(text);
    const auto digitAt = [&](qsizetype i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
    const auto digitsFrom = [&](qsizetype i) {
        while (digitAt(i))
            ++i;
        return i;
    };
    Decimal d;
    qsizetype i = 0;
    // At most one sign, and only as the first character.
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        d.negative = t[0] == u'-';
        i = 1;
    }
    const qsizetype start = i;
    i = digitsFrom(i);
    if (i == start)
        return std::nullopt;
    d.whole = t.mid(start, i - start);
    // Separators: one to three digits first, then groups of exactly three.
    if (i < t.size() && t[i] == u',' && i - start > 3)
        return std::nullopt;
    while (i < t.size() && t[i] == u',') {
        // Each comma must be followed by exactly three digits and then no further digit: "1,20"
        // and "1,2000" both fail.
        if (digitsFrom(i + 1) != i + 4)
            return std::nullopt;
        d.whole += QStringView(t).mid(i + 1, 3);
        i += 4;
    }
    if (i < t.size() && t[i] == u'.') {
        const qsizetype from = i + 1;
        i = digitsFrom(from);
        // A point needs digits after it, and digits are required before it, so "5." and ".5" both
        // fail.
        if (i == from)
            return std::nullopt;
        d.fraction = t.mid(from, i - from);
    }
    if (i != t.size())
        return std::nullopt;
    return d;
}

QString roundedInteger(const Decimal &number)
{
    QString digits = number.whole;
    // Only the first fraction digit decides, and the sign is added afterwards, so rounding is half
    // away from zero: "-15.50" gives "-16", "999.5" carries to "1000".
    if (!number.fraction.isEmpty() && number.fraction[0] >= u'5') {
        // Adds one to the digit string, so no value is too long to round.
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    while (digits.size() > 1 && digits[0] == u'0')
        digits.remove(0, 1);
    // A result of zero loses its sign: "-0.4" gives "0".
    const bool zero = digits == QStringLiteral("0");
    return (number.negative && !zero ? QStringLiteral("-") : QString()) + digits;
}

QString grouped(qint64 value)
{
    // The value itself is never negated, so the smallest qint64 still works: -(value + 1) fits,
    // and the +1 is done unsigned.
    const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
    QString digits = QString::number(magnitude);
    // Commas go in from the right every three digits, never before the first: "2147483647" gets
    // them at 7, 4 and 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return (value < 0 ? QStringLiteral("-") : QString()) + digits;
}

namespace {
bool isPlainInteger(const QString &t)
{
    const qsizetype start = (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) ? 1 : 0;
    if (start == t.size())
        return false;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}
}

int toInt32(const QString &text)
{
    bool ok = false;
    // Only a sign and ASCII digits reach toInt, whose ok then fails for a value beyond 32 bits;
    // empty text, a lone "+", blanks and full-width digits all throw.
    const int value = isPlainInteger(text) ? text.toInt(&ok) : 0;
    if (!ok)
        throw ConversionError(QCoreApplication::translate("Numbers", "%1不是有效的整數").arg(quoteInput(text)));
    return value;
}

}
