// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "core/util/UserText.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "core/ledger/MonthView.h"
#include "core/util/SqlQuery.h"
#include "core/ledger/Listing.h"
#include "core/ledger/Period.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {
// Finds the year box by its object name on every call, so a test always reads the widget of the
// window it passes in.
QComboBox *years(MainWindow *form)
{
    return child<QComboBox>(form, "yearBox");
}

QComboBox *months(MainWindow *form)
{
    return child<QComboBox>(form, "monthBox");
}

// The day list holds the whole-month item in row 0, then one row per day, so row n is day n of the
// month.
QListWidget *days(MainWindow *form)
{
    return child<QListWidget>(form, "dayList");
}

// Months 10 to 12 of 2005 and 01 of 2006, created out of order; today is in January 2006.
MainWindow *startYearEnd(Fixture &f)
{
    // The fixed today decides which month the window opens on; here that is January 2006, the only
    // month of that year.
    f.setToday(QDate(2006, 1, 15));
    f.makeLedger("Default", { "200601", "200511", "200510", "200512" }, "200601");
    f.addEntry("200601", "2006-01-02", "支出", "早餐", "現金", 60);
    // The November rows give every total that monthChoiceListsTheMonth checks: 3000 income and 300
    // + 150 + 90 = 540 spent, of which 240 is cash and 300 is card, leaving 3000 - 540 = 2460. Two
    // entries share 2005-11-03, which the day tests need.
    f.addEntry("200511", "2005-11-03", "收入", "薪水", "匯款", 3000);
    f.addEntry("200511", "2005-11-03", "支出", "書籍", "信用卡", 300);
    f.addEntry("200511", "2005-11-20", "支出", "晚餐", "現金", 150);
    f.addEntry("200511", "2005-11-04", "支出", "午餐", "現金", 90);
    // The window starts only after all the data is written, so it reads these tables when it
    // loads.
    return f.start();
}
}

// Drives the year, month and day pickers of the main window and checks that the listed month
// table, its SQL, grid rows, totals and title follow each user choice, while invalid choices and
// changes made by code leave the listing as it was.
class TestPeriod : public QObject {
    Q_OBJECT
private slots:
    // The February rows cover each leap rule: 2000 is divisible by 400 and so has 29 days, 1900
    // and 2100 are centuries and have 28, 2008 is divisible by 4 and has 29, and 2005 has 28.
    void daysOfAMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addRow("Feb 2000, every 400 years") << 2000 << 2 << 29;
        QTest::addRow("Feb 2100, a century") << 2100 << 2 << 28;
        QTest::addRow("Feb 1900, a century") << 1900 << 2 << 28;
        QTest::addRow("Feb 2008") << 2008 << 2 << 29;
        QTest::addRow("Feb 2005") << 2005 << 2 << 28;
        for (int m : { 1, 3, 5, 7, 8, 10, 12 })
            QTest::addRow("month %d", m) << 2005 << m << 31;
        for (int m : { 4, 6, 9, 11 })
            QTest::addRow("month %d", m) << 2005 << m << 30;
        // Months outside 1 to 12 are expected to give 0 days rather than fail.
        QTest::addRow("month 0") << 2005 << 0 << 0;
        QTest::addRow("month 13") << 2005 << 13 << 0;
    }
    void daysOfAMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(Period::daysInMonth(year, month), days);
        // dayItems gives one leading whole-month item plus one item per day, so a 0-day month
        // gives a list of size 1 that holds only 整月份.
        const QStringList list = Period::dayItems(days);
        QCOMPARE(list.size(), days + 1);
        QCOMPARE(list.first(), QStringLiteral("整月份"));
        // Guarded because list[1] does not exist when there are no days.
        if (days > 0) {
            // Days 1 to 9 are padded to two digits, while the last day, at least 28, needs no
            // padding and equals QString::number(days).
            QCOMPARE(list[1], QStringLiteral("01"));
            QCOMPARE(list[9], QStringLiteral("09"));
            QCOMPARE(list.last(), QString::number(days));
        }
    }

    void startUpShowsTheCurrentMonth()
    {
        Fixture f;
        MainWindow *form = startYearEnd(f);
        // The year box is built from the table names and holds 2005 and 2006. Only 200601 exists
        // in 2006, so the month box lists just 01.
        QCOMPARE(items(years(form)), (QStringList { "2005", "2006" }));
        QCOMPARE(years(form)->currentText(), QStringLiteral("2006"));
        QCOMPARE(items(months(form)), QStringList { "01" });
        QCOMPARE(months(form)->currentText(), QStringLiteral("01"));
        // The day list keeps its design items, nothing chosen.
        QCOMPARE(days(form)->count(), 32);
        // Row 31 is the 31st of January because row 0 is the whole-month item.
        QCOMPARE(days(form)->item(31)->text(), QStringLiteral("31"));
        QVERIFY(days(form)->selectedItems().isEmpty());
        // Readable on the light list, though the panel around it writes white.
        QCOMPARE(days(form)->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200601"));
        // One row: the single January entry made by startYearEnd.
        QCOMPARE(gridRows(form).size(), 1);
    }

    // The boxes always name what the grid and totals show: a year choice lists
    // the same month of that year when it has one, else the year's last.
    void yearChoiceShowsAMonthOfThatYear_data()
    {
        // shown is the table picked first, year is the year then chosen, and listed is the table
        // expected after it. From 200601, choosing 2005 finds no January 2005 and so falls back to
        // 200512, the last month of 2005.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("listed");
        QTest::addRow("no such month: the last") << "200601"
                                                 << "2005"
                                                 << "200512";
        QTest::addRow("the same month") << "200511"
                                        << "2006"
                                        << "200611";
        QTest::addRow("back") << "200611"
                              << "2005"
                              << "200511";
    }
    void yearChoiceShowsAMonthOfThatYear()
    {
        QFETCH(QString, shown);
        QFETCH(QString, year);
        QFETCH(QString, listed);
        Fixture f;
        f.setToday(QDate(2006, 1, 15));
        // 200611 gives 2006 a second month, so a year change can land on November in either
        // direction.
        f.makeLedger("Default", { "200601", "200511", "200510", "200512", "200611" }, "200601");
        f.addEntry("200511", "2005-11-03", "收入", "薪水", "匯款", 3000);
        f.addEntry("200512", "2005-12-24", "支出", "晚餐", "現金", 800);
        f.addEntry("200611", "2006-11-05", "支出", "書籍", "信用卡", 300);
        f.addEntry("200611", "2006-11-06", "支出", "午餐", "現金", 90);
        MainWindow *form = f.start();
        QVERIFY(pick(years(form), shown.left(4)));
        QVERIFY(pick(months(form), shown.mid(4)));
        // Choosing day 3 first lets the end of the test check that a year change resets the day
        // list to row 0.
        clickRow(days(form), 3);
        QCOMPARE(form->monthView().monthTable(), shown);

        // The keyboard on the closed box is a user pick too.
        years(form)->setFocus();
        const int target = years(form)->findText(year);
        // Each arrow press is a user change of the year box. The box holds only 2005 and 2006, so
        // one press reaches the target. Down raises the index and Up lowers it.
        while (years(form)->currentIndex() != target)
            QTest::keyClick(years(form), years(form)->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(years(form)->currentText() + months(form)->currentText(), listed);
        QCOMPARE(form->monthView().monthTable(), listed);
        // The dates are read straight from the table, and only their count is compared with the
        // grid.
        const QStringList expected = f.rows(QStringLiteral("SELECT 日期 FROM \"%1\" ORDER BY 日期").arg(listed));
        QStringList dates;
        for (const QString &row : gridRows(form))
            dates << row.section(u'|', 0, 0);
        QCOMPARE(dates.size(), expected.size());
        // Index 0 of the totals is the income sum and index 1 the spending sum. IFNULL makes a
        // month with no entries of a type expect "0", as for the income of 200512.
        for (const auto &[index, type] : { std::pair { 0, "收入" }, std::pair { 1, "支出" } })
            QCOMPARE(totals(form).value(index),
                f.rows(QStringLiteral("SELECT IFNULL(SUM(總計), 0) FROM \"%1\" WHERE 帳目類型 = '%2'").arg(listed, type))
                    .value(0));
        // A new month: the whole of it.
        QCOMPARE(days(form)->currentRow(), 0);
        // A year change that falls back to another month must do so without any dialog.
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // The sort is set, and a January day chosen, before the month changes. The new month must keep
    // the sort but drop the day filter.
    void monthChoiceListsTheMonth()
    {
        Fixture f;
        MainWindow *form = startYearEnd(f);
        clickRadio(form, "sortByTotal"); // 總計
        clickRadio(form, "descendingButton"); // 遞減
        clickRow(days(form), 2);
        QVERIFY(pick(years(form), "2005"));
        QVERIFY(pick(months(form), "11"));

        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200511"));
        // The current sort, never the day chosen before.
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200511\" ORDER BY \"總計\" DESC"));
        // Descending by total gives 薪水 3000, 書籍 300, 晚餐 150 and 午餐 90, so rows 0, 1 and 3 are
        // checked by their item names.
        const QStringList rows = gridRows(form);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows[0].contains("薪水"));
        QVERIFY(rows[1].contains("書籍"));
        QVERIFY(rows[3].contains("午餐"));
        QCOMPARE(totals(form), (QStringList { "3000", "540", "240", "300", "2460" }));
        // The title uses the month number without its leading zero.
        QCOMPARE(form->windowTitle(), QStringLiteral("11月份個人記帳簿"));
        // November has 30 days, so the day list is rebuilt for it.
        QCOMPARE(items(days(form)), Period::dayItems(30));
        QCOMPARE(days(form)->currentRow(), 0);
        QVERIFY(days(form)->item(0)->isSelected());
        QVERIFY(days(form)->isEnabled());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void dayListFollowsTheMonth_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("days");
        // The same leap cases as daysOfAMonth, this time reached through the window, with table
        // names in yyyymm form.
        QTest::addRow("Feb 2000") << "200002" << 29;
        QTest::addRow("Feb 2100") << "210002" << 28;
        QTest::addRow("Feb 2008") << "200802" << 29;
        QTest::addRow("Feb 2005") << "200502" << 28;
        QTest::addRow("Apr") << "200504" << 30;
        QTest::addRow("Sep") << "200509" << 30;
        QTest::addRow("Aug") << "200508" << 31;
        QTest::addRow("Dec") << "200412" << 31;
    }
    void dayListFollowsTheMonth()
    {
        QFETCH(QString, table);
        QFETCH(int, days);
        // Today lies in October 2005, so the window opens on 200510 and the tested table is
        // reached only by user picks.
        Fixture f(QDate(2005, 10, 15));
        f.makeLedger("Default", { table, "200510" }, "200510");
        MainWindow *form = f.start();
        QVERIFY(pick(years(form), table.left(4)));
        QVERIFY(pick(months(form), table.mid(4)));
        QCOMPARE(form->monthView().monthTable(), table);
        // ::days is needed because the fetched int days hides the helper.
        QListWidget *list = ::days(form);
        QCOMPARE(list->count(), days + 1);
        QCOMPARE(list->item(days)->text(), QString::number(days));
        QVERIFY(list->isEnabled());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void monthWithoutDaysDisablesTheDayList()
    {
        // Only a table made outside the program can be month 00.
        Fixture f(QDate(2005, 10, 15));
        // 200500 shares the year 2005 with 200510, so both appear in the month box without a
        // change of year.
        f.makeLedger("Default", { "200500", "200510" }, "200510");
        MainWindow *form = f.start();
        QVERIFY(pick(months(form), "00"));
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200500"));
        // daysInMonth gives 0 for month 00, so only the whole-month item is left, and the list is
        // disabled because there is nothing to choose.
        QCOMPARE(items(days(form)), QStringList { "整月份" });
        QVERIFY(!days(form)->isEnabled());
        // Picking a real month fills the list again (32 rows for October) and enables it.
        QVERIFY(pick(months(form), "10"));
        QCOMPARE(days(form)->count(), 32);
        QVERIFY(days(form)->isEnabled());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void dayChoiceNarrowsTheListing()
    {
        Fixture f;
        MainWindow *form = startYearEnd(f);
        QVERIFY(pick(years(form), "2005"));
        QVERIFY(pick(months(form), "11"));
        // By the SQL below, the name sort adds a zh_TW_stroke collation to its ORDER BY.
        clickRadio(form, "sortByName"); // 帳目名稱
        // The whole-month grid and totals are kept so the filtered views can be compared with
        // them.
        const QStringList month = gridRows(form);
        const QStringList sums = totals(form);

        // Row 3 is the 3rd, so the SQL gains WHERE 日期 = '2005-11-03', and its two entries come in
        // stroke order. The totals stay those of the whole month.
        clickRow(days(form), 3);
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200511\" WHERE 日期 = '2005-11-03' ORDER BY \"帳目名稱\" COLLATE zh_TW_stroke"));
        QStringList rows = gridRows(form);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].contains("書籍"));
        QVERIFY(rows[1].contains("薪水"));
        QCOMPARE(totals(form), sums);

        // Day 20 holds only 晚餐. Day 30 holds nothing and must give an empty grid, not a dialog.
        clickRow(days(form), 20);
        QCOMPARE(gridRows(form).size(), 1);
        clickRow(days(form), 30);
        QCOMPARE(gridRows(form).size(), 0);
        QCOMPARE(totals(form), sums);

        // Row 0 removes the WHERE clause and brings back the exact month grid.
        clickRow(days(form), 0);
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200511\" ORDER BY \"帳目名稱\" COLLATE zh_TW_stroke"));
        QCOMPARE(gridRows(form), month);
        QVERIFY(f.dialogs.shown.isEmpty());

        // Reaching a day with the keyboard picks it as a click does.
        days(form)->setFocus();
        // From row 0, three Down presses reach row 3 and must apply the same filter as a click on
        // it.
        QTest::keyClick(days(form), Qt::Key_Down);
        QTest::keyClick(days(form), Qt::Key_Down);
        QTest::keyClick(days(form), Qt::Key_Down);
        QCOMPARE(days(form)->currentRow(), 3);
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200511\" WHERE 日期 = '2005-11-03' ORDER BY \"帳目名稱\" COLLATE zh_TW_stroke"));
        QCOMPARE(gridRows(form).size(), 2);
    }

    // A Taiwan reader looks for 書籍 before 晚餐: stroke order, not code points.
    void textColumnsSortInStrokeOrder_data()
    {
        // column is the index of the field in a '|' joined grid row: 1 for the item name and 7 for
        // the summary.
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("column");
        QTest::addRow("item name") << "sortByName" << 1;
        QTest::addRow("summary") << "sortBySummary" << 7;
    }
    void textColumnsSortInStrokeOrder()
    {
        QFETCH(QString, radio);
        QFETCH(int, column);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        const QStringList strokeOrder = { "加油", "早餐", "書籍", "晚餐", "統一發票", "薪水" };
        // The entries go in scrambled, so only the sort can produce the expected order. The last
        // argument puts each text into the summary as well, so both columns hold the same words.
        for (const QString &text : QStringList { "薪水", "晚餐", "加油", "統一發票", "書籍", "早餐" })
            f.addEntry("200510", "2005-10-01", "支出", text, "現金", 10, 1, text);
        MainWindow *form = f.start();
        clickRadio(form, radio);
        // The lambda reads the grid each time it is called, so after the descending click it sees
        // the new order.
        const auto shown = [&] {
            QStringList out;
            for (const QString &row : gridRows(form))
                out << row.section(u'|', column, column);
            return out;
        };
        QCOMPARE(shown(), strokeOrder);
        clickRadio(form, "descendingButton");
        QStringList reversed(strokeOrder.rbegin(), strokeOrder.rend());
        QCOMPARE(shown(), reversed);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // 結帳方式 too: 信 has 9 strokes, 現 11, 匯 13.
    void methodColumnSortsInStrokeOrder()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // 現金 appears twice, so equal keys must sit side by side in both directions.
        for (const QString &method : QStringList { "匯款", "現金", "信用卡", "現金" })
            f.addEntry("200510", "2005-10-01", "支出", "早餐", method, 10);
        MainWindow *form = f.start();
        // Column 3 of a grid row is the payment method.
        clickRadio(form, "sortByMethod");
        const auto shown = [&] {
            QStringList out;
            for (const QString &row : gridRows(form))
                out << row.section(u'|', 3, 3);
            return out;
        };
        QCOMPARE(shown(), QStringList({ "信用卡", "現金", "現金", "匯款" }));
        clickRadio(form, "descendingButton");
        QCOMPARE(shown(), QStringList({ "匯款", "現金", "現金", "信用卡" }));
    }

    void badChoiceKeepsTheListedMonth_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("message");
        // Box contents that the table list cannot produce. Each message quotes the input inside
        // U+2068 and U+2069, the Unicode isolate marks. A one-digit month such as "1" is rejected
        // because the month must have two digits.
        QTest::addRow("no year") << QString() << "11"
                                 << "請先選擇年份。";
        QTest::addRow("year not a number") << "20x5"
                                           << "11"
                                           << QStringLiteral("「\u206820x5\u2069」不是有效的年份。");
        QTest::addRow("month not a number") << "2005"
                                            << "ab"
                                            << QStringLiteral("「\u2068ab\u2069」不是有效的月份。");
        QTest::addRow("month of one digit") << "2005"
                                            << "1"
                                            << QStringLiteral("「\u20681\u2069」不是有效的月份。");
    }
    void badChoiceKeepsTheListedMonth()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, message);
        Fixture f;
        MainWindow *form = startYearEnd(f);
        // A chosen day makes it visible whether a rejected choice keeps the day list or resets it.
        clickRow(days(form), 2);
        const QString sql = form->monthView().listing().sql();
        const QStringList grid = gridRows(form);
        const QString caption = form->windowTitle();

        // Box contents the table list cannot give, set up by code.
        if (year.isEmpty()) {
            // Index -1 leaves the year box with no current text, which gives the no-year case.
            years(form)->setCurrentIndex(-1);
        } else {
            years(form)->addItem(year);
            years(form)->setCurrentIndex(years(form)->count() - 1);
        }
        months(form)->addItem(month);
        // pick goes through the user path, so the bad pair is checked just as a real choice would
        // be.
        QVERIFY(pick(months(form), month));

        // Exactly one message box with the expected text, and no error box.
        QCOMPARE(f.dialogs.texts("message"), QStringList { message });
        QVERIFY(f.dialogs.texts("error").isEmpty());
        // Every part of the view must be as it was before the rejected choice: table, SQL, grid,
        // title and day row 2.
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200601"));
        QCOMPARE(form->monthView().listing().sql(), sql);
        QCOMPARE(gridRows(form), grid);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(days(form)->count(), 32);
        QCOMPARE(days(form)->currentRow(), 2);
        QVERIFY(days(form)->isEnabled());

        // A good choice afterwards works as ever.
        QVERIFY(pick(years(form), "2005"));
        QVERIFY(pick(months(form), "11"));
        // The bad items still sit in the boxes, yet a valid pair lists November's four entries.
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200511"));
        QCOMPARE(gridRows(form).size(), 4);
    }

    void changesMadeByCodeRunNoHandler()
    {
        Fixture f;
        MainWindow *form = startYearEnd(f);
        const QString sql = form->monthView().listing().sql();
        // Selecting 2005 by code must not refill the month box, which still lists only 01.
        years(form)->setCurrentIndex(0);
        QCOMPARE(items(months(form)), QStringList { "01" });
        months(form)->addItem(QStringLiteral("11"));
        months(form)->setCurrentIndex(1);
        days(form)->setCurrentRow(4);
        // None of the code-made changes to year, month or day may change the listing.
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200601"));
        QCOMPARE(form->monthView().listing().sql(), sql);
        QCOMPARE(days(form)->count(), 32);
    }
};

// QTEST_MAIN supplies the main function that runs every private slot of TestPeriod.
QTEST_MAIN(TestPeriod)
#include "tst_period.moc"
