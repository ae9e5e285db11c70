// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/DataDir.h"
#include "core/util/IniFile.h"
#include "core/util/Numbers.h"
#include "core/util/UserText.h"
#include "core/util/TextCodec.h"
#include "core/ledger/EntryRecord.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/LedgerSetup.h"
#include "core/store/Totals.h"
#include "core/ledger/Listing.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <deque>
#include <thread>

namespace {
// Records what the set-up shows, in order, and answers its questions from queues.
struct RecordingView : SetupView {
    // Each entry carries a "name:" or "caption:" prefix, so one QStringList comparison checks both
    // what was shown and the order it was shown in.
    QStringList shown;
    // With no answer queued the suggested name is taken and a question gets OK.
    std::deque<QString> names;
    // Read from the front by confirm, one answer per question.
    std::deque<bool> answers;
    void showDatabaseName(const QString &name) override { shown << "name:" + name; }
    void setCaption(const QString &caption) override { shown << "caption:" + caption; }
    QString askText(const QString &, const QString &, const QString &suggested) override
    {
        // The title and prompt are ignored. The queue is only popped when it is not empty, so take
        // never meets an empty deque here.
        return names.empty() ? suggested : take(names);
    }
    // The || short-circuits, so take is reached only when an answer is queued.
    bool confirm(const QString &, const QString &) override { return answers.empty() || take(answers); }
    // Notices are dropped, so only showDatabaseName and setCaption leave a trace in shown.
    void tell(const QString &, const QString &, Notice) override { }
    // Copies the front before popping it. Callers must check for an empty queue first, because
    // front on an empty deque is undefined behaviour.
    template <typename T> static T take(std::deque<T> &queue)
    {
        const T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
}

// Each private slot is a QtTest case, and a slot ending in _data supplies the rows its namesake
// reads through QFETCH. Most cases build their files in a DataFixture, open the connection named
// "t" through LedgerFile, and close it before returning.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    // Three rows: no earlier ledger, an earlier ledger that is overwritten, and one that is kept.
    // The last column is the exact sequence the view should record.
    void firstRunShowsNameThenCaption_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("new database") << false << true
                                      << QStringList { "name:家計", "caption:家計的資料庫" };
        QTest::addRow("overwritten") << true << true << QStringList { "name:家計", "caption:家計的資料庫" };
        // When the earlier ledger is kept, only the name is shown, and no caption follows.
        QTest::addRow("kept") << true << false << QStringList { "name:家計" };
    }
    void firstRunShowsNameThenCaption()
    {
        QFETCH(bool, existing);
        QFETCH(bool, overwrite);
        QFETCH(QStringList, shown);
        DataFixture f;
        // Builds a ledger holding month table 200509, then deletes ledger.ini, so firstRun meets
        // ledger data without that file.
        if (existing) {
            f.makeLedger("家計", { "200509" }, "200509");
            QFile::remove(f.path("ledger.ini"));
        }
        LedgerFile file("t");
        IniFile ini(settingsPath());
        RecordingView view;
        // The queued name is the same one makeLedger used, so in the existing rows firstRun meets
        // a ledger already called by that name.
        view.names.push_back(QStringLiteral("家計"));
        // The single confirm answer. Any later question finds the queue empty and gets true.
        view.answers.push_back(overwrite);
        QCOMPARE(LedgerSetup(ini, view, file).firstRun("200510"), QStringLiteral("家計"));
        QCOMPARE(view.shown, shown);
        // Whatever the row, the settings end with 200510 as this ledger's MajorTable.
        QCOMPARE(ini.readString("家計", "MajorTable", ""), QStringLiteral("200510"));
        // 200509 survives only in the "kept" row (existing true, overwrite false). A new ledger
        // never had it, and an overwritten one loses it.
        QCOMPARE(LedgerDatabase::tableList("t").contains("200509"), existing && !overwrite);
        file.close();
    }

    // The income list of a new ledger spells the lottery ticket right; a kept
    // ledger keeps the list its entries were made with.
    void defaultIncomeListOfANewLedger_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("lottery");
        // The two rows expect different spellings of the lottery item. The second spelling is the
        // one written into NameIn below.
        QTest::addRow("new ledger") << false << QStringLiteral("樂透彩券");
        QTest::addRow("kept ledger with its own list") << true << QStringLiteral("樂透彩卷");
    }
    void defaultIncomeListOfANewLedger()
    {
        QFETCH(bool, kept);
        QFETCH(QString, lottery);
        DataFixture f;
        if (kept) {
            f.makeLedger("家計", { "200509" }, "200509");
            QFile::remove(f.path("ledger.ini"));
            // Writes the ledger's own income list in encodeText's encoding, with CRLF line ends,
            // so the kept ledger has something to keep.
            f.writeFile("NameIn", encodeText(QStringLiteral("薪水\r\n樂透彩卷\r\n")));
        }
        IniFile ini(settingsPath());
        RecordingView view;
        // The kept row answers the first question with no. The name goes to a separate queue, so
        // the order of the two pushes does not matter.
        if (kept)
            view.answers.push_back(false);
        view.names.push_back(QStringLiteral("家計"));
        LedgerFile file("t");
        LedgerSetup(ini, view, file).firstRun("200510");
        file.close();
        // Decodes before searching, so the checks compare text rather than encoded bytes.
        const QString names = decodeText(f.readFile("NameIn"));
        QVERIFY2(names.contains(lottery), qPrintable(names));
        // The other spelling appears only when the ledger's own list was kept.
        QCOMPARE(names.contains(QStringLiteral("樂透彩卷")), kept);
    }

    void totalsExample()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), {QStringLiteral("200510")}, QStringLiteral("200510"));
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 3000);
        f.addEntry("200510", "2005-10-02", "收入", "存款利息", "現金", 500);
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40, 3);
        f.addEntry("200510", "2005-10-03", "支出", "書籍", "信用卡", 80);
        f.addEntry("200510", "2005-10-04", "支出", "其他支出", "匯款", 45);
        LedgerFile file("t");
        file.open(LedgerDatabase::filePath("Default"), false);
        // Worked sums: income 3000 + 500 = 3500; expense 40×3 + 80 + 45 = 245.
        const MonthTotals t = computeTotals("t", "200510");
        QCOMPARE(t.income, 3500);
        QCOMPARE(t.expense, 245);
        // Only the expense paid in cash counts here: 40×3 = 120. The 500 of interest received in
        // cash is left out.
        QCOMPARE(t.cash, 120);
        QCOMPARE(t.creditCard, 80);
        // Surplus is income minus expense: 3500 − 245 = 3255. The transfer-paid 45 counts in
        // expense, but in neither cash nor credit card.
        QCOMPARE(t.surplus(), 3255);
        file.close();
    }

    // Two incomes of 2,000,000,000 sum to 4,000,000,000, past the int32 maximum of 2,147,483,647,
    // so the totals must be kept in 64 bits.
    void totalsPassThe32BitRange()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), {QStringLiteral("200510")}, QStringLiteral("200510"));
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 2000000000);
        f.addEntry("200510", "2005-10-02", "收入", "薪水", "匯款", 2000000000);
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", -5);
        LedgerFile file("t");
        file.open(LedgerDatabase::filePath("Default"), false);
        const MonthTotals t = computeTotals("t", "200510");
        QCOMPARE(t.income, Q_INT64_C(4000000000));
        QCOMPARE(t.expense, -5);
        // A negative expense raises the surplus: 4,000,000,000 − (−5) = 4,000,000,005.
        QCOMPARE(t.surplus(), Q_INT64_C(4000000005));
        // A month table that does not exist raises DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, computeTotals("t", "20"));
        file.close();
    }

    void caption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // The month is the last two digits of the table name, so 200510 gives 10. A leading blank
        // in the caption takes the month's place.
        QTest::addRow("design") << " 月份個人記帳簿" << "200510" << "10月份個人記帳簿";
        // An existing month number is replaced by the new table's month.
        QTest::addRow("next month") << "10月份個人記帳簿" << "200511" << "11月份個人記帳簿";
        // A caption without 月 is replaced by the standard form, here with month 01 from 200601.
        QTest::addRow("no 月") << "家計的資料庫" << "200601" << "01月份個人記帳簿";
    }
    void caption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        QCOMPARE(captionForMonth(caption, table), expected);
    }

    void sortedListing_data()
    {
        // Days 1 to 31 add a date condition built from the table's year and month, with the day
        // padded to two digits. Day 0, −1 and 32 add none.
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("sql");
        QTest::addRow("day 3, amount descending")
            << 3 << "金額" << true << "SELECT * FROM \"200510\" WHERE 日期 = '2005-10-03' ORDER BY \"金額\" DESC";
        QTest::addRow("whole month, start-up sort") << 0 << "日期" << false << "SELECT * FROM \"200510\" ORDER BY \"日期\"";
        QTest::addRow("day 31, summary") << 31 << "摘要" << false
                                         << "SELECT * FROM \"200510\" WHERE 日期 = '2005-10-31' ORDER BY \"摘要\" COLLATE zh_TW_stroke";
        QTest::addRow("item name descending")
            << 0 << "帳目名稱" << true << "SELECT * FROM \"200510\" ORDER BY \"帳目名稱\" COLLATE zh_TW_stroke DESC";
        QTest::addRow("no day below 1") << -1 << "總計" << true << "SELECT * FROM \"200510\" ORDER BY \"總計\" DESC";
        QTest::addRow("no day past 31") << 32 << "數量" << false << "SELECT * FROM \"200510\" ORDER BY \"數量\"";
    }
    void sortedListing()
    {
        QFETCH(int, day);
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, sql);
        QCOMPARE(Listing::sorted("200510", day, field, descending), sql);
    }

    void pageListings()
    {
        QCOMPARE(Listing::page("200510", Listing::Page::Income),
                 QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='收入'"));
        QCOMPARE(Listing::page("200510", Listing::Page::Expense),
                 QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='支出'"));
        QCOMPARE(Listing::page("200510", Listing::Page::All), QStringLiteral("SELECT * FROM \"200510\""));
        // A page's type with the day and the sort.
        QCOMPARE(Listing::sorted("200510", 3, "金額", true, Listing::Page::Expense),
            QStringLiteral("SELECT * FROM \"200510\" WHERE 帳目類型='支出' AND 日期 = '2005-10-03' ORDER BY \"金額\" DESC"));
    }

    void databaseNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // nameError returns empty text for an accepted name. The rows refuse empty names, path
        // separators, "..", control characters, ']' and a 300-character name, while a blank inside
        // a Chinese name is accepted.
        QTest::addRow("default") << "Default" << true;
        QTest::addRow("chinese with blank") << "我的 帳本" << true;
        QTest::addRow("empty") << "" << false;
        QTest::addRow("slash") << "a/b" << false;
        QTest::addRow("backslash") << "a\\b" << false;
        QTest::addRow("dot dot") << ".." << false;
        QTest::addRow("control") << "a\tb" << false;
        QTest::addRow("bracket") << "a]b" << false;
        QTest::addRow("too long") << QString(300, u'x') << false;
    }
    void databaseNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(LedgerDatabase::nameError(name).isEmpty(), accepted);
    }

    void tableListIsSortedWithoutSystemTables()
    {
        DataFixture f;
        // The tables are created out of order, so the ascending result below shows that tableList
        // sorts them itself.
        f.makeLedger(QStringLiteral("Default"), {"200601", "200510", "200512", "200511"}, "200601");
        LedgerFile file("t");
        file.open(LedgerDatabase::filePath("Default"), false);
        QCOMPARE(LedgerDatabase::tableList("t"), (QStringList{"200510", "200511", "200512", "200601"}));
        file.close();
    }

    void schemaRefusesWhatDoesNotFit()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), {}, "200510");
        LedgerFile file("t");
        file.open(LedgerDatabase::filePath("Default"), false);
        // The second call meets the table the first call already made, and the width afterwards is
        // 40.
        writeDirectly("t", [&](WriteTransaction &tx) {
            return LedgerDatabase::ensureMonthTable(tx, "200510", LedgerDatabase::kFirstSummaryWidth);
        });
        writeDirectly("t", [&](WriteTransaction &tx) {
            return LedgerDatabase::ensureMonthTable(tx, "200510", LedgerDatabase::kLaterSummaryWidth);
        });
        QCOMPARE(LedgerDatabase::summaryWidth("t", "200510"), 40);
        const QString insert = QStringLiteral("INSERT INTO \"200510\" (帳目名稱, 摘要, 總計) VALUES (?, ?, ?)");
        // Forty characters fill the summary column exactly. The 41-character insert must throw an
        // error whose message names the column.
        execStatement("t", insert, {"早餐", QString(40, u'字'), 1});
        try {
            execStatement("t", insert, {"早餐", QString(41, u'字'), 1});
            QFAIL("a 41-character summary was stored in a 40-character column");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains("摘要"), qPrintable(e.message()));
        }
        // An 11-character item name is refused, and so is a total of 2,147,483,648, one past the
        // int32 maximum.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, execStatement("t", insert, {QString(11, u'字'), "", 1}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, execStatement("t", insert, {"早餐", "", Q_INT64_C(2147483648)}));
        file.close();
    }

    // An entry is read by its fields' names, in whatever order a statement lists them.
    void entryReadBackWhateverTheColumnOrder_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addRow("the table's order") << QStringLiteral("SELECT * FROM \"200510\"");
        // This row adds a literal 月份 column. The reader stores its value as the entry's
        // monthTable.
        QTest::addRow("the order shown, with the table")
            << QStringLiteral("SELECT '200510' AS 月份, ID, 日期, 帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 "
                              "FROM \"200510\"");
        QTest::addRow("reversed") << QStringLiteral(
            "SELECT 摘要, 總計, 數量, 金額, 結帳方式, 帳目類型, 日期, 帳目名稱, ID FROM \"200510\"");
    }
    void entryReadBackWhateverTheColumnOrder()
    {
        QFETCH(QString, select);
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), {"200510"}, "200510");
        LedgerFile file("t");
        file.open(LedgerDatabase::filePath("Default"), false);
        // The total is the amount times the count: 95 × 2 = 190.
        const Entry written {"早餐", "2005-10-03", "支出", "信用卡", 95, 2, 190, "蛋餅"};
        const qint64 id
            = writeDirectly("t", [&](WriteTransaction &tx) { return EntryRecord::insert(tx, "200510", written); });
        SqlQuery q;
        q.setConnectionName("t");
        q.setSql(select);
        q.open();
        QCOMPARE(q.rowCount(), 1);
        const Entry read = EntryReader(q).at(0);
        QCOMPARE(read, written);
        QCOMPARE(read.id, id);
        // monthTable is filled only when the statement selects 月份, and is empty otherwise.
        QCOMPARE(read.monthTable, select.contains("月份") ? QStringLiteral("200510") : QString());
        file.close();
    }

    void notALedgerFileIsRefusedAndKept()
    {
        DataFixture f;
        // Writes a plain text file where the ledger database should be.
        f.writeFile("Default.db", "Standard Jet DB, not ours");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LedgerFile("t").open(LedgerDatabase::filePath("Default"), false));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LedgerFile("t").open(LedgerDatabase::filePath("Default"), true));
        // Both opening modes throw, and the file's bytes are left exactly as written.
        QCOMPARE(f.readFile("Default.db"), QByteArray("Standard Jet DB, not ours"));
        // Opening a ledger that does not exist throws and creates no file.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LedgerFile("t").open(LedgerDatabase::filePath("Missing"), false));
        QVERIFY(!QFile::exists(f.path("Missing.db")));
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::addRow("plain") << "35" << true << 35;
        QTest::addRow("negative") << "-7" << true << -7;
        QTest::addRow("plus") << "+7" << true << 7;
        QTest::addRow("max") << "2147483647" << true << 2147483647;
        // 2147483648 does not fit in int, so the minimum is written as a long long literal and
        // then cast.
        QTest::addRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::addRow("past max") << "2147483648" << false << 0;
        QTest::addRow("decimal") << "12.5" << false << 0;
        QTest::addRow("letters") << "abc" << false << 0;
        // The refused rows cover a value past the maximum, a decimal point, letters, a blank, a
        // lone sign and full-width digits.
        QTest::addRow("blank") << " " << false << 0;
        QTest::addRow("sign only") << "-" << false << 0;
        QTest::addRow("full-width digits") << "３５" << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid)
            QCOMPARE(Numbers::toInt32(text), value);
        else
            QVERIFY_THROWS_EXCEPTION(ConversionError, Numbers::toInt32(text));
    }

    // SQLite's codes as Qt reports them (extended codes included), with the
    // driver's own "Unable to fetch row" that must not reach the user.
    void databaseMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("disk full") << 13 << "database or disk is full" << "磁碟空間已滿";
        QTest::addRow("read-only") << 8 << "attempt to write a readonly database" << "唯讀";
        // 1032 and 778 are extended codes whose low byte is 8 (read-only) and 10 (I/O error). The
        // first gives the same sentence as plain code 8.
        QTest::addRow("read-only folder") << 1032 << "attempt to write a readonly database" << "唯讀";
        QTest::addRow("busy") << 5 << "database is locked" << "另一個程式使用中";
        QTest::addRow("table locked") << 6 << "database table is locked" << "另一個程式使用中";
        QTest::addRow("not a database") << 26 << "file is not a database" << "不是資料庫";
        QTest::addRow("damaged") << 11 << "database disk image is malformed" << "已損壞";
        QTest::addRow("cannot open") << 14 << "unable to open database file" << "無法開啟資料庫檔案";
        QTest::addRow("disk error") << 778 << "disk I/O error" << "磁碟發生錯誤";
    }
    void databaseMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        // The arguments are the driver text, the database text, the error type and the native code
        // as a string.
        const QSqlError error(QStringLiteral("Unable to fetch row"), text, QSqlError::StatementError, QString::number(code));
        const QString message = databaseMessage(error);
        // The sentence must be followed by the database's own text in full-width parentheses.
        QVERIFY2(message.contains(sentence) && message.endsWith("（" + text + "）"), qPrintable(message));
        // Neither the driver's English text nor its Chinese wording may appear.
        QVERIFY2(!message.contains("fetch") && !message.contains("無法抓取列"), qPrintable(message));
    }

    void readOnlyDatabaseSaysSoInChinese()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ro");
            db.setDatabaseName(LedgerDatabase::filePath("Default"));
            // The "ro" connection opens the ledger read-only, so the insert below fails with
            // SQLite's read-only error.
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(db.open());
        }
        try {
            execStatement("ro", "INSERT INTO \"200510\" (帳目名稱) VALUES ('早餐')");
            QFAIL("a read-only database took a row");
        } catch (const DatabaseError &e) {
            // The Chinese sentence leads, and SQLite's own text, containing "readonly", is still
            // kept.
            QVERIFY2(e.message().startsWith("資料庫檔案或它所在的資料夾是唯讀的") && e.message().contains("readonly"),
                qPrintable(e.message()));
        }
        QSqlDatabase::removeDatabase("ro");
    }

    void quotedInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // U+2068 and U+2069 are the first-strong isolate and its pop. They keep typed text,
        // including right-to-left text, from reordering the sentence around it.
        const QString fsi = QStringLiteral("\u2068");
        const QString pdi = QStringLiteral("\u2069");
        QTest::addRow("plain") << "早餐" << "「" + fsi + "早餐" + pdi + "」";
        QTest::addRow("right to left") << "שלום 12" << "「" + fsi + "שלום 12" + pdi + "」";
        // A mark of its own would reverse the sentence or close the isolation early.
        QTest::addRow("override mark") << "\u202Eabc" << "「" + fsi + "abc" + pdi + "」";
        QTest::addRow("isolate marks") << "a\u2066b\u2069c" << "「" + fsi + "abc" + pdi + "」";
        // A line break becomes a blank, so the quote stays on one line.
        QTest::addRow("line break") << "a\nb" << "「" + fsi + "a b" + pdi + "」";
        QTest::addRow("40 characters") << QString(40, u'字') << "「" + fsi + QString(40, u'字') + pdi + "」";
        // Anything past 40 characters is cut and ended with "…" inside the isolation. Even a text
        // of three million characters keeps only 40.
        QTest::addRow("41 characters") << QString(41, u'字') << "「" + fsi + QString(40, u'字') + "…" + pdi + "」";
        QTest::addRow("a text of megabytes") << QString(3000000, u'字') << "「" + fsi + QString(40, u'字') + "…" + pdi + "」";
        // Each emoji takes two UTF-16 units but counts as one character, so 41 emoji are cut to
        // 40.
        QTest::addRow("emoji counted whole") << QStringLiteral("😀").repeated(41)
                                              << "「" + fsi + QStringLiteral("😀").repeated(40) + "…" + pdi + "」";
    }
    void quotedInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(quoteInput(typed), shown);
    }

    void refusalQuotesWhatWasTyped()
    {
        try {
            // The override mark makes the text fail as a number even though digits follow it.
            Numbers::toInt32(QStringLiteral("\u202E12"));
            QFAIL("a text with a direction mark passed for a number");
        } catch (const ConversionError &e) {
            // The refusal quotes the digits with the mark stripped, inside the same isolates
            // quoteInput uses.
            QCOMPARE(e.message(), QStringLiteral("「\u206812\u2069」不是有效的整數"));
        }
    }

    // Another copy of the program, started at the same moment in a new month,
    // creates the month's table while this one is about to.
    void monthTableMadeByAnotherCopyMeanwhile()
    {
        // The fixture's date is 2005-11-01, so 200511 is the month laterRun must create.
        DataFixture f(QDate(2005, 11, 1));
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        // Atomic because the other thread writes it while this thread polls it.
        std::atomic<bool> holding = false;
        std::thread other([&] {
            {
                // The thread opens its own named connection, since a Qt database connection is
                // used only from the thread that created it.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
                db.setDatabaseName(LedgerDatabase::filePath("Default"));
                db.open();
                QSqlQuery q(db);
                // BEGIN IMMEDIATE takes SQLite's write lock at once, so this copy's attempt to
                // write has to wait until COMMIT.
                q.exec("BEGIN IMMEDIATE");
                q.exec(QStringLiteral("CREATE TABLE \"200511\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, 帳目名稱 TEXT, 日期 TEXT, "
                                      "帳目類型 TEXT, 結帳方式 TEXT, 金額 INTEGER, 數量 INTEGER, 總計 INTEGER, 摘要 TEXT)"));
                holding = true;
                // Long enough for this copy to look for the table and wait for the write lock.
                QThread::msleep(500);
                q.exec("COMMIT");
            }
            QSqlDatabase::removeDatabase("other");
        });
        // Polls until the other thread holds the lock, so laterRun starts while the table is still
        // uncommitted.
        while (!holding)
            QThread::msleep(5);
        LedgerFile file("t");
        IniFile ini(settingsPath());
        RecordingView view;
        QString error;
        try {
            LedgerSetup(ini, view, file).laterRun("Default", "200511");
        } catch (const Exception &e) {
            error = e.message();
        }
        // Joined before the checks, so the other thread has committed and removed its connection.
        other.join();
        // An empty message means laterRun threw nothing, even though the table appeared while it
        // ran.
        QCOMPARE(error, QString());
        QCOMPARE(LedgerDatabase::tableList("t"), (QStringList { "200510", "200511" }));
        // MajorTable moves on to the new month.
        QCOMPARE(ini.readString("Default", "MajorTable", ""), QStringLiteral("200511"));
        file.close();
    }

    void deletedMonthTableIsMadeAgain()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), { "200509", "200510" }, "200510");
        // Drops the month table straight through the fixture, leaving the rest of the ledger as it
        // was.
        f.rows("DROP TABLE \"200510\"");
        LedgerFile file("t");
        IniFile ini(settingsPath());
        RecordingView view;
        LedgerSetup(ini, view, file).start("200510");
        // start makes 200510 again and leaves 200509 alone.
        QCOMPARE(LedgerDatabase::tableList("t"), (QStringList { "200509", "200510" }));
        file.close();
    }
};

// Creates a QCoreApplication without a GUI and runs every test slot in order.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
