// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceFile.h"
#include "core/einvoice/EInvoiceImport.h"
#include "core/rules/Rules.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/TextCodec.h"

#include <QStringEncoder>
#include <QTest>

namespace {
// Connection name opened by Open for cases that read or write the ledger directly.
const QString kConnection = QStringLiteral("einvoice");

// "表頭=M" names the invoice (M) columns and "明細=D" the item (D) columns; data lines are read by
// position against these names.
const QString kHeader = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\n"
                                       "明細=D|發票號碼|小計|品項名稱|\n");

// Each invoice as "number date dollars -allowance [voided] items", then the item lines without an invoice.
QStringList described(const EInvoiceFile::Content &content)
{
    QStringList out;
    for (const EInvoiceFile::Invoice &inv : content.invoices) {
        // amount is empty when the stated amount cannot be read; it then prints as "?".
        const auto amount = EInvoiceFile::amount(inv);
        QStringList items;
        for (const EInvoiceFile::Item &i : inv.items)
            items << QStringLiteral("%1=%2").arg(i.name).arg(i.cents / 100);
        // The allowance always has a '-' before it, so none prints "-0"; " voided" sits between it
        // and the items.
        out << QStringLiteral("%1 %2 %3 -%4%5 [%6]")
                   .arg(inv.number, inv.date.toString(Qt::ISODate),
                       amount ? QString::number(amount->dollars) : QStringLiteral("?"),
                       amount ? QString::number(amount->allowance) : QStringLiteral("?"),
                       inv.voided() ? QStringLiteral(" voided") : QString(), items.join(u'/'));
    }
    // Orphans print their file line and number; the number is empty for a line that was not read.
    for (const EInvoiceFile::Orphan &o : content.orphans)
        out << QStringLiteral("orphan line %1 %2").arg(o.line).arg(o.number);
    return out;
}

// One text per outcome; every outcome not named above, held statuses included, prints as refused
// with its reason.
QString outcome(const CsvImport::Line &l)
{
    switch (l.outcome) {
    case CsvImport::Outcome::Add:
        // Empty values leave blanks, e.g. an empty name gives "2026-11-08  轉帳"; only the ends are
        // trimmed later.
        return QStringLiteral("%1:add %2 %3 %4 %5 %6 %7")
            .arg(l.line)
            .arg(l.values.date, l.values.name, l.values.method)
            .arg(l.values.amount)
            .arg(l.values.summary, l.rule);
    case CsvImport::Outcome::Duplicate:
        return QStringLiteral("%1:duplicate %2 %3 %4 %5")
            .arg(l.line)
            .arg(l.values.date)
            .arg(l.values.total)
            .arg(l.values.summary, l.reason);
    case CsvImport::Outcome::Skipped:
        return QStringLiteral("%1:skipped %2").arg(l.line).arg(l.reason);
    default:
        return QStringLiteral("%1:refused %2").arg(l.line).arg(l.reason);
    }
}

QStringList outcomes(const CsvImport::Plan &plan)
{
    QStringList out;
    for (const CsvImport::Line &l : plan.lines)
        out << outcome(l).trimmed();
    return out;
}

// Opens kConnection on the Default ledger for its scope and closes it after; the ledger must be
// made first.
struct Open {
    Open() { LedgerDatabase::open(kConnection, LedgerDatabase::filePath(QStringLiteral("Default")), false); }
    ~Open() { LedgerDatabase::close(kConnection); }
};
}

class TestEInvoice : public QObject {
    Q_OBJECT
private slots:
    void reader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("invoices");
        // Dates as yyyyMMdd; 開立已確認 counts as issued.
        QTest::addRow("current layout")
            << kHeader + "M|手機條碼|/ABC+123|20261103|12345678|全聯福利中心|AB00000001|150|開立|\n"
                         "D|AB00000001|100|鮮奶|\n"
                         "D|AB00000001|50|吐司|\n"
                         "M|手機條碼|/ABC+123|20261106|87654321|統一超商|CD00000002|85|開立已確認|\n"
                         "D|CD00000002|85|拿鐵|\n"
            << QStringList { "AB00000001 2026-11-03 150 -0 [鮮奶=100/吐司=50]",
                   "CD00000002 2026-11-06 85 -0 [拿鐵=85]" };
        // The first published layout: status first, carrier last, no closing separator, ROC dates.
        QTest::addRow("older layout, ROC dates")
            << QStringLiteral("表頭=M|發票狀態|發票號碼|發票日期|商店統編|商店店名|載具名稱|載具號碼|總金額\n"
                              "明細=D|發票號碼|小計|品項名稱\n"
                              "M|開立|ZZ-00000050|1020111|97162640|新北市第1000號門市|手機條碼|/WYY+.,HG|97\n"
                              "D|ZZ-00000050|97|便當\n"
                              "M|開立|ZZ-00000051|991231|97162640|舊門市|手機條碼|/WYY+.,HG|30\n")
            << QStringList { "ZZ00000050 2013-01-11 97 -0 [便當=97]", "ZZ00000051 2010-12-31 30 -0 []" };
        // A D line before its M line still joins that invoice; "1,280" reads as 1280 and slashed
        // dates are accepted.
        QTest::addRow("items before their invoice, 表頭=D, amounts with grouping")
            << QStringLiteral("表頭=M|發票號碼|發票日期|商店店名|總金額|發票狀態|\n"
                              "表頭=D|品項名稱|小計|發票號碼|\n"
                              "D|電視|1,280|EF00000003|\n"
                              "M|EF00000003|2026/11/08|家電行|1,280|開立|\n")
            << QStringList { "EF00000003 2026-11-08 1280 -0 [電視=1280]" };
        // A masked number is kept as written; note lines that are neither M nor D are ignored, not
        // orphans.
        QTest::addRow("voided, masked number, notes after the lines")
            << kHeader + "M|手機條碼|/ABC|20261105|1|某商店|ZX12345***|100|作廢|\n"
                         "D|ZX12345***|100|商品A|\n"
                         "捐贈或作廢之發票，字軌號碼均會隱末3碼\n"
                         "注意：本功能所下載之明細可能因後續作廢或折讓而有誤差。\n"
            << QStringList { "ZX12345*** 2026-11-05 100 -0 voided [商品A=100]" };
        // A discount line the stated amount already includes lowers nothing more.
        QTest::addRow("discount line included in the amount")
            << kHeader + "M|手機條碼|/ABC|20261103|73905876|台灣中油加油站|AQ98143668|161|開立|\n"
                         "D|AQ98143668|165|92無鉛汽油|\n"
                         "D|AQ98143668|-4|92無鉛汽油折抵額|\n"
            << QStringList { "AQ98143668 2026-11-03 161 -0 [92無鉛汽油=165/92無鉛汽油折抵額=-4]" };
        // Stated 1,200, items 1200 - 300 = 900: the 300 short is the allowance. In the row above,
        // 165 - 4 = 161 equals the stated amount, so nothing is taken off.
        QTest::addRow("allowance as a negative item line")
            << kHeader + "M|手機條碼|/ABC|20261103|1|服飾店|GH00000004|1,200|開立|\n"
                         "D|GH00000004|1,200|外套|\n"
                         "D|GH00000004|-300|折讓|\n"
            << QStringList { "GH00000004 2026-11-03 900 -300 [外套=1200/折讓=-300]" };
        // With 折讓 as status, stated 500 but items 300 + 100 = 400, so 100 is the allowance and 400
        // is paid.
        QTest::addRow("allowance as a status")
            << kHeader + "M|手機條碼|/ABC|20261104|1|書店|JK00000005|500|折讓|\n"
                         "D|JK00000005|300|字典|\n"
                         "D|JK00000005|100|筆記本|\n"
            << QStringList { "JK00000005 2026-11-04 400 -100 [字典=300/筆記本=100]" };
        // LM: 80 in the 折讓 column gives 1280 - 80 = 1200. NP: the flag 是 takes the 10 between
        // stated 60 and items 50. QR: 否 takes nothing.
        QTest::addRow("allowance columns: an amount, a flag")
            << QStringLiteral("表頭=M|載具自訂名稱|發票日期|發票號碼|發票金額|發票狀態|折讓|賣方統一編號|賣方名稱|\n"
                              "明細=D|發票號碼|小計|品項名稱|\n"
                              "M|手機條碼|20261105|LM00000006|1,280|開立|80|1|電器行|\n"
                              "M|手機條碼|20261105|NP00000007|60|開立|是|2|茶飲店|\n"
                              "D|NP00000007|50|紅茶拿鐵(L)-7分冰，半糖|\n"
                              "M|手機條碼|20261105|QR00000008|45|開立|否|3|咖啡店|\n")
            << QStringList { "LM00000006 2026-11-05 1200 -80 []", "NP00000007 2026-11-05 50 -10 [紅茶拿鐵(L)-7分冰，半糖=50]",
                   "QR00000008 2026-11-05 45 -0 []" };
        // 作廢 anywhere in the status voids the invoice, whatever stands around it.
        QTest::addRow("voided among other words")
            << kHeader
                + "M|手機條碼|/ABC|20261105|1|甲店|AA00000001|100|已作廢|\n"
                  "M|手機條碼|/ABC|20261105|1|乙店|AA00000002|200|作廢(已確認)|\n"
                  "M|手機條碼|/ABC|20261105|1|丙店|AA00000003|300|開立已確認|\n"
            << QStringList { "AA00000001 2026-11-05 100 -0 voided []", "AA00000002 2026-11-05 200 -0 voided []",
                   "AA00000003 2026-11-05 300 -0 []" };
        // An allowance column written with a minus sign takes off the same as without.
        QTest::addRow("allowance with and without a minus sign")
            << QStringLiteral("表頭=M|發票日期|發票號碼|發票金額|發票狀態|折讓|賣方名稱|\n"
                              "M|20261105|LM00000006|1,280|開立|80|電器行|\n"
                              "M|20261105|LM00000007|1,280|開立|-80|電器行|\n"
                              "M|20261105|LM00000008|1,280|開立|-80.00|電器行|\n")
            << QStringList { "LM00000006 2026-11-05 1200 -80 []", "LM00000007 2026-11-05 1200 -80 []",
                   "LM00000008 2026-11-05 1200 -80 []" };
        // Half a dollar goes up, less goes down: rounded, never cut.
        QTest::addRow("cents rounded half away from zero")
            << QStringLiteral("表頭=M|發票日期|發票號碼|發票金額|發票狀態|折讓|\n"
                              "M|20261105|RD00000001|45.50|開立||\n"
                              "M|20261105|RD00000002|45.49|開立||\n"
                              "M|20261105|RD00000003|99.99|開立||\n"
                              "M|20261105|RD00000004|100|開立|0.50|\n")
            << QStringList { "RD00000001 2026-11-05 46 -0 []", "RD00000002 2026-11-05 45 -0 []",
                   "RD00000003 2026-11-05 100 -0 []", "RD00000004 2026-11-05 100 -1 []" };
        // A D line whose name runs over line breaks is joined with spaces up to its closing '|';
        // the next M line is still read.
        QTest::addRow("item name over three lines")
            << kHeader + "M|手機條碼|/ABC|20261107|1|停車場營業所|BR07497744|100|開立|\n"
                         "D|BR07497744|100|進場時間:2026/11/07 17:25\n"
                         "繳費時間:2026/11/07 22:25\n"
                         "停車費|\n"
                         "M|手機條碼|/ABC|20261108|2|Google Asia Pacific Pte Ltd|AD23832103|30|開立|\n"
            << QStringList { "BR07497744 2026-11-07 100 -0 [進場時間:2026/11/07 17:25 繳費時間:2026/11/07 22:25 停車費=100]",
                   "AD23832103 2026-11-08 30 -0 []" };
        QTest::addRow("item line without its invoice")
            << kHeader + "M|手機條碼|/ABC|20261103|1|店|AB00000001|10|開立|\n"
                         "D|ZZ99999999|5|找不到發票|\n"
            << QStringList { "AB00000001 2026-11-03 10 -0 []", "orphan line 4 ZZ99999999" };
        // The item line has one field more than the header names, and the extra comma stays inside
        // the last column's text; \r\n endings are read too.
        QTest::addRow("comma-separated copy, a comma in the last column")
            << QStringLiteral("表頭=M,載具名稱,載具號碼,發票日期,商店統編,商店店名,發票號碼,總金額,發票狀態,\r\n"
                              "明細=D,發票號碼,小計,品項名稱,\r\n"
                              "M,手機條碼,/-ABC,20260501,1,茶飲店,AU00000001,60,開立,\r\n"
                              "D,AU00000001,60,紅茶拿鐵(L)-7分冰,半糖,\r\n")
            << QStringList { "AU00000001 2026-05-01 60 -0 [紅茶拿鐵(L)-7分冰,半糖=60]" };
        // The invoice is still listed, with an empty date (hence two spaces) and "?" for both
        // amounts.
        QTest::addRow("unreadable date and amount")
            << kHeader + "M|手機條碼|/ABC|2026-13-45|1|店|AB00000001|十元|開立|\n"
            << QStringList { "AB00000001  ? -? []" };
    }
    void reader()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, invoices);
        // Every row must also be recognized as a carrier download before parsing.
        QVERIFY(EInvoiceFile::looksLikeDownload(text));
        QCOMPARE(described(EInvoiceFile::parse(text)), invoices);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // A CSV without a "表頭=M" line is refused as no carrier download at all.
        QTest::addRow("a bank's CSV") << QStringLiteral("日期,金額\n2026-11-01,100\n")
                                      << QStringLiteral("這不是電子發票的載具消費明細檔：找不到以「表頭=M」開頭的表頭行。");
        // A header without the date or total column is refused with its name.
        QTest::addRow("no date column") << QStringLiteral("表頭=M|發票號碼|總金額|\nM|AB00000001|10|\n")
                                        << QStringLiteral("載具消費明細檔的表頭沒有「發票日期」欄，無法匯入。");
        QTest::addRow("no amount column") << QStringLiteral("表頭=M|發票號碼|發票日期|\n")
                                          << QStringLiteral("載具消費明細檔的表頭沒有「總金額」欄，無法匯入。");
    }
    void refusedFiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            EInvoiceFile::parse(text);
            QFAIL("read a file that is no carrier download");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Dates in ROC form, 115 + 1911 = 2026.
    void big5File()
    {
        const QString text = kHeader
            + "M|手機條碼|/ABC|1151103|12345678|全聯福利中心|AB00000001|150|開立|\r\n"
              "D|AB00000001|150|鮮奶、吐司|\r\n"
              "M|手機條碼|/ABC|1151104|12345678|某商店|CD00000002|99|作廢|\r\n";
        QStringEncoder big5("cp950");
        const QByteArray bytes = big5.encode(text);
        // hasError false means every character has a cp950 code, so the file is plain Big5.
        QVERIFY(!big5.hasError());
        // The bytes differ from UTF-8, so reading them needs Big5 decoding, found both
        // automatically and when named.
        QVERIFY(bytes != text.toUtf8());
        for (const auto encoding : { Csv::Encoding::Automatic, Csv::Encoding::Big5 })
            QCOMPARE(described(EInvoiceFile::parse(Csv::decode(bytes, encoding))),
                QStringList({ "AB00000001 2026-11-03 150 -0 [鮮奶、吐司=150]", "CD00000002 2026-11-04 99 -0 voided []" }));
    }

    // Every invoice one expense: voided skipped, imported ones never twice, the summary cut to the table.
    void planAndImport()
    {
        // The fixture's date serves as today, which also bounds the dates an import accepts.
        DataFixture f(QDate(2026, 11, 20));
        // No month tables at first: 202611 is made narrow just below, and 202612 must come from
        // the import itself.
        f.makeLedger("Default", {}, "202611");
        Open db;
        writeDirectly(kConnection, [&](WriteTransaction &tx) {
            return LedgerDatabase::ensureMonthTable(tx, "202611", LedgerDatabase::kFirstSummaryWidth);
        });
        // Embeds a second D line, so AB00000001 has two items: 20 品 at 150 and 30 項 at 0.
        const QString longItems = QString(20, u'品') + "|\nD|AB00000001|0|" + QString(30, u'項');
        const QString text = kHeader
            + "M|手機條碼|/ABC|20261103|1|全聯福利中心|AB00000001|150|開立|\n" // 3
              "D|AB00000001|150|"
            + longItems
            + "|\n"
              "M|手機條碼|/ABC|20261105|1|某商店|ZX12345***|100|作廢|\n" // 6
              "M|手機條碼|/ABC|20261201|1|統一超商|CD00000002|85|開立|\n" // 7
              "D|CD00000002|85|拿鐵|\n"
              "M|手機條碼|/ABC|20261202|1|統一超商|CD00000002|85|開立|\n" // 9
              "M|手機條碼|/ABC|20261203|1|書店|JK00000005|300|開立|\n" // 10
              "D|JK00000005|300|字典|\n"
              "D|JK00000005|-300|全額折讓|\n"
              "D|XX00000000|5|孤兒|\n"; // 13
        EInvoiceImport::Options options;
        options.method = "信用卡";
        const CsvImport::Plan plan = EInvoiceImport::plan(kConnection, EInvoiceFile::parse(text), options);
        // Shop 6 + '：' 1 + 20 + '、' 1 + 11 + '…' 1 = 40 characters, the narrow month's summary
        // width.
        const QString cut = "全聯福利中心：" + QString(20, u'品') + "、" + QString(11, u'項') + "…";
        QCOMPARE(LedgerDatabase::textLength(cut), 40);
        QCOMPARE(outcomes(plan),
            QStringList({ "3:add 2026-11-03 其他支出 信用卡 150 " + cut, "6:skipped 作廢的發票",
                "7:add 2026-12-01 其他支出 信用卡 85 統一超商：拿鐵",
                "9:duplicate 2026-12-02 85 統一超商 檔案中已有同一張發票。", "10:refused 折讓 300 元後已沒有金額。",
                "13:refused 找不到發票「XX00000000」的表頭（M）行，這行明細沒有匯入。" }));

        const QList<CsvImport::Written> written
            = writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::write(tx, plan, false); });
        // Only the two added lines are written.
        QCOMPARE(written.size(), 2);
        // Month 202612 was created by the import, and its first entry is ID 1.
        QCOMPARE(f.rows("SELECT ID, 帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計 FROM \"202612\""),
            QStringList({ "1|其他支出|2026-12-01|支出|信用卡|85|1|85" }));
        // Each imported invoice records its number with the month and ID of its entry.
        QCOMPARE(f.rows("SELECT 發票號碼, 月份, ID FROM 已匯入發票 ORDER BY 發票號碼"),
            QStringList({ "AB00000001|202611|1", "CD00000002|202612|1" }));
        // Neither the invoice table nor a month made by the import is taken for anything else.
        QCOMPARE(LedgerDatabase::monthTables(LedgerDatabase::tableList(kConnection)), QStringList({ "202611", "202612" }));

        // Planned again, every invoice already written is a duplicate against the stored invoices.
        const CsvImport::Plan again = EInvoiceImport::plan(kConnection, EInvoiceFile::parse(text), options);
        // Each shown with its date, amount and shop, not as an empty row.
        QCOMPARE(outcomes(again).mid(0, 4),
            QStringList({ "3:duplicate 2026-11-03 150 " + cut + " 這張發票已經匯入過。", "6:skipped 作廢的發票",
                "7:duplicate 2026-12-01 85 統一超商：拿鐵 這張發票已經匯入過。",
                "9:duplicate 2026-12-02 85 統一超商 這張發票已經匯入過。" }));
        QCOMPARE(again.count(CsvImport::Outcome::Add), 0);
        QCOMPARE(again.count(CsvImport::Outcome::Duplicate), 3);
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, again, false); }), 0);
        // Another copy importing the same file after this preview adds nothing either.
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }), 0);
        QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202611\"").value(0), "1");
    }

    // The subject is matched by containment; the longest text wins, case is ignored, and an item's
    // name counts as well as the seller's.
    void rulesName_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("rule");
        const QString none;
        QTest::addRow("seller name") << "全聯福利中心" << "全聯 → 日用品";
        QTest::addRow("longest wins") << "統一超商股份有限公司" << "統一超商 → 早餐";
        QTest::addRow("shorter when the longer is absent") << "統一企業" << "統一 → 飲料";
        QTest::addRow("case of letters ignored") << "Google YOUTUBE" << "youtube → 娛樂（信用卡）";
        QTest::addRow("an item's name") << "加油站 92無鉛汽油" << "汽油 → 加油";
        QTest::addRow("nothing found") << "某商店" << none;
    }
    void rulesName()
    {
        QFETCH(QString, subject);
        QFETCH(QString, rule);
        // 統一 comes before 統一超商, so the winner is chosen by length, not order.
        const QList<Rules::Rule> rules = { { "統一", "飲料", "" }, { "全聯", "日用品", "" }, { "統一超商", "早餐", "" },
            { "youtube", "娛樂", "信用卡" }, { "汽油", "加油", "" } };
        const Rules::Rule *found = Rules::match(rules, subject);
        QCOMPARE(found ? Rules::label(*found) : QString(), rule);
    }

    // The longest text found wins, whichever rule was made first.
    void longestRuleWinsInEitherOrder_data()
    {
        QTest::addColumn<bool>("longerFirst");
        QTest::addRow("longer first") << true;
        QTest::addRow("shorter first") << false;
    }
    void longestRuleWinsInEitherOrder()
    {
        QFETCH(bool, longerFirst);
        const Rules::Rule longer { "統一超商", "早餐", "" };
        const Rules::Rule shorter { "超商", "飲料", "信用卡" };
        const QList<Rules::Rule> rules = longerFirst ? QList { longer, shorter } : QList { shorter, longer };
        const Rules::Rule *found = Rules::match(rules, "統一超商信義店");
        QVERIFY(found);
        QCOMPARE(Rules::label(*found), "統一超商 → 早餐");
    }

    void rulesStored()
    {
        DataFixture f;
        f.makeLedger("Default", { "202611" }, "202611");
        Open db;
        // No rules and no rules table until the first put.
        QVERIFY(Rules::load(kConnection).isEmpty());
        QVERIFY(!LedgerDatabase::tableExists(kConnection, Rules::kTable));
        writeDirectly(kConnection, [&](WriteTransaction &tx) { return Rules::put(tx, { "全聯", "日用品", "" }); });
        writeDirectly(kConnection, [&](WriteTransaction &tx) {
            return Rules::put(tx, { "台灣中油", "加油", "信用卡" });
        });
        // A second put with the same text replaces its name, and 全聯 is still loaded first.
        writeDirectly(kConnection, [&](WriteTransaction &tx) { return Rules::put(tx, { "全聯", "食品", "" }); });
        QCOMPARE(Rules::load(kConnection),
            QList<Rules::Rule>({ { "全聯", "食品", "" }, { "台灣中油", "加油", "信用卡" } }));
        // The rules table is not taken for a month.
        QCOMPARE(LedgerDatabase::monthTables(LedgerDatabase::tableList(kConnection)), QStringList({ "202611" }));
        // A rule an entry could not hold is refused and the stored ones stay.
        for (const Rules::Rule &bad : QList<Rules::Rule> { { "", "早餐", "" }, { "全聯", "", "" },
                 { "全聯", "一二三四五六七八九十一", "" }, { "全聯", "早餐", "信用卡付" } }) {
            QVERIFY(!Rules::problem(bad).isEmpty());
            // The whole save fails: 統一 is not stored either.
            QVERIFY_THROWS_EXCEPTION(Exception, writeDirectly(kConnection, [&](WriteTransaction &tx) {
                return Rules::save(tx, { { "統一", "早餐", "" }, bad });
            }));
        }
        QCOMPARE(Rules::load(kConnection).size(), 2);
        // save replaces every stored rule with the given list.
        writeDirectly(kConnection, [&](WriteTransaction &tx) { return Rules::save(tx, { { "統一", "早餐", "" } }); });
        QCOMPARE(Rules::load(kConnection), QList<Rules::Rule>({ { "統一", "早餐", "" } }));
    }

    // Rules name what the file leaves unnamed, and never what it names itself.
    void rulesInImports()
    {
        DataFixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        Open db;
        const QList<Rules::Rule> rules = { { "全聯", "日用品", "" }, { "中油", "加油", "信用卡" } };
        EInvoiceImport::Options options;
        options.rules = rules;
        // The first invoice's seller matches 中油, which also sets the method 信用卡; the second seller
        // matches nothing, but its item 全聯禮券 matches 全聯. Without a method in options it is 現金.
        const CsvImport::Plan invoices = EInvoiceImport::plan(kConnection,
            EInvoiceFile::parse(kHeader + "M|手機條碼|/A|20261103|1|台灣中油|AB00000001|161|開立|\n"
                                          "M|手機條碼|/A|20261103|1|某商店|AB00000002|20|開立|\n"
                                          "D|AB00000002|20|全聯禮券|\n"),
            options);
        QCOMPARE(outcomes(invoices),
            QStringList({ "3:add 2026-11-03 加油 信用卡 161 台灣中油 中油 → 加油（信用卡）",
                "4:add 2026-11-03 日用品 現金 20 某商店：全聯禮券 全聯 → 日用品" }));

        const QString csv = QStringLiteral("日期,說明,名稱,金額\n"
                                           "2026/11/5,全聯福利中心,,-300\n"
                                           "2026/11/6,全聯福利中心,水果,-200\n"
                                           "2026/11/7,中油加油站,,-1000\n"
                                           "2026/11/8,某商店,,-50\n");
        CsvImport::Options o;
        o.columns[CsvImport::Date] = 0;
        o.columns[CsvImport::Summary] = 1;
        o.columns[CsvImport::Name] = 2;
        o.columns[CsvImport::Amount] = 3;
        o.method = "轉帳";
        o.rules = rules;
        QCOMPARE(outcomes(CsvImport::plan(kConnection, Csv::parse(csv), o)),
            QStringList({ "2:add 2026-11-05 日用品 轉帳 300 全聯福利中心 全聯 → 日用品",
                "3:add 2026-11-06 水果 轉帳 200 全聯福利中心", "4:add 2026-11-07 加油 信用卡 1000 中油加油站 中油 → 加油（信用卡）",
                "5:add 2026-11-08  轉帳 50 某商店" }));
        // A method column the file has stands; a rule's method only fills in for a file without one.
        CsvImport::Options withMethods = o;
        // The file's 現金 stands; the rule still names the entry and is shown.
        withMethods.columns[CsvImport::Method] = 4;
        const QString methods = QStringLiteral("日期,說明,名稱,金額,付款\n2026/11/7,中油加油站,,-1000,現金\n");
        QCOMPARE(outcomes(CsvImport::plan(kConnection, Csv::parse(methods), withMethods)),
            QStringList({ "2:add 2026-11-07 加油 現金 1000 中油加油站 中油 → 加油（信用卡）" }));
        // Without a name column, a line no rule names gets the default name of its type.
        o.columns[CsvImport::Name] = -1;
        o.columns[CsvImport::Amount] = 2;
        const QString noNames = QStringLiteral("日期,說明,金額\n2026/11/8,某商店,-50\n2026/11/9,利息,7\n");
        QCOMPARE(outcomes(CsvImport::plan(kConnection, Csv::parse(noNames), o)),
            QStringList({ "2:add 2026-11-08 其他支出 轉帳 50 某商店", "3:add 2026-11-09 其他收入 轉帳 7 利息" }));
    }

    // An issued invoice is an expense and a voided one is skipped; any other
    // status (a return, a cancellation, none at all) is held apart until ticked.
    void statusesHeldUnlessKnown_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("outcome");
        const QString held = "held";
        QTest::addRow("issued") << "開立"
                                << "add";
        QTest::addRow("confirmed") << "已確認"
                                   << "add";
        QTest::addRow("issued and confirmed") << "開立(已確認)"
                                              << "add";
        QTest::addRow("allowance") << "折讓"
                                   << "add";
        QTest::addRow("voided among other words") << "已作廢"
                                                  << "skipped";
        QTest::addRow("returned") << "已退貨" << held;
        QTest::addRow("cancelled") << "註銷" << held;
        QTest::addRow("empty") << "" << held;
        // A null status builds a file without the status column at all; the empty string gives a
        // column that is blank.
        QTest::addRow("no status column") << QString() << "add";
    }
    void statusesHeldUnlessKnown()
    {
        QFETCH(QString, status);
        QFETCH(QString, outcome);
        DataFixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        Open db;
        const QString text = status.isNull()
            ? QStringLiteral("表頭=M|發票號碼|發票日期|商店店名|總金額|\nM|AB00000001|20261103|書店|300|\n")
            : QStringLiteral("表頭=M|發票號碼|發票日期|商店店名|總金額|發票狀態|\nM|AB00000001|20261103|書店|300|%1|\n")
                  .arg(status);
        CsvImport::Plan plan = EInvoiceImport::plan(kConnection, EInvoiceFile::parse(text), {});
        const CsvImport::Outcome got = plan.lines.outcome(0);
        // An unexpected outcome prints its reason, so a failure shows why.
        QCOMPARE(got == CsvImport::Outcome::Add            ? QStringLiteral("add")
                : got == CsvImport::Outcome::Skipped       ? QStringLiteral("skipped")
                : got == CsvImport::Outcome::UnknownStatus ? QStringLiteral("held")
                                                           : plan.lines[0].reason,
            outcome);
        // Applies the plan as it stands at each call, so ticking a line changes what it writes.
        const auto imported = [&] {
            return writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); });
        };
        if (outcome != "held") {
            QCOMPARE(imported(), outcome == "add" ? 1 : 0);
            return;
        }
        QCOMPARE(plan.lines[0].reason,
            status.isEmpty() ? QStringLiteral("發票狀態是空的，不知道是否已退貨或註銷；勾選才會匯入。")
                             : QStringLiteral("發票狀態「%1」不是開立或作廢；勾選才會匯入。").arg(status));
        // A held line is not chosen until ticked, so applying writes nothing.
        QCOMPARE(plan.chosenCount(false), 0);
        QCOMPARE(imported(), 0);
        QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202611\"").value(0), "0");
        // Ticked, the held line imports under 其他支出 with the shop as summary.
        plan.choose(0, true);
        QCOMPARE(plan.chosenCount(false), 1);
        QCOMPARE(imported(), 1);
        QCOMPARE(f.rows("SELECT 帳目名稱, 金額, 摘要 FROM \"202611\""), QStringList({ "其他支出|300|書店" }));
    }

    // Dates and amounts as the entry dialog takes them: its range (1912 to a
    // year ahead of today), full-width digits, and a number too long named so.
    void datesAndAmountsAsTheEntryDialogTakes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("outcome");
        // Today is 2026-11-20, so the last accepted day is 2027-11-20.
        const QString range = "，不在可記帳的範圍內（1912-01-01 到 2027-11-20）。";
        // ROC year 115 + 1911 = 2026.
        QTest::addRow("ROC date") << "1151103"
                                  << "150"
                                  << "add 2026-11-03 150";
        QTest::addRow("full-width amount") << "20261103"
                                           << "１,２８０"
                                           << "add 2026-11-03 1280";
        QTest::addRow("full-width date") << "２０２６１１０３"
                                         << "150"
                                         << "add 2026-11-03 150";
        QTest::addRow("first day") << "19120101"
                                   << "150"
                                   << "add 1912-01-01 150";
        QTest::addRow("last day, a year ahead") << "20271120"
                                                << "150"
                                                << "add 2027-11-20 150";
        QTest::addRow("a day after the last") << "20271121"
                                              << "150"
                                              << "refused 日期「20271121」即 2027-11-21" + range;
        // ROC 999 + 1911 = 2910, past the range.
        QTest::addRow("ROC 999") << "9991231"
                                 << "150"
                                 << "refused 日期「9991231」即 2910-12-31" + range;
        // ROC year 0 is 1911, before 1912.
        QTest::addRow("ROC year 0") << "0000101"
                                    << "150"
                                    << "refused 日期「0000101」即 1911-01-01" + range;
        // A Gregorian date has no converted form in the message; mid(1) drops the range text's
        // leading comma.
        QTest::addRow("before the ROC") << "1911-12-31"
                                        << "150"
                                        << "refused 日期「1911-12-31」" + range.mid(1);
        // The limit 2,147,483,647 is the largest signed 32-bit integer.
        QTest::addRow("twenty digits") << "20261103"
                                       << "12345678901234567890"
                                       << "refused 金額「12345678901234567890」太大：一筆最多 2,147,483,647 元。";
        QTest::addRow("words") << "20261103"
                               << "一百"
                               << "refused 金額「一百」不是可讀的數字。";
    }
    void datesAndAmountsAsTheEntryDialogTakes()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, outcome);
        DataFixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        Open db;
        const CsvImport::Plan plan = EInvoiceImport::plan(kConnection,
            EInvoiceFile::parse(QStringLiteral("表頭=M|發票號碼|發票日期|總金額|發票狀態|\nM|AB00000001|%1|%2|開立|\n")
                                    .arg(date, amount)),
            {});
        const CsvImport::Line line = plan.lines[0];
        QCOMPARE(line.outcome == CsvImport::Outcome::Add
                ? QStringLiteral("add %1 %2").arg(line.values.date).arg(line.values.amount)
                : "refused " + line.reason,
            outcome);
    }

    // A line past the cap is not read but refused with its length, the rest
    // of the file read as before; a header line past it ends the reading.
    void overlongLineRefusedWithItsLength()
    {
        // 15 characters of "D|AB00000001|5|", 20,000 of 品 and the closing '|' make 20,016.
        const QString longLine = "D|AB00000001|5|" + QString(20'000, u'品') + "|";
        const EInvoiceFile::Content content = EInvoiceFile::parse(kHeader
            + "M|手機條碼|/ABC|20261103|1|書店|AB00000001|150|開立|\n" + longLine + "\nD|AB00000001|150|字典|\n");
        // The overlong line becomes an orphan with no number; the next D line still joins the
        // invoice.
        QCOMPARE(described(content), QStringList({ "AB00000001 2026-11-03 150 -0 [字典=150]", "orphan line 4 " }));
        QCOMPARE(content.orphans[0].reason, "第 4 行有 20,016 個字元，超過每行 10,000 個字元的上限，這一行沒有讀取。");
        // The orphan keeps only a short excerpt, not the whole line.
        QVERIFY(content.orphans[0].source.join(QString()).size() < 100);
        try {
            // "表頭=M|" is 5 characters, plus 10,000 and the closing '|', giving 10,006; a header
            // past the cap ends reading with an exception.
            EInvoiceFile::parse("表頭=M|" + QString(10'000, u'欄') + "|\n");
            QFAIL("read a header past the cap");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), "第 1 行有 10,006 個字元，超過每行 10,000 個字元的上限，這一行沒有讀取。");
        }
    }

    // Reading and checking a long file report their progress and can be stopped.
    void readingAndCheckingStop()
    {
        QString text = kHeader;
        // 5,000 M lines plus two header lines make 5,002 lines, the last progress report.
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("M|手機條碼|/ABC|20261103|1|店|AB%1|10|開立|\n").arg(i, 8, 10, QLatin1Char('0'));
        QList<std::pair<qint64, qint64>> calls;
        const EInvoiceFile::Content content = EInvoiceFile::parse(text, [&](qint64 done, qint64 total) {
            calls.append({ done, total });
            return true;
        });
        QCOMPARE(content.invoices.size(), 5000);
        QVERIFY(calls.size() > 2);
        QCOMPARE(calls.last(), std::make_pair(qint64(5002), qint64(5002)));
        int reports = 0;
        // The first call returns true and the second false, so reading stops right after the
        // second report.
        const auto stopSecond = [&](qint64, qint64) { return ++reports < 2; };
        QVERIFY_THROWS_EXCEPTION(CsvImport::Cancelled, EInvoiceFile::parse(text, stopSecond));
        QCOMPARE(reports, 2);

        DataFixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        Open db;
        reports = 0;
        // Planning reports progress too and stops the same way.
        QVERIFY_THROWS_EXCEPTION(CsvImport::Cancelled, EInvoiceImport::plan(kConnection, content, {}, stopSecond));
        QCOMPARE(reports, 2);
    }

    // The size a year of a busy carrier never reaches: read, planned and written in one go.
    void fiftyThousandInvoices()
    {
        QString text = kHeader;
        for (int i = 0; i < 50000; ++i) {
            const QString number = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
            // For i = 49999: month 1 + 7 = 8, day 1 + 19 = 20, amount 10 + 499 = 509, as checked
            // below.
            text += QStringLiteral("M|手機條碼|/ABC|2026%1%2|1|商店%3|%4|%5|開立|\nD|%4|%5|品項%3|\n")
                        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(i)
                        .arg(number)
                        .arg(10 + i % 990);
        }
        DataFixture f(QDate(2026, 11, 20));
        // No month tables yet: the import creates each month it needs.
        f.makeLedger("Default", {}, "202601");
        Open db;
        const EInvoiceFile::Content content = EInvoiceFile::parse(text);
        QCOMPARE(content.invoices.size(), 50000);
        const CsvImport::Plan plan = EInvoiceImport::plan(kConnection, content, {});
        QCOMPARE(plan.count(CsvImport::Outcome::Add), 50000);
        QCOMPARE(
            writeDirectly(kConnection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); }), 50000);
        QCOMPARE(f.rows("SELECT COUNT(*) FROM 已匯入發票"), QStringList({ "50000" }));
        QCOMPARE(f.rows("SELECT 日期, 金額, 摘要 FROM \"202608\" WHERE 摘要 LIKE '商店49999：%'"),
            QStringList({ "2026-08-20|509|商店49999：品項49999" }));
        // A second plan finds every invoice already imported.
        QCOMPARE(EInvoiceImport::plan(kConnection, content, {}).count(CsvImport::Outcome::Duplicate), 50000);
    }
};

QTEST_GUILESS_MAIN(TestEInvoice)
#include "tst_einvoice.moc"
