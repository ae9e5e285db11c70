// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lottery/Lottery.h"

#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <array>

namespace Lottery {

QDate Period::lastDay() const
{
    // For example, Period {115, 1} starts on 2026-01-01; adding two months and subtracting one day
    // gives 2026-02-28.
    return firstDay().addMonths(2).addDays(-1);
}

QStringList Period::monthTables() const
{
    return { firstDay().toString(QStringLiteral("yyyyMM")),
        firstDay().addMonths(1).toString(QStringLiteral("yyyyMM")) };
}

QString Period::key() const
{
    // The year is padded to three digits and the month to two, so {99, 3} gives "09903" and {115,
    // 11} gives "11511".
    return QStringLiteral("%1%2").arg(rocYear, 3, 10, QLatin1Char('0')).arg(firstMonth, 2, 10, QLatin1Char('0'));
}

QString Period::name() const
{
    return QCoreApplication::translate("Lottery", "%1年%2-%3月").arg(rocYear).arg(firstMonth).arg(firstMonth + 1);
}

Period Period::previous() const
{
    // Wraps around the year: {115, 1} gives {114, 11}, and any other period steps two months back.
    return firstMonth == 1 ? Period { rocYear - 1, 11 } : Period { rocYear, firstMonth - 2 };
}

Period Period::next() const
{
    return firstMonth == 11 ? Period { rocYear + 1, 1 } : Period { rocYear, firstMonth + 2 };
}

Period periodOf(const QDate &date)
{
    // An invalid date gives {0, 1}, which isValid() rejects.
    if (!date.isValid())
        return { 0, 1 };
    // An even month steps back one: 2026-04-10 gives month 4 - 1 = 3, so the period is {115, 3}.
    // An odd month stays as it is.
    return { date.year() - 1911, date.month() - (date.month() - 1) % 2 };
}

Period periodOfMonth(const QString &monthTable)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{6}$"));
    if (!shape.match(monthTable).hasMatch())
        return { 0, 1 };
    // "202604" gives {115, 3}. A month such as "202613" builds an invalid date, which periodOf
    // turns into {0, 1}.
    return periodOf(QDate(monthTable.left(4).toInt(), monthTable.mid(4).toInt(), 1));
}

Period periodOfKey(const QString &key)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{5}$"));
    if (!shape.match(key).hasMatch())
        return { 0, 1 };
    const Period p { key.left(3).toInt(), key.mid(3).toInt() };
    // Five digits with an even or out-of-range month, such as "11504", still come out invalid.
    return p.isValid() ? p : Period { 0, 1 };
}

QDate drawDate(const Period &period)
{
    // For {115, 1}, adding two months reaches March, so the draw is on 2026-03-25.
    const QDate month = period.firstDay().addMonths(2);
    return QDate(month.year(), month.month(), 25);
}

QDate claimFrom(const Period &period)
{
    // Continuing {115, 1}: the month after the draw is April, so claims open on 2026-04-06.
    // claimUntil then adds three months and subtracts a day, giving 2026-07-05.
    const QDate month = drawDate(period).addMonths(1);
    return QDate(month.year(), month.month(), 6);
}

QDate claimUntil(const Period &period)
{
    return claimFrom(period).addMonths(3).addDays(-1);
}

Period lastDrawn(const QDate &today)
{
    // The previous period is the latest one that can have been drawn. On 2026-03-20 that is {115,
    // 1}, whose draw on 03-25 is still ahead, so the answer is {114, 11}. From 03-25 on, the
    // answer is {115, 1}.
    Period p = periodOf(today).previous();
    return today < drawDate(p) ? p.previous() : p;
}

namespace {
const QRegularExpression &digits(int count)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression three(QStringLiteral("^\\d{3}$"));
    // Any count other than 8 gets the three-digit pattern.
    return count == 8 ? eight : three;
}

bool isInvoiceNumber(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Z]{2})?\\d{8}$"));
    return shape.match(text).hasMatch();
}

qint64 firstPrizeAmount(int sameDigits)
{
    // Indexed by how many trailing digits match, from 0 to 8; fewer than three matching digits
    // wins nothing. The caller clamps the index to at most 8.
    static constexpr std::array<qint64, 9> amounts { 0, 0, 0, 200, 1000, 4000, 10000, 40000, 200000 };
    return amounts[sameDigits];
}

PrizeKind firstPrizeKind(int sameDigits)
{
    static constexpr std::array<PrizeKind, 9> kinds { PrizeKind::None, PrizeKind::None, PrizeKind::None,
        PrizeKind::Sixth, PrizeKind::Fifth, PrizeKind::Fourth, PrizeKind::Third, PrizeKind::Second, PrizeKind::First };
    return kinds[sameDigits];
}

int sameEnding(const QString &a, const QString &b)
{
    int n = 0;
    // Compares characters from the end. For example, "12345678" and "99945678" share five.
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}
}

QString problem(const WinningNumbers &numbers)
{
    // The checks run in order, and only the first problem found is reported.
    if (!digits(8).match(numbers.special).hasMatch())
        return QCoreApplication::translate("Lottery", "特別獎號碼要是 8 位數字。");
    if (!digits(8).match(numbers.grand).hasMatch())
        return QCoreApplication::translate("Lottery", "特獎號碼要是 8 位數字。");
    if (numbers.first.isEmpty() || numbers.first.size() > 3)
        return QCoreApplication::translate("Lottery", "頭獎號碼要有一到三個。");
    for (const QString &n : numbers.first)
        if (!digits(8).match(n).hasMatch())
            return QCoreApplication::translate("Lottery", "頭獎號碼「%1」不是 8 位數字。").arg(n);
    for (const QString &n : numbers.extraSixth)
        if (!digits(3).match(n).hasMatch())
            return QCoreApplication::translate("Lottery", "增開六獎號碼「%1」不是 3 位數字。").arg(n);
    for (const CloudPrize &c : numbers.cloud) {
        if (!isInvoiceNumber(c.number))
            return QCoreApplication::translate(
                "Lottery", "雲端發票專屬獎號碼「%1」不是 8 位數字（或兩個英文字母加 8 位數字）。")
                .arg(c.number);
        if (c.amount <= 0)
            return QCoreApplication::translate("Lottery", "雲端發票專屬獎號碼「%1」沒有獎金。").arg(c.number);
    }
    return {};
}

QString prizeName(PrizeKind kind)
{
    switch (kind) {
    case PrizeKind::None:
        return {};
    case PrizeKind::Special:
        return QCoreApplication::translate("Lottery", "特別獎");
    case PrizeKind::Grand:
        return QCoreApplication::translate("Lottery", "特獎");
    case PrizeKind::First:
        return QCoreApplication::translate("Lottery", "頭獎");
    case PrizeKind::Second:
        return QCoreApplication::translate("Lottery", "二獎");
    case PrizeKind::Third:
        return QCoreApplication::translate("Lottery", "三獎");
    case PrizeKind::Fourth:
        return QCoreApplication::translate("Lottery", "四獎");
    case PrizeKind::Fifth:
        return QCoreApplication::translate("Lottery", "五獎");
    case PrizeKind::Sixth:
        return QCoreApplication::translate("Lottery", "六獎");
    case PrizeKind::ExtraSixth:
        return QCoreApplication::translate("Lottery", "增開六獎");
    case PrizeKind::Cloud:
        return QCoreApplication::translate("Lottery", "雲端發票專屬獎");
    }
    return {};
}

Prize prizeFor(const WinningNumbers &numbers, const QString &invoiceNumber, bool onCarrier)
{
    // Surrounding spaces are dropped and letters raised to upper case before the shape check, so "
    // ab12345678" is read as "AB12345678".
    const QString number = invoiceNumber.trimmed().toUpper();
    if (!isInvoiceNumber(number))
        return {};
    const QString eight = number.right(8);
    Prize best;
    // Keeps the first prize of the largest amount, since a tie does not replace it. No match
    // leaves the default None prize with amount 0.
    const auto offer = [&](PrizeKind kind, qint64 amount, const QString &winning) {
        if (amount > best.amount)
            best = { kind, amount, winning };
    };
    if (eight == numbers.special)
        offer(PrizeKind::Special, 10'000'000, numbers.special);
    if (eight == numbers.grand)
        offer(PrizeKind::Grand, 2'000'000, numbers.grand);
    for (const QString &first : numbers.first) {
        // For example, six matching trailing digits select index 6: Third, with an amount of
        // 10000.
        const int same = std::min(sameEnding(eight, first), 8);
        offer(firstPrizeKind(same), firstPrizeAmount(same), first);
    }
    for (const QString &extra : numbers.extraSixth)
        if (extra.size() == 3 && eight.endsWith(extra))
            offer(PrizeKind::ExtraSixth, 200, extra);
    if (onCarrier)
        for (const CloudPrize &c : numbers.cloud)
            if (c.number.size() == 8 ? c.number == eight : c.number == number)
                offer(PrizeKind::Cloud, c.amount, c.number);
    return best;
}

QStringList numbersIn(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,，、;；]+"));
    // NFKC turns full-width digits into ASCII ones, so "１２３，４５６" gives "123" and "456". Runs of
    // separators never produce empty items.
    return text.normalized(QString::NormalizationForm_KC).split(separators, Qt::SkipEmptyParts);
}

namespace {
// The labels that start and end the part of an announcement a prize's numbers stand in.
enum class Label { Special, Grand, First, ExtraSixth, Other };

Label labelOf(const QString &text)
{
    // Only exact label text is recognised. 二獎, 領獎, 雲端 and the rest are Other: they end the part
    // before them but contribute no numbers.
    if (text == QStringLiteral("特別獎"))
        return Label::Special;
    if (text == QStringLiteral("特獎"))
        return Label::Grand;
    if (text == QStringLiteral("頭獎"))
        return Label::First;
    if (text == QStringLiteral("增開六獎"))
        return Label::ExtraSixth;
    return Label::Other;
}

// The numbers standing on their own in a part: not a count of digits ("末3位"),
// an amount ("獎金200元", "1,000萬") or a date.
QStringList standingNumbers(const QString &part, int length)
{
    static const QRegularExpression run(QStringLiteral("\\d+"));
    static const QString unitsAfter = QStringLiteral("元萬位百千年月日,.");
    static const QString wordsBefore = QStringLiteral("末金,.");
    QStringList found;
    for (auto it = run.globalMatch(part); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only runs of exactly the wanted length are considered, so an 8-digit search skips
        // 3-digit runs.
        if (m.capturedLength() != length)
            continue;
        qsizetype after = m.capturedEnd();
        // Spaces are skipped on both sides, so "200 元" is still read as an amount.
        while (after < part.size() && part[after].isSpace())
            ++after;
        qsizetype before = m.capturedStart() - 1;
        while (before >= 0 && part[before].isSpace())
            --before;
        // For example, in "1,000萬" the run "000" follows a comma and is dropped, and in "末 123"
        // the run "123" follows 末 and is dropped.
        if ((after < part.size() && unitsAfter.contains(part[after]))
            || (before >= 0 && wordsBefore.contains(part[before])))
            continue;
        // A number repeated within the part is kept once.
        if (!found.contains(m.captured()))
            found << m.captured();
    }
    return found;
}

std::optional<Period> periodIn(const QString &text)
{
    static const QRegularExpression named(
        QStringLiteral("(\\d{2,4})\\s*年\\s*(\\d{1,2})\\s*月?\\s*[-~、,至到]\\s*(\\d{1,2})\\s*月"));
    for (auto it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        int year = m.captured(1).toInt();
        // A Western year is turned into an ROC year: "2026年3~4月" gives {115, 3}.
        if (year > 1911)
            year -= 1911;
        const int first = m.captured(2).toInt();
        const Period p { year, first };
        // A match is accepted only if it forms a valid period and its second month follows the
        // first; otherwise the search continues with the next match.
        if (p.isValid() && m.captured(3).toInt() == first + 1)
            return p;
    }
    return std::nullopt;
}
}

Announcement parseAnnouncement(const QString &pasted)
{
    // The text is normalised once here, so labels and digits are matched in their plain forms.
    const QString text = pasted.normalized(QString::NormalizationForm_KC);
    // 增開六獎 before 六獎, which it holds.
    static const QRegularExpression labels(QStringLiteral("增開六獎|特別獎|特獎|頭獎|[二三四五六]獎|領獎|雲端|注意"));
    Announcement a;
    a.period = periodIn(text);
    QStringList special, grand;
    QList<QRegularExpressionMatch> marks;
    for (auto it = labels.globalMatch(text); it.hasNext();)
        marks << it.next();
    // Each part runs from the end of one label to the start of the next, and the last part runs to
    // the end of the text. Text before the first label is never read.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const qsizetype from = marks[i].capturedEnd();
        const qsizetype to = i + 1 < marks.size() ? marks[i + 1].capturedStart() : text.size();
        const QString part = text.mid(from, to - from);
        const auto take = [](QStringList &into, const QStringList &numbers) {
            for (const QString &n : numbers)
                if (!into.contains(n))
                    into << n;
        };
        switch (labelOf(marks[i].captured())) {
        case Label::Special:
            take(special, standingNumbers(part, 8));
            break;
        case Label::Grand:
            take(grand, standingNumbers(part, 8));
            break;
        case Label::First:
            take(a.numbers.first, standingNumbers(part, 8));
            break;
        case Label::ExtraSixth:
            take(a.numbers.extraSixth, standingNumbers(part, 3));
            break;
        case Label::Other:
            break;
        }
    }
    // Different numbers found under several 特別獎 labels are refused rather than guessed between.
    if (special.size() != 1)
        throw Exception(special.isEmpty()
                ? QCoreApplication::translate("Lottery", "貼上的文字中找不到特別獎的 8 位數號碼。")
                : QCoreApplication::translate("Lottery", "貼上的文字中有不只一個特別獎號碼，請檢查後再貼一次。"));
    if (grand.size() != 1)
        throw Exception(grand.isEmpty()
                ? QCoreApplication::translate("Lottery", "貼上的文字中找不到特獎的 8 位數號碼。")
                : QCoreApplication::translate("Lottery", "貼上的文字中有不只一個特獎號碼，請檢查後再貼一次。"));
    if (a.numbers.first.isEmpty())
        throw Exception(QCoreApplication::translate("Lottery", "貼上的文字中找不到頭獎的 8 位數號碼。"));
    if (a.numbers.first.size() > 3)
        throw Exception(QCoreApplication::translate("Lottery", "貼上的文字中有超過三個頭獎號碼，請檢查後再貼一次。"));
    // The checks above guarantee exactly one special and one grand number at this point.
    a.numbers.special = special.first();
    a.numbers.grand = grand.first();
    return a;
}

}
