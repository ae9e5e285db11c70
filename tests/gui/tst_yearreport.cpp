// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/budget/Budgets.h"
#include "core/ledger/LedgerDocument.h"
#include "core/recurring/Schedule.h"
#include "core/reports/YearReport.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "gui/main/MainWindow.h"
#include "gui/reports/YearReportDialog.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Two years; 2025 has January, February and April, March has no table.
void makeYears(Fixture &f)
{
    // Entries go into a month's table; 202502 holds one entry dated January 31, which the report
    // counts in February.
    f.makeLedger("Default", { "202412", "202501", "202502", "202504" }, "202504");
    f.addEntry("202412", "2024-12-24", "支出", "晚餐", "信用卡", 2000);
    // 60 three times: 180 in cash.
    f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60, 3);
    f.addEntry("202501", "2025-01-10", "收入", "薪水", "匯款", 30000);
    f.addEntry("202501", "2025-01-20", "支出", "書籍", "信用卡", 450);
    f.addEntry("202502", "2025-01-31", "支出", "早餐", "現金", 70);
    // A negative expense lowers both the expense and the cash totals.
    f.addEntry("202502", "2025-02-03", "支出", "飲料", "現金", -50);
    // 1200 twice: 2400, paid by transfer, so neither cash nor credit card.
    f.addEntry("202502", "2025-02-14", "支出", "晚餐", "匯款", 1200, 2);
    f.addEntry("202504", "2025-04-01", "收入", "其他收入", "現金", 100);
    f.addEntry("202504", "2025-04-02", "支出", "書籍", "現金", 300);
}

// Joins one row's cell texts with "|" so that a whole row is compared as one string.
QString monthRow(const QTableWidget *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(row, c)->text();
    return cells.join(u'|');
}

// Here means through this window's document; elsewhere means writing to the file past it, as
// another copy of the program would.
enum class Change { EntryHere, BudgetHere, EntryElsewhere, BudgetElsewhere };
// Where the user comes back after another copy wrote.
enum class Back { Nowhere, MainWindow, Report };
}

// Lets the custom enums serve as QTest data columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Back)

class TestYearReport : public QObject {
    Q_OBJECT
private slots:
    void figuresAgainstMonthlyTotals()
    {
        Fixture f;
        makeYears(f);
        const QString c = "report";
        // The report reads through a connection named "report", which must be open while compute
        // runs.
        LedgerFile file(c);
        file.open(LedgerDatabase::filePath("Default"), false);
        const YearReport::Report r = YearReport::compute(c, 2025);
        file.close();
        // Each month as table?|income|expense|cash|credit card, worked out by hand from makeYears.
        QStringList months;
        for (const YearReport::Month &m : r.months)
            months << QStringLiteral("%1:%2|%3|%4|%5|%6")
                          .arg(m.month)
                          .arg(m.hasTable ? "table" : "none")
                          .arg(m.totals.income)
                          .arg(m.totals.expense)
                          .arg(m.totals.cash)
                          .arg(m.totals.creditCard);
        // January: 60 x 3 + 450 = 630. February: 70 - 50 + 2400 = 2420 with cash 70 - 50 = 20.
        // April's cash is 300: income paid in cash does not add to the cash column.
        QCOMPARE(months,
            QStringList({ "1:table|30000|630|180|450", "2:table|0|2420|20|0", "3:none|0|0|0|0", "4:table|100|300|300|0",
                "5:none|0|0|0|0", "6:none|0|0|0|0", "7:none|0|0|0|0", "8:none|0|0|0|0", "9:none|0|0|0|0",
                "10:none|0|0|0|0", "11:none|0|0|0|0", "12:none|0|0|0|0" }));
        QCOMPARE(r.yearTotals.income, 30100);
        // 630 + 2420 + 300, so 30100 - 3350 gives the surplus of 26750.
        QCOMPARE(r.yearTotals.expense, 3350);
        QCOMPARE(r.yearTotals.cash, 500);
        QCOMPARE(r.yearTotals.creditCard, 450);
        QCOMPARE(r.yearTotals.surplus(), 26750);
        // December 2024 belongs to the other year.
        const QList<YearReport::ItemTotal> byName
            = { { "晚餐", 2400 }, { "書籍", 750 }, { "早餐", 250 }, { "飲料", -50 } };
        // 晚餐 is 1200 x 2 = 2400 and 早餐 is 180 + 70 = 250; the names are listed from the largest
        // total down.
        QCOMPARE(r.expenseByName, byName);
        // Table names that are not months are ignored, and each year is listed once, in order.
        QCOMPARE(
            YearReport::years({ "202504", "202412", "sqlite_sequence", "202501" }), QStringList({ "2024", "2025" }));
    }

    void dialogShowsTheYearAndSavesTheChart()
    {
        // The fixture is given a day in April 2025, and the year box is expected to open on that
        // year.
        Fixture f(QDate(2025, 4, 15));
        makeYears(f);
        MainWindow *form = f.startShown();
        child<QAction>(form, "yearReportAction")->trigger();
        auto *dialog = child<YearReportDialog>(form, "YearReportDialog");
        QVERIFY(dialog->isVisible());
        auto *years = child<QComboBox>(dialog, "yearBox");
        QCOMPARE(items(years), QStringList({ "2024", "2025" }));
        QCOMPARE(years->currentText(), "2025");
        auto *table = child<QTableWidget>(dialog, "monthTable");
        const auto row = [table](int r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            return cells.join(u'|');
        };
        // The last column is the surplus: 30000 - 630 = 29370.
        QCOMPARE(row(0), "1月|30000|630|180|450|29370");
        QCOMPARE(row(2), "3月|0|0|0|0|0");
        QCOMPARE(row(12), "全年|30100|3350|500|450|26750");
        auto *series = qobject_cast<QBarSeries *>(child<QChartView>(dialog, "yearChart")->chart()->series().value(0));
        QVERIFY(series);
        // Two bar sets, income first and expense second, each with a bar for all twelve months.
        QCOMPARE(series->barSets().size(), 2);
        QCOMPARE(series->barSets()[0]->at(0), 30000.0);
        QCOMPARE(series->barSets()[1]->at(1), 2420.0);
        QCOMPARE(series->barSets()[1]->count(), 12);
        auto *items = child<QTableWidget>(dialog, "itemTable");
        QCOMPARE(items->rowCount(), 4);
        QCOMPARE(items->item(0, 0)->text(), "晚餐");

        pick(years, "2024");
        QCOMPARE(row(11), "12月|0|2000|0|2000|-2000");
        QCOMPARE(dialog->report().year, 2024);

        // The answer has no extension, and the file is expected at chart.png and to start with the
        // PNG signature.
        f.dialogs.inputAnswers.push_back(f.outsidePath("chart"));
        QTest::mouseClick(child<QPushButton>(dialog, "saveChartButton"), Qt::LeftButton);
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(f.readFile(f.outsidePath("chart.png")).startsWith("\x89PNG"));
        // A folder that cannot be written is said, not ignored.
        f.dialogs.inputAnswers.push_back(f.outsidePath("no-such-folder/chart.png"));
        QTest::mouseClick(child<QPushButton>(dialog, "saveChartButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        // The chart never goes onto the book, confirmed at "replace?" or not.
        f.dialogs.inputAnswers.push_back(f.path("Default.db"));
        f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
        QTest::mouseClick(child<QPushButton>(dialog, "saveChartButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("error").size(), 2);
        QVERIFY2(f.dialogs.texts("error").last().contains("那是帳簿的檔案 " + f.path("Default.db")),
            qPrintable(f.dialogs.texts("error").last()));
        // The January table still holds its three entries, so the database file was not
        // overwritten.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\""), QStringList { "3" });
    }

    // The 全年 row of a year whose December has entries, against figures worked out by hand.
    void wholeYearRowCountsDecember()
    {
        Fixture f(QDate(2026, 12, 20));
        f.makeLedger("Default", { "202601", "202606", "202612" }, "202612");
        f.addEntry("202601", "2026-01-25", "收入", "薪水", "匯款", 1000);
        // 100 twice: the June expense of 200 and cash of 200.
        f.addEntry("202606", "2026-06-10", "支出", "午餐", "現金", 100, 2);
        f.addEntry("202612", "2026-12-05", "支出", "禮物", "信用卡", 300);
        f.addEntry("202612", "2026-12-20", "收入", "年終", "匯款", 5000);
        MainWindow *form = f.startShown();
        child<QAction>(form, "yearReportAction")->trigger();
        auto *dialog = child<YearReportDialog>(form, "YearReportDialog");
        QCOMPARE(child<QComboBox>(dialog, "yearBox")->currentText(), "2026");
        auto *table = child<QTableWidget>(dialog, "monthTable");
        const auto row = [table](int r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            return cells.join(u'|');
        };
        QCOMPARE(row(5), "6月|0|200|200|0|-200");
        QCOMPARE(row(11), "12月|5000|300|0|300|4700");
        // Income 1000 + 5000 = 6000 and expense 200 + 300 = 500, so the surplus is 5500 with
        // December included.
        QCOMPARE(row(12), "全年|6000|500|200|300|5500");
        QCOMPARE(dialog->report().yearTotals.income, 6000);
        QCOMPARE(dialog->report().yearTotals.expense, 500);
    }

    // The open report follows every change: this copy's entries and budgets,
    // and another copy's, seen when the user comes back to either window.
    void openReportFollowsEveryChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Back>("back");
        QTest::addColumn<QString>("april");
        // April with the extra 100 in cash: expense 300 + 100 = 400, surplus 100 - 400 = -300.
        const QString spent = "4月|100|400|400|0|-300";
        // With a budget, the row gains the budget of 1000 and what is left of it: 1000 - 300 =
        // 700.
        const QString budget = "4月|100|300|300|0|-200|1000|700";
        QTest::addRow("entry written here") << Change::EntryHere << Back::Nowhere << spent;
        QTest::addRow("budget set here") << Change::BudgetHere << Back::Nowhere << budget;
        QTest::addRow("another copy's entry, back in the main window")
            << Change::EntryElsewhere << Back::MainWindow << spent;
        QTest::addRow("another copy's entry, back in the report") << Change::EntryElsewhere << Back::Report << spent;
        QTest::addRow("another copy's budget, back in the report") << Change::BudgetElsewhere << Back::Report << budget;
    }
    void openReportFollowsEveryChange()
    {
        QFETCH(Change, change);
        QFETCH(Back, back);
        QFETCH(QString, april);
        Fixture f(QDate(2025, 4, 15));
        makeYears(f);
        MainWindow *form = f.startShown();
        child<QAction>(form, "yearReportAction")->trigger();
        auto *dialog = child<YearReportDialog>(form, "YearReportDialog");
        auto *table = child<QTableWidget>(dialog, "monthTable");
        QCOMPARE(monthRow(table, 3), "4月|100|300|300|0|-200");

        // A whole month's budget of 1000 from April on.
        const QList<Budgets::Setting> budgets = { { true, QString(), Schedule::monthIndex(2025, 4), false, 1000 } };
        switch (change) {
        case Change::EntryHere:
            form->document().addEntry("202504", { "書籍", "2025-04-10", "支出", "現金", 100, 1, 100, QString() });
            break;
        case Change::BudgetHere:
            // An empty result from setBudgets means it succeeded.
            QVERIFY(form->document().setBudgets(budgets, Budgets::settings(form->document().connectionName())).isEmpty());
            break;
        case Change::EntryElsewhere:
            // The fixture writes to the file directly, so the window's document hears of it only
            // when it looks for outside changes.
            f.addEntry("202504", "2025-04-10", "支出", "書籍", "現金", 100);
            break;
        case Change::BudgetElsewhere: {
            // A second connection to the same file stands in for the other copy; its budgets are
            // written in one transaction.
            LedgerFile other("other copy");
            other.open(LedgerDatabase::filePath("Default"), false);
            writeDirectly(other.connection(), [&](WriteTransaction &tx) { Budgets::write(tx, budgets); });
            break;
        }
        }
        // Changes made here must show without any activation; outside ones only after a
        // WindowActivate reaches the main window or the report.
        if (back != Back::Nowhere) {
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(back == Back::MainWindow ? static_cast<QWidget *>(form) : dialog, &activate);
        }
        QCOMPARE(monthRow(table, 3), april);
    }
};

QTEST_MAIN(TestYearReport)
#include "tst_yearreport.moc"
