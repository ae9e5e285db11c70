// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/EntryRecord.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/util/Exception.h"
#include "core/util/TypedDate.h"
#include "gui/entry/CsvImportDialog.h"
#include "gui/entry/ImportPreviewModel.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {
// Exercises the ledger's CSV path in both directions: Csv quotes, parses and decodes text;
// CsvExport writes month tables to a file; CsvImport turns parsed records into a Plan of per-line
// outcomes that apply() writes inside one WriteTransaction. Most tests make a ledger through
// Fixture, open its database on kConnection through Open, build Options that map fields to column
// indexes, then plan and compare outcomes() strings before anything is written. Planning reads the
// open ledger to find duplicates, so the connection must be open first. The dialog tests drive
// CsvImportDialog and the main window with queued answers and read the results back with SQL.
const QString kConnection = QStringLiteral("csv");
// Every stored column in insert order, with %1 as the month table, so two ledgers can be compared
// row by row with the same query.
const QString kAllRows
    = QStringLiteral("SELECT 日期, 帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"%1\" ORDER BY ID");

// The ledger's database open on kConnection while it lives.
struct Open {
    // The database stays open on kConnection for the object's lifetime; tests scope it in braces
    // so it is closed before another ledger is opened on the same connection name.
    explicit Open(const QString &name = QStringLiteral("Default")) : file(kConnection)
    {
        file.open(LedgerDatabase::filePath(name), true);
    }
    LedgerFile file;
};

// Gives each listed field the next column index from 0, e.g. {Date, Name, Amount} maps Date to 0,
// Name to 1 and Amount to 2; fields not listed keep their Options default.
CsvImport::Options columnsInOrder(std::initializer_list<CsvImport::Field> fields)
{
    CsvImport::Options o;
    int column = 0;
    for (CsvImport::Field f : fields)
        o.columns[f] = column++;
    return o;
}

// Writes each plan line as its source line number, a colon, then "add", "duplicate" or the line's
// reason text, so a whole plan compares as one list; with a header line the first data line is 2.
QStringList outcomes(const CsvImport::Plan &plan)
{
    QStringList out;
    for (const CsvImport::Line &l : plan.lines)
        out << QStringLiteral("%1:%2").arg(l.line).arg(l.outcome == CsvImport::Outcome::Add ? "add"
                : l.outcome == CsvImport::Outcome::Duplicate                                ? "duplicate"
                                                                                            : l.reason);
    return out;
}

// Encodes through a QStringEncoder opened by name, giving the Big5 bytes that the bank-file and
// decoding tests feed in.
QByteArray big5(const QString &text)
{
    QStringEncoder encoder("cp950");
    return encoder.encode(text);
}
}

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void writeFields_data()
    {
        // A field holding a comma, quote, CR or LF is wrapped in quotes with each inner quote
        // doubled; spaces and empty text are written as they are.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addRow("plain") << "早餐"
                               << "早餐";
        QTest::addRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::addRow("quote") << "說\"好\""
                               << "\"說\"\"好\"\"\"";
        QTest::addRow("line feed") << "一\n二"
                                   << "\"一\n二\"";
        QTest::addRow("carriage return") << "一\r二"
                                         << "\"一\r二\"";
        QTest::addRow("spaces kept") << " x "
                                     << " x ";
        QTest::addRow("empty") << ""
                               << "";
    }

    void writeFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(Csv::field(text), written);
        // A second field follows, so the round trip also shows that the quoted field ends where it
        // should.
        const QList<Csv::Record> back = Csv::parse(Csv::record({ text, "x" }));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].fields, QStringList({ text, "x" }));
    }

    void parseRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // line: fields joined by '|'
        // Lines count from 1 and each of CRLF, LF and a lone CR ends one, so "g" without a final
        // break is still record 4.
        QTest::addRow("lines of every end") << "a,b\r\nc,d\ne,f\rg" << QStringList { "1:a|b", "2:c|d", "3:e|f", "4:g" };
        QTest::addRow("blank lines are no records") << "a\n\n\nb\n" << QStringList { "1:a", "4:b" };
        QTest::addRow("empty fields") << ",,\n\"\"" << QStringList { "1:||", "2:" };
        QTest::addRow("a line break inside quotes") << "x,\"一\r\n二\"\ny" << QStringList { "1:x|一\r\n二", "3:y" };
        QTest::addRow("doubled quotes") << "\"a\"\"b\",c" << QStringList { "1:a\"b|c" };
        // A quote inside an unquoted field is taken as plain text rather than as the start of
        // quoting.
        QTest::addRow("a quote inside a plain field is kept") << "5\"x,y" << QStringList { "1:5\"x|y" };
    }

    void parseRecords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Csv::Record &r : Csv::parse(text))
            got << QStringLiteral("%1:%2").arg(r.line).arg(r.fields.join(u'|'));
        QCOMPARE(got, expected);
    }

    void unclosedQuoteNamesItsLine()
    {
        try {
            Csv::parse("a,b\nc,\"d\ne\n");
            QFAIL("no error");
        } catch (const Exception &e) {
            QVERIFY2(e.message().contains("第 2 行"), qPrintable(e.message()));
        }
    }

    void dates_data()
    {
        // Taiwan-calendar years are year + 1911, so 115 gives 2026 and 99 gives 2010; eight packed
        // digits and full-width characters are read too, and anything unreadable or impossible
        // gives a null QDate.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addRow("ISO") << "2026-12-17" << QDate(2026, 12, 17);
        QTest::addRow("slashes, no zeros") << "2026/1/5" << QDate(2026, 1, 5);
        QTest::addRow("dots") << "2026.01.05" << QDate(2026, 1, 5);
        QTest::addRow("ROC with its name") << "民國 115/12/17" << QDate(2026, 12, 17);
        QTest::addRow("ROC name, no space") << "民國115/12/17" << QDate(2026, 12, 17);
        QTest::addRow("ROC three digits") << "115/12/17" << QDate(2026, 12, 17);
        QTest::addRow("ROC two digits") << "99/1/2" << QDate(2010, 1, 2);
        QTest::addRow("spaces around") << " 2026-12-17 " << QDate(2026, 12, 17);
        QTest::addRow("packed") << "20261217" << QDate(2026, 12, 17);
        QTest::addRow("full-width") << "２０２６／１２／１７" << QDate(2026, 12, 17);
        QTest::addRow("packed, no such day") << "20260230" << QDate();
        QTest::addRow("mixed separators") << "2026/12-17" << QDate();
        QTest::addRow("no such day") << "2026-02-30" << QDate();
        QTest::addRow("no such month") << "115/13/1" << QDate();
        QTest::addRow("day first") << "17/12/2026" << QDate();
        QTest::addRow("words") << "昨天" << QDate();
        QTest::addRow("empty") << "" << QDate();
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(CsvImport::parseDate(text), date);
    }

    // The date and month table an entry is written with, at the ends of the years it can have.
    void datesAsTheTablesHoldThem_data()
    {
        // Years are padded to four digits: 999 gives 0999-05-06 and table 099905; a null date
        // gives an empty text for both.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("monthTable");
        QTest::addRow("ordinary") << QDate(2026, 12, 7) << "2026-12-07"
                                  << "202612";
        QTest::addRow("first year") << QDate(1000, 1, 1) << "1000-01-01"
                                    << "100001";
        QTest::addRow("last day") << QDate(9999, 12, 31) << "9999-12-31"
                                  << "999912";
        QTest::addRow("three-digit year") << QDate(999, 5, 6) << "0999-05-06"
                                          << "099905";
        QTest::addRow("no date") << QDate() << ""
                                 << "";
    }
    void datesAsTheTablesHoldThem()
    {
        QFETCH(QDate, date);
        QFETCH(QString, iso);
        QFETCH(QString, monthTable);
        QCOMPARE(TypedDate::iso(date), iso);
        QCOMPARE(LedgerDatabase::monthTableName(date), monthTable);
    }

    // Export, then import into an empty ledger: the same rows in the same months.
    void roundTrip()
    {
        // The rows cover a comma and quotes in text, an emoji, mixed line ends, a negative amount,
        // padded names, an empty method and two identical rows.
        Fixture f(QDate(2025, 2, 20));
        f.makeLedger("Default", { "202501", "202502" }, "202502");
        // Quantity 2 makes the stored total 60 × 2 = 120.
        f.addEntry("202501", "2025-01-05", "支出", "早餐, 午餐", "現金", 60, 2, "說 \"好\"，還有 , 逗號");
        f.addEntry("202501", "2025-01-06", "收入", "😀紅包", "匯款", 600, 1, "第一行\r\n第二行\n第三行");
        f.addEntry("202502", "2025-02-01", "支出", "飲料", "信用卡", -35, 1, "退款 100% _ \\");
        f.addEntry("202502", "2025-02-02", "支出", "  空白  ", "", 0, 1, "");
        f.addEntry("202502", "2025-02-02", "支出", "  空白  ", "", 0, 1, "");
        QString csv;
        {
            // Scoped so the connection closes before the empty ledger is opened on the same name.
            Open db;
            // Empty choices export every month; the count returned is the 5 rows written.
            QCOMPARE(CsvExport::toFile(kConnection, f.outsidePath("all.csv"), {}, {}), 5);
            csv = CsvExport::text(kConnection, { "202501", "202502" });
        }
        const QByteArray bytes = f.readFile(f.outsidePath("all.csv"));
        // The file begins with the UTF-8 byte order mark, then the header with a CRLF end.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"));
        // Automatic decoding drops the mark and gives exactly the text that CsvExport::text builds
        // for both months.
        QCOMPARE(Csv::decode(bytes, Csv::Encoding::Automatic), csv);
        // mid(3) skips the 3-byte mark; fields are quoted only when they need it, and the line
        // breaks inside the summary stay as written inside their quotes.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
            QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"
                           "2025-01-05,\"早餐, 午餐\",支出,現金,60,2,120,\"說 \"\"好\"\"，還有 , 逗號\"\r\n"
                           "2025-01-06,😀紅包,收入,匯款,600,1,600,\"第一行\r\n第二行\n第三行\"\r\n"
                           "2025-02-01,飲料,支出,信用卡,-35,1,-35,退款 100% _ \\\r\n"
                           "2025-02-02,  空白  ,支出,,0,1,0,\r\n"
                           "2025-02-02,  空白  ,支出,,0,1,0,\r\n"));
        QVERIFY(csv.contains("2025-01-05,\"早餐, 午餐\",支出,現金,60,2,120,\"說 \"\"好\"\"，還有 , 逗號\"\r\n"));

        f.makeLedger("Empty", { "202412" }, "202412");
        {
            Open db("Empty");
            const QList<Csv::Record> records = Csv::parse(Csv::decode(bytes, Csv::Encoding::Automatic));
            // ownColumns recognises the export's own header and returns its field-to-column map; a
            // header it does not know gives an empty result.
            const auto own = CsvImport::ownColumns(records.first().fields);
            QVERIFY(own);
            CsvImport::Options o;
            o.columns = *own;
            const CsvImport::Plan plan = CsvImport::plan(kConnection, records, o);
            QCOMPARE(outcomes(plan), QStringList({ "2:add", "3:add", "6:add", "7:add", "8:add" }));
            QCOMPARE(
                writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }), 5);
            // The import created the two months it needed beside the ledger's own 202412.
            QCOMPARE(LedgerDatabase::tableList(kConnection), QStringList({ "202412", "202501", "202502" }));
            // Tables made by an import get the later, wider summary column.
            QCOMPARE(LedgerDatabase::summaryWidth(kConnection, "202501"), LedgerDatabase::kLaterSummaryWidth);
        }
        // Every column of each month matches the ledger it was exported from.
        for (const QString table : { "202501", "202502" })
            QCOMPARE(f.rows(kAllRows.arg(table), "Empty"), f.rows(kAllRows.arg(table)));

        // The same file again: every row is there already.
        Open db;
        CsvImport::Options o;
        o.columns = *CsvImport::ownColumns(CsvExport::columns());
        // The export text has no mark and is planned against the full ledger: each of the 5 lines
        // matches an existing entry, the two identical rows each matching their own.
        const CsvImport::Plan again = CsvImport::plan(kConnection, Csv::parse(csv), o);
        QCOMPARE(again.count(CsvImport::Outcome::Duplicate), 5);
        // Duplicates are skipped by apply() when its third argument is false, so nothing is
        // written.
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, again, false); }), 0);
    }

    // A bank's file: Big5, its own header, one signed amount with grouping.
    void big5BankFile()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        // The bank's layout: a signed amount with thousands grouping inside quotes, and no type or
        // method column.
        const QByteArray bytes = big5(QStringLiteral("交易日期,說明,金額,備註\r\n"
                                                     "2025/1/5,早餐店,-85,\r\n"
                                                     "2025/01/25,薪資轉入,\"52,000\",一月薪水\r\n"
                                                     "2025/2/3,信用卡費,\"-1,234.00\",自動扣款\r\n"));
        // No byte order mark, so Automatic has to recognise Big5 without one.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // Guessed and chosen Big5 must give the same records.
        for (const auto encoding : { Csv::Encoding::Automatic, Csv::Encoding::Big5 }) {
            const QList<Csv::Record> records = Csv::parse(Csv::decode(bytes, encoding));
            QCOMPARE(records.first().fields, QStringList({ "交易日期", "說明", "金額", "備註" }));
            CsvImport::Options o
                = columnsInOrder({ CsvImport::Date, CsvImport::Name, CsvImport::Amount, CsvImport::Summary });
            // The method given in Options fills every line, since the file has none.
            o.method = "轉帳";
            Open db;
            const CsvImport::Plan plan = CsvImport::plan(kConnection, records, o);
            QCOMPARE(outcomes(plan), QStringList({ "2:add", "3:add", "4:add" }));
            // The third data line, "-1,234.00": grouping and zero cents are dropped, the minus
            // makes it an expense kept as a positive 1234, and its date puts it in 202502 although
            // the ledger holds only 202501.
            const EntryRecord::Values &card = plan.lines[2].values;
            QCOMPARE(card.date, "2025-02-03");
            QCOMPARE(card.name, "信用卡費");
            QCOMPARE(card.type, "支出");
            QCOMPARE(card.method, "轉帳");
            QCOMPARE(card.amount, 1234);
            QCOMPARE(card.total, 1234);
            QCOMPARE(plan.lines[2].monthTable, "202502");
            QCOMPARE(plan.lines[1].values.type, "收入");
            // "52,000" without a sign becomes income of 52000.
            QCOMPARE(plan.lines[1].values.amount, 52000);
        }
    }

    // A bank statement with a withdrawal and a deposit column, in one pass;
    // cents rounded half away from zero, the bank's figure kept in 摘要.
    void bankStatementWithTwoAmountColumns()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        const QString text = QStringLiteral("交易日期,摘要,支出金額,存入金額,備註\n"
                                            "2025/01/03,早餐店,85,,\n" // 2
                                            "2025/01/05,薪資,,\"52,000\",一月\n" // 3
                                            "2025/01/06,超商,15.50,0,\n" // 4
                                            "2025/01/07,利息,0.00,2.49,\n" // 5
                                            "2025/01/08,退款,,１２０,\n" // 6
                                            "2025/01/09,手續費,-15.5,,跨行\n" // 7
                                            "2025/01/10,錯誤,10,20,\n" // 8
                                            "2025/01/11,空白,,,\n"); // 9
        // Amount has no column here; column 1, which the file heads as a summary, is taken as the
        // name.
        CsvImport::Options o = columnsInOrder({ CsvImport::Date, CsvImport::Name });
        o.withdrawalColumn = 2;
        o.depositColumn = 3;
        // The bank's remarks column becomes the entry's summary.
        o.columns[CsvImport::Summary] = 4;
        // An empty answer means the withdrawal and deposit columns together satisfy the amount
        // requirement.
        QCOMPARE(CsvImport::missingColumn(o), QString());
        Open db;
        const CsvImport::Plan plan = CsvImport::plan(kConnection, Csv::parse(text), o);
        const QStringList got = outcomes(plan);
        // Worked case: "15.50" withdrawn with "0" deposited counts as a withdrawal only, and
        // rounds to 16.
        QCOMPARE(got.mid(0, 6), QStringList({ "2:add", "3:add", "4:add", "5:add", "6:add", "7:add" }));
        // Both cells hold a figure, so the type cannot be told and the line is refused.
        QVERIFY2(got[6].startsWith("8:支出金額「10」和存入金額「20」都有數字"), qPrintable(got[6]));
        // A line with neither cell filled is refused rather than taken as zero.
        QVERIFY2(got[7].startsWith("9:支出金額和存入金額都是空的"), qPrintable(got[7]));
        QStringList entries;
        for (int i = 0; i < 6; ++i) {
            const CsvImport::Line l = plan.lines[i];
            entries << QStringList { l.values.name, l.values.type, QString::number(l.values.amount),
                QString::number(l.values.total), l.values.summary }
                           .join(u'|');
        }
        // Rounded lines keep the bank's figure in the summary; where there was a remark, it is
        // joined to it, as "跨行；原金額 -15.5" shows.
        QCOMPARE(entries,
            QStringList({ "早餐店|支出|85|85|", "薪資|收入|52000|52000|一月", "超商|支出|16|16|原金額 15.50",
                "利息|收入|2|2|原金額 2.49", "退款|收入|120|120|", "手續費|支出|16|16|跨行；原金額 -15.5" }));
        // Nothing to warn about: the columns say the type.
        QCOMPARE(CsvImport::typeRuleWarning(plan, o), QString());
    }

    // The sign and the figure as written decide, before any rounding: an amount
    // that rounds to 0 keeps its type and is no empty cell, and a full-width
    // minus is a minus.
    void smallAndSignedAmounts_data()
    {
        QTest::addColumn<bool>("twoColumns");
        // The type is decided by the sign as written before rounding, so "-0.40" becomes an
        // expense of 0 and "0.40" income of 0.
        QTest::addColumn<QString>("amounts"); // the amount cell, or the withdrawal and deposit cells
        QTest::addColumn<QString>("entry"); // type|amount|summary, or the start of the refusal
        QTest::addRow("-0.40 by its sign") << false << "-0.40"
                                           << "支出|0|原金額 -0.40";
        QTest::addRow("0.40 by its sign") << false << "0.40"
                                          << "收入|0|原金額 0.40";
        QTest::addRow("full-width minus") << false << "－15"
                                          << "支出|15|";
        QTest::addRow("full-width minus with cents") << false << "－15.50"
                                                     << "支出|16|原金額 －15.50";
        QTest::addRow("withdrawal of 0.40") << true << "0.40,"
                                            << "支出|0|原金額 0.40";
        QTest::addRow("deposit of 0.40") << true << ",0.40"
                                         << "收入|0|原金額 0.40";
        QTest::addRow("withdrawal with a full-width minus") << true << "－15,"
                                                            << "支出|15|";
        // "0.00" counts as an empty withdrawal cell, so both cells read as empty and the line is
        // refused.
        QTest::addRow("withdrawal of 0.00") << true << "0.00,"
                                            << "支出金額和存入金額都是空的";
    }
    void smallAndSignedAmounts()
    {
        QFETCH(bool, twoColumns);
        QFETCH(QString, amounts);
        QFETCH(QString, entry);
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        CsvImport::Options o = columnsInOrder({ CsvImport::Date, CsvImport::Name, CsvImport::Amount });
        if (twoColumns) {
            // A column index of -1 clears the Amount column, so the two-column rule applies.
            o.columns[CsvImport::Amount] = -1;
            o.withdrawalColumn = 2;
            o.depositColumn = 3;
        }
        Open db;
        const CsvImport::Plan plan = CsvImport::plan(
            kConnection, Csv::parse(QStringLiteral("日期,說明,金額\n2025/01/03,某筆,%1\n").arg(amounts)), o);
        QCOMPARE(plan.lines.size(), 1);
        const CsvImport::Line l = plan.lines[0];
        // An added line is compared as type|amount|summary; a refused one by the start of its
        // reason.
        if (l.outcome == CsvImport::Outcome::Add)
            QCOMPARE(
                QStringList({ l.values.type, QString::number(l.values.amount), l.values.summary }).join(u'|'), entry);
        else
            QVERIFY2(l.reason.startsWith(entry), qPrintable(l.reason));
    }

    void roundedAmounts_data()
    {
        // plainNumber gives the rounded integer text, or the input unchanged when it is no number
        // it accepts; "999.5" rounds with a carry to "1000".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addRow("half up") << "15.50"
                                 << "16";
        QTest::addRow("below half") << "15.49"
                                    << "15";
        QTest::addRow("negative half, away from zero") << "-15.50"
                                                       << "-16";
        QTest::addRow("negative below half") << "-2.4"
                                             << "-2";
        QTest::addRow("carry through nines") << "999.5"
                                             << "1000";
        QTest::addRow("grouped with cents") << "1,234.56"
                                            << "1235";
        QTest::addRow("zero cents") << "-1,234.00"
                                    << "-1234";
        QTest::addRow("full-width") << "１２０"
                                    << "120";
        QTest::addRow("full-width grouped") << "１，２００"
                                            << "1200";
        QTest::addRow("small negative becomes zero") << "-0.40"
                                                     << "0";
        // Grouping must be a first group of one to three digits followed by groups of exactly
        // three, so each of these stays as written.
        QTest::addRow("wrong grouping kept") << "12,00"
                                             << "12,00";
        QTest::addRow("four digits before a separator kept") << "1234,567"
                                                             << "1234,567";
        QTest::addRow("group of four kept") << "1,2345"
                                            << "1,2345";
        QTest::addRow("separator first kept") << ",123"
                                              << ",123";
        QTest::addRow("point without digits kept") << "12."
                                                   << "12.";
        QTest::addRow("two signs kept") << "--5"
                                        << "--5";
        QTest::addRow("plus sign") << "+7"
                                   << "7";
        // "007.5" reads as 7.5 and rounds half away from zero to 8.
        QTest::addRow("leading zeros") << "007.5"
                                       << "8";
        QTest::addRow("words kept") << "abc"
                                    << "abc";
    }
    void roundedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(CsvImport::plainNumber(text), plain);
    }

    // With the default rule a statement whose withdrawals carry no minus sign
    // would become a month of income: the dialog says so before anything is written.
    void signRuleThatMakesEveryLineOneTypeIsWarned_data()
    {
        QTest::addColumn<QString>("amounts");
        // The sign rule is picked by its position in the dialog's list; 0 is the rule the dialog
        // starts with.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("warning");
        QTest::addRow("all income") << "85,120,30" << 0 << "每一筆都成為收入";
        QTest::addRow("all expense") << "-85,-120,-30" << 0 << "每一筆都成為支出";
        QTest::addRow("mixed") << "-85,120,-30" << 0 << "";
        QTest::addRow("chosen all expense") << "85,120,30" << 1 << "";
    }
    void signRuleThatMakesEveryLineOneTypeIsWarned()
    {
        QFETCH(QString, amounts);
        QFETCH(int, rule);
        QFETCH(QString, warning);
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        QString text = QStringLiteral("日期,說明,金額\r\n");
        int day = 1;
        // One line per amount, with the day and the item name both numbered from 1.
        for (const QString &a : amounts.split(u','))
            text += QStringLiteral("2025/01/%1,項目%1,%2\r\n").arg(day++).arg(a);
        f.writeFile("bank.csv", text.toUtf8());
        MainWindow *form = f.startShown();
        // The dialog works on the window's document; loadFile reads the file without going through
        // the file chooser.
        CsvImportDialog dialog(form->document(), form);
        dialog.loadFile(f.path("bank.csv"));
        // Columns are picked by their shown text, "column number: header cell".
        pick(child<QComboBox>(&dialog, "dateColumnBox"), "第 1 欄：日期");
        pick(child<QComboBox>(&dialog, "nameColumnBox"), "第 2 欄：說明");
        pick(child<QComboBox>(&dialog, "amountColumnBox"), "第 3 欄：金額");
        auto *rules = child<QComboBox>(&dialog, "typeRuleBox");
        pick(rules, rules->itemText(rule));
        // The warning label is read straight after the picks, so it must be current by then.
        const QString shown = child<QLabel>(&dialog, "typeWarningLabel")->text();
        if (warning.isEmpty())
            QCOMPARE(shown, QString());
        else
            QVERIFY2(shown.contains(warning), qPrintable(shown));
    }

    // The columns chosen for a bank's layout come back with the next file of that layout.
    void columnChoiceIsRememberedPerLayout()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        const QByteArray january = QStringLiteral("帳號,交易日期,摘要,支出金額,存入金額\r\n"
                                                  "123,2025/01/03,早餐店,85,\r\n")
                                       .toUtf8();
        const QByteArray february = QStringLiteral("帳號,交易日期,摘要,支出金額,存入金額\r\n"
                                                   "123,2025/02/03,午餐店,120,\r\n")
                                        .toUtf8();
        f.writeFile("jan.csv", january);
        f.writeFile("feb.csv", february);
        // A different header makes a different layout, which must not take the remembered choices.
        f.writeFile("other.csv", QByteArray("date,name,amount\r\n2025/01/04,x,5\r\n"));
        MainWindow *form = f.startShown();
        {
            CsvImportDialog dialog(form->document(), form);
            dialog.loadFile(f.path("jan.csv"));
            pick(child<QComboBox>(&dialog, "dateColumnBox"), "第 2 欄：交易日期");
            pick(child<QComboBox>(&dialog, "nameColumnBox"), "第 3 欄：摘要");
            pick(child<QComboBox>(&dialog, "withdrawalColumnBox"), "第 4 欄：支出金額");
            pick(child<QComboBox>(&dialog, "depositColumnBox"), "第 5 欄：存入金額");
            // The import writes at once, and the dialog goes away at the end of the braces.
            QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        }
        QCOMPARE(f.rows("SELECT 帳目名稱, 帳目類型, 金額 FROM \"202501\""), QStringList { "早餐店|支出|85" });
        // Kept in the user's configuration folder under the application id, not in the ledger's folder.
        QVERIFY(QFileInfo(f.path("config/io.github.jizhangbu.Jizhangbu/csv-import.ini")).isFile());

        CsvImportDialog again(form->document(), form);
        again.loadFile(f.path("feb.csv"));
        // The February file has the same header, so the January choices come back and the plan is
        // ready to add its line.
        QCOMPARE(child<QComboBox>(&again, "dateColumnBox")->currentText(), "第 2 欄：交易日期");
        QCOMPARE(child<QComboBox>(&again, "withdrawalColumnBox")->currentText(), "第 4 欄：支出金額");
        QCOMPARE(child<QComboBox>(&again, "depositColumnBox")->currentText(), "第 5 欄：存入金額");
        QCOMPARE(outcomes(again.plan()), QStringList { "2:add" });
        // Another layout starts from nothing.
        CsvImportDialog other(form->document(), form);
        other.loadFile(f.path("other.csv"));
        // "（無）" is the combobox entry for no column.
        QCOMPARE(child<QComboBox>(&other, "dateColumnBox")->currentText(), "（無）");
        QCOMPARE(child<QComboBox>(&other, "withdrawalColumnBox")->currentText(), "（無）");
    }

    void rocDateFile()
    {
        // Dates come in three forms: named, with three-digit years, and with dots.
        Fixture f(QDate(2026, 12, 17));
        f.makeLedger("Default", { "202612" }, "202612");
        const QString text = QStringLiteral("日期,名稱,類型,金額\n"
                                            "民國 115/12/17,午餐,支出,120\n"
                                            "115/1/2,紅包,收入,600\n"
                                            "114.03.04,書籍,支出,300\n");
        CsvImport::Options o = columnsInOrder({ CsvImport::Date, CsvImport::Name, CsvImport::Type, CsvImport::Amount });
        Open db;
        const CsvImport::Plan plan = CsvImport::plan(kConnection, Csv::parse(text), o);
        QCOMPARE(outcomes(plan), QStringList({ "2:add", "3:add", "4:add" }));
        QStringList dates;
        for (const CsvImport::Line &l : plan.lines)
            dates << l.values.date + u'>' + l.monthTable;
        // 114.03.04 gives 2025-03-04 and the 202503 table, a month the ledger did not have.
        QCOMPARE(dates, QStringList({ "2026-12-17>202612", "2026-01-02>202601", "2025-03-04>202503" }));
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }), 3);
        // The month list comes back sorted, the two new months beside the existing one.
        QCOMPARE(LedgerDatabase::tableList(kConnection), QStringList({ "202503", "202601", "202612" }));
    }

    // Every line is checked as the entry dialog checks; a refusal says why and where.
    void refusalsWithLineNumbers()
    {
        Fixture f(QDate(2025, 1, 20));
        // The ledger starts with no month tables; 202501 is then made with the first, narrower
        // summary width of 40 characters.
        f.makeLedger("Default", {}, "202501");
        {
            Open db;
            writeDirectly(kConnection, [&](WriteTransaction &tx) {
                return LedgerDatabase::ensureMonthTable(tx, "202501", LedgerDatabase::kFirstSummaryWidth);
            });
        }
        const QString text
            = QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\n"
                             "2025-01-01,早餐,支出,現金,50,1,50,\"兩行\n的摘要\"\n" // lines 2-3
                             "2025-02-30,早餐,支出,現金,50,1,50,\n" // 4
                             "2025-01-02,早餐,支出,現金,12.5,1,12.5,\n" // 5
                             "2025-01-03,一二三四五六七八九十一,支出,現金,50,1,50,\n" // 6
                             "2025-01-04,早餐,其他,現金,50,1,50,\n" // 7
                             "2025-01-05,早餐,支出,現金,,1,,\n" // 8
                             "2025-01-06,早餐,支出,現金,50,2,50,\n" // 9
                             "2025-01-07,早餐,支出,現金,2147483647,2,-2,\n" // 10
                             "2025-01-08,早餐,支出\n" // 11
                             "2025-01-09,早餐,支出,信用卡支付,50,1,50,\n" // 12
                             "2025-01-10,早餐,支出,現金,50,1,50,%1\n" // 13: 41 characters in the first table
                             "2025-02-10,早餐,支出,現金,50,1,50,%1\n" // 14: a later table allows 100
                             "0999-01-01,早餐,支出,現金,50,1,50,\n") // 15
                  .arg(QString(41, u'字'));
        Open db;
        // The Options here hold only the column map taken from the export's own header.
        const CsvImport::Plan plan
            = CsvImport::plan(kConnection, Csv::parse(text), { *CsvImport::ownColumns(CsvExport::columns()) });
        const QStringList got = outcomes(plan);
        // Line 5's cents are rounded, the figure kept in 摘要, as a bank's file needs.
        QCOMPARE(plan.lines[2].values.amount, 13);
        QCOMPARE(plan.lines[2].values.summary, QStringLiteral("原金額 12.5"));
        const QStringList expected = { "2:add", "4:日期「2025-02-30」", "5:add", "6:帳目名稱最多只能有 10 個字",
            "7:帳目類型必須是「收入」或「支出」", "8:請輸入帳目單價", "9:總計「50」不等於單價 × 數量（100）",
            "10:總計（帳目單價 × 數量 = 4294967294）超出範圍", "11:這一行只有 3 欄，應有 8 欄",
            "12:結帳方式最多只能有 3 個字", "13:摘要最多只能有 40 個字", "14:add",
            "15:日期「0999-01-01」不在可記帳的範圍內（1912-01-01 到 2026-01-20）" };
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got[i].startsWith(expected[i]), qPrintable(got[i] + " / " + expected[i]));
        try {
            // Without an amount column the whole plan is refused with an exception, not line by
            // line.
            CsvImport::plan(kConnection, Csv::parse(text), columnsInOrder({ CsvImport::Date, CsvImport::Name }));
            QFAIL("planned without an amount column");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), "請指定「金額」在哪一欄。");
        }
    }

    // Identical rows count: one already there is skipped once, the second is new.
    void duplicatesAsOftenAsTheLedgerHoldsThem()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        const QString text = QStringLiteral("2025-01-05,早餐,支出,現金,60,1,60,\n"
                                            "2025-01-05,早餐,支出,現金,60,1,60,\n"
                                            "2025-01-05,早餐,支出,現金,60,1,60,不同的摘要\n");
        CsvImport::Options o { *CsvImport::ownColumns(CsvExport::columns()), false };
        Open db;
        const CsvImport::Plan plan = CsvImport::plan(kConnection, Csv::parse(text), o);
        // The single existing entry matches only the first identical line; the second is new, and
        // the third, differing only in summary, is plain new because the entry is already matched.
        QCOMPARE(outcomes(plan), QStringList({ "1:duplicate", "2:add", "3:add" }));
        // With true, apply() writes the duplicate line as well: 1 existing entry + 3 = 4.
        QCOMPARE(writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, true); }), 3);
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\"").value(0), "4");
    }

    // The dialog shows every line's outcome and writes nothing until confirmed;
    // the main window then offers the new year.
    void importDialogPreviewsThenWrites()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        f.writeFile("in.csv",
            "\xEF\xBB\xBF"
                + QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"
                                 "2025-01-05,早餐,支出,現金,60,1,60,\r\n"
                                 "2023-05-01,書籍,支出,信用卡,450,1,450,舊帳\r\n"
                                 "2025-01-06,午餐,支出,現金,abc,1,0,\r\n"
                                 "2025-01-07,晚餐,支出,現金,200,1,200,\r\n")
                      .toUtf8());
        MainWindow *form = f.startShown();
        CsvImportDialog dialog(form->document(), form);
        // The browse button takes its file name from the queued input answer.
        f.dialogs.inputAnswers.push_back(f.path("in.csv"));
        QTest::mouseClick(child<QPushButton>(&dialog, "browseButton"), Qt::LeftButton);
        // The header is the export's own, so every column is chosen without being asked.
        QCOMPARE(child<QComboBox>(&dialog, "amountColumnBox")->currentText(), "第 5 欄：金額");
        QCOMPARE(child<QComboBox>(&dialog, "summaryColumnBox")->currentText(), "第 8 欄：摘要");
        // The preview has one row per data line, rejected ones included.
        QCOMPARE(child<QTableView>(&dialog, "previewGrid")->model()->rowCount(), 4);
        QCOMPARE(outcomes(dialog.plan()).mid(0, 2), QStringList({ "2:duplicate", "3:add" }));
        // "abc" in the amount refuses its line, with a reason saying why.
        QVERIFY(outcomes(dialog.plan())[2].startsWith("4:帳目單價必須是整數"));
        QCOMPARE(child<QLabel>(&dialog, "outcomeLabel")->text(),
            "將新增 2 筆；重複 1 筆（略過）；拒絕 1 筆（原因見「說明」欄）。");
        // Previewing wrote nothing; only the entry made before is there.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\"").value(0), "1");

        // Choosing no amount column plans nothing and says why.
        pick(child<QComboBox>(&dialog, "amountColumnBox"), "（無）");
        // Without an amount column the label shows why no plan was made, and the import button is
        // disabled.
        QCOMPARE(child<QLabel>(&dialog, "outcomeLabel")->text(), "請指定「金額」在哪一欄。");
        QVERIFY(!child<QPushButton>(&dialog, "importButton")->isEnabled());
        pick(child<QComboBox>(&dialog, "amountColumnBox"), "第 5 欄：金額");

        QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        // Two lines written: the 2023 book purchase and the January dinner.
        QCOMPARE(f.dialogs.texts("message"), QStringList({ "已匯入 2 筆資料。" }));
        QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"202501\" ORDER BY ID"), QStringList({ "早餐", "晚餐" }));
        // The 2023 line made its own month table.
        QCOMPARE(f.rows("SELECT 帳目名稱, 摘要 FROM \"202305\""), QStringList({ "書籍|舊帳" }));
        // The window's year box now offers 2023 as well.
        QCOMPARE(items(child<QComboBox>(form, "yearBox")), QStringList({ "2023", "2025" }));
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), "01");
        // The window stays on January, whose grid has the existing breakfast and the new dinner.
        QCOMPARE(gridRows(form).size(), 2);
    }

    // In the preview a likely duplicate shows as such, unticked, beside the
    // entry it matches; any line can be left out or taken in with its box,
    // and the import writes what is ticked.
    void previewTicksLinesInAndOut()
    {
        Fixture f(QDate(2026, 12, 7));
        f.makeLedger("Default", { "202611" }, "202611");
        f.addEntry("202611", "2026-11-05", "收入", "薪水", "轉帳", 50000, 1, "每月薪水");
        f.writeFile("bank.csv",
            QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"
                           "2026-11-05,薪水,收入,轉帳,50000,1,50000,公司薪資\r\n"
                           "2026-11-06,提款,支出,轉帳,3000,1,3000,ATM\r\n"
                           "2026-11-07,午餐,支出,現金,120,1,120,\r\n")
                .toUtf8());
        MainWindow *form = f.startShown();
        CsvImportDialog dialog(form->document(), form);
        // Shown so the preview grid can take focus for the key presses below.
        dialog.show();
        dialog.loadFile(f.path("bank.csv"));
        auto *grid = child<QTableView>(&dialog, "previewGrid");
        auto *label = child<QLabel>(&dialog, "outcomeLabel");
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
            return grid->model()->index(row, column).data(role);
        };
        // Row 0 differs from the ledger's salary entry only in its summary, so it is held as a
        // likely duplicate and starts unticked.
        QCOMPARE(cell(0, ImportPreviewModel::Outcome).toString(), "可能重複");
        QCOMPARE(cell(0, ImportPreviewModel::Reason).toString(),
            "只有摘要不同於帳簿中的「2026-11-05 收入 薪水（轉帳）50000 × 1 = 50000 每月薪水」；勾選才會匯入。");
        QCOMPARE(cell(0, ImportPreviewModel::Outcome, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(cell(1, ImportPreviewModel::Outcome, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(label->text(),
            "將新增 2 筆；重複 0 筆（略過）；拒絕 0 筆（原因見「說明」欄）。"
            "可能重複 1 筆：只有摘要不同於帳簿中的資料，勾選的才會匯入。");

        // The ATM line left out by its box; nothing left then the button goes grey.
        grid->setFocus();
        // Space toggles the check box of the current cell in the Outcome column.
        grid->setCurrentIndex(grid->model()->index(1, ImportPreviewModel::Outcome));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(cell(1, ImportPreviewModel::Outcome, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(label->text().startsWith("將新增 1 筆；"));
        grid->setCurrentIndex(grid->model()->index(2, ImportPreviewModel::Outcome));
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(label->text().startsWith("將新增 0 筆；"));
        // With nothing ticked the import button goes grey.
        QVERIFY(!child<QPushButton>(&dialog, "importButton")->isEnabled());
        // The same key again ticks the last row back.
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(label->text().startsWith("將新增 1 筆；"));
        // Toggling ticks wrote nothing.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202611\"").value(0), "1");
        QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        QCOMPARE(
            f.rows("SELECT 帳目名稱, 摘要 FROM \"202611\" ORDER BY ID"), QStringList({ "薪水|每月薪水", "午餐|" }));

        // Ticked, the likely duplicate goes in too.
        CsvImportDialog again(form->document(), form);
        again.show();
        again.loadFile(f.path("bank.csv"));
        grid = child<QTableView>(&again, "previewGrid");
        // The lunch written just before now matches exactly, so its line is a plain duplicate.
        QCOMPARE(grid->model()->index(2, ImportPreviewModel::Outcome).data().toString(), "重複");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, ImportPreviewModel::Outcome));
        // Ticking the likely duplicate makes two adds with the ATM line, which starts ticked
        // again.
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(child<QLabel>(&again, "outcomeLabel")->text().startsWith("將新增 2 筆；"));
        QTest::mouseClick(child<QPushButton>(&again, "importButton"), Qt::LeftButton);
        QCOMPARE(f.rows("SELECT 帳目名稱, 摘要 FROM \"202611\" ORDER BY ID"),
            QStringList({ "薪水|每月薪水", "午餐|", "薪水|公司薪資", "提款|ATM" }));
    }

    // Text that is not clean in the chosen or guessed encoding is refused with
    // its line, never cut off at a NUL or read as Big5 garbage.
    void uncleanTextNamesItsLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("message");
        const QByteArray head = QStringLiteral("日期,帳目名稱,金額\r\n2025-01-01,早餐,50\r\n").toUtf8();
        QTest::addRow("NUL byte, automatic")
            << head + QByteArray("2025-01-02,午") + QByteArray(1, '\0') + QByteArray("餐,60\r\n2025-01-03,晚餐,70\r\n")
            << int(Csv::Encoding::Automatic)
            << "第 3 行有空字元（NUL），檔案可能已損壞或不是文字檔，所以沒有讀取它。請檢查這一行後再試。";
        QTest::addRow("one line of bad UTF-8 in a UTF-8 file")
            << head + QStringLiteral("2025-01-02,午餐,60\r\n").toUtf8() + QByteArray("2025-01-03,\xE6\x99,70\r\n")
                + QStringLiteral("2025-01-04,宵夜,80\r\n").toUtf8()
            << int(Csv::Encoding::Automatic)
            << "第 4 行不是有效的 UTF-8 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。";
        // Big5 bytes read as UTF-8 fail on the first line.
        QTest::addRow("bad UTF-8 chosen as UTF-8")
            << big5(QStringLiteral("日期,帳目名稱,金額\r\n2025-01-01,早餐,50\r\n")) << int(Csv::Encoding::Utf8)
            << "第 1 行不是有效的 UTF-8 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。";
        // 0x80 is no Big5 byte; a lead byte before a line end has no second half.
        QTest::addRow("broken Big5, automatic")
            << big5(QStringLiteral("日期,帳目名稱,金額\r\n2025-01-01,早餐,50\r\n"))
                + QByteArray("2025-01-02,\x80\xA4,60\r\n")
            << int(Csv::Encoding::Automatic)
            << "第 3 行不是有效的 Big5 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。";
        QTest::addRow("broken Big5, chosen")
            << big5(QStringLiteral("日期,帳目名稱,金額\r\n")) + QByteArray("2025-01-02,\xA4\r\n")
            << int(Csv::Encoding::Big5)
            << "第 2 行不是有效的 Big5 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。";
        // Valid text with a control character: the encoding is right, the line is not.
        const QString control = "，一般文字不會有它，所以沒有讀取檔案。檔案的編碼沒有問題，請修正這一行後再試。";
        // "2025-01-02,午餐" is 13 characters, so the bell is the 14th; the position is counted in
        // characters, not bytes.
        QTest::addRow("bell in valid UTF-8")
            << head + QStringLiteral("2025-01-02,午餐").toUtf8() + "\x07" + QByteArray(",60\r\n")
            << int(Csv::Encoding::Automatic) << "第 3 行第 14 個字元是控制字元 U+0007" + control;
        // "2025-01-02,午" is 12 characters, so U+0085 is the 13th.
        QTest::addRow("C1 control in valid UTF-8, chosen")
            << head + QStringLiteral("2025-01-02,午\u0085餐,60\r\n").toUtf8() << int(Csv::Encoding::Utf8)
            << "第 3 行第 13 個字元是控制字元 U+0085" + control;
        QTest::addRow("escape in Big5") << big5(QStringLiteral("日期,帳目名稱,金額\r\n早餐")) + "\x1B" + big5(",50\r\n")
                                        << int(Csv::Encoding::Big5) << "第 2 行第 3 個字元是控制字元 U+001B" + control;
        // Files that are no text, and UTF-16 read as something else, say what they are.
        const QString notText
            = "，不是文字檔，所以沒有讀取它。請選擇 CSV 或文字檔；試算表可以先在試算表程式另存成 CSV。";
        // The length 8 is given so the zero bytes of the header stay in the array.
        QTest::addRow("ZIP (an .xlsx)") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, 'x')
                                        << int(Csv::Encoding::Automatic)
                                        << "這個檔案是ZIP 壓縮檔（Excel 的 .xlsx 活頁簿也是）" + notText;
        QTest::addRow("ZIP chosen as UTF-8")
            << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, 'x') << int(Csv::Encoding::Utf8)
            << "這個檔案是ZIP 壓縮檔（Excel 的 .xlsx 活頁簿也是）" + notText;
        // 37 shares no factor with 256, so the 512 bytes run through every byte value twice.
        QByteArray binary;
        for (int i = 0; i < 512; ++i)
            binary += char((i * 37) % 256);
        QTest::addRow("binary") << binary << int(Csv::Encoding::Automatic) << "這個檔案是二進位檔" + notText;
        // Raw UTF-16 code units without a mark, two bytes each, in the machine's byte order.
        const QByteArray utf16(reinterpret_cast<const char *>(QStringLiteral("日期,金額\r\n2025-01-01,50\r\n").utf16()),
            2 * QStringLiteral("日期,金額\r\n2025-01-01,50\r\n").size());
        QTest::addRow("UTF-16 chosen as UTF-8")
            << utf16 << int(Csv::Encoding::Utf8)
            << "這個檔案是 UTF-16 文字，不是 UTF-8。請在「編碼」選擇 UTF-16 或「自動判斷」。";
        // A little-endian byte order mark before the text, read with Big5 chosen.
        QTest::addRow("UTF-16 with its mark chosen as Big5")
            << "\xFF\xFE" + utf16 << int(Csv::Encoding::Big5)
            << "這個檔案是 UTF-16 文字，不是 Big5。請在「編碼」選擇 UTF-16 或「自動判斷」。";
        // Half a surrogate pair is no character: it could not be stored as it is shown.
        QStringEncoder utf16le(QStringEncoder::Utf16LE);
        QTest::addRow("half a surrogate pair in UTF-16")
            << QByteArray("\xFF\xFE") + utf16le.encode(QStringLiteral("日期,帳目名稱,金額\r\n2025-01-02,"))
                + QByteArray("\x3D\xD8", 2) + utf16le.encode(QStringLiteral(",60\r\n"))
            << int(Csv::Encoding::Automatic)
            << "第 2 行不是有效的 UTF-16 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。";
    }
    void uncleanTextNamesItsLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, message);
        try {
            // The int column is cast back to its Csv::Encoding.
            const QString text = Csv::decode(bytes, Csv::Encoding(encoding));
            QFAIL(qPrintable("read without a word: " + text));
        } catch (const Exception &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // UTF-16 is read with or without its byte-order mark, guessed or chosen.
    void utf16Read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        const QString text = QStringLiteral("日期,帳目名稱,金額\r\n2025-01-01,早餐,50\r\n");
        QStringEncoder little(QStringConverter::Utf16LE);
        QStringEncoder big(QStringConverter::Utf16BE);
        const QByteArray le = little.encode(text);
        const QByteArray be = big.encode(text);
        QTest::addRow("little-endian, no mark, automatic") << le << int(Csv::Encoding::Automatic);
        QTest::addRow("big-endian, no mark, automatic") << be << int(Csv::Encoding::Automatic);
        // Chosen without a mark, so the byte order still has to be worked out from the bytes.
        QTest::addRow("big-endian, no mark, chosen") << be << int(Csv::Encoding::Utf16);
        QTest::addRow("with its mark, chosen") << "\xFE\xFF" + be << int(Csv::Encoding::Utf16);
    }
    void utf16Read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        try {
            // Any exception fails the row with its message rather than crashing the run.
            QCOMPARE(Csv::decode(bytes, Csv::Encoding(encoding)), "日期,帳目名稱,金額\r\n2025-01-01,早餐,50\r\n");
        } catch (const Exception &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // A file's dates are held to the entry dialog's range, 1912-01-01 to a
    // year ahead of today, and a date outside it is refused with its line.
    void datesOutsideTheEntryRangeRefused_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("outcome");
        // The range ends a year after the fixture's day, 2026-12-07.
        const QString range = "不在可記帳的範圍內（1912-01-01 到 2027-12-07）。";
        QTest::addRow("first day") << "1912-01-01"
                                   << "2:add";
        QTest::addRow("last day") << "2027-12-07"
                                  << "2:add";
        // Taiwan-calendar year 1 is 1912, the first allowed year.
        QTest::addRow("ROC first year") << "民國 1/1/1"
                                        << "2:add";
        QTest::addRow("day after the last") << "2027-12-08"
                                            << "2:日期「2027-12-08」" + range;
        QTest::addRow("year 1000") << "1000-01-01"
                                   << "2:日期「1000-01-01」" + range;
        QTest::addRow("year 9999") << "9999-12-31"
                                   << "2:日期「9999-12-31」" + range;
        // Converted dates outside the range show their calendar date in the message: year 0 is
        // 1911, 999 is 2910.
        QTest::addRow("ROC year 0") << "民國 0/1/1"
                                    << "2:日期「民國 0/1/1」即 1911-01-01，" + range;
        QTest::addRow("ROC 999") << "999/12/31"
                                 << "2:日期「999/12/31」即 2910-12-31，" + range;
    }
    void datesOutsideTheEntryRangeRefused()
    {
        QFETCH(QString, date);
        QFETCH(QString, outcome);
        Fixture f(QDate(2026, 12, 7));
        f.makeLedger("Default", { "202612" }, "202612");
        CsvImport::Options o = columnsInOrder({ CsvImport::Date, CsvImport::Name, CsvImport::Type, CsvImport::Amount });
        Open db;
        const CsvImport::Plan plan = CsvImport::plan(
            kConnection, Csv::parse("日期,名稱,類型,金額\n" + Csv::record({ date, "午餐", "支出", "120" })), o);
        QCOMPARE(outcomes(plan), QStringList({ outcome }));
    }

    // A line that differs from an entry only in its summary (a repeating entry
    // wrote the salary the bank now lists) is a likely duplicate: held apart,
    // naming the entry, and written only when chosen. Each entry is matched
    // once; any line can be left out.
    void likelyDuplicatesHeldAndLinesLeftOut()
    {
        Fixture f(QDate(2026, 12, 7));
        f.makeLedger("Default", { "202611" }, "202611");
        f.addEntry("202611", "2026-11-05", "收入", "薪水", "轉帳", 50000, 1, "每月薪水");
        f.addEntry("202611", "2026-11-10", "支出", "早餐", "現金", 60);
        const QString text = QStringLiteral("2026-11-05,薪水,收入,轉帳,50000,1,50000,公司薪資\n"
                                            "2026-11-05,薪水,收入,轉帳,50000,1,50000,公司薪資\n"
                                            "2026-11-10,早餐,支出,現金,60,1,60,\n"
                                            "2026-11-10,早餐,支出,現金,60,1,60,另一份\n"
                                            "2026-11-05,薪水,收入,現金,50000,1,50000,公司薪資\n"
                                            "2026-11-06,提款,支出,轉帳,3000,1,3000,ATM\n");
        Open db;
        // This overload plans from the text itself instead of from parsed records.
        CsvImport::Plan plan
            = CsvImport::plan(kConnection, text, { *CsvImport::ownColumns(CsvExport::columns()), false });
        QCOMPARE(outcomes(plan),
            QStringList(
                { "1:只有摘要不同於帳簿中的「2026-11-05 收入 薪水（轉帳）50000 × 1 = 50000 每月薪水」；勾選才會匯入。",
                    "2:add", "3:duplicate", "4:add", "5:add", "6:add" }));
        QCOMPARE(plan.count(CsvImport::Outcome::LikelyDuplicate), 1);
        // Chosen by default: the four adds, neither the likely duplicate nor the exact duplicate.
        QCOMPARE(plan.chosenCount(false), 4);

        // Leave the ATM line out, take the likely duplicate in; a refused or skipped line cannot be chosen.
        plan.choose(5, false);
        plan.choose(0, true);
        QCOMPARE(plan.chosenCount(false), 4);
        QCOMPARE(plan.chosenCount(true), 5);
        QVERIFY(!plan.chosen(2, false) && plan.chosen(2, true));
        plan.choose(2, false);
        QVERIFY(!plan.chosen(2, true));
        QCOMPARE(plan.chosenCount(true), 4);
        QCOMPARE(writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, true); }), 4);
        // The two earlier entries have IDs 1 and 2; the rest are the four chosen lines in file
        // order.
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 結帳方式, 摘要 FROM \"202611\" WHERE ID > 2 ORDER BY ID"),
            QStringList({ "2026-11-05|薪水|轉帳|公司薪資", "2026-11-05|薪水|轉帳|公司薪資",
                "2026-11-10|早餐|現金|另一份", "2026-11-05|薪水|現金|公司薪資" }));
    }

    // Cells a spreadsheet would run as formulas get an apostrophe; our own
    // import takes it off again, so the round trip is exact. Amounts stay numbers.
    void formulaCellsGuarded()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        // Text cells open with =, +, -, @, a tab or a CR, or already carry an apostrophe; the
        // amount -35 is a number.
        f.addEntry("202501", "2025-01-05", "支出", "=1+2", "+現", -35, 1, "@SUM(A1)");
        f.addEntry("202501", "2025-01-06", "收入", "-紅包", "現金", 600, 1, "\t開頭");
        f.addEntry("202501", "2025-01-07", "支出", "'=已有", "現金", 10, 1, "\r換行");
        f.addEntry("202501", "2025-01-08", "支出", "'普通", "現金", 10, 1, "a=b");
        {
            Open db;
            QCOMPARE(CsvExport::toFile(kConnection, f.outsidePath("out.csv"), {}, {}), 4);
        }
        const QByteArray bytes = f.readFile(f.outsidePath("out.csv"));
        // A cell that starts with an apostrophe gets another, so removing exactly one on import
        // gives it back; "a=b" and the amounts are left as they are.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
            QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"
                           "2025-01-05,'=1+2,支出,'+現,-35,1,-35,'@SUM(A1)\r\n"
                           "2025-01-06,'-紅包,收入,現金,600,1,600,'\t開頭\r\n"
                           "2025-01-07,''=已有,支出,現金,10,1,10,\"'\r換行\"\r\n"
                           "2025-01-08,'普通,支出,現金,10,1,10,a=b\r\n"));
        f.makeLedger("Empty", { "202412" }, "202412");
        Open db("Empty");
        CsvImport::Options o;
        o.columns = *CsvImport::ownColumns(CsvExport::columns());
        const CsvImport::Plan plan
            = CsvImport::plan(kConnection, Csv::parse(Csv::decode(bytes, Csv::Encoding::Automatic)), o);
        QCOMPARE(outcomes(plan), QStringList({ "2:add", "3:add", "4:add", "6:add" }));
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }), 4);
        QCOMPARE(f.rows(kAllRows.arg("202501"), "Empty"),
            QStringList({ "2025-01-05|=1+2|支出|+現|-35|1|-35|@SUM(A1)", "2025-01-06|-紅包|收入|現金|600|1|600|\t開頭",
                "2025-01-07|'=已有|支出|現金|10|1|10|\r換行", "2025-01-08|'普通|支出|現金|10|1|10|a=b" }));
    }

    // A refused line of megabytes is cut where it is shown.
    void longLineCutWhereShown()
    {
        Fixture f;
        f.makeLedger("Default", { "202501" }, "202501");
        // Two million characters, used once as a summary and once as a date.
        const QString huge(2 * 1024 * 1024, u'字');
        const QString text
            = QStringLiteral("2025-01-05,早餐,支出,現金,60,1,60,%1\n%1,午餐,支出,現金,60,1,60,\n").arg(huge);
        Open db;
        CsvImport::Plan plan
            = CsvImport::plan(kConnection, Csv::parse(text), { *CsvImport::ownColumns(CsvExport::columns()), false });
        QCOMPARE(plan.count(CsvImport::Outcome::Refused), 2);
        ImportPreviewModel model;
        model.setPlan(&plan);
        for (int row = 0; row < 2; ++row) {
            const QString reason = model.data(model.index(row, ImportPreviewModel::Reason), Qt::DisplayRole).toString();
            const QString tip = model.data(model.index(row, ImportPreviewModel::Summary), Qt::ToolTipRole).toString();
            // The shown reason and the tooltip are cut short, not copied whole.
            QVERIFY2(reason.size() < 200, qPrintable(reason.left(300)));
            QVERIFY2(tip.size() < 1000, qPrintable(tip.left(300)));
        }
        // The cut reason still starts with the date's own characters.
        QVERIFY(model.data(model.index(1, ImportPreviewModel::Reason), Qt::DisplayRole)
                    .toString()
                    .startsWith(QStringLiteral("日期「字字字")));
    }

    // The file chooser is told not to ask; the export asks once it knows the
    // name with its suffix, and Cancel leaves the file as it was.
    void exportAsksBeforeReplacing()
    {
        Fixture f(QDate(2025, 2, 10));
        f.makeLedger("Default", { "202502" }, "202502");
        f.addEntry("202502", "2025-02-05", "收入", "薪水", "匯款", 30000);
        const QString old = f.outsidePath("old.csv");
        f.writeFile(old, "keep me");
        MainWindow *form = f.startShown();
        // The name has no suffix; the export adds .csv and only then finds that the file exists.
        f.dialogs.inputAnswers.push_back(f.outsidePath("old"));
        f.dialogs.messageAnswers.push_back(Dialogs::IdCancel);
        child<QAction>(form, "exportAllAction")->trigger();
        QCOMPARE(f.dialogs.texts("message").last(), "檔案 " + old + " 已經存在，要取代它嗎？");
        // Cancel at the question left the old contents.
        QCOMPARE(f.readFile(old), QByteArray("keep me"));

        f.dialogs.inputAnswers.push_back(f.outsidePath("old"));
        f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
        child<QAction>(form, "exportAllAction")->trigger();
        // With OK the file is replaced and the message names the full path.
        QCOMPARE(f.dialogs.texts("message").last(), "已匯出 1 筆資料到 " + old + "。");
        QCOMPARE(QString::fromUtf8(f.readFile(old).mid(3)),
            QStringLiteral(
                "日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n2025-02-05,薪水,收入,匯款,30000,1,30000,\r\n"));
    }

    // The book chosen in the window, and confirmed at "replace?", is refused
    // with its name, whatever name it is reached by; the window goes on
    // writing into the book.
    void exportNeverWritesOntoTheBook_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("hardLink");
        QTest::addRow("the database") << "Default.db" << false;
        QTest::addRow("a hard link to it outside") << "book.db" << true;
    }

    void exportNeverWritesOntoTheBook()
    {
        QFETCH(QString, target);
        QFETCH(bool, hardLink);
        Fixture f(QDate(2025, 2, 10));
        f.makeLedger("Default", { "202502" }, "202502");
        f.addEntry("202502", "2025-02-05", "收入", "薪水", "匯款", 30000);
        MainWindow *form = f.startShown();
        const QString book = f.path("Default.db");
        const QString path = hardLink ? f.outsidePath(target) : f.path(target);
        // A second name for the same database file, made with the POSIX link() call.
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(book).constData(), QFile::encodeName(path).constData()), 0);
        f.dialogs.inputAnswers.push_back(path);
        f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
        child<QAction>(form, "exportAllAction")->trigger();
        // The replace question is asked first, and the refusal comes after OK.
        QCOMPARE(f.dialogs.texts("message"), QStringList { "檔案 " + path + " 已經存在，要取代它嗎？" });
        // The refusal names both the path chosen and the book's own file.
        QCOMPARE(f.dialogs.texts("error"),
            QStringList { "不能匯出到 " + path + "：那是帳簿的檔案 " + book
                + "，匯出不會寫到它上面。請存到帳簿資料夾以外的地方。" });

        // Fields in order: name, date, type, method, amount, quantity, total, summary.
        EntryRecord::Values lunch { "午餐", "2025-02-06", "支出", "現金", 90, 1, 90, QString() };
        form->document().addEntry("202502", lunch);
        // The window's connection still writes after the refused export.
        QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"202502\" ORDER BY ID"), QStringList({ "薪水", "午餐" }));
    }

    // An import writes one transaction: when its second insert fails, the first is gone too.
    void importWhoseSecondWriteFailsChangesNothing()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        Open db;
        // The first insert makes a new month; the table of the second refuses it, as a fault would.
        QVERIFY(QSqlQuery(QSqlDatabase::database(kConnection))
                    .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"202501\" "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // The February line comes first and needs a new 202502 table; the January insert after it
        // hits the trigger.
        const CsvImport::Plan plan = CsvImport::plan(kConnection,
            Csv::parse(QStringLiteral("2025-02-07,晚餐,支出,現金,120,1,120,\n2025-01-06,午餐,支出,現金,90,1,90,\n")),
            { *CsvImport::ownColumns(CsvExport::columns()), false });
        QCOMPARE(plan.count(CsvImport::Outcome::Add), 2);
        // The refused insert surfaces as a DatabaseError from the write.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }));
        QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"202501\" ORDER BY ID"), QStringList({ "早餐" }));
        // The rollback also took away the 202502 table made by the first insert.
        QCOMPARE(LedgerDatabase::tableList(kConnection), QStringList({ "202501" }));
    }

    // A long file reports its progress to the end, both while it is checked
    // and while it is written; stopped half-way, nothing is written.
    void longImportReportsProgressAndStops()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        QString text;
        // 5000 lines alternating January and February, with amounts cycling 90 to 96.
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("2025-%1-10,午餐,支出,現金,%2,1,%2,第 %3 行\r\n")
                        .arg(1 + i % 2, 2, 10, QChar(u'0'))
                        .arg(90 + i % 7)
                        .arg(i);
        Open db;
        CsvImport::Options o;
        o.columns = *CsvImport::ownColumns(CsvExport::columns());
        // The lines have no header, so the first one is data.
        o.hasHeader = false;
        QList<std::pair<qint64, qint64>> calls;
        // Records each report and returns true to go on.
        const auto record = [&](qint64 done, qint64 total) {
            calls.append({ done, total });
            return true;
        };
        const CsvImport::Plan plan = CsvImport::plan(kConnection, text, o, record);
        QCOMPARE(plan.count(CsvImport::Outcome::Add), 5000);
        QVERIFY(calls.size() > 2);
        // Checking reports in characters of the text and ends with done equal to the total.
        QCOMPARE(calls.last(), std::make_pair(qint64(text.size()), qint64(text.size())));
        for (qsizetype i = 1; i < calls.size(); ++i)
            QVERIFY(calls[i].first >= calls[i - 1].first);

        // Stopped at its second report, the write leaves the ledger and its months as they were.
        for (const char *when : { "while checking", "while writing" }) {
            int reports = 0;
            // Returns false on the second report, which stops the work.
            const auto stopSecond = [&](qint64, qint64) { return ++reports < 2; };
            const bool checking = QByteArray(when) == "while checking";
            // The comma expression gives both branches the Plan type that the conditional needs.
            QVERIFY_THROWS_EXCEPTION(CsvImport::Cancelled,
                checking ? CsvImport::plan(kConnection, text, o, stopSecond)
                         : (writeDirectly(kConnection,
                                [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false, stopSecond); }),
                             CsvImport::Plan()));
            // The work stopped right at the report that said no.
            QCOMPARE(reports, 2);
            QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"202501\""), QStringList({ "早餐" }));
            // Neither the lines nor a new 202502 table survived a stop.
            QCOMPARE(LedgerDatabase::tableList(kConnection), QStringList({ "202501" }));
        }

        calls.clear();
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false, record); }),
            5000);
        // Writing reports in entries, ending at 5000 of 5000.
        QCOMPARE(calls.last(), std::make_pair(qint64(5000), qint64(5000)));
        QVERIFY(calls.size() > 2);
        // Every other line is in February, so 5000 / 2 = 2500.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202502\"").value(0), "2500");
    }

    // The dialog shows a progress bar and a stop button while it checks and
    // writes, and the window answers meanwhile; a stopped import writes
    // nothing, says so and can be made again; closing the window stops too.
    void importDialogShowsProgressAndStops()
    {
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        QString text = QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n");
        // 3000 lines with days 01 to 28 of January.
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("2025-01-%1,午餐,支出,現金,90,1,90,第 %2 行\r\n")
                        .arg(1 + i % 28, 2, 10, QChar(u'0'))
                        .arg(i);
        f.writeFile("long.csv", text.toUtf8());
        MainWindow *form = f.startShown();
        CsvImportDialog dialog(form->document(), form);
        dialog.show();
        auto *bar = child<QProgressBar>(&dialog, "progressBar");
        auto *stop = child<QPushButton>(&dialog, "stopButton");
        auto *importButton = child<QPushButton>(&dialog, "importButton");
        // Neither shows before any work starts.
        QVERIFY(!bar->isVisible() && !stop->isVisible());

        // What the window shows each time it answers during the work.
        QStringList seen;
        std::function<void()> during;
        // A zero-interval timer fires whenever the event loop runs, so it samples the dialog while
        // the work lets events through: the bar's value, " stop" if the button shows, and " open"
        // if the import button or date box could still be used.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!bar->isVisible())
                return;
            seen << QStringLiteral("%1%2%3")
                        .arg(bar->value())
                        .arg(stop->isVisible() ? " stop" : "")
                        .arg(importButton->isEnabled() || child<QComboBox>(&dialog, "dateColumnBox")->isEnabled()
                                ? " open"
                                : "");
            if (during)
                std::exchange(during, nullptr)();
        });
        watch.start(0);

        dialog.loadFile(f.path("long.csv"));
        QVERIFY2(seen.size() >= 2, qPrintable(seen.join(u'/')));
        // The first sample during checking shows 0 with the stop button and nothing else usable;
        // the last shows 1000.
        QCOMPARE(seen.first(), "0 stop");
        QCOMPARE(seen.last(), "1000 stop");
        QVERIFY(!bar->isVisible() && !stop->isVisible());
        QCOMPARE(child<QLabel>(&dialog, "outcomeLabel")->text(),
            "將新增 3000 筆；重複 0 筆（略過）；拒絕 0 筆（原因見「說明」欄）。");

        seen.clear();
        // The stop button is clicked at the first sample taken while the import runs.
        during = [&] { QTest::mouseClick(stop, Qt::LeftButton); };
        QTest::mouseClick(importButton, Qt::LeftButton);
        // The cancellation is reported both as a message and in the label.
        QCOMPARE(f.dialogs.texts("message"), QStringList({ "已取消匯入，沒有寫入任何資料。" }));
        QCOMPARE(child<QLabel>(&dialog, "outcomeLabel")->text(), "已取消匯入，沒有寫入任何資料。");
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\"").value(0), "1");
        QVERIFY(dialog.isVisible());
        // The dialog stays open and the import can be made again.
        QVERIFY(importButton->isEnabled());
        QVERIFY(!bar->isVisible());

        seen.clear();
        QTest::mouseClick(importButton, Qt::LeftButton);
        QCOMPARE(seen.last(), "1000 stop");
        QCOMPARE(f.dialogs.texts("message").last(), "已匯入 3000 筆資料。");
        // The second, unstopped import wrote all 3000 lines beside the existing one.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\"").value(0), "3001");

        // Closed during the check: stopped, and closed once it has.
        CsvImportDialog again(form->document(), form);
        again.show();
        bar = child<QProgressBar>(&again, "progressBar");
        stop = child<QPushButton>(&again, "stopButton");
        importButton = child<QPushButton>(&again, "importButton");
        // The dialog is closed at the first sample taken while the file is checked.
        during = [&] { again.close(); };
        again.loadFile(f.path("long.csv"));
        QVERIFY(!again.isVisible());
        // Closing during the work leaves the dialog rejected.
        QCOMPARE(again.result(), int(QDialog::Rejected));
        // Nothing was written by the closed dialog.
        QCOMPARE(f.rows("SELECT count(*) FROM \"202501\"").value(0), "3001");
    }

    void exportCommands()
    {
        Fixture f(QDate(2025, 2, 10));
        f.makeLedger("Default", { "202412", "202501", "202502" }, "202502");
        f.addEntry("202412", "2024-12-31", "支出", "晚餐", "現金", 500);
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        f.addEntry("202502", "2025-02-05", "收入", "薪水", "匯款", 30000);
        MainWindow *form = f.startShown();
        // Decodes an exported file and drops the header line, leaving one string per entry.
        const auto lines = [&f](const QString &file) {
            return Csv::decode(f.readFile(f.outsidePath(file)), Csv::Encoding::Utf8)
                .split("\r\n", Qt::SkipEmptyParts)
                .mid(1);
        };

        f.dialogs.inputAnswers.push_back(f.outsidePath("month"));
        child<QAction>(form, "exportMonthAction")->trigger();
        // The month export covers the window's month, 202502.
        QCOMPARE(lines("month.csv"), QStringList({ "2025-02-05,薪水,收入,匯款,30000,1,30000," }));
        QCOMPARE(f.dialogs.texts("message").last(), "已匯出 1 筆資料到 " + f.outsidePath("month.csv") + "。");

        // The year export asks for the year first, then for the file.
        f.dialogs.inputAnswers.push_back(QString("2024"));
        f.dialogs.inputAnswers.push_back(f.outsidePath("year.csv"));
        child<QAction>(form, "exportYearAction")->trigger();
        QCOMPARE(lines("year.csv"), QStringList({ "2024-12-31,晚餐,支出,現金,500,1,500," }));

        f.dialogs.inputAnswers.push_back(QString("2023"));
        child<QAction>(form, "exportYearAction")->trigger();
        // A year with no month tables writes no file and says so.
        QCOMPARE(f.dialogs.texts("message").last(), "帳簿中沒有「2023」年的帳。");

        f.dialogs.inputAnswers.push_back(f.outsidePath("all.csv"));
        child<QAction>(form, "exportAllAction")->trigger();
        // The full export holds all three entries across three months.
        QCOMPARE(lines("all.csv").size(), 3);

        // A cancelled file choice writes nothing.
        const int shown = int(f.dialogs.shown.size());
        f.dialogs.inputAnswers.push_back(std::nullopt);
        child<QAction>(form, "exportAllAction")->trigger();
        // A cancelled chooser adds only its own entry to the dialogs shown, and no error.
        QCOMPARE(f.dialogs.shown.size(), shown + 1);
        QVERIFY(f.dialogs.texts("error").isEmpty());
    }
};

QTEST_MAIN(TestCsv)
#include "tst_csv.moc"
