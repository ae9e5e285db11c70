// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/ledger/MonthView.h"
#include "core/store/ListFiles.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/SqlQuery.h"
#include "core/util/TextCodec.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MonthPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

// Stands in for the file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Registered with QDesktopServices::setUrlHandler under the name "open", so it must stay a
    // slot that takes a QUrl. Each URL the program asks the desktop to open is appended here, and
    // nothing is launched.
    void open(const QUrl &url) { opened << url; }

public:
    // Every URL received, in call order. The data-folder test expects exactly one.
    QList<QUrl> opened;
};

namespace {
// Reads a window label by its object name. The totals and problem checks compare these strings, so
// an empty string means the label shows nothing at all, not a zero.
QString label(MainWindow *form, const char *name)
{
    return child<QLabel>(form, name)->text();
}

// The month of the fixture's examples: income 3000 + 500, expenses 120 cash, 80 card, 45 transfer.
MainWindow *startExampleMonth(Fixture &f)
{
    // One month table, 200510, which is also the current one. Tests that use these five entries
    // expect the strip 3500 income, 245 expenses (40 × 3 = 120 cash, 80 card, 45 transfer), 120
    // cash, 80 card, and a balance of 3500 − 245 = 3255.
    f.makeLedger("Default", {"200510"}, "200510");
    f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000);
    // Quantity 3 at 40 gives a total of 120. This is the one entry whose 金額 and 總計 differ, which
    // the sort and day checks rely on.
    f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40, 3, "三天");
    f.addEntry("200510", "2005-10-03", "支出", "書籍", "信用卡", 80);
    // Dated the 1st, so sorted by date it lists before the salary of the 5th even though it was
    // added later.
    f.addEntry("200510", "2005-10-01", "收入", "存款利息", "現金", 500);
    f.addEntry("200510", "2005-10-09", "支出", "其他支出", "匯款", 45);
    return f.start();
}
}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // A long month is read as the grid shows it: the first rows at start, the
    // rest as the grid scrolls, in the order one read of the whole listing
    // gives; an entry far down is still found and chosen, and a write lists
    // the month anew.
    void longMonthReadAsTheGridScrolls()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // A recursive CTE inserts 1000 expense rows in one statement. Row i has amount and total i
        // and day 1 + i % 28, so many rows share a day. The expense total is 1 + 2 + … + 1000 =
        // 500500.
        f.rows(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                              "INSERT INTO \"200510\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                              "SELECT '午餐', printf('2005-10-%02d', 1 + i % 28), '支出', '現金', i, 1, i, printf('第 %d 筆', i) "
                              "FROM n"));
        MainWindow *form = f.startShown();
        auto *grid = child<QTableView>(form, "entryGrid");
        QAbstractItemModel *model = grid->model();
        // Fewer than 1000 rows right after the start shows that the model reads in batches,
        // through canFetchMore and fetchMore.
        QVERIFY(model->rowCount() < 1000);
        // The totals come from the whole table, not from the rows read so far. The figure is
        // 500500 although only part of the month is loaded.
        QCOMPARE(totals(form).at(1), QStringLiteral("500500"));
        // Scrolling to the bottom and letting events run is what makes the view fetch the next
        // batch. The loop ends once the model reports nothing more to fetch.
        while (model->canFetchMore({}))
            grid->scrollToBottom(), QCoreApplication::processEvents();
        QCOMPARE(model->rowCount(), 1000);
        QStringList summaries;
        // Column 7 is 摘要, the last of the eight grid columns.
        const int column = 7;
        for (int r = 0; r < model->rowCount(); ++r)
            summaries << model->index(r, column).data().toString();
        // Many rows share a date, so the order within a day is whatever one SQLite read of the
        // listing gives. Batches read one after another must join into that same order, with no
        // row lost or repeated.
        QCOMPARE(summaries, f.rows(QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY \"日期\"")));

        // Opened anew, only the first rows are read; the last entry is chosen all the same.
        form->monthView().showWholeMonth();
        QVERIFY(model->rowCount() < 1000);
        // The ID that sorts last by date and then by ID. The test expects the entry with this ID
        // at the final row, 999.
        const qint64 last = f.rows(QStringLiteral("SELECT ID FROM \"200510\" ORDER BY \"日期\", ID")).constLast().toLongLong();
        // This entry lies beyond the first batch, so choosing it needs rows the model has not read
        // yet.
        form->monthView().showEntry(QStringLiteral("200510"), last);
        QCOMPARE(grid->currentIndex().row(), 999);
    }

    void firstStartCreatesEverything()
    {
        // The fixed date 2005-10-15 makes the new month table 200510 and the caption 10月份.
        Fixture f(QDate(2005, 10, 15));
        // A nullopt answer stands for pressing Cancel on the name prompt, which falls back to the
        // name Default.
        f.dialogs.inputAnswers.push_back(std::nullopt); // Cancel gives "Default"
        MainWindow *form = f.start();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("新增資料庫"));
        // The prompt also tells a new user where the ledger is kept.
        QCOMPARE(f.dialogs.shown[0].text,
                 QStringLiteral("請輸入資料庫名稱\n（帳簿與設定檔存放在 %1）").arg(QDir(f.dir()).absolutePath()));
        // The ledger is created in its .db form only.
        QVERIFY(QFile::exists(f.path("Default.db")));
        QVERIFY(!QFile::exists(f.path("Default.mdb")));
        // A first run writes all four list files.
        for (const char *name : {"NameIn", "NameOut", "MethIn", "MethOut"})
            QVERIFY(QFile::exists(f.path(name)));
        // decodeText turns the file's bytes into text. The settings file uses CR LF line ends and
        // holds one section, named after the database, that names the current month table.
        QCOMPARE(decodeText(f.readFile("ledger.ini")), QStringLiteral("[Default]\r\nMajorTable=200510\r\n"));
        QCOMPARE(label(form, "databaseName"), QStringLiteral("Default"));
        // An empty month shows 0 in each of the five figures, unlike a failed start, which leaves
        // them blank.
        QCOMPARE(totals(form), (QStringList{"0", "0", "0", "0", "0"}));
        QCOMPARE(form->windowTitle(), QStringLiteral("10月份個人記帳簿"));
        QCOMPARE(items(child<QComboBox>(form, "yearBox")), QStringList{"2005"});
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), QStringLiteral("10"));
        QCOMPARE(child<QTableView>(form, "entryGrid")->model()->rowCount(), 0);
        // The listing at start is the whole month, ordered by date ascending.
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"日期\""));
        QVERIFY(f.dialogs.texts("error").isEmpty());
    }

    void unusableNamesAreAskedAgain()
    {
        Fixture f;
        // Three answers in turn: a name with a path part, an empty name, then a usable one. Each
        // refused answer brings a message and then the prompt again.
        f.dialogs.inputAnswers = {QStringLiteral("../evil"), QString(), QStringLiteral("家計")};
        MainWindow *form = f.start();
        // Three prompts and two refusal messages, one message for each refused answer.
        QCOMPARE(f.dialogs.texts("input").size(), 3);
        QCOMPARE(f.dialogs.texts("message").size(), 2);
        QCOMPARE(label(form, "databaseName"), QStringLiteral("家計"));
        QVERIFY(QFile::exists(f.path("家計.db")));
        // The path part never creates a file outside the data folder.
        QVERIFY(!QFile::exists(f.dir() + "../evil.db"));
        // Only the accepted name leaves a database behind.
        QCOMPARE(QDir(f.dir()).entryList(QStringList{"*.db"}), QStringList{"家計.db"});
    }

    void overwriteOkReplacesTheDatabase()
    {
        Fixture f;
        // Removing the settings file next to an existing Default.db makes the start act as a first
        // run that finds a database already there.
        f.makeLedger("Default", {"200509"}, "200509");
        f.addEntry("200509", "2005-09-01", "收入", "薪水", "現金", 100);
        QFile::remove(f.path("ledger.ini"));
        // A user-edited list that accepting the replacement must overwrite with the default list.
        f.writeFile("NameOut", "mine\r\n");
        // Answers Ok to the overwrite question.
        f.dialogs.messageAnswers = {Dialogs::IdOk};
        MainWindow *form = f.start();
        const QStringList asked = f.dialogs.texts("message");
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith("資料庫已存在，請問要覆蓋嗎?"));
        // The question says where the old database goes, and it is there with its entry.
        QVERIFY2(asked[0].contains(QDir::toNativeSeparators(f.path("backups"))), qPrintable(asked[0]));
        // The old database is moved, not deleted, to a name matching Default-*-replaced.db.
        const QStringList moved = QDir(f.path("backups")).entryList({"Default-*-replaced.db"});
        QCOMPARE(moved.size(), 1);
        // f.rows takes the database path without its extension, so chopped(3) drops ".db". The
        // salary entry shows that the moved file is the old ledger.
        QCOMPARE(f.rows("SELECT 帳目名稱, 金額 FROM \"200509\"", "backups/" + moved[0].chopped(3)), QStringList{"薪水|100"});
        // The new database holds only the current month's table, with none of the old months.
        QCOMPARE(f.rows("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"),
                 QStringList{"200510"});
        // The default list as Big5 bytes, each item followed by CR LF.
        QCOMPARE(f.readFile("NameOut"),
            QByteArray("\xA6\xAD\xC0\x5C\x0D\x0A\xA4\xA4\xC0\x5C\x0D\x0A\xB1\xDF\xC0\x5C\x0D\x0A\xA4\x55\xA4\xC8\xAF\xF9\x0D\x0A\xAE\x64\xA9\x5D\x0D\x0A\xA8\xE4\xA5\x4C\xAD\xB9\xAA\xAB\xA4\xE4\xA5\x58\x0D\x0A\xA4\xC6\xA7\xA9\xAB\x7E\x0D\x0A\xAA\x41\xB9\xA2\x0D\x0A"
    "\xB6\xBC\xAE\xC6\x0D\x0A\xA5\x5B\xAA\x6F\x0D\x0A\xA4\xE5\xA8\xE3\xA5\xCE\xAB\x7E\x0D\x0A\xA4\xE9\xA5\xCE\xAB\x7E\x0D\x0A\xAE\xD1\xC4\x79\x0D\x0A\xA5\xE6\xB3\x71\xA4\xE4\xA5\x58\x0D\x0A\xA6\xE6\xB0\xCA\xB3\x71\xB0\x54\x0D\x0A\xB9\x71\xB8\xA3"
    "\xB2\xA3\xAB\x7E\x0D\x0A\xC2\xE5\xC0\xF8\xA4\xE4\xA5\x58\x0D\x0A\xB6\x55\xB4\xDA\xC0\x76\xC1\xD9\x0D\x0A\xA8\xE4\xA5\x4C\xA4\xE4\xA5\x58\x0D\x0A"));
        QCOMPARE(form->windowTitle(), QStringLiteral("10月份個人記帳簿"));
    }

    // What a crash on some file systems leaves of the settings file must not
    // pass for a first run, whose two presses of Enter replaced the database.
    void damagedSettingsFileIsKept_data()
    {
        // Each row is settings-file content that names no usable database section, as a crash can
        // leave behind.
        QTest::addColumn<QByteArray>("ini");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("all NUL bytes") << QByteArray(4096, '\0');
        // The explicit length keeps the leading NUL, which would otherwise end a plain C string at
        // once.
        QTest::addRow("NUL first") << QByteArray("\0[Default]\r\nMajorTable=200510\r\n", 30);
        QTest::addRow("no section") << QByteArray("; notes only\r\n");
    }
    void damagedSettingsFileIsKept()
    {
        QFETCH(QByteArray, ini);
        Fixture f;
        f.makeLedger("Default", {"200510"}, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "現金", 100);
        f.writeFile("ledger.ini", ini);
        // The file names and the database bytes are captured before the start, to show afterwards
        // that nothing was created, renamed or rewritten.
        const QStringList files = QDir(f.dir()).entryList(QDir::Files);
        const QByteArray database = f.readFile("Default.db");
        MainWindow *form = f.start();
        // There is no name prompt and no overwrite question, so the damaged file is not treated as
        // a first run.
        QCOMPARE(f.dialogs.texts("input"), QStringList());
        QCOMPARE(f.dialogs.texts("message"), QStringList());
        // The name and every figure stay blank rather than showing zeros.
        for (const char *value :
            { "databaseName", "incomeTotal", "expenseTotal", "cashTotal", "creditCardTotal", "balanceTotal" })
            QCOMPARE(label(form, value), QString());
        // The window's own problem label names the settings file, so the cause stays visible after
        // the error is closed.
        QVERIFY(label(form, "ledgerProblemLabel").contains(settingsPath()));
        const QStringList errors = f.dialogs.texts("error");
        QCOMPARE(errors.size(), 1);
        // Exactly one error. It names the file and says that no file was created or changed.
        QVERIFY2(errors[0].contains(settingsPath()) && errors[0].contains("沒有建立或變更任何檔案"), qPrintable(errors[0]));
        QCOMPARE(f.readFile("ledger.ini"), ini);
        QCOMPARE(f.readFile("Default.db"), database);
        QCOMPARE(QDir(f.dir()).entryList(QDir::Files), files);
    }

    void overwriteCancelKeepsDatabaseAndLists()
    {
        Fixture f;
        f.makeLedger("Default", {"200509", "200510"}, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "現金", 100);
        // The same setup as the Ok case, but with a second month, and with MethIn also removed.
        QFile::remove(f.path("ledger.ini"));
        f.writeFile("NameOut", "mine\r\n");
        QFile::remove(f.path("MethIn"));
        // Cancel keeps the existing database.
        f.dialogs.messageAnswers = {Dialogs::IdCancel};
        MainWindow *form = f.start();
        QVERIFY(f.dialogs.texts("error").isEmpty());
        // The edited list survives while the missing MethIn is written again, so only absent lists
        // are created.
        QCOMPARE(f.readFile("NameOut"), QByteArray("mine\r\n"));
        QVERIFY(QFile::exists(f.path("MethIn")));
        QCOMPARE(gridRows(form).size(), 1);
        // Both months of the kept database are offered.
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), (QStringList{"09", "10"}));
        // The settings file is written again and points at the kept database's current month.
        QCOMPARE(IniFile(settingsPath()).readString("Default", "MajorTable", ""), QStringLiteral("200510"));
    }

    void laterStartsRollOver_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<QStringList>("months");
        // Crossing into a month of the same year adds that month to the month box. Crossing into a
        // new year adds the year, and the month box then lists only that year's month, 01.
        QTest::addRow("october to november") << QDate(2005, 10, 31) << QDate(2005, 11, 1) << QStringList{"2005"}
                                             << QStringList{"10", "11"};
        QTest::addRow("december to january") << QDate(2005, 12, 31) << QDate(2006, 1, 1)
                                             << QStringList{"2005", "2006"} << QStringList{"01"};
    }
    void laterStartsRollOver()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, second);
        QFETCH(QStringList, years);
        QFETCH(QStringList, months);
        Fixture f(first);
        // The first start creates the ledger dated first.
        f.start();
        const QString firstTable = first.toString("yyyyMM");
        const QString secondTable = second.toString("yyyyMM");
        // The same month again: nothing asked, nothing created, the settings file untouched.
        const QByteArray ini = f.readFile("ledger.ini");
        f.dialogs.shown.clear();
        f.start();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.readFile("ledger.ini"), ini);

        // Moving the date to second makes the next start create that month's table and point
        // MajorTable at it, without any dialog.
        f.setToday(second);
        MainWindow *form = f.start();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(IniFile(settingsPath()).readString("Default", "MajorTable", ""), secondTable);
        QCOMPARE(items(child<QComboBox>(form, "yearBox")), years);
        // The table name is yyyyMM, so left(4) is the year and mid(4) the month. For example,
        // 200601 gives 2006 and 01.
        QCOMPARE(child<QComboBox>(form, "yearBox")->currentText(), secondTable.left(4));
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), months);
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), secondTable.mid(4));
        // Month table names begin with a year, so LIKE '2%' keeps only them, and ORDER BY name
        // puts the first month before the second.
        const QStringList schema = f.rows("SELECT name, sql FROM sqlite_master WHERE type='table' AND name LIKE '2%' ORDER BY name");
        QCOMPARE(schema.size(), 2);
        // The first-run table limits 摘要 to 40 characters; the rolled-over table allows 100.
        QVERIFY(schema[0].startsWith(firstTable) && schema[0].contains("length(摘要) <= 40"));
        QVERIFY(schema[1].startsWith(secondTable) && schema[1].contains("length(摘要) <= 100"));
    }

    void existingCurrentTableIsUsed()
    {
        // The settings file names an older month while this month's table exists already.
        Fixture f;
        f.makeLedger("Default", {"200509", "200510"}, "200509");
        f.addEntry("200510", "2005-10-02", "支出", "早餐", "現金", 50);
        // This month's table already exists, so no table is made and no dialog is shown.
        // MajorTable is moved forward to it.
        MainWindow *form = f.start();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(IniFile(settingsPath()).readString("Default", "MajorTable", ""), QStringLiteral("200510"));
    }

    void onlyTheFirstSectionCounts()
    {
        Fixture f;
        f.makeLedger("First", {"200510"}, "200510");
        // Appends a second section after the first, with the file re-encoded as UTF-8.
        f.writeFile("ledger.ini", decodeText(f.readFile("ledger.ini")).toUtf8() + "[Second]\r\nMajorTable=199901\r\n");
        const QByteArray ini = f.readFile("ledger.ini");
        MainWindow *form = f.start();
        QCOMPARE(label(form, "databaseName"), QStringLiteral("First"));
        // The extra section is neither used nor removed, and the file stays the same byte for
        // byte.
        QCOMPARE(f.readFile("ledger.ini"), ini);
    }

    void missingDatabaseIsReportedOnce()
    {
        Fixture f;
        f.writeFile("ledger.ini", "[Gone]\r\nMajorTable=200510\r\n");
        // The lists are written beforehand, so the database is the only thing missing.
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        MainWindow *form = f.start();
        // One error, naming the missing file. The start does not create an empty database in its
        // place.
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error")[0].contains("Gone.db"));
        QVERIFY(!QFile::exists(f.path("Gone.db")));
        QCOMPARE(label(form, "databaseName"), QStringLiteral("Gone"));
        // No figures of a sample, and the window itself says what is wrong.
        for (const char *figure : { "incomeTotal", "expenseTotal", "cashTotal", "creditCardTotal", "balanceTotal" })
            QCOMPARE(label(form, figure), QString());
        QVERIFY2(label(form, "ledgerProblemLabel").contains("Gone.db"), qPrintable(label(form, "ledgerProblemLabel")));
        // No years are offered, and the caption names no month.
        QCOMPARE(child<QComboBox>(form, "yearBox")->count(), 0);
        QCOMPARE(form->windowTitle(), QStringLiteral("個人記帳簿"));
        // The settings file is left exactly as written.
        QCOMPARE(f.readFile("ledger.ini"), QByteArray("[Gone]\r\nMajorTable=200510\r\n"));
    }

    void foreignDatabaseFileIsNeverOverwritten()
    {
        Fixture f;
        // A file with the database's name that SQLite cannot open as a database.
        f.writeFile("Default.db", "not a database at all");
        f.dialogs.messageAnswers = {Dialogs::IdCancel};
        f.start();
        // The database error, then the settings dialog's: no list was written.
        QCOMPARE(f.dialogs.texts("error").size(), 2);
        // The second error comes from the settings dialog and names a list file it could not
        // write.
        QVERIFY(f.dialogs.texts("error")[1].contains("NameOut"));
        // The foreign file keeps its bytes, and neither a settings file nor a list is written.
        QCOMPARE(f.readFile("Default.db"), QByteArray("not a database at all"));
        QVERIFY(!QFile::exists(f.path("ledger.ini")));
        QVERIFY(!QFile::exists(f.path("NameIn")));
    }

    void unwritableDataDirectoryLosesNothing()
    {
        Fixture f;
        // A data directory below a plain file can never be created or written, even as root.
        f.writeFile("plainfile", "x");
        // The data folder would have to sit below a plain file.
        setDataDir(f.path("plainfile/data"));
        f.start();
        // The first run's error, then the settings dialog's for the lists it could not write.
        QCOMPARE(f.dialogs.texts("error").size(), 2);
        QVERIFY(f.dialogs.texts("error")[1].contains("NameOut"));
        // The plain file is left as it was.
        QCOMPARE(f.readFile("plainfile"), QByteArray("x"));
    }

    void refreshShowsNegativeBalanceAndKeepsStateOnAMissingTable()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 20);
        f.addEntry("200510", "2005-10-02", "支出", "晚餐", "現金", 50);
        MainWindow *form = f.start();
        // 20 income − 50 expenses gives −30. The cash figure is the dinner's 50 and the card
        // figure is 0.
        QCOMPARE(totals(form), (QStringList { "20", "50", "50", "0", "-30" }));
        // A month the database does not hold: the error is shown, the strip and caption stay, the grid empties.
        const QString caption = form->windowTitle();
        // This database has no table for 200509.
        form->monthView().setMonthTable(QStringLiteral("200509"));
        // Listing a missing table throws DatabaseError, which the test catches itself.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, form->monthView().listWholeMonth());
        QCOMPARE(totals(form), (QStringList { "20", "50", "50", "0", "-30" }));
        QCOMPARE(form->windowTitle(), caption);
        // The grid is emptied, so no rows of the old month stay under a failed listing.
        QCOMPARE(gridRows(form), QStringList());
    }

    void totalsStripAndSortedListing()
    {
        Fixture f;
        MainWindow *form = startExampleMonth(f);
        QCOMPARE(totals(form), (QStringList{"3500", "245", "120", "80", "3255"}));
        QStringList rows = gridRows(form);
        QCOMPARE(rows.size(), 5);
        // Sorted by date, 存款利息 of the 1st comes first and 其他支出 of the 9th comes last.
        QVERIFY(rows[0].contains("存款利息"));
        QVERIFY(rows[4].contains("其他支出"));

        // Each radio click relists, first by 金額 and then in descending order.
        clickRadio(form, "sortByUnitPrice"); // 金額
        clickRadio(form, "descendingButton");  // 遞減
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"金額\" DESC"));
        rows = gridRows(form);
        QVERIFY(rows[0].contains("薪水"));
        // mid(1) drops the date column. The empty last field is the blank 摘要.
        QCOMPARE(rows[0].split('|').mid(1), (QStringList{"薪水", "收入", "匯款", "3000", "1", "3000", ""}));
        // 早餐 has the lowest 金額, 40, although its total of 120 is above the card entry's 80.
        QVERIFY(rows[4].contains("早餐"));

        // A day: only its entries, the totals still the month's.
        clickRow(child<QListWidget>(form, "dayList"), 3);
        clickRadio(form, "ascendingButton");
        QCOMPARE(form->monthView().listing().sql(),
                 QStringLiteral("SELECT * FROM \"200510\" WHERE 日期 = '2005-10-03' ORDER BY \"金額\""));
        rows = gridRows(form);
        QCOMPARE(rows.size(), 2);
        // On the 3rd, ascending by 金額, 早餐 at 40 comes before 書籍 at 80. Dates show without leading
        // zeros.
        QCOMPARE(rows[0].split('|'), (QStringList{"2005/10/3", "早餐", "支出", "現金", "40", "3", "120", "三天"}));
        QCOMPARE(totals(form), (QStringList{"3500", "245", "120", "80", "3255"}));
    }

    // Day 1 is a day like any other, not the whole month; the income and
    // expense pages list their whole month whatever day was chosen before.
    void firstDayAndThePagesAfterADay()
    {
        Fixture f;
        MainWindow *form = startExampleMonth(f);
        auto *days = child<QListWidget>(form, "dayList");
        // Row 1 of the day list is 2005-10-01, and it filters like any other day.
        clickRow(days, 1);
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT * FROM \"200510\" WHERE 日期 = '2005-10-01' ORDER BY \"日期\""));
        QCOMPARE(gridRows(form), QStringList { "2005/10/1|存款利息|收入|現金|500|1|500|" });

        // A day chosen on the whole-month page must not narrow the type pages.
        clickRow(days, 3);
        // Tab 1 is the income page and tab 2 the expense page.
        clickTab(form, 1);
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='收入' ORDER BY \"日期\""));
        QCOMPARE(gridRows(form),
            (QStringList { "2005/10/1|存款利息|收入|現金|500|1|500|", "2005/10/5|薪水|收入|匯款|3000|1|3000|" }));
        clickTab(form, 2);
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='支出' ORDER BY \"日期\""));
        // The month's three expenses: breakfast, books and the transfer.
        QCOMPARE(gridRows(form).size(), 3);
        // The month's totals stay whatever is listed.
        QCOMPARE(totals(form), (QStringList { "3500", "245", "120", "80", "3255" }));
    }

    // Every listing follows the sort the buttons show, with the page's own type
    // filter: entering a page, coming back from the calendar or the chart,
    // and sorting on a page.
    void pagesFilterByTypeInTheSortShown()
    {
        Fixture f;
        MainWindow *form = startExampleMonth(f);
        auto *grid = child<QTableView>(form, "entryGrid");
        // %1 is the sort column; %2 is " DESC" or empty.
        const QString income = QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='收入' ORDER BY \"%1\"%2");
        const QString expense = QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='支出' ORDER BY \"%1\"%2");
        clickTab(form, 1);
        QCOMPARE(form->monthView().listing().sql(), income.arg("日期", ""));
        QCOMPARE(gridRows(form).size(), 2);
        // One grid is shared by the pages, and entering a page moves it onto that page.
        QCOMPARE(grid->parentWidget(), child<QWidget>(form, "incomePage"));
        // Clicking the sort item already chosen is no new choice: the page keeps its listing.
        clickRadio(form, "sortByDate");
        QCOMPARE(form->monthView().listing().sql(), income.arg("日期", ""));
        // Sorting on the income page keeps to the income.
        clickRadio(form, "sortByTotal");
        clickRadio(form, "descendingButton");
        QCOMPARE(form->monthView().listing().sql(), income.arg("總計", " DESC"));
        QStringList totalsShown;
        for (const QString &row : gridRows(form))
            totalsShown << row.section(u'|', 6, 6);
        QCOMPARE(totalsShown.size(), 2);
        // Descending by 總計, the salary's 3000 comes before the interest's 500.
        QVERIFY(totalsShown[0].toInt() >= totalsShown[1].toInt());
        clickTab(form, 2);
        // The expense page takes over the sort chosen on the income page.
        QCOMPARE(form->monthView().listing().sql(), expense.arg("總計", " DESC"));
        QCOMPARE(gridRows(form).size(), 3);
        QCOMPARE(grid->parentWidget(), child<QWidget>(form, "expensePage"));
        // The calendar and the chart, then back: still the sort shown.
        clickTab(form, 4);
        clickTab(form, 3);
        QCOMPARE(grid->parentWidget(), child<QWidget>(form, "expensePage"));
        clickTab(form, 2);
        QCOMPARE(form->monthView().listing().sql(), expense.arg("總計", " DESC"));
        clickTab(form, 0);
        // The whole-month page lists with no type filter but the same sort.
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"總計\" DESC"));
        QCOMPARE(gridRows(form).size(), 5);
        QCOMPARE(grid->parentWidget(), child<QWidget>(form, "monthPage"));
        // The keyboard changes pages as the tabs do.
        QTest::keyClick(child<QTabWidget>(form, "pages"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->monthView().listing().sql(), income.arg("總計", " DESC"));
        QCOMPARE(grid->parentWidget(), child<QWidget>(form, "incomePage"));
    }

    void changesMadeByCodeRunNoHandler()
    {
        Fixture f;
        MainWindow *form = startExampleMonth(f);
        const QString sql = form->monthView().listing().sql();
        // Changing the tab, sort or day from code must not relist. Only the user's own actions do.
        child<QTabWidget>(form, "pages")->setCurrentIndex(2);
        QCOMPARE(form->monthView().listing().sql(), sql);
        // setActivePage still moves the grid onto the page, but without relisting.
        form->monthPage().setActivePage(child<QWidget>(form, "incomePage"));
        child<QRadioButton>(form, "sortByMethod")->setChecked(true);
        child<QListWidget>(form, "dayList")->setCurrentRow(2);
        QCOMPARE(form->monthView().listing().sql(), sql);
        QCOMPARE(child<QTableView>(form, "entryGrid")->parentWidget(), child<QWidget>(form, "incomePage"));
    }

    void designOfTheWindow()
    {
        Fixture f;
        MainWindow *form = f.start();
        // The tool tips of the four tool buttons, in this order.
        const QStringList tips = {child<QToolButton>(form, "newButton")->toolTip(),
                                  child<QToolButton>(form, "deleteButton")->toolTip(),
                                  child<QToolButton>(form, "editButton")->toolTip(),
                                  child<QToolButton>(form, "exitButton")->toolTip()};
        QCOMPARE(tips, (QStringList{"新增資料", "刪除資料", "修改資料", "離開"}));
        auto *pages = child<QTabWidget>(form, "pages");
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i)
            captions << pages->tabText(i);
        QCOMPARE(captions, (QStringList{"本月收支明細", "本月收入明細", "本月支出明細", "本月收支圖表", "年曆"}));
        auto *grid = child<QTableView>(form, "entryGrid");
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            widths << grid->columnWidth(c);
        }
        QCOMPARE(titles, (QStringList{"日期", "帳目名稱", "帳目類型", "結帳方式", "金額", "數量", "總計", "摘要"}));
        // Widths in pixels, one per column, in header order.
        QCOMPARE(widths, (QList<int>{65, 75, 60, 60, 60, 40, 60, 140}));
        // The window background comes from the palette's Window role.
        QCOMPARE(form->palette().color(QPalette::Window), QColor(216, 228, 248));
        QCOMPARE(child<QAction>(form, "settingsAction")->text(), QStringLiteral("個人設定(&P)"));
    }

    void exitCommandsCloseTheWindow()
    {
        Fixture f;
        MainWindow *form = f.startShown();
        // A real mouse click on the exit button hides the window. It is shown again so that the
        // menu action is tested from a visible window too.
        QTest::mouseClick(child<QToolButton>(form, "exitButton"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        form->show();
        child<QAction>(form, "quitAction")->trigger();
        QVERIFY(!form->isVisible());
    }

    void fileMenuOpensTheDataFolder()
    {
        Fixture f;
        MainWindow *form = startExampleMonth(f);
        UrlCatcher catcher;
        // Routes file URLs from QDesktopServices to the catcher's open slot instead of the
        // desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        auto *action = child<QAction>(form, "openDataDirAction");
        QVERIFY(form->findChild<QMenu *>("fileMenu")->actions().contains(action));
        action->trigger();
        // Removed straight after the trigger, so no later test sends URLs to this stack object
        // after it is gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The data folder, as a local-file URL, is opened exactly once, and no dialog appears.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(f.dir())});
        QVERIFY(f.dialogs.shown.isEmpty());
    }
};

// Creates the application object and runs each private slot of TestMainWindow as a test.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
