// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/recurring/RecurringEntries.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"

#include <QTest>

using Schedule::monthIndex;

namespace {
// Turns a "yyyymm" literal into Schedule's month index, so each row and rule can be written as
// readable months; malformed text comes back as -1, as monthNames checks.
int month(const char *yyyymm)
{
    return monthIndex(QString::fromLatin1(yyyymm));
}

// Renders dates as ISO strings so a failing QCOMPARE prints both lists readably and they can be
// matched against plain string lists.
QStringList isoDates(const QList<QDate> &dates)
{
    QStringList out;
    for (const QDate &d : dates)
        out << d.toString(Qt::ISODate);
    return out;
}

// A rent series falling on the given day every given number of months from first, so by default
// the 5th of each month. Its type, method, total and summary are what the settle tests later read
// back from the month tables.
RecurringEntries::Series rent(const char *first, int day = 5, int every = 1)
{
    RecurringEntries::Series s;
    s.values = { QStringLiteral("房租"), QString(), QStringLiteral("支出"), QStringLiteral("匯款"), 12000, 1, 12000,
        QStringLiteral("五月街 3 號") };
    s.rule.day = day;
    s.rule.every = every;
    s.rule.firstMonth = month(first);
    return s;
}

// A salary on the 31st, which exercises clamping to a month's last day: in the settle test it is
// offered as 2005-11-30 but 2005-12-31.
RecurringEntries::Series salary(const char *first)
{
    RecurringEntries::Series s;
    s.values = { QStringLiteral("薪水"), QString(), QStringLiteral("收入"), QStringLiteral("匯款"), 50000, 1, 50000,
        QString() };
    s.rule.day = 31;
    s.rule.firstMonth = month(first);
    return s;
}

// Accepts every offered occurrence unchanged; tests then flip or edit single decisions in the
// returned list before settling.
QList<RecurringEntries::Decision> writeAll(const QList<RecurringEntries::Occurrence> &due)
{
    QList<RecurringEntries::Decision> out;
    for (const auto &o : due)
        out << RecurringEntries::Decision { o, true };
    return out;
}
}

// Schedule's date arithmetic is tested first without a database, then RecurringEntries against a
// fixture ledger through write transactions.
class TestRecurring : public QObject {
    Q_OBJECT
private slots:
    // Columns: day of month, step in months, first month, last month (empty for open-ended), count
    // (0 for unlimited), the day checked, months already handled, the month a series goes on again
    // from (empty for none) and the dates expected to be pending.
    void pending_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<QString>("notBefore");
        QTest::addColumn<QStringList>("dates");

        const QStringList none;
        // 2024 is a leap year, so the 31st clamps to 29 February, then returns to the 31st in
        // March.
        QTest::addRow("31st in a leap February")
            << 31 << 1 << "202401"
            << "" << 0 << QDate(2024, 3, 31) << none << "" << QStringList { "2024-01-31", "2024-02-29", "2024-03-31" };
        QTest::addRow("31st in a common year, March not yet due")
            << 31 << 1 << "202301"
            << "" << 0 << QDate(2023, 3, 30) << none << "" << QStringList { "2023-01-31", "2023-02-28" };
        // 2100 is divisible by 100 but not 400, so it has no 29 February and the 29th clamps to
        // the 28th.
        QTest::addRow("29th in 2100, no leap day")
            << 29 << 1 << "210002"
            << "" << 0 << QDate(2100, 2, 28) << none << "" << QStringList { "2100-02-28" };
        // 2000 is divisible by 400 and so is leap: the 30th clamps to 29 February, and April has a
        // 30th.
        QTest::addRow("30th in April and February 2000")
            << 30 << 2 << "200002"
            << "" << 0 << QDate(2000, 4, 30) << none << "" << QStringList { "2000-02-29", "2000-04-30" };
        // An occurrence is due on its own day inclusive; the next row shows one day earlier gives
        // nothing.
        QTest::addRow("due on its own day")
            << 15 << 1 << "202405"
            << "" << 0 << QDate(2024, 5, 15) << none << "" << QStringList { "2024-05-15" };
        QTest::addRow("the day before it falls due") << 15 << 1 << "202405"
                                                     << "" << 0 << QDate(2024, 5, 14) << none << "" << QStringList {};
        // Stepping 2 from November 2024 gives November, January, March and May; the year boundary
        // does not break the rhythm.
        QTest::addRow("every 2 months across a new year")
            << 15 << 2 << "202411"
            << "" << 0 << QDate(2025, 5, 20) << none << ""
            << QStringList { "2024-11-15", "2025-01-15", "2025-03-15", "2025-05-15" };
        // January, April and July, but July 20 is a day after the day checked, so only two dates.
        QTest::addRow("every 3 months") << 20 << 3 << "202401"
                                        << "" << 0 << QDate(2024, 7, 19) << none << ""
                                        << QStringList { "2024-01-20", "2024-04-20" };
        QTest::addRow("every 6 months, the 30th in February")
            << 30 << 6 << "202408"
            << "" << 0 << QDate(2025, 2, 28) << none << "" << QStringList { "2024-08-30", "2025-02-28" };
        QTest::addRow("every 12 months") << 5 << 12 << "202003"
                                         << "" << 0 << QDate(2024, 3, 4) << none << ""
                                         << QStringList { "2020-03-05", "2021-03-05", "2022-03-05", "2023-03-05" };
        // Handled months are removed, not treated as a stopping point: March to June are still
        // offered after January and February.
        QTest::addRow("a gap of months without a start")
            << 1 << 1 << "202401"
            << "" << 0 << QDate(2024, 6, 1) << QStringList { "202401", "202402" } << ""
            << QStringList { "2024-03-01", "2024-04-01", "2024-05-01", "2024-06-01" };
        // The last month is inclusive: March's date is still listed.
        QTest::addRow("ended by its last month") << 10 << 1 << "202401"
                                                 << "202403" << 0 << QDate(2024, 12, 31) << none << ""
                                                 << QStringList { "2024-01-10", "2024-02-10", "2024-03-10" };
        // With a step of 3 the months are January, April and July; a last month of May lies
        // between, so April is the final date.
        QTest::addRow("last month between two occurrences")
            << 10 << 3 << "202401"
            << "202405" << 0 << QDate(2024, 12, 31) << none << "" << QStringList { "2024-01-10", "2024-04-10" };
        QTest::addRow("first and last month the same")
            << 15 << 1 << "202403"
            << "202403" << 0 << QDate(2024, 12, 31) << none << "" << QStringList { "2024-03-15" };
        QTest::addRow("first and last month the same, every 3 months")
            << 15 << 3 << "202403"
            << "202403" << 0 << QDate(2024, 12, 31) << none << "" << QStringList { "2024-03-15" };
        // A count limits occurrences, not months: two occurrences two months apart are January and
        // March.
        QTest::addRow("ended by its count")
            << 10 << 2 << "202401"
            << "" << 2 << QDate(2024, 12, 31) << none << "" << QStringList { "2024-01-10", "2024-03-10" };
        // Whichever of count and last month comes first ends the series; here the count of 3 stops
        // it in March.
        QTest::addRow("count ends it before its last month")
            << 10 << 1 << "202401"
            << "202412" << 3 << QDate(2024, 12, 31) << none << ""
            << QStringList { "2024-01-10", "2024-02-10", "2024-03-10" };
        // Both counted occurrences are handled, so nothing remains even though the day checked is
        // far later.
        QTest::addRow("all handled") << 10 << 1 << "202401"
                                     << "" << 2 << QDate(2024, 12, 31) << QStringList { "202401", "202402" } << ""
                                     << QStringList {};
        QTest::addRow("first month still to come") << 1 << 1 << "202407"
                                                   << "" << 0 << QDate(2024, 6, 30) << none << "" << QStringList {};
        // February to April are neither handled nor offered: months before the resume month are
        // dropped.
        QTest::addRow("resumed after a pause") << 3 << 1 << "202401"
                                               << "" << 0 << QDate(2024, 6, 30) << QStringList { "202401" } << "202405"
                                               << QStringList { "2024-05-03", "2024-06-03" };
        // Resuming in May does not start a new rhythm: January and April fall before it and are
        // dropped, and the next months of the original rhythm, July and October, follow.
        QTest::addRow("resumed between two occurrences")
            << 3 << 3 << "202401"
            << "" << 0 << QDate(2024, 12, 31) << none << "202405" << QStringList { "2024-07-03", "2024-10-03" };
    }
    // Builds the Rule positionally as day, step, first month, last month (-1 for none) and count,
    // and asserts every data row is a valid rule before checking the pending dates.
    void pending()
    {
        QFETCH(int, day);
        QFETCH(int, every);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, count);
        QFETCH(QDate, today);
        QFETCH(QStringList, handled);
        QFETCH(QString, notBefore);
        QFETCH(QStringList, dates);
        // An empty last month or resume month becomes -1, the same value used for "none" elsewhere
        // in these tests.
        const Schedule::Rule rule { day, every, monthIndex(first), last.isEmpty() ? -1 : monthIndex(last), count };
        QCOMPARE(Schedule::ruleError(rule), QString());
        QSet<int> done;
        for (const QString &m : handled)
            done.insert(monthIndex(m));
        QCOMPARE(
            isoDates(Schedule::pending(rule, today, done, notBefore.isEmpty() ? -1 : monthIndex(notBefore))), dates);
    }

    // With January and February handled, an open monthly rule's next date is March 31, and an open
    // rule has no last occurrence.
    void nextAndLast()
    {
        const Schedule::Rule open { 31, 1, month("202401") };
        QCOMPARE(Schedule::next(open, { month("202401"), month("202402") }), QDate(2024, 3, 31));
        QCOMPARE(Schedule::lastOccurrence(open), -1);
        // Three yearly occurrences from February 2024 end in February 2026; its 31st clamps to the
        // 28th since 2026 is not leap, and once all three are handled next gives an invalid date.
        const Schedule::Rule counted { 31, 12, month("202402"), -1, 3 };
        QCOMPARE(Schedule::lastOccurrence(counted), month("202602"));
        QCOMPARE(Schedule::next(counted, { month("202402"), month("202502") }), QDate(2026, 2, 28));
        QCOMPARE(Schedule::next(counted, { month("202402"), month("202502"), month("202602") }), QDate());
        // One month only: one date, then nothing.
        const Schedule::Rule once { 15, 1, month("202403"), month("202403") };
        QCOMPARE(Schedule::lastOccurrence(once), month("202403"));
        QCOMPARE(Schedule::next(once, {}), QDate(2024, 3, 15));
        QCOMPARE(Schedule::next(once, { month("202403") }), QDate());
        // Resumed off its rhythm, a series every 3 months keeps its months.
        const Schedule::Rule quarterly { 3, 3, month("202401") };
        QCOMPARE(Schedule::next(quarterly, { month("202401") }, month("202405")), QDate(2024, 7, 3));
        QCOMPARE(Schedule::next(quarterly, { month("202407") }, month("202406")), QDate(2024, 10, 3));
        QCOMPARE(Schedule::next(quarterly, {}, month("202407")), QDate(2024, 7, 3));
    }

    // Refused rules are never stored; months() still gives a finite, exact list for them.
    void refusedRules_data()
    {
        // Each row is a rule ruleError must refuse; listed is how many months months() still
        // yields between 202401 and 203001 inclusive.
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed"); // the months from 202401 to 203001
        // 73 is every month of the range: six years of 12 months plus January 2030. Day 0, day 32
        // and a negative count do not shorten the list.
        QTest::addRow("day 0") << 0 << 1 << "" << 0 << 73;
        QTest::addRow("day 32") << 32 << 1 << "" << 0 << 73;
        // Indices 0 to 72 stepped by 4 give 19 months; a step of 0 yields none instead of looping,
        // and a last month before the first yields none.
        QTest::addRow("every 4 months") << 1 << 4 << "" << 0 << 19;
        QTest::addRow("every 0 months") << 1 << 0 << "" << 0 << 0;
        QTest::addRow("last before first") << 1 << 1 << "202312" << 0 << 0;
        QTest::addRow("negative count") << 1 << 1 << "" << -1 << 73;
    }
    // A refused rule still gives a finite list, so callers that list months before validating
    // cannot hang.
    void refusedRules()
    {
        QFETCH(int, day);
        QFETCH(int, every);
        QFETCH(QString, last);
        QFETCH(int, count);
        QFETCH(int, listed);
        const Schedule::Rule rule { day, every, month("202401"), last.isEmpty() ? -1 : monthIndex(last), count };
        QVERIFY(!Schedule::ruleError(rule).isEmpty());
        QCOMPARE(Schedule::months(rule, month("202401"), month("203001")).size(), listed);
    }

    // One past December's index is the next January, so indices run continuously across years; a
    // month 13, five digits and full-width digits are all rejected with -1.
    void monthNames()
    {
        QCOMPARE(Schedule::monthName(month("202412") + 1), QStringLiteral("202501"));
        QCOMPARE(monthIndex(QStringLiteral("202413")), -1);
        QCOMPARE(monthIndex(QStringLiteral("20241")), -1);
        QCOMPARE(monthIndex(QStringLiteral("２０２４０１")), -1);
    }

    // An older ledger is read without a change: no table appears until the first write.
    void olderLedgerOpensUnchanged()
    {
        // The ledger holds only month 200510 before any recurring data exists.
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        // Listing and asking what is due are reads only; the table list checked next proves they
        // created nothing.
        QVERIFY(RecurringEntries::list("t").isEmpty());
        QVERIFY(RecurringEntries::due("t", QDate(2005, 10, 31)).isEmpty());
        QCOMPARE(LedgerDatabase::tableList("t"), QStringList { "200510" });
        writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent("200510")); });
        // After the first add the table list may grow, but monthTables filters it to month tables
        // and adding a series makes none.
        QCOMPARE(LedgerDatabase::monthTables(LedgerDatabase::tableList("t")), QStringList { "200510" });
        LedgerDatabase::close("t");
    }

    // Missed months are written into their own months, the missing month
    // tables made as a month table, and never offered again: not when written,
    // not when skipped, not after the written entry was deleted.
    void settleWritesIntoOwnMonthsOnce()
    {
        // The fixture's day is 2005-12-31 and the ledger lacks October and November, so settling
        // must create those month tables.
        DataFixture f(QDate(2005, 12, 31));
        f.makeLedger("Default", { "200509", "200512" }, "200512");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        const qint64 rentId
            = writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent("200509")); });
        writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, salary("200510")); });
        // Occurrences of both series come back merged in date order, one per missed month up to
        // the day given.
        const auto due = RecurringEntries::due("t", QDate(2005, 12, 31));
        QStringList offered;
        for (const auto &o : due)
            offered << o.values.name + u' ' + o.values.date;
        QCOMPARE(offered,
            QStringList({ "房租 2005-09-05", "房租 2005-10-05", "薪水 2005-10-31", "房租 2005-11-05", "薪水 2005-11-30",
                "房租 2005-12-05", "薪水 2005-12-31" }));

        // October's rent is declined, and October's salary is edited to 51000 before writing; the
        // written row shows the edited value is what lands.
        auto decisions = writeAll(due);
        decisions[1].write = false; // October's rent skipped for good
        decisions[2].occurrence.values.amount = decisions[2].occurrence.values.total = 51000;
        const auto settled
            = writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::settle(tx, decisions); });
        // Seven offered less one skipped gives six written; only the two absent months get tables,
        // and they get the later summary width.
        QCOMPARE(settled.written, 6);
        QCOMPARE(settled.skipped, 1);
        QCOMPARE(settled.monthTablesMade, QStringList({ "200510", "200511" }));
        QCOMPARE(LedgerDatabase::summaryWidth("t", "200511"), LedgerDatabase::kLaterSummaryWidth);
        LedgerDatabase::close("t");

        // October holds only the salary, at its edited amount, since the rent was skipped.
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 總計, 摘要 FROM \"200510\" ORDER BY 日期"),
            QStringList { "2005-10-31|薪水|51000|" });
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 帳目類型, 結帳方式, 總計, 摘要 FROM \"200509\""),
            QStringList { "2005-09-05|房租|支出|匯款|12000|五月街 3 號" });
        // December already existed and receives both the rent and the salary.
        QCOMPARE(f.rows("SELECT count(*) FROM \"200512\""), QStringList { "2" });
        // Which occurrence each written entry came from.
        QCOMPARE(f.rows(QStringLiteral(
                     "SELECT 月份, 處理, 月份資料表, 帳目ID IS NOT NULL FROM 重複帳目紀錄 WHERE 重複帳目 = %1 "
                     "ORDER BY 月份")
                            .arg(rentId)),
            QStringList({ "200509|寫入|200509|1", "200510|略過||0", "200511|寫入|200511|1", "200512|寫入|200512|1" }));

        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        // Deleting November's written entries leaves the records in place, so nothing becomes due
        // again; only January 2006 brings new occurrences, one per series.
        execStatement("t", "DELETE FROM \"200511\"");
        QVERIFY(RecurringEntries::due("t", QDate(2005, 12, 31)).isEmpty());
        QCOMPARE(RecurringEntries::due("t", QDate(2006, 1, 31)).size(), 2);
        LedgerDatabase::close("t");
    }

    // Two copies offered the same list: the second one's confirmation writes nothing.
    void twoCopiesWriteOnce()
    {
        // Two connections to the same file both fetch the due list before either settles, as two
        // running copies would.
        DataFixture f(QDate(2005, 12, 31));
        f.makeLedger("Default", { "200512" }, "200512");
        LedgerDatabase::open("a", LedgerDatabase::filePath("Default"), false);
        LedgerDatabase::open("b", LedgerDatabase::filePath("Default"), false);
        writeDirectly("a", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent("200511")); });
        const auto offeredToA = RecurringEntries::due("a", QDate(2005, 12, 31));
        const auto offeredToB = RecurringEntries::due("b", QDate(2005, 12, 31));
        // The rent from November is due for November and December in both copies.
        QCOMPARE(offeredToB.size(), 2);
        QCOMPARE(
            writeDirectly("a", [&](WriteTransaction &tx) { return RecurringEntries::settle(tx, writeAll(offeredToA)); })
                .written,
            2);
        // The second copy's settle finds both months already recorded and counts them as already
        // handled instead of writing duplicates.
        const auto second = writeDirectly(
            "b", [&](WriteTransaction &tx) { return RecurringEntries::settle(tx, writeAll(offeredToB)); });
        QCOMPARE(second.written, 0);
        QCOMPARE(second.alreadyHandled, 2);
        LedgerDatabase::close("a");
        LedgerDatabase::close("b");
        QCOMPARE(f.rows("SELECT count(*) FROM \"200511\""), QStringList { "1" });
        QCOMPARE(f.rows("SELECT count(*) FROM \"200512\""), QStringList { "1" });
    }

    // A write that fails half-way leaves neither entries nor records behind.
    void failedSettleChangesNothing()
    {
        // The 200510 table is made with the narrow first width so that a long summary cannot be
        // stored there.
        DataFixture f(QDate(2005, 11, 30));
        f.makeLedger("Default", { "200511" }, "200511");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        // The first month table of a ledger holds summaries of up to 40 characters only.
        writeDirectly("t", [&](WriteTransaction &tx) {
            return LedgerDatabase::ensureMonthTable(tx, "200510", LedgerDatabase::kFirstSummaryWidth);
        });
        auto series = rent("200510");
        // 60 characters exceeds the 40 the narrow table holds, so settling October and November
        // throws.
        series.values.summary = QString(60, u'租');
        writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, series); });
        const auto due = RecurringEntries::due("t", QDate(2005, 11, 30));
        QCOMPARE(due.size(), 2);
        QVERIFY_THROWS_EXCEPTION(Exception,
            writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::settle(tx, writeAll(due)); }));
        // After the exception both months are still due, and neither November nor the record table
        // gained a row: the whole transaction was undone.
        QCOMPARE(RecurringEntries::due("t", QDate(2005, 11, 30)).size(), 2);
        LedgerDatabase::close("t");
        QCOMPARE(f.rows("SELECT count(*) FROM \"200511\""), QStringList { "0" });
        QCOMPARE(f.rows("SELECT count(*) FROM 重複帳目紀錄"), QStringList { "0" });
    }

    // Made from an entry, the series counts that entry as its month's occurrence.
    void madeFromEntryIsNotOfferedAgain()
    {
        // An existing October rent entry is named as the source when the series is created.
        DataFixture f(QDate(2005, 12, 10));
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-05", "支出", "房租", "匯款", 12000);
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        const qint64 id = writeDirectly("t", [&](WriteTransaction &tx) {
            return RecurringEntries::add(tx, rent("200510"), RecurringEntries::Source { "200510", 1 });
        });
        // The source entry counts as October's occurrence, so the next date is November 5 and the
        // due list starts there.
        QCOMPARE(RecurringEntries::nextDate(
                     RecurringEntries::list("t").first(), RecurringEntries::handledMonths("t").value(id)),
            QDate(2005, 11, 5));
        const auto due = RecurringEntries::due("t", QDate(2005, 12, 10));
        QCOMPARE(due.size(), 2);
        QCOMPARE(due.first().values.date, QStringLiteral("2005-11-05"));
        LedgerDatabase::close("t");
    }

    void pauseResumeAndRemove()
    {
        // October to December are settled, then the series is paused from January 2006.
        DataFixture f(QDate(2006, 3, 20));
        f.makeLedger("Default", { "200603" }, "200603");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        const qint64 id
            = writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent("200510")); });
        writeDirectly("t", [&](WriteTransaction &tx) {
            return RecurringEntries::settle(tx, writeAll(RecurringEntries::due("t", QDate(2005, 12, 31))));
        });
        QVERIFY(writeDirectly(
            "t", [&](WriteTransaction &tx) { return RecurringEntries::setPaused(tx, id, true, QDate(2006, 1, 1)); }));
        // While paused, nothing is due even though January to March have passed.
        QVERIFY(RecurringEntries::due("t", QDate(2006, 3, 20)).isEmpty());
        // Going on again in March offers March, not the months it was paused.
        QVERIFY(writeDirectly(
            "t", [&](WriteTransaction &tx) { return RecurringEntries::setPaused(tx, id, false, QDate(2006, 3, 20)); }));
        // Resuming on March 20 offers only March 5: January and February fell in the pause and are
        // not offered.
        const auto resumed = RecurringEntries::due("t", QDate(2006, 3, 20));
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(resumed.first().values.date, QStringLiteral("2006-03-05"));

        // Removing succeeds once; removing the same id again returns false.
        QVERIFY(writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::remove(tx, id); }));
        QVERIFY(RecurringEntries::list("t").isEmpty());
        QVERIFY(!writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::remove(tx, id); }));
        LedgerDatabase::close("t");
        // What it wrote stays.
        QCOMPARE(f.rows("SELECT count(*) FROM \"200512\""), QStringList { "1" });
        QCOMPARE(f.rows("SELECT count(*) FROM 重複帳目紀錄"), QStringList { "0" });
    }

    // A series every 3 months going on again in a month between two of its own
    // keeps its months: the next date is the next month of its rhythm.
    void resumedOffItsRhythm()
    {
        // Quarterly from October, so its months are October, January and April; only October is
        // settled before the pause.
        DataFixture f(QDate(2006, 2, 20));
        f.makeLedger("Default", { "200602" }, "200602");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        const qint64 id
            = writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent("200510", 5, 3)); });
        writeDirectly("t", [&](WriteTransaction &tx) {
            return RecurringEntries::settle(tx, writeAll(RecurringEntries::due("t", QDate(2005, 12, 31))));
        });
        // Paused at the end of December and resumed on February 20, January fell inside the pause.
        QVERIFY(writeDirectly(
            "t", [&](WriteTransaction &tx) { return RecurringEntries::setPaused(tx, id, true, QDate(2005, 12, 31)); }));
        QVERIFY(writeDirectly(
            "t", [&](WriteTransaction &tx) { return RecurringEntries::setPaused(tx, id, false, QDate(2006, 2, 20)); }));
        const QList<RecurringEntries::Series> series = RecurringEntries::list("t");
        QCOMPARE(series.size(), 1);
        // The next date keeps the October rhythm, April 5, rather than counting three months from
        // the resume date.
        QCOMPARE(
            RecurringEntries::nextDate(series[0], RecurringEntries::handledMonths("t").value(id)), QDate(2006, 4, 5));
        // Nothing is due on March 31; on April 5 exactly one occurrence is.
        QVERIFY(RecurringEntries::due("t", QDate(2006, 3, 31)).isEmpty());
        const auto due = RecurringEntries::due("t", QDate(2006, 4, 5));
        QCOMPARE(due.size(), 1);
        QCOMPARE(due[0].values.date, QStringLiteral("2006-04-05"));
        LedgerDatabase::close("t");
    }

    // Texts go in as values: quotes and statement text are kept as typed.
    void valuesAreBound()
    {
        // The summary holds quotes, a statement terminator and SQL text; if texts were pasted into
        // statements it would break the table it names.
        DataFixture f(QDate(2005, 10, 31));
        f.makeLedger("Default", { "200510" }, "200510");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        auto series = rent("200510");
        series.values.summary = QStringLiteral("x'); DROP TABLE \"200510\"; --");
        writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, series); });
        // Reloading shows the text came back unchanged from storage.
        series = RecurringEntries::list("t").first();
        QCOMPARE(series.values.summary, QStringLiteral("x'); DROP TABLE \"200510\"; --"));
        // Update changes the amount and adds a last month; reloading confirms the rule compares
        // equal to the edited one.
        series.values.amount = series.values.total = 13000;
        series.rule.lastMonth = month("200512");
        QVERIFY(writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::update(tx, series); }));
        QCOMPARE(RecurringEntries::list("t").first().rule, series.rule);
        // Settling October writes the updated total and the same summary into 200510, and the
        // table still exists to be queried.
        writeDirectly("t", [&](WriteTransaction &tx) {
            return RecurringEntries::settle(tx, writeAll(RecurringEntries::due("t", QDate(2005, 10, 31))));
        });
        LedgerDatabase::close("t");
        QCOMPARE(f.rows("SELECT 總計, 摘要 FROM \"200510\""), QStringList { "13000|x'); DROP TABLE \"200510\"; --" });
    }

    // A step of 5 months is refused, and so is the 轉帳 type; each add throws.
    void refusedSeriesWritesNothing()
    {
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        auto series = rent("200510", 5, 5);
        QVERIFY_THROWS_EXCEPTION(
            Exception, writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, series); }));
        series = rent("200510");
        series.values.type = QStringLiteral("轉帳");
        QVERIFY_THROWS_EXCEPTION(
            Exception, writeDirectly("t", [&](WriteTransaction &tx) { return RecurringEntries::add(tx, series); }));
        // After both refused adds the table list still holds only 200510, so a refused series
        // leaves nothing behind.
        QCOMPARE(LedgerDatabase::tableList("t"), QStringList { "200510" });
        LedgerDatabase::close("t");
    }
};

QTEST_GUILESS_MAIN(TestRecurring)
#include "tst_recurring.moc"
