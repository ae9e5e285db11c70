// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/TypedDate.h"

#include <QTest>

class TestTypedDate : public QObject {
    Q_OBJECT
private slots:
    // What a typed date names seen from a given day: one date, the readings
    // to ask between, or nothing.
    void interpret_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("typed");
        // An empty taken means no single date is chosen, and TypedDate::iso of that invalid date
        // must then give an empty string.
        QTest::addColumn<QString>("taken"); // yyyy-MM-dd, or empty
        QTest::addColumn<QString>("choices"); // readings offered, '|' between
        // The reference day for most rows. Two-digit years are read against it both as 20xx and as
        // ROC years, where 94 gives 2005 and 115 gives 2026.
        const QDate dec7(2026, 12, 7);
        QTest::addRow("Western year") << dec7 << "2026/11/4"
                                      << "2026-11-04"
                                      << "";
        QTest::addRow("Western year, dashes") << dec7 << "2026-11-04"
                                              << "2026-11-04"
                                              << "";
        QTest::addRow("packed") << dec7 << "20261104"
                                << "2026-11-04"
                                << "";
        // Full-width digits and slash are read like their ASCII forms.
        QTest::addRow("full-width") << dec7 << "２０２６／１１／３"
                                    << "2026-11-03"
                                    << "";
        QTest::addRow("three-digit ROC year") << dec7 << "115/12/3"
                                              << "2026-12-03"
                                              << "";
        QTest::addRow("民國 with a short year") << dec7 << "民國 94/10/12"
                                                << "2005-10-12"
                                                << "";
        // From 2026-12-07, 26 gives 2026 or 1937; only 2026 is close by, so it is taken.
        QTest::addRow("two digits, 20xx near") << dec7 << "26/11/4"
                                               << "2026-11-04"
                                               << "";
        QTest::addRow("two digits, next year") << dec7 << "27/1/5"
                                               << "2027-01-05"
                                               << "";
        // From 2005, 94 as an ROC year gives 2005, which is near, while 2094 is far ahead.
        QTest::addRow("two digits, ROC near") << QDate(2005, 10, 15) << "94/10/12"
                                              << "2005-10-12"
                                              << "";
        // 2000 was a leap year, so 29 February holds; ROC year 0 does not exist, which leaves one
        // reading.
        QTest::addRow("00 is 2000, no ROC year 0") << QDate(2005, 10, 15) << "00/2/29"
                                                   << "2000-02-29"
                                                   << "";
        QTest::addRow("one digit, neither near") << dec7 << "6-11-3"
                                                 << ""
                                                 << "1917-11-03|2006-11-03";
        // 2016-12-06 is ten years and one day back, just outside the window, and 1927 is further
        // still. Neither is taken, and both are offered with the ROC reading first.
        QTest::addRow("just over ten years back") << dec7 << "16/12/6"
                                                  << ""
                                                  << "1927-12-06|2016-12-06";
        // Exactly ten years back still counts as near, so the window includes its edge.
        QTest::addRow("ten years back to the day") << dec7 << "16/12/7"
                                                   << "2016-12-07"
                                                   << "";
        // 1927 is no leap year, which leaves 2016-02-29; being more than ten years back, it is
        // still only offered, not taken.
        QTest::addRow("only one reading is a day") << dec7 << "16/2/29"
                                                   << ""
                                                   << "2016-02-29";
        QTest::addRow("no reading is a day") << dec7 << "26/2/29"
                                             << ""
                                             << "";
        // Without a year, a date falls in the past unless it lies within a month ahead, so on New
        // Year's Day 12/31 is the day before.
        QTest::addRow("no year: yesterday at New Year") << QDate(2027, 1, 1) << "12/31"
                                                        << "2026-12-31"
                                                        << "";
        QTest::addRow("no year: today") << dec7 << "12/7"
                                        << "2026-12-07"
                                        << "";
        // From 2026-12-20, 1/15 is 26 days ahead, so next year is taken; 1/21 is 32 days ahead, so
        // the year falls back to 2026.
        QTest::addRow("no year: within a month ahead") << QDate(2026, 12, 20) << "1/15"
                                                       << "2027-01-15"
                                                       << "";
        QTest::addRow("no year: beyond a month ahead") << QDate(2026, 12, 20) << "1/21"
                                                       << "2026-01-21"
                                                       << "";
        // 2028-02-29 is more than a month ahead and 2027 has no such day, so the latest past 29
        // February, in 2024, is taken.
        QTest::addRow("no year: 29 February") << QDate(2027, 1, 10) << "2/29"
                                              << "2024-02-29"
                                              << "";
        QTest::addRow("no year: no such day") << dec7 << "2/30"
                                              << ""
                                              << "";
        // A day-first date is refused outright rather than read another way.
        QTest::addRow("day before month") << dec7 << "15/10/2005"
                                          << ""
                                          << "";
        QTest::addRow("mixed separators") << dec7 << "2026/11-4"
                                          << ""
                                          << "";
        QTest::addRow("half a date") << dec7 << "2026/11"
                                     << ""
                                     << "";
    }
    void interpret()
    {
        QFETCH(QDate, today);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QString, choices);
        // The choices are joined in the order interpret returns them, so each row's order is part
        // of what it expects.
        const TypedDate::Reading r = TypedDate::interpret(typed, today);
        QCOMPARE(TypedDate::iso(r.date), taken);
        QStringList offered;
        for (const QDate &d : r.choices)
            offered << TypedDate::iso(d);
        QCOMPARE(offered.join(u'|'), choices);
        // A taken date and an ambiguous reading must never come together.
        QVERIFY(!(r.date.isValid() && r.ambiguous()));
    }
};

QTEST_GUILESS_MAIN(TestTypedDate)
#include "tst_typeddate.moc"
