// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The uniform-invoice lottery: the two-month periods, the winning numbers of
// one period, the prize a number wins, the numbers read from a pasted
// announcement and when a prize can be claimed. No database here.
namespace Lottery {

// Two months of an ROC year: 1-2月, 3-4月, ... 11-12月.
struct Period {
    int rocYear = 0;
    int firstMonth = 1; // 1, 3, 5, 7, 9 or 11

    bool isValid() const { return rocYear > 0 && firstMonth >= 1 && firstMonth <= 11 && firstMonth % 2 == 1; }
    int year() const { return rocYear + 1911; }
    QDate firstDay() const { return QDate(year(), firstMonth, 1); }
    QDate lastDay() const;
    bool contains(const QDate &date) const { return date >= firstDay() && date <= lastDay(); }
    // The month tables ("yyyymm") of its two months.
    QStringList monthTables() const;
    // How it is stored: "11501" for 1-2月 of 115.
    QString key() const;
    // As people say it: 「115年1-2月」.
    QString name() const;
    Period previous() const;
    Period next() const;
    bool operator==(const Period &) const = default;
};

Period periodOf(const QDate &date);
// The period of a month table ("yyyymm"); invalid for anything else.
Period periodOfMonth(const QString &monthTable);
// The inverse of key(); invalid for anything else.
Period periodOfKey(const QString &key);
// The latest period already drawn on a day: the draw is on the 25th of the
// month after the period.
Period lastDrawn(const QDate &today);

QDate drawDate(const Period &period);
// Prizes are paid from the 6th of the month after the draw for three months.
QDate claimFrom(const Period &period);
QDate claimUntil(const Period &period);

struct CloudPrize {
    QString number; // eight digits, or two letters and eight digits
    qint64 amount = 0;
    bool operator==(const CloudPrize &) const = default;
};

struct WinningNumbers {
    QString special; // 特別獎
    QString grand; // 特獎
    QStringList first; // 頭獎, up to three
    QStringList extraSixth; // 增開六獎, three digits each
    QList<CloudPrize> cloud; // 雲端發票專屬獎
    bool operator==(const WinningNumbers &) const = default;
    bool isEmpty() const { return *this == WinningNumbers {}; }
};

// Why the numbers cannot be checked against (a number of the wrong length, no
// 頭獎), or an empty text.
QString problem(const WinningNumbers &numbers);

enum class PrizeKind { None, Special, Grand, First, Second, Third, Fourth, Fifth, Sixth, ExtraSixth, Cloud };

struct Prize {
    PrizeKind kind = PrizeKind::None;
    qint64 amount = 0;
    QString winning; // the winning number it matched
    bool operator==(const Prize &) const = default;
};

// The prize name as announced: 特別獎, 頭獎, 增開六獎, ...
QString prizeName(PrizeKind kind);

// The largest prize an invoice number wins (only the eight digits count; a
// cloud prize typed with its letters needs them too). Cloud prizes go only to
// invoices kept on a carrier, never to paper ones.
Prize prizeFor(const WinningNumbers &numbers, const QString &invoiceNumber, bool onCarrier);

// The numbers of an announcement as the Ministry of Finance publishes it,
// pasted as text (full-width digits, numbers on lines of their own, the
// prize rules between them); the period it names, when it names one.
struct Announcement {
    WinningNumbers numbers;
    std::optional<Period> period;
};
// Throws Exception saying what is missing when the text holds no 特別獎,
// 特獎 or 頭獎 number.
Announcement parseAnnouncement(const QString &text);

// Numbers typed in one box: separated by spaces, commas or line breaks;
// full-width digits are taken as digits.
QStringList numbersIn(const QString &text);

}
