// SPDX-License-Identifier: GPL-3.0-or-later
// The invoice lottery: the prize each number wins, the two-month periods and
// their claim dates, the numbers read from a pasted announcement, and the
// check over the invoices the ledger holds (imported from a carrier or typed
// with an entry from a paper invoice).
#include "Fixture.h"

#include "core/einvoice/EInvoiceFile.h"
#include "core/einvoice/EInvoiceImport.h"
#include "core/ledger/ChangeLog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/lottery/Lottery.h"
#include "core/lottery/LotteryBook.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"

#include <QSignalSpy>
#include <QTest>

using Lottery::PrizeKind;

namespace {
// Fixed winning numbers for all tests: three first-prize numbers, two extra sixth-prize endings,
// and two cloud numbers with their amounts, the second including its two letters.
Lottery::WinningNumbers drawn()
{
    Lottery::WinningNumbers n;
    n.special = QStringLiteral("12345678");
    n.grand = QStringLiteral("87654321");
    n.first = { QStringLiteral("11122233"), QStringLiteral("44455566"), QStringLiteral("77788899") };
    n.extraSixth = { QStringLiteral("705"), QStringLiteral("233") };
    n.cloud = { { QStringLiteral("31415899"), 2000 }, { QStringLiteral("CD27182818"), 1000000 } };
    return n;
}

// An expense entry of quantity 1 whose total equals its amount.
Entry expense(const QString &date, int amount, const QString &summary)
{
    return { QStringLiteral("早餐"), date, QStringLiteral("支出"), QStringLiteral("現金"), amount, 1, amount, summary };
}

// A carrier download with invoices on both sides of a period's end.
const QString kCarrier
    = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\n"
                     "M|手機條碼|/ABC|20261031|1|超市|AA11122233|90|開立|\n"
                     "M|手機條碼|/ABC|20261101|1|全聯福利中心|AB99992233|150|開立|\n"
                     "M|手機條碼|/ABC|20261231|1|便利商店|CD31415899|45|開立|\n"
                     "M|手機條碼|/ABC|20270101|1|早餐店|EF11122233|60|開立|\n");

// Formats each win as "number, prize name, amount", with " recorded" added when a recorded income
// matches it, e.g. "CD31415899 雲端發票專屬獎 2000 recorded".
QStringList kinds(const QList<LotteryBook::Win> &wins)
{
    QStringList out;
    for (const LotteryBook::Win &w : wins)
        out << QStringLiteral("%1 %2 %3%4")
                   .arg(w.invoice.number, Lottery::prizeName(w.prize.kind))
                   .arg(w.prize.amount)
                   .arg(w.recorded ? QStringLiteral(" recorded") : QString());
    return out;
}
}

class TestLottery : public QObject {
    Q_OBJECT
private slots:
    void prizes_data();
    void prizes();
    void periods_data();
    void periods();
    void claimDates_data();
    void claimDates();
    void announcements_data();
    void announcements();
    void announcementsRefused_data();
    void announcementsRefused();
    void typedNumbersChecked_data();
    void typedNumbersChecked();
    void checkAcrossTheNewYear();
    void paperInvoices();
};

void TestLottery::prizes_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("onCarrier");
    QTest::addColumn<PrizeKind>("kind");
    QTest::addColumn<qint64>("amount");
    using K = PrizeKind;
    // Every number is two letters then eight digits; prizes match the digits from the right, and
    // the letters count only for the second cloud number.
    QTest::addRow("特別獎") << "AB12345678" << false << K::Special << qint64(10'000'000);
    // The two big prizes have no smaller ones for the last digits.
    QTest::addRow("特別獎 but the first digit") << "AB02345678" << false << K::None << qint64(0);
    QTest::addRow("特獎") << "AB87654321" << false << K::Grand << qint64(2'000'000);
    QTest::addRow("特獎 but the first digit") << "AB97654321" << false << K::None << qint64(0);
    QTest::addRow("頭獎") << "AB44455566" << false << K::First << qint64(200'000);
    // The last seven digits 4455566 match the first prize 44455566; the leading 9 does not.
    QTest::addRow("二獎: last 7") << "AB94455566" << false << K::Second << qint64(40'000);
    QTest::addRow("三獎: last 6") << "AB99455566" << false << K::Third << qint64(10'000);
    QTest::addRow("四獎: last 5") << "AB99955566" << false << K::Fourth << qint64(4'000);
    QTest::addRow("五獎: last 4") << "AB99995566" << false << K::Fifth << qint64(1'000);
    QTest::addRow("六獎: last 3") << "AB99999566" << false << K::Sixth << qint64(200);
    // Only two matching digits win nothing; the smallest prize needs three.
    QTest::addRow("last 2 only") << "AB99999966" << false << K::None << qint64(0);
    // The first seven digits match 44455566, but the last does not, and matching runs from the
    // right, so nothing is won.
    QTest::addRow("the first seven, not the last") << "AB44455560" << false << K::None << qint64(0);
    // Any of the three first-prize numbers counts: 00088899 shares its last five digits, 88899,
    // with 77788899.
    QTest::addRow("third 頭獎 number counts") << "ZZ00088899" << false << K::Fourth << qint64(4'000);
    QTest::addRow("增開六獎") << "AB00000705" << false << K::ExtraSixth << qint64(200);
    // 705 must be the last three digits; the same digits elsewhere win nothing.
    QTest::addRow("增開六獎 in the middle only") << "AB00705000" << false << K::None << qint64(0);
    // 五獎 by a 頭獎 and 增開六獎 at once would be 1,200; one invoice takes one prize, the larger.
    QTest::addRow("五獎 and 增開六獎: the larger") << "AB99992233" << false << K::Fifth << qint64(1'000);
    // Last three of the third 頭獎 (六獎, 200) and a cloud prize (2,000).
    QTest::addRow("cloud prize and 六獎: the larger") << "CD31415899" << true << K::Cloud << qint64(2'000);
    // Off the carrier the cloud prize does not apply, so only the 六獎 for the ending 899 is left.
    QTest::addRow("cloud number on paper: only 六獎") << "CD31415899" << false << K::Sixth << qint64(200);
    QTest::addRow("cloud number with its letters") << "CD27182818" << true << K::Cloud << qint64(1'000'000);
    // The cloud number drawn with letters needs those letters; the same digits behind EF win
    // nothing.
    QTest::addRow("cloud number, other letters") << "EF27182818" << true << K::None << qint64(0);
    // Surrounding spaces are trimmed and lower-case letters are accepted.
    QTest::addRow("lower case and spaces") << " ab44455566 " << false << K::First << qint64(200'000);
    // A number that is a digit short, or a letter short, wins nothing rather than being matched.
    QTest::addRow("seven digits") << "AB4445556" << false << K::None << qint64(0);
    QTest::addRow("one letter") << "A44455566" << false << K::None << qint64(0);
}

void TestLottery::prizes()
{
    QFETCH(QString, number);
    QFETCH(bool, onCarrier);
    QFETCH(PrizeKind, kind);
    QFETCH(qint64, amount);
    // The third argument says whether the invoice is on a carrier, which alone decides cloud
    // prizes.
    const Lottery::Prize prize = Lottery::prizeFor(drawn(), number, onCarrier);
    QCOMPARE(prize.kind, kind);
    QCOMPARE(prize.amount, amount);
}

void TestLottery::periods_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("months");
    // The key is the ROC year (the year minus 1911) in three digits followed by the period's first
    // month in two: 2026 February gives 115 and 01.
    QTest::addRow("2 月 28 日") << QDate(2026, 2, 28) << "11501"
                                << "115年1-2月" << QStringList { "202601", "202602" };
    QTest::addRow("leap day") << QDate(2024, 2, 29) << "11301"
                              << "113年1-2月" << QStringList { "202401", "202402" };
    QTest::addRow("3 月 1 日") << QDate(2026, 3, 1) << "11503"
                               << "115年3-4月" << QStringList { "202603", "202604" };
    QTest::addRow("New Year's Eve") << QDate(2026, 12, 31) << "11511"
                                    << "115年11-12月" << QStringList { "202611", "202612" };
    QTest::addRow("New Year's Day") << QDate(2027, 1, 1) << "11601"
                                    << "116年1-2月" << QStringList { "202701", "202702" };
    // 2010 gives ROC year 99, padded to "099" in the key, while the name keeps "99年"; its month
    // tables are "201009" and "201010".
    QTest::addRow("before ROC 100") << QDate(2010, 10, 31) << "09909"
                                    << "99年9-10月" << QStringList { "201009", "201010" };
}

void TestLottery::periods()
{
    QFETCH(QDate, date);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QStringList, months);
    // Each period must contain its date, but neither the day before its first day nor the day
    // after its last.
    const Lottery::Period p = Lottery::periodOf(date);
    QCOMPARE(p.key(), key);
    QCOMPARE(p.name(), name);
    QCOMPARE(p.monthTables(), months);
    QVERIFY(p.contains(date));
    QVERIFY(!p.contains(p.firstDay().addDays(-1)));
    QVERIFY(!p.contains(p.lastDay().addDays(1)));
    // From the key, and from each of its month tables, the same period is found again; next and
    // previous undo each other.
    QCOMPARE(Lottery::periodOfKey(key), p);
    for (const QString &month : months)
        QCOMPARE(Lottery::periodOfMonth(month), p);
    QCOMPARE(p.next().previous(), p);
}

void TestLottery::claimDates_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDate>("draw");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("until");
    // Each row follows one rule: drawn on the 25th of the month after the period, claimed from the
    // 6th of the next month until the 5th three months after that. 11501 gives 25 March, 6 April
    // and 5 July.
    QTest::addRow("1-2月") << "11501" << QDate(2026, 3, 25) << QDate(2026, 4, 6) << QDate(2026, 7, 5);
    QTest::addRow("9-10月: claimed into the next year")
        << "11509" << QDate(2026, 11, 25) << QDate(2026, 12, 6) << QDate(2027, 3, 5);
    QTest::addRow("11-12月: drawn in the next ROC year")
        << "11511" << QDate(2027, 1, 25) << QDate(2027, 2, 6) << QDate(2027, 5, 5);
}

void TestLottery::claimDates()
{
    QFETCH(QString, period);
    QFETCH(QDate, draw);
    QFETCH(QDate, from);
    QFETCH(QDate, until);
    // The key must name a valid period before its dates are asked for.
    const Lottery::Period p = Lottery::periodOfKey(period);
    QVERIFY(p.isValid());
    QCOMPARE(Lottery::drawDate(p), draw);
    QCOMPARE(Lottery::claimFrom(p), from);
    QCOMPARE(Lottery::claimUntil(p), until);
    // The period the dialog opens on: the last one drawn by the day.
    QCOMPARE(Lottery::lastDrawn(draw), p);
    QCOMPARE(Lottery::lastDrawn(draw.addDays(-1)), p.previous());
    // By the last claim day the next period is drawn too: 11501 ends its claims on 5 July, after
    // 11503 was drawn on 25 May.
    QCOMPARE(Lottery::lastDrawn(until), p.next());
}

void TestLottery::announcements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("grand");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("extraSixth");

    // As the ministry's page reads when selected and copied: a table turned
    // into lines, each prize's rule beside its numbers, amounts and digit
    // counts among them.
    QTest::addRow("ministry page") << QStringLiteral(
        "財政部稅務入口網\n"
        "115年01月、02月 統一發票中獎號碼單\n"
        "獎別\t中獎號碼\t獎金\n"
        "特別獎\t12345678\t同期統一發票收執聯8位數號碼與特別獎號碼相同者"
        "獎金1,000萬元\n"
        "特獎\t87654321\t同期統一發票收執聯8位數號碼與特獎號碼相同者獎金200萬元\n"
        "頭獎\t11122233\n44455566\n77788899\t"
        "同期統一發票收執聯8位數號碼與頭獎號碼相同者獎金20萬元\n"
        "二獎\t同期統一發票收執聯末7 位數號碼與頭獎中獎號碼末7 位相同者各得獎金4萬元\n"
        "三獎\t末6 位相同者各得獎金1萬元\n"
        "四獎\t末5 位相同者各得獎金4千元\n"
        "五獎\t末4 位相同者各得獎金1千元\n"
        "六獎\t末3 位相同者各得獎金2百元\n"
        "增開六獎\t705、 316\t同期統一發票收執聯末3位數號碼與增開六獎號碼相同者"
        "各得獎金 200 元\n"
        "領獎期間自115年04月06日起至115年07月05日止，"
        "請於領獎期間內攜帶 10 張以內發票前往代發獎金單位領獎。\n")
                                   << "11501"
                                   << "12345678"
                                   << "87654321" << QStringList { "11122233", "44455566", "77788899" }
                                   << QStringList { "705", "316" };
    // A news article or a forwarded message: full-width digits and colons,
    // numbers on lines of their own, no 增開六獎 this time.
    QTest::addRow("news article") << QStringLiteral("統一發票115年11-12月中獎號碼出爐！\n"
                                                    "特別獎：３４５６７８９０\n"
                                                    "特獎：０９８７６５４３\n"
                                                    "頭獎：\n"
                                                    "２２２３３３４４\n"
                                                    "５５５６６６７７\n"
                                                    "８８８９９９００\n"
                                                    "增開六獎：無\n"
                                                    "對中頭獎末 3 碼就有 200 元，別忘了 116年2月6日起領獎。\n")
                                  << "11511"
                                  << "34567890"
                                  << "09876543" << QStringList { "22233344", "55566677", "88899900" } << QStringList {};
    // Only the numbers, as some sites list them; no period named.
    QTest::addRow("numbers only") << QStringLiteral("特別獎 12345678 特獎 87654321 頭獎 11122233 44455566 "
                                                    "增開六獎 705")
                                  << ""
                                  << "12345678"
                                  << "87654321" << QStringList { "11122233", "44455566" } << QStringList { "705" };
}

void TestLottery::announcements()
{
    QFETCH(QString, text);
    QFETCH(QString, period);
    QFETCH(QString, special);
    QFETCH(QString, grand);
    QFETCH(QStringList, first);
    QFETCH(QStringList, extraSixth);
    // parseAnnouncement gives the numbers and, when the text names one, the period.
    const Lottery::Announcement a = Lottery::parseAnnouncement(text);
    QCOMPARE(a.period ? a.period->key() : QString(), period);
    QCOMPARE(a.numbers.special, special);
    QCOMPARE(a.numbers.grand, grand);
    QCOMPARE(a.numbers.first, first);
    QCOMPARE(a.numbers.extraSixth, extraSixth);
    // Whatever is read successfully must also pass the same check typed numbers go through.
    QCOMPARE(Lottery::problem(a.numbers), QString());
}

void TestLottery::announcementsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A text that has a 特別獎 and 頭獎 but no 特獎 is refused with a message naming the missing prize.
    QTest::addRow("no 特獎") << QStringLiteral("特別獎 12345678\n頭獎 11122233\n") << "找不到特獎";
    // A number one digit short is no number: better refused than a wrong prize.
    QTest::addRow("頭獎 one digit short")
        << QStringLiteral("特別獎 12345678 特獎 87654321 頭獎 1112223") << "找不到頭獎";
    // Two 特別獎 numbers in one paste are refused rather than one being picked.
    QTest::addRow("two announcements pasted")
        << QStringLiteral("特別獎 12345678 特獎 87654321 頭獎 11122233\n特別獎 23456789 特獎 98765432 頭獎 22233344")
        << "不只一個特別獎";
    QTest::addRow("not an announcement") << QStringLiteral("今天買了早餐 80 元") << "找不到特別獎";
}

void TestLottery::announcementsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Each row must throw; returning at all fails the test.
    try {
        Lottery::parseAnnouncement(text);
        QFAIL("read");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestLottery::typedNumbersChecked_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("extraSixth");
    QTest::addColumn<QString>("problem");
    // numbersIn splits on commas and spaces, full-width ones too, and turns full-width digits into
    // ASCII.
    QTest::addRow("fine, full-width and commas") << "１１１２２２３３，44455566"
                                                 << "705"
                                                 << "";
    // There must be one to three 頭獎 numbers: none and four are both refused with the same message.
    QTest::addRow("no 頭獎") << ""
                             << ""
                             << "頭獎號碼要有一到三個";
    QTest::addRow("four 頭獎") << "11111111 22222222 33333333 44444444"
                               << ""
                               << "頭獎號碼要有一到三個";
    // A bad number is refused with the number itself named in the message.
    QTest::addRow("頭獎 with a letter") << "1112223A"
                                        << ""
                                        << "1112223A";
    QTest::addRow("增開六獎 of four digits") << "11122233"
                                             << "7051"
                                             << "7051";
}

void TestLottery::typedNumbersChecked()
{
    QFETCH(QString, first);
    QFETCH(QString, extraSixth);
    QFETCH(QString, problem);
    // Starting from the drawn numbers leaves only the two typed lists to vary.
    Lottery::WinningNumbers n = drawn();
    n.first = Lottery::numbersIn(first);
    n.extraSixth = Lottery::numbersIn(extraSixth);
    const QString found = Lottery::problem(n);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

// Imported e-invoices of 11-12月 win; those of October and January, whose
// numbers would win too, belong to other periods. The numbers are kept per
// period and checked again after a later import.
void TestLottery::checkAcrossTheNewYear()
{
    // The ledger opens with a table for October 2026, and the period checked is 11511, November
    // and December 2026.
    DataFixture f(QDate(2027, 2, 10));
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("202610") }, QStringLiteral("202610"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const Lottery::Period period = Lottery::periodOfKey(QStringLiteral("11511"));

    QSignalSpy changed(&doc, &LedgerDocument::lotteryChanged);
    // Saving numbers for a period signals lotteryChanged once, and stores them for that period
    // only: the next period has none.
    doc.saveLotteryNumbers(period, drawn());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(LotteryBook::numbers(doc.connectionName(), period), drawn());
    QVERIFY(!LotteryBook::numbers(doc.connectionName(), period.next()));
    // With no invoices in the ledger yet, checking finds no win.
    QVERIFY(LotteryBook::check(doc.connectionName(), period, drawn()).isEmpty());

    const CsvImport::Plan plan
        = EInvoiceImport::plan(doc.connectionName(), EInvoiceFile::parse(kCarrier), EInvoiceImport::Options {});
    // All four carrier invoices are imported, on both sides of the period: 31 October, 1 November,
    // 31 December and 1 January.
    QCOMPARE(doc.importEntries(plan, false), 4);
    const QList<LotteryBook::Win> wins = LotteryBook::check(doc.connectionName(), period, drawn());
    // Only the November and December invoices count: CD31415899, on a carrier, takes the 2,000
    // cloud prize, and AB99992233 takes 五獎 for 2233. AA11122233 and EF11122233 would win 頭獎, but
    // belong to other periods.
    QCOMPARE(kinds(wins), QStringList({ "CD31415899 雲端發票專屬獎 2000", "AB99992233 五獎 1000" }));
    // Each win carries the entry its invoice was imported as, with the store as the summary and
    // the invoice total.
    QVERIFY(wins[0].invoice.entry);
    QCOMPARE(wins[0].invoice.entry->date, "2026-12-31");
    QCOMPARE(wins[0].invoice.entry->summary, "便利商店");
    QCOMPARE(wins[0].invoice.entry->total, 45);
    // The January invoice wins only in the next period's check, here with the same numbers passed
    // in.
    QCOMPARE(kinds(LotteryBook::check(doc.connectionName(), period.next(), drawn())),
        QStringList({ "EF11122233 頭獎 200000" }));

    // A prize recorded as income is known as recorded.
    doc.addEntry(QStringLiteral("202702"),
        { LotteryBook::kPrizeItem, QStringLiteral("2027-02-10"), QStringLiteral("收入"), QStringLiteral("現金"), 2000,
            1, 2000, LotteryBook::prizeSummary(QStringLiteral("CD31415899"), wins[0].prize) });
    // The income entry with the prize item and the summary built from the number and the prize
    // marks that win as recorded, even though it sits in February's table, outside the period.
    QCOMPARE(kinds(LotteryBook::check(doc.connectionName(), period, drawn())).first(),
        "CD31415899 雲端發票專屬獎 2000 recorded");

    // Numbers typed again replace the period's; a record says what they were.
    Lottery::WinningNumbers corrected = drawn();
    // Only the extra sixth-prize list is changed, to a single number.
    corrected.extraSixth = { QStringLiteral("316") };
    doc.saveLotteryNumbers(period, corrected);
    QCOMPARE(LotteryBook::numbers(doc.connectionName(), period)->extraSixth, QStringList { "316" });
    // Reading the change log from the start, only the lottery records are kept.
    QList<ChangeLog::Record> records;
    for (const ChangeLog::Record &r : ChangeLog::since(doc.connectionName(), 0))
        if (r.kind == ChangeLog::kLottery)
            records << r;
    // Two saves make two records under the period's key, and the second one's before is the first
    // one's after, so the history chains.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].identity, "11511");
    QCOMPARE(records[1].before, records[0].after);
    QVERIFY(records[1].after.contains("316"));

    // Numbers with a problem are refused whole.
    Lottery::WinningNumbers wrong = corrected;
    // A seven-digit 特獎 makes the whole set fail; the stored numbers stay as they were.
    wrong.grand = QStringLiteral("8765432");
    QVERIFY_THROWS_EXCEPTION(Exception, doc.saveLotteryNumbers(period, wrong));
    QCOMPARE(LotteryBook::numbers(doc.connectionName(), period), corrected);
}

// A paper invoice's number lives in the invoice table, linked to its entry,
// never in the month table's columns; it wins no cloud prize, one number is
// one invoice, and a deleted entry leaves its number to be typed again.
void TestLottery::paperInvoices()
{
    // The ledger opens with a table for December 2026, inside period 11511.
    DataFixture f(QDate(2026, 12, 20));
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("202612") }, QStringLiteral("202612"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const QString c = doc.connectionName();
    const QString month = QStringLiteral("202612");

    // A typed paper number loses its spaces and hyphens and is upper-cased; full-width letters and
    // digits become ASCII.
    QCOMPARE(LotteryBook::paperNumber(QStringLiteral(" cd-3141 5899")), "CD31415899");
    QCOMPARE(LotteryBook::paperNumber(QStringLiteral("ＣＤ３１４１５８９９")), "CD31415899");
    // Each of these, a letter short, a digit short, a digit too many, a digit for a letter or a
    // letter for a digit, must be reported as a problem.
    for (const char *bad : { "C31415899", "CD3141589", "CD314158990", "1231415899", "CD3141589X" })
        QVERIFY2(!LotteryBook::paperNumberProblem(LotteryBook::paperNumber(QString::fromLatin1(bad))).isEmpty(), bad);

    // Adding an entry with a paper number returns the new entry's ID and links the number to it.
    const qint64 lunch = doc.addEntry(month, expense("2026-12-03", 120, "便當"), QStringLiteral("CD31415899"));
    QCOMPARE(LotteryBook::paperNumberOf(c, month, lunch), "CD31415899");
    // The invoice table holds the number, the month, the entry's ID and a paper flag of 1, while
    // the month table keeps only the entry's own columns.
    QCOMPARE(f.rows("SELECT 發票號碼, 月份, ID, 紙本 FROM 已匯入發票"),
        QStringList { QStringLiteral("CD31415899|202612|%1|1").arg(lunch) });
    QCOMPARE(f.rows("SELECT 摘要 FROM \"202612\""), QStringList { "便當" });

    const Lottery::Period period = Lottery::periodOfKey(QStringLiteral("11511"));
    // On paper CD31415899 wins only the 六獎 for its ending 899, not the cloud prize.
    const QList<LotteryBook::Win> wins = LotteryBook::check(c, period, drawn());
    QCOMPARE(kinds(wins), QStringList { "CD31415899 六獎 200" });
    QVERIFY(wins[0].invoice.paper);
    QCOMPARE(wins[0].invoice.entry->summary, "便當");

    // The same number on a second entry is refused, the entry with it.
    try {
        doc.addEntry(month, expense("2026-12-04", 60, "飲料"), QStringLiteral("CD31415899"));
        QFAIL("added");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains("2026/12/3") && e.message().contains("早餐"), qPrintable(e.message()));
    }
    // The second entry was refused with its number: the month table still holds one row.
    QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202612\""), QStringList { "1" });
    // Setting a malformed number on an existing entry throws instead of storing it.
    QVERIFY_THROWS_EXCEPTION(Exception, doc.setPaperInvoice(month, lunch, QStringLiteral("CD3141589")));

    // Corrected, then taken off.
    QVERIFY(doc.setPaperInvoice(month, lunch, QStringLiteral("CD44455566")));
    QCOMPARE(f.rows("SELECT 發票號碼 FROM 已匯入發票"), QStringList { "CD44455566" });
    QCOMPARE(kinds(LotteryBook::check(c, period, drawn())), QStringList { "CD44455566 頭獎 200000" });
    // An empty number takes the entry's invoice row away.
    QVERIFY(doc.setPaperInvoice(month, lunch, QString()));
    QCOMPARE(f.rows("SELECT COUNT(*) FROM 已匯入發票"), QStringList { "0" });

    // The entry deleted: its number still wins (the paper is still in the
    // drawer) and can be typed with the entry made again.
    QVERIFY(doc.setPaperInvoice(month, lunch, QStringLiteral("CD44455566")));
    // Deleting the entry leaves its invoice row, so the number still wins but has no entry.
    QCOMPARE(doc.removeEntry(month, lunch, *EntryRecord::read(c, month, lunch)).result,
        LedgerDocument::EntryOutcome::Written);
    const QList<LotteryBook::Win> orphan = LotteryBook::check(c, period, drawn());
    QCOMPARE(kinds(orphan), QStringList { "CD44455566 頭獎 200000" });
    QVERIFY(!orphan[0].invoice.entry);
    UndoStep step;
    // The last finished step is captured so it can be undone and redone below.
    connect(&doc, &LedgerDocument::stepDone, this, [&](const UndoStep &s) { step = s; });
    // Typing the number again with a new entry links the existing row to the new ID.
    const qint64 again = doc.addEntry(month, expense("2026-12-03", 120, "便當"), QStringLiteral("CD44455566"));
    QCOMPARE(f.rows("SELECT 發票號碼, ID FROM 已匯入發票"), QStringList { QStringLiteral("CD44455566|%1").arg(again) });

    // Taken back and made again, the entry keeps its ID and with it its number.
    doc.undo(step);
    QVERIFY(!LotteryBook::invoicesOf(c, period).first().entry);
    doc.redo(step);
    QCOMPARE(LotteryBook::invoicesOf(c, period).first().entry->id, again);
    QCOMPARE(LotteryBook::paperNumberOf(c, month, again), "CD44455566");

    // Each change of the invoice table is recorded with the entry's.
    QStringList invoiceRecords;
    for (const ChangeLog::Record &r : ChangeLog::since(c, 0))
        if (r.kind == ChangeLog::kInvoice)
            invoiceRecords << r.identity + (r.after.isEmpty() ? QStringLiteral(" gone") : QString());
    // Adding, replacing and clearing give the first four records; after the clear the number is
    // never marked gone again, since deleting the entry keeps its row.
    QCOMPARE(invoiceRecords,
        QStringList({ "CD31415899", "CD31415899 gone", "CD44455566", "CD44455566 gone", "CD44455566", "CD44455566" }));
}

QTEST_MAIN(TestLottery)
#include "tst_lottery.moc"
