// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/reports/Search.h"
#include "core/reports/SearchResultsModel.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/util/SqlQuery.h"
#include "gui/main/MainWindow.h"
#include "gui/reports/SearchDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
// January, February and April; March has no table. One February entry is dated
// in January, as when it was typed under the wrong month.
void makeFixtureLedger(Fixture &f)
{
    // Judging by the totals the tests expect, an entry's total is its price times its quantity: 晚餐
    // at 1200 with quantity 2 is the 2400 in the sort and bound tests, and entries given only a
    // price, such as the 60 早餐, count as that price.
    f.makeLedger("Default", { "202501", "202502", "202504" }, "202504");
    f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
    f.addEntry("202501", "2025-01-10", "收入", "薪水", "匯款", 30000, 1, "一月");
    f.addEntry("202501", "2025-01-20", "支出", "書籍", "信用卡", 450, 1, "說\"好\"書");
    // This -50 entry is the only negative total, and its summary holds a percent sign, as does the
    // April income's; together they show that % in the search text matches only itself.
    f.addEntry("202502", "2025-02-03", "支出", "飲料", "現金", -50, 1, "退款 50%");
    f.addEntry("202502", "2025-02-14", "支出", "晚餐", "信用卡", 1200, 2, "情人節_大餐");
    // This entry is stored in the 202502 table but dated 2025-01-31, so date criteria must find it
    // by its date, while showing it must open the table it lives in.
    f.addEntry("202502", "2025-01-31", "支出", "早餐", "現金", 70);
    f.addEntry("202504", "2025-04-01", "收入", "其他收入", "現金", 100, 1, "100%回饋");
    // Its summary holds an apostrophe and upper-case letters, for the quoting and letter-case rows
    // below.
    f.addEntry("202504", "2025-04-02", "支出", "早餐", "現金", 55, 1, "O'Brien's");
}

// Turns hits into "name@date" strings, keeping the order run returned them in, so each expected
// list checks both which entries were found and their order.
QStringList found(const QList<Search::Hit> &hits)
{
    QStringList out;
    for (const Search::Hit &h : hits)
        out << h.name + u'@' + h.date;
    return out;
}

SearchDialog *searchDialog(MainWindow *form)
{
    // Finds the dialog under the main window by its object name, so it is only found once it
    // exists.
    return child<SearchDialog>(form, "SearchDialog");
}
}

class TestSearch : public QObject {
    Q_OBJECT
    // The criteria cases share one ledger, only read.
    std::unique_ptr<Fixture> m_shared;
    // The file is opened under the connection name "search", and the tests below pass that same
    // name to Search::run.
    std::unique_ptr<LedgerFile> m_file;

private slots:
    void initTestCase()
    {
        // The ledger is fully built before the file is opened, so the connection sees all eight
        // entries.
        m_shared = std::make_unique<Fixture>();
        makeFixtureLedger(*m_shared);
        m_file = std::make_unique<LedgerFile>("search");
        m_file->open(LedgerDatabase::filePath("Default"), false);
    }

    void cleanupTestCase()
    {
        // The file is released before the fixture that built the ledger it reads.
        m_file.reset();
        m_shared.reset();
    }

    void criteria_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("minTotal");
        QTest::addColumn<QVariant>("maxTotal");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        // An invalid QVariant marks a total bound the row leaves unset; criteria() copies only
        // valid bounds into the criteria.
        const QVariant none;
        // This is the full result, ordered by date across tables: the 早餐 from the 202502 table
        // sorts between 2025-01-20 and 2025-02-03, not after the other January entries.
        const QStringList all = { "早餐@2025-01-05", "薪水@2025-01-10", "書籍@2025-01-20", "早餐@2025-01-31",
            "飲料@2025-02-03", "晚餐@2025-02-14", "其他收入@2025-04-01", "早餐@2025-04-02" };
        QTest::addRow("nothing narrows: every month, by date") << ""
                                                               << ""
                                                               << "" << none << none << QDate() << QDate() << all;
        // The 2025-01-31 早餐 is found among the January results even though it is stored in
        // February's table.
        QTest::addRow("name in every month, the misplaced one too")
            << "早餐"
            << ""
            << "" << none << none << QDate() << QDate()
            << QStringList { "早餐@2025-01-05", "早餐@2025-01-31", "早餐@2025-04-02" };
        QTest::addRow("a summary") << "一月"
                                   << ""
                                   << "" << none << none << QDate() << QDate() << QStringList { "薪水@2025-01-10" };
        // The two summaries holding % are matched; if % acted as a LIKE wildcard, every entry
        // would match.
        QTest::addRow("percent sign is literal")
            << "%"
            << ""
            << "" << none << none << QDate() << QDate() << QStringList { "飲料@2025-02-03", "其他收入@2025-04-01" };
        // Only 情人節_大餐 holds an underscore; as a one-character wildcard it would match any
        // non-empty text.
        QTest::addRow("underscore is literal")
            << "_"
            << ""
            << "" << none << none << QDate() << QDate() << QStringList { "晚餐@2025-02-14" };
        // No entry holds a backslash, so the search has to come back empty rather than match other
        // text.
        QTest::addRow("backslash matches nothing here") << "\\"
                                                        << ""
                                                        << "" << none << none << QDate() << QDate() << QStringList {};
        QTest::addRow("double quotes") << "\"好\""
                                       << ""
                                       << "" << none << none << QDate() << QDate() << QStringList { "書籍@2025-01-20" };
        // The lower-case o'brien finds O'Brien's, so ASCII letters match in either case and the
        // quote is taken as a plain character.
        QTest::addRow("single quote, any letter case")
            << "o'brien"
            << ""
            << "" << none << none << QDate() << QDate() << QStringList { "早餐@2025-04-02" };
        QTest::addRow("type") << ""
                              << "收入"
                              << "" << none << none << QDate() << QDate()
                              << QStringList { "薪水@2025-01-10", "其他收入@2025-04-01" };
        QTest::addRow("method") << ""
                                << ""
                                << "信用卡" << none << none << QDate() << QDate()
                                << QStringList { "書籍@2025-01-20", "晚餐@2025-02-14" };
        // The range -100 to 0 keeps only the -50 entry.
        QTest::addRow("negative total") << ""
                                        << ""
                                        << "" << QVariant(-100) << QVariant(0) << QDate() << QDate()
                                        << QStringList { "飲料@2025-02-03" };
        // Only 30000 and 1200 × 2 = 2400 reach 1000; 晚餐's price of 1200 alone would also pass, so
        // this row relies on the quantity-counted total appearing in the result.
        QTest::addRow("total from, quantity counted") << ""
                                                      << ""
                                                      << "" << QVariant(1000) << none << QDate() << QDate()
                                                      << QStringList { "薪水@2025-01-10", "晚餐@2025-02-14" };
        // Starting on 2025-01-31 takes in the 早餐 kept in the 202502 table, and ending in February
        // leaves out the April entries.
        QTest::addRow("dates across a table boundary")
            << ""
            << ""
            << "" << none << none << QDate(2025, 1, 31) << QDate(2025, 2, 28)
            << QStringList { "早餐@2025-01-31", "飲料@2025-02-03", "晚餐@2025-02-14" };
        // March has no table, so nothing falls inside this range.
        QTest::addRow("a month without a table")
            << ""
            << ""
            << "" << none << none << QDate(2025, 3, 1) << QDate(2025, 3, 31) << QStringList {};
        // Past SQLite's limit for a LIKE pattern: no match, and no error.
        QTest::addRow("a pasted page of text") << QString(60000, u'早') << ""
                                               << "" << none << none << QDate() << QDate() << QStringList {};
        // 60 and 70 sit exactly on the total bounds and 2025-01-31 on the last date, so both total
        // bounds and the end date include their ends; the April 早餐 fails on its date and its 55.
        QTest::addRow("everything at once")
            << "早"
            << "支出"
            << "現金" << QVariant(60) << QVariant(70) << QDate(2025, 1, 1) << QDate(2025, 1, 31)
            << QStringList { "早餐@2025-01-05", "早餐@2025-01-31" };
    }

    void criteria()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QVariant, minTotal);
        QFETCH(QVariant, maxTotal);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        Search::Criteria c;
        c.text = text;
        c.type = type;
        c.method = method;
        // A bound is set only when the row supplies one, so rows with none search without that
        // limit.
        if (minTotal.isValid())
            c.minTotal = minTotal.toLongLong();
        if (maxTotal.isValid())
            c.maxTotal = maxTotal.toLongLong();
        c.from = from;
        c.to = to;
        // The whole ordered list is compared, so both order and membership must match.
        QCOMPARE(found(Search::run("search", c)), expected);
    }

    void resultsSortByAnyColumn()
    {
        SearchResultsModel model;
        // An empty Criteria returns all eight entries.
        model.setHits(Search::run("search", {}));
        model.sort(SearchResultsModel::Total, Qt::DescendingOrder);
        // When sorted by total in descending order, row 0 is 30000, row 1 is the 2400 dinner (1200
        // × 2) and row 7 is the -50 entry.
        QCOMPARE(model.index(0, SearchResultsModel::Total).data().toString(), "30000");
        QCOMPARE(model.index(1, SearchResultsModel::Total).data().toString(), "2400");
        QCOMPARE(model.index(7, SearchResultsModel::Total).data().toString(), "-50");
        // New results keep the order chosen.
        model.setHits(model.hits());
        QCOMPARE(model.index(0, SearchResultsModel::Total).data().toString(), "30000");
        // The model is sorted by name before summarizing, so the totals below come out the same
        // whatever order the rows are in.
        model.sort(SearchResultsModel::Name, Qt::AscendingOrder);
        const Search::Summary s = Search::summarize(model.hits());
        QCOMPARE(s.count, 8);
        // 30000 plus the 100 of 其他收入.
        QCOMPARE(s.income, 30100);
        // The -50 entry lowers the expense instead of counting as income: 2985 in all.
        QCOMPARE(s.expense, 60 + 450 - 50 + 2400 + 70 + 55);
    }

    // Typing searches after a pause; a chosen result shows its month in the
    // main window with the entry chosen, from a double click or Enter.
    void typeAndShowResult()
    {
        Fixture f(QDate(2025, 4, 15));
        makeFixtureLedger(f);
        MainWindow *form = f.startShown();
        child<QAction>(form, "searchAction")->trigger();
        SearchDialog *dialog = searchDialog(form);
        QVERIFY(dialog->isVisible());
        auto *grid = child<QTableView>(dialog, "resultGrid");
        // Before any criterion is typed, the grid is empty and the label shows the prompt.
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(dialog, "summaryLabel")->text(), "輸入名稱、摘要或其他條件後開始搜尋。");

        typeText(child<QLineEdit>(dialog, "textEdit"), "早餐");
        // QTRY_COMPARE waits out the pause after typing, until the three 早餐 entries appear.
        QTRY_COMPARE(grid->model()->rowCount(), 3);
        // 60 + 70 + 55 = 185 of expense and no income give a balance of -185.
        QCOMPARE(child<QLabel>(dialog, "summaryLabel")->text(), "共 3 筆　收入 0　支出 185　結餘 -185");

        // The January breakfast written into February's table.
        const QModelIndex misplaced = grid->model()->index(1, SearchResultsModel::Date);
        // A click, then the second press that the window system reports as a double click.
        const QPoint at = grid->visualRect(misplaced).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        // The month shown is that of the entry's table, 202502, not January as its date would
        // suggest.
        QCOMPARE(child<QComboBox>(form, "yearBox")->currentText(), "2025");
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), "02");
        QCOMPARE(form->monthView().monthTable(), "202502");
        auto *entryGrid = child<QTableView>(form, "entryGrid");
        // The 202502 table holds three entries, the misplaced 早餐 among them.
        QCOMPARE(entryGrid->model()->rowCount(), 3);
        QVERIFY(form->monthView().currentEntry());
        QCOMPARE(form->monthView().currentEntry()->date, "2025-01-31");
        // The grid's current row and the listing's current row must agree, so the highlighted
        // entry is the chosen one.
        QCOMPARE(entryGrid->currentIndex().row(), form->monthView().listing().currentRow());

        // Row 0 is the 2025-01-05 早餐; Enter on it shows the result just as the double click did.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), "01");
        QCOMPARE(form->monthView().currentEntry()->date, "2025-01-05");
        QCOMPARE(form->monthView().currentEntry()->name, "早餐");
    }

    // Tables another program left: only real month tables are months, and a
    // month table without the entry columns is skipped with its name said;
    // the rest of the ledger is searched, listed and exported.
    void oddTablesAreSkipped()
    {
        Fixture f(QDate(2025, 4, 15));
        makeFixtureLedger(f);
        {
            // The tables are written through a separate connection, "odd", and it is closed before
            // the program starts, so the main window reads a file that already has them.
            LedgerDatabase::open("odd", LedgerDatabase::filePath("Default"), false);
            // notes and "1999 舊帳" are not month tables by name; "202503" is one, but it has only
            // the ID and 日期 columns.
            for (const char *sql : { "CREATE TABLE notes (x TEXT)", "CREATE TABLE \"1999 舊帳\" (x TEXT)",
                     "CREATE TABLE \"202503\" (ID INTEGER PRIMARY KEY, 日期 TEXT)" })
                execStatement("odd", QString::fromUtf8(sql));
            LedgerDatabase::close("odd");
        }
        MainWindow *form = f.startShown();
        // Only 2025 appears as a year, so "1999 舊帳" gave none, while the month box lists 03 from
        // the 202503 table.
        QCOMPARE(items(child<QComboBox>(form, "yearBox")), QStringList({ "2025" }));
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), QStringList({ "01", "02", "03", "04" }));

        child<QAction>(form, "searchAction")->trigger();
        SearchDialog *dialog = searchDialog(form);
        typeText(child<QLineEdit>(dialog, "textEdit"), "早餐");
        // There are still three hits: skipping 202503 does not stop the other months from being
        // searched.
        QTRY_COMPARE(dialog->results().rowCount(), 3);
        QCOMPARE(child<QLabel>(dialog, "summaryLabel")->text(),
            "共 3 筆　收入 0　支出 185　結餘 -185\n資料表 202503 "
            "缺少帳目的欄位（可能是別的程式建立或修改的），所以略過了它；其他月份照常處理。");

        // This queues the answer to the export's file prompt: the path from f.outsidePath.
        f.dialogs.inputAnswers.push_back(f.outsidePath("all.csv"));
        child<QAction>(form, "exportAllAction")->trigger();
        // All eight entries are exported, and the same notice about 202503 follows.
        QCOMPARE(f.dialogs.texts("message").last(),
            "已匯出 8 筆資料到 " + f.outsidePath("all.csv")
                + "。\n資料表 202503 缺少帳目的欄位（可能是別的程式建立或修改的），所以略過了它；其他月份照常處理。");
    }

    void badBoundIsSaidNotSearched()
    {
        Fixture f(QDate(2025, 4, 15));
        makeFixtureLedger(f);
        MainWindow *form = f.startShown();
        // Ctrl+F opens the same dialog as the menu action.
        QTest::keySequence(form, QKeySequence(Qt::CTRL | Qt::Key_F));
        SearchDialog *dialog = searchDialog(form);
        QTRY_VERIFY(dialog->isVisible());
        typeText(child<QLineEdit>(dialog, "minTotalEdit"), "100");
        // The totals of at least 100 are 30000, 450, 2400 and 100, so there are four rows, and 100
        // itself is included.
        QTRY_COMPARE(dialog->results().rowCount(), 4);
        typeText(child<QLineEdit>(dialog, "minTotalEdit"), "a");
        QTRY_COMPARE(child<QLabel>(dialog, "summaryLabel")->text(), "總計的範圍必須是整數。");
        // An unparsable bound is reported only in the label: the previous four results stay, and
        // no message box is shown.
        QCOMPARE(dialog->results().rowCount(), 4);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // The open search follows every change: this copy's entries, a month it
    // makes, and another copy's, seen when the user comes back to either window.
    void openSearchFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("otherCopy");
        QTest::addColumn<QString>("backIn");
        QTest::addRow("entry written here") << "202504" << false << "";
        QTest::addRow("entry in a new month here") << "202505" << false << "";
        QTest::addRow("another copy's entry, back in the main window") << "202504" << true << "MainWindow";
        QTest::addRow("another copy's entry, back in the search") << "202504" << true << "SearchDialog";
    }
    void openSearchFollowsEveryChange()
    {
        QFETCH(QString, month);
        QFETCH(bool, otherCopy);
        QFETCH(QString, backIn);
        Fixture f(QDate(2025, 4, 15));
        makeFixtureLedger(f);
        MainWindow *form = f.startShown();
        child<QAction>(form, "searchAction")->trigger();
        SearchDialog *dialog = searchDialog(form);
        typeText(child<QLineEdit>(dialog, "textEdit"), "早餐");
        QTRY_COMPARE(dialog->results().rowCount(), 3);

        // "202505" gives "2025-05-10", a date inside the month being written.
        const QString date = month.left(4) + '-' + month.mid(4) + "-10";
        if (otherCopy) {
            // The entry is written through the fixture, not through this window's document, as
            // another copy of the program would write it, so only the activation event below can
            // bring it into the results.
            f.addEntry(month, date, "支出", "早餐", "現金", 65);
            QWidget *window = backIn == "MainWindow" ? static_cast<QWidget *>(form) : dialog;
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(window, &activate);
        } else {
            // The entry is written through this window's document; for 202505, that month has no
            // table until this call.
            form->document().addEntry(month, { "早餐", date, "支出", "現金", 65, 1, 65, QString() });
        }
        // 185 + 65 = 250 of expense, shown once the fourth 早餐 arrives.
        QTRY_COMPARE(dialog->results().rowCount(), 4);
        QCOMPARE(child<QLabel>(dialog, "summaryLabel")->text(), "共 4 筆　收入 0　支出 250　結餘 -250");
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
