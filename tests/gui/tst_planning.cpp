// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/budget/Budgets.h"
#include "core/ledger/LedgerDocument.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/SqlQuery.h"
#include "core/util/UserText.h"
#include "gui/budget/BudgetDialog.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/RecurringOffers.h"
#include "gui/recurring/OfferDialog.h"
#include "gui/recurring/RecurringEntriesDialog.h"
#include "gui/recurring/SeriesDialog.h"
#include "gui/reports/StatisticsChart.h"
#include "gui/reports/YearReportDialog.h"

#include <QAbstractGraphicsShapeItem>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
// The values follow the order of EntryRecord::Values: name, an empty date, type, method 匯款,
// amount, count 1, total equal to the amount, and an empty summary. rule.day is the day of the
// month, and firstMonth is the yyyymm month turned into an index.
RecurringEntries::Series series(const QString &name, const QString &type, int amount, int day, const char *first)
{
    RecurringEntries::Series s;
    s.values = { name, QString(), type, QStringLiteral("匯款"), amount, 1, amount, QString() };
    s.rule.day = day;
    // first is a literal of ASCII digits, so Latin-1 reads it exactly.
    s.rule.firstMonth = Schedule::monthIndex(QString::fromLatin1(first));
    return s;
}

// Writes straight into the ledger file, as another copy of the program would.
template <typename Work> void inLedger(Work work)
{
    // A separate connection named "setup" opens the Default ledger file and is closed after the
    // work, so the program sees the rows as written by someone else.
    LedgerDatabase::open("setup", LedgerDatabase::filePath("Default"), false);
    work(QStringLiteral("setup"));
    LedgerDatabase::close("setup");
}

// Rent, 12000 spent on the 5th, and salary, 50000 earned on the 31st, both begin in October 2005.
// The tests expect November's salary on the 30th, the last day of that month.
void addRentAndSalary()
{
    inLedger([](const QString &c) {
        writeDirectly(c, [&](WriteTransaction &tx) {
            return RecurringEntries::add(tx, series("房租", "支出", 12000, 5, "200510"));
        });
        writeDirectly(c, [&](WriteTransaction &tx) {
            return RecurringEntries::add(tx, series("薪水", "收入", 50000, 31, "200510"));
        });
    });
}

// A missing cell becomes an empty field, so an empty last column still shows as a trailing '|'.
QStringList tableRows(const QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        out << cells.join(u'|');
    }
    return out;
}

QString statusLine(MainWindow *form)
{
    return form->statusBar()->currentMessage();
}
}

// Covers the recurring series, the offers of missed occurrences, budgets and the year report, with
// modal dialogs answered from ModalPoll callbacks.
class TestPlanning : public QObject {
    Q_OBJECT
private slots:
    // Started two months after the ledger was last used, the program offers
    // every missed occurrence once the window is up; the rows can be changed,
    // unticked ones are skipped for good, and a restart offers nothing again.
    void offerAfterMissedMonths()
    {
        // Today is 2005-12-03, so four occurrences are due: rent on Oct 5 and Nov 5, salary on Oct
        // 31 and Nov 30. Dec 5 is still ahead.
        Fixture f(QDate(2005, 12, 3));
        f.makeLedger("Default", { "200510" }, "200510");
        addRentAndSalary();
        QStringList offered;
        // The callback is given each modal widget it finds. Only the offer dialog is handled here.
        ModalPoll poll([&](QWidget *modal) {
            auto *dialog = qobject_cast<OfferDialog *>(modal);
            if (!dialog)
                return;
            auto *table = child<QTableWidget>(dialog, "offerTable");
            offered = tableRows(table);
            // Row 2, rent of 2005-11-05, is unticked and so skipped. Row 1, October's salary, is
            // written as 51000.
            table->item(2, 0)->setCheckState(Qt::Unchecked);
            table->item(1, 4)->setText("51000");
            child<QPushButton>(dialog, "writeButton")->click();
        });
        poll.start();
        MainWindow *form = f.startShown();
        // QTRY_VERIFY keeps processing events until the callback has seen the dialog.
        QTRY_VERIFY(!offered.isEmpty());
        poll.stop();
        QCOMPARE(offered,
            QStringList({ "2005-10-05|房租|支出|匯款|12000|1|", "2005-10-31|薪水|收入|匯款|50000|1|",
                "2005-11-05|房租|支出|匯款|12000|1|", "2005-11-30|薪水|收入|匯款|50000|1|" }));
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 總計 FROM \"200510\" ORDER BY 日期"),
            QStringList({ "2005-10-05|房租|12000", "2005-10-31|薪水|51000" }));
        // November holds only the salary, because the unticked rent was skipped rather than
        // written.
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 總計 FROM \"200511\""), QStringList { "2005-11-30|薪水|50000" });
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), QStringList({ "10", "11", "12" }));
        QVERIFY(statusLine(form).contains("寫入 3 筆"));

        // A restart, and a later day of the same month, offer nothing.
        bool offeredAgain = false;
        // Any offer now counts as a repeat and is closed without writing.
        ModalPoll again([&](QWidget *modal) {
            if (qobject_cast<OfferDialog *>(modal)) {
                offeredAgain = true;
                modal->close();
            }
        });
        again.start();
        form = f.startShown();
        f.setToday(QDate(2005, 12, 4));
        form->recurringOffers().checkDay();
        // The short wait gives a dialog time to appear before the test decides that none did.
        QTest::qWait(100);
        QVERIFY(!offeredAgain);
        // The deleted entry of October stays deleted.
        inLedger([](const QString &c) { execStatement(c, "DELETE FROM \"200510\""); });
        // On Dec 5 the December rent falls due, so an offer appears. The emptied October table
        // must stay empty, because its occurrences are not offered again.
        f.setToday(QDate(2005, 12, 5));
        form->recurringOffers().checkDay();
        QTRY_VERIFY(offeredAgain);
        again.stop();
        QCOMPARE(f.rows("SELECT count(*) FROM \"200510\""), QStringList { "0" });
    }

    // 稍後 writes nothing and offers the whole list again at the next start.
    void laterOffersAgainAtNextStart()
    {
        // From 200510 up to 2005-11-06, three occurrences are due: Oct 5 rent, Oct 31 salary and
        // Nov 5 rent.
        Fixture f(QDate(2005, 11, 6));
        f.makeLedger("Default", { "200511" }, "200511");
        addRentAndSalary();
        int offers = 0;
        int rows = 0;
        ModalPoll poll([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<OfferDialog *>(modal)) {
                ++offers;
                rows = child<QTableWidget>(dialog, "offerTable")->rowCount();
                child<QPushButton>(dialog, "laterButton")->click();
            }
        });
        poll.start();
        MainWindow *form = f.startShown();
        QTRY_COMPARE(offers, 1);
        QCOMPARE(rows, 3);
        // Put off, the list waits for the next start, not for the next day.
        f.setToday(QDate(2005, 11, 7));
        // A new day after a put-off list brings no offer; only a restart does.
        form->recurringOffers().checkDay();
        QTest::qWait(100);
        QCOMPARE(offers, 1);
        form = f.startShown();
        QTRY_COMPARE(offers, 2);
        QCOMPARE(rows, 3);
        poll.stop();
        // The occurrence log and the month table are both empty, so 稍後 recorded and wrote nothing.
        QCOMPARE(f.rows("SELECT count(*) FROM 重複帳目紀錄"), QStringList { "0" });
        QCOMPARE(f.rows("SELECT count(*) FROM \"200511\""), QStringList { "0" });
    }

    // An occurrence that falls due while the program runs is offered at the
    // change of day, but not over an entry series: only once its dialog closed.
    void newDayWaitsForEntryDialog()
    {
        // Rent falls on the 5th and today is the 4th, so nothing is due at start-up.
        Fixture f(QDate(2005, 10, 4));
        f.makeLedger("Default", { "200510" }, "200510");
        inLedger([](const QString &c) {
            writeDirectly(c, [&](WriteTransaction &tx) {
                return RecurringEntries::add(tx, series("房租", "支出", 12000, 5, "200510"));
            });
        });
        MainWindow *form = f.startShown();
        QTest::qWait(50);
        QStringList seen;
        bool entryDialogOpenAtOffer = false;
        QPointer<EntryDialog> entry;
        ModalPoll poll([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<EntryDialog *>(modal)) {
                // The poll can see the same open entry dialog again, so only its first sighting is
                // acted on.
                if (!seen.isEmpty() && seen.last() == "entry")
                    return;
                seen << "entry";
                entry = dialog;
                // Midnight passes while the user types an entry.
                f.setToday(QDate(2005, 10, 5));
                form->recurringOffers().checkDay();
                // The entry dialog closes itself 200 ms after the day changes. The offer must wait
                // for that.
                QTimer::singleShot(200, dialog, [dialog] { child<QPushButton>(dialog, "leaveButton")->click(); });
            } else if (auto *offer = qobject_cast<OfferDialog *>(modal)) {
                seen << "offer";
                // QPointer becomes null if the entry dialog is deleted, so a closed or deleted
                // dialog both count as not open.
                entryDialogOpenAtOffer = entry && entry->isVisible();
                child<QPushButton>(offer, "writeButton")->click();
            }
        });
        poll.start();
        child<QToolButton>(form, "newButton")->click();
        QTRY_COMPARE(seen, QStringList({ "entry", "offer" }));
        poll.stop();
        QVERIFY(!entryDialogOpenAtOffer);
        // Only the Oct 5 rent is written, and the grid shows it without a reload by the test.
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱 FROM \"200510\""), QStringList { "2005-10-05|房租" });
        QCOMPARE(gridRows(form).size(), 1);
    }

    // 設為每月重複 on the grid's entry: the entry is its month's occurrence.
    void makeRecurringFromEntry()
    {
        Fixture f(QDate(2005, 10, 20));
        f.makeLedger("Default", { "200510" }, "200510");
        // The 7th argument is the count and the 8th the summary, here 月租, which the new series
        // must carry over.
        f.addEntry("200510", "2005-10-03", "支出", "電話費", "信用卡", 699, 1, "月租");
        MainWindow *form = f.startShown();
        auto *grid = child<QTableView>(form, "entryGrid");
        QVERIFY(grid->actions().contains(child<QAction>(form, "makeRecurringAction")));
        ModalPoll poll([](QWidget *modal) {
            if (auto *dialog = qobject_cast<SeriesDialog *>(modal))
                child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        child<QAction>(form, "makeRecurringAction")->trigger();
        poll.stop();
        // The series takes its day, 3, from the entry's date, repeats every month and starts in
        // 200510.
        QCOMPARE(f.rows("SELECT 帳目名稱, 結帳方式, 金額, 摘要, 日, 間隔月數, 起始月份 FROM 重複帳目"),
            QStringList { "電話費|信用卡|699|月租|3|1|200510" });
        // October is logged as written, with the existing entry id 1, so that occurrence is never
        // offered again.
        QCOMPARE(
            f.rows("SELECT 月份, 處理, 月份資料表, 帳目ID FROM 重複帳目紀錄"), QStringList { "200510|寫入|200510|1" });

        // The window lists it; pause and delete work on the chosen row.
        child<QAction>(form, "recurringAction")->trigger();
        auto *window = child<RecurringEntriesDialog>(form, "RecurringEntriesDialog");
        auto *table = child<QTableWidget>(window, "seriesTable");
        // The next occurrence shown is 2005/11/03. 不結束 means the series has no end, and the last
        // column is empty while it runs.
        QCOMPARE(tableRows(table), QStringList { "電話費|支出|699|每月|2005/11/03|不結束|" });
        table->selectRow(0);
        child<QPushButton>(window, "pauseButton")->click();
        QCOMPARE(tableRows(table), QStringList { "電話費|支出|699|每月|2005/11/03|不結束|暫停" });
        QCOMPARE(child<QPushButton>(window, "pauseButton")->text(), "繼續(&P)");
        // The answer is queued for the confirmation box that the delete button asks.
        f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
        child<QPushButton>(window, "deleteButton")->click();
        QCOMPARE(table->rowCount(), 0);
        // Deleting the series leaves the entry it was made from.
        QCOMPARE(f.rows("SELECT count(*) FROM \"200510\""), QStringList { "1" });
    }

    // The 本月預算 statistic: spent beside budget per item, over budget in the
    // warning colour with the figure; the status bar says what is left.
    void budgetChartAndWhatIsLeft()
    {
        // Budgets of 600 for 早餐 and 800 for 書籍 make 1400. Spending is 50 × 10 = 500 on 早餐 plus 900
        // on 書籍, also 1400, so 0 is left. 書籍 is 100 over, which its axis label shows.
        Fixture f(QDate(2005, 10, 20));
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 30000);
        f.addEntry("200510", "2005-10-02", "支出", "早餐", "現金", 50, 10);
        f.addEntry("200510", "2005-10-03", "支出", "書籍", "現金", 900);
        const int october = Schedule::monthIndex(QString("200510"));
        inLedger([&](const QString &c) {
            writeDirectly(c, [&](WriteTransaction &tx) {
                return Budgets::write(
                    tx, { { false, "早餐", october, false, 600 }, { false, "書籍", october, false, 800 } });
            });
        });
        MainWindow *form = f.startShown();
        QCOMPARE(child<QLabel>(form, "budgetLeftLabel")->text(), "本月預算 1400，剩餘 0");

        clickTab(form, "chartPage");
        auto *list = child<QListWidget>(form, "statisticsList");
        // Row 6 of the statistics list is the one titled 本月預算, as the next check confirms.
        clickRow(list, 6);
        QChart *chart = child<QChartView>(form, "chartView")->chart();
        QCOMPARE(chart->title(), "本月預算");
        auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categories(), QStringList({ "早餐", "書籍（超出 100）" }));
        // Events are processed so the chart lays out its bars before the scene is scanned.
        QApplication::processEvents();
        int over = 0;
        int budgetBars = 0;
        // The bars, not the legend's markers: what lies in the plot area.
        const QRectF plot = chart->mapRectToScene(chart->plotArea());
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item);
            if (!shape || !item->isVisible() || !plot.contains(item->sceneBoundingRect().center()))
                continue;
            const QColor colour = shape->brush().color();
            // The bool comparisons count the bars of the over colour and of the budget colour.
            over += colour == StatisticsChart::kOverColour;
            budgetBars += colour == StatisticsChart::kBudgetColour;
        }
        // One bar is over budget (書籍) and two are budget bars, one per budgeted item.
        QCOMPARE(over, 1);
        QCOMPARE(budgetBars, 2);

        // An entry that takes 早餐 over says so in a line, no box.
        EntryRecord::Values breakfast { "早餐", "2005-10-20", "支出", "現金", 150, 1, 150, QString() };
        // A further 150 on 早餐 makes 650 against 600, so it is 50 over. Total spending is 1550
        // against 1400, so it is 150 over.
        form->document().addEntry("200510", breakfast);
        const QString line = QStringLiteral("%1已超出本月預算 %2 元。");
        QCOMPARE(statusLine(form), line.arg(quoteInput("早餐")).arg(50));
        QCOMPARE(child<QLabel>(form, "budgetLeftLabel")->text(), "本月預算 1400，已超出 150");
        QVERIFY(f.dialogs.shown.isEmpty());
        // An edit does the same; one that leaves the spending as it was says nothing.
        form->statusBar()->clearMessage();
        // Entry 4 is the one just added. A total of 200 makes 早餐 700, 100 over. The old record is
        // read back from the ledger and passed in.
        breakfast.amount = breakfast.total = 200;
        QCOMPARE(
            form->document()
                .updateEntry("200510", 4, *EntryRecord::read(form->document().connectionName(), "200510", 4), breakfast)
                .result,
            LedgerDocument::EntryOutcome::Written);
        QCOMPARE(statusLine(form), line.arg(quoteInput("早餐")).arg(100));
        form->statusBar()->clearMessage();
        // A change to the summary alone leaves the spending as it was, so the status line stays
        // empty.
        breakfast.summary = "週末";
        QCOMPARE(
            form->document()
                .updateEntry("200510", 4, *EntryRecord::read(form->document().connectionName(), "200510", 4), breakfast)
                .result,
            LedgerDocument::EntryOutcome::Written);
        QCOMPARE(statusLine(form), QString());
    }

    // The 預算 window writes a budget from the month chosen on; the year
    // report shows each month's own budget against what it spent.
    void budgetWindowAndYearReport()
    {
        Fixture f(QDate(2005, 10, 20));
        f.makeLedger("Default", { "200509", "200510" }, "200510");
        f.addEntry("200509", "2005-09-02", "支出", "早餐", "現金", 700);
        f.addEntry("200510", "2005-10-02", "支出", "早餐", "現金", 500);
        MainWindow *form = f.startShown();
        ModalPoll poll([](QWidget *modal) {
            auto *dialog = qobject_cast<BudgetDialog *>(modal);
            if (!dialog)
                return;
            auto *table = child<QTableWidget>(dialog, "budgetTable");
            for (int r = 0; r < table->rowCount(); ++r)
                if (table->item(r, 0)->text() == "早餐")
                    table->item(r, 1)->setText("600");
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        child<QAction>(form, "budgetAction")->trigger();
        poll.stop();
        // The budget starts in 200510, the month shown when the window opened, and is not limited
        // to that month.
        QCOMPARE(
            f.rows("SELECT 整月, 帳目名稱, 起始月份, 僅此月, 金額 FROM 預算"), QStringList { "0|早餐|200510|0|600" });
        // 600 budgeted minus 500 spent leaves 100.
        QCOMPARE(child<QLabel>(form, "budgetLeftLabel")->text(), "本月預算 600，剩餘 100");

        child<QAction>(form, "yearReportAction")->trigger();
        auto *report = child<YearReportDialog>(form, "YearReportDialog");
        auto *table = child<QTableWidget>(report, "monthTable");
        const QStringList rows = tableRows(table);
        // Row 8 is September, since row 0 is January. September comes before the budget's first
        // month, so its budget cells are empty. October shows 600 budgeted and 100 left.
        QCOMPARE(rows[8], "9月|0|700|700|0|-700||");
        QCOMPARE(rows[9], "10月|0|500|500|0|-500|600|100");
    }
};

// QTEST_MAIN supplies the main function that runs every private slot of TestPlanning.
QTEST_MAIN(TestPlanning)
#include "tst_planning.moc"
