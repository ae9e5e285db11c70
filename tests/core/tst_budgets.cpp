// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/budget/Budgets.h"
#include "core/ledger/LedgerDocument.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"

#include <QSignalSpy>
#include <QTest>

using Budgets::Setting;

namespace {
int month(const char *yyyymm)
{
    return Schedule::monthIndex(QString::fromLatin1(yyyymm));
}

// Builds an item Setting with the fields in this order: whole-month flag false, item name,
// starting month index, only-this-month flag, amount; an amount of std::nullopt takes the item's
// budget away from that month on.
Setting item(const char *name, const char *from, std::optional<qint64> amount, bool onlyThisMonth = false)
{
    return Setting { false, QString::fromUtf8(name), month(from), onlyThisMonth, amount };
}

// Builds a whole-month Setting with an empty name; its amount becomes the month's total in place
// of the sum of the item budgets.
Setting whole(const char *from, std::optional<qint64> amount, bool onlyThisMonth = false)
{
    return Setting { true, QString(), month(from), onlyThisMonth, amount };
}

using Spent = QMap<QString, qint64>;
}

// Both types go into QTest data columns and QSignalSpy-free QFETCH, so they must be registered as
// metatypes.
Q_DECLARE_METATYPE(QList<Setting>)
Q_DECLARE_METATYPE(Spent)

class TestBudgets : public QObject {
    Q_OBJECT
private slots:
    // Which figures hold in a month, and the month's total budget.
    void forMonth_data()
    {
        QTest::addColumn<QList<Setting>>("settings");
        QTest::addColumn<QString>("month");
        // Items are compared as text in the order the items map yields its keys, which puts 交通
        // before 餐費.
        QTest::addColumn<QString>("items"); // "name=amount" joined by ','
        // total() is optional; forMonth maps std::nullopt to -1 through value_or.
        QTest::addColumn<qint64>("total"); // -1: no budget

        // 餐費 holds 6000 from 200503 and 交通 holds 1500 from 200505, so months from 200505 on sum to
        // 7500.
        const QList<Setting> food { item("餐費", "200503", 6000), item("交通", "200505", 1500) };
        QTest::addRow("no budget at all") << QList<Setting> {} << "200510"
                                          << "" << qint64(-1);
        QTest::addRow("sum of the item budgets") << food << "200510"
                                                 << "交通=1500,餐費=6000" << qint64(7500);
        // In 200504 only 餐費 has begun, so the total is 6000 alone.
        QTest::addRow("before an item's budget was set") << food << "200504"
                                                         << "餐費=6000" << qint64(6000);
        QTest::addRow("before any budget was set") << food << "200502"
                                                   << "" << qint64(-1);
        // A whole-month 10000 from 200501 replaces the 7500 sum as the total, while the item lines
        // still show.
        QTest::addRow("the whole month set wins over the sum")
            << (QList<Setting>(food) << whole("200501", 10000)) << "200510"
            << "交通=1500,餐費=6000" << qint64(10000);
        // 餐費 rises to 7000 from 200508 and a whole-month 9000 starts in 200509: 200507 keeps 7500,
        // 200508 sums 1500+7000=8500, and 200612 takes 9000.
        const QList<Setting> changed = QList<Setting>(food) << item("餐費", "200508", 7000) << whole("200509", 9000);
        QTest::addRow("earlier months keep their figures") << changed << "200507"
                                                           << "交通=1500,餐費=6000" << qint64(7500);
        QTest::addRow("a new figure holds from its month") << changed << "200508"
                                                           << "交通=1500,餐費=7000" << qint64(8500);
        QTest::addRow("and after it") << changed << "200612"
                                      << "交通=1500,餐費=7000" << qint64(9000);
        // One-month figures for 200506 only: 餐費 9999 and a total of 12000; 200507 falls back to
        // 6000 and the 7500 sum.
        const QList<Setting> override = QList<Setting>(food)
            << item("餐費", "200506", 9999, true) << whole("200506", 12000, true);
        QTest::addRow("a month's own figure") << override << "200506"
                                              << "交通=1500,餐費=9999" << qint64(12000);
        QTest::addRow("only in its month") << override << "200507"
                                           << "交通=1500,餐費=6000" << qint64(7500);
        // Setting 交通 to no amount from 200507 drops it from the items, leaving 餐費 6000 as the
        // total in 200508.
        QTest::addRow("a budget taken away from a month on")
            << (QList<Setting>(food) << item("交通", "200507", std::nullopt)) << "200508"
            << "餐費=6000" << qint64(6000);
        // An amount of zero yields a total of 0, not the -1 that means no budget.
        QTest::addRow("a budget of zero is a budget") << QList<Setting> { item("菸酒", "200501", 0) } << "200501"
                                                      << "菸酒=0" << qint64(0);
    }
    void forMonth()
    {
        QFETCH(QList<Setting>, settings);
        QFETCH(QString, month);
        QFETCH(QString, items);
        QFETCH(qint64, total);
        const Budgets::MonthBudget b = Budgets::forMonth(settings, Schedule::monthIndex(month));
        QStringList shown;
        for (auto it = b.items.cbegin(); it != b.items.cend(); ++it)
            shown << it.key() + u'=' + QString::number(it.value());
        QCOMPARE(shown.join(u','), items);
        QCOMPARE(b.total().value_or(-1), total);
    }

    // Spent against budgets: the lines, what is left and when an entry takes an item over.
    void againstBudget_data()
    {
        QTest::addColumn<Spent>("spent");
        QTest::addColumn<QString>("lines"); // "item spent/budget" with "!" when over
        QTest::addColumn<qint64>("left"); // of the month's total
        QTest::addColumn<bool>("hasBudget");

        // Every row uses 餐費 6000 and 交通 1500, a total of 7500; each budgeted item gets a line even
        // when nothing was spent on it.
        QTest::addRow("nothing spent") << Spent {} << "交通 0/1500,餐費 0/6000" << qint64(7500) << true;
        // Spending equal to the budget is not over, and leaves 0.
        QTest::addRow("exactly at the budget")
            << Spent { { "餐費", 6000 }, { "交通", 1500 } } << "交通 1500/1500,餐費 6000/6000" << qint64(0) << true;
        // 6001 against 6000 marks the line, and leaves 7500-6001=1499.
        QTest::addRow("over by one") << Spent { { "餐費", 6001 } } << "交通 0/1500,餐費 6001/6000!" << qint64(1499)
                                     << true;
        // 書籍 has no budget, so no line, but its 800 still comes off the total: 7500-800-100=6600.
        QTest::addRow("an item without a budget counts in the month only")
            << Spent { { "書籍", 800 }, { "交通", 100 } } << "交通 100/1500,餐費 0/6000" << qint64(6600) << true;
        // What is left can go negative: 7500-9000=-1500.
        QTest::addRow("the month over its total")
            << Spent { { "書籍", 9000 } } << "交通 0/1500,餐費 0/6000" << qint64(-1500) << true;
    }
    void againstBudget()
    {
        QFETCH(Spent, spent);
        QFETCH(QString, lines);
        QFETCH(qint64, left);
        QFETCH(bool, hasBudget);
        const auto b
            = Budgets::forMonth({ item("餐費", "200501", 6000), item("交通", "200501", 1500) }, month("200510"));
        QStringList shown;
        for (const Budgets::Line &l : Budgets::lines(spent, b))
            shown << QStringLiteral("%1 %2/%3%4").arg(l.item).arg(l.spent).arg(l.budget).arg(l.over() ? "!" : "");
        QCOMPARE(shown.join(u','), lines);
        const Budgets::Summary s = Budgets::summary(spent, b);
        QCOMPARE(s.budget.has_value(), hasBudget);
        // left() is optional too; -99 would show that it was missing.
        QCOMPARE(s.left().value_or(-99), left);
    }

    void overBy_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<qint64>("budget"); // -1: none
        // -1 here stands for overBy returning std::nullopt.
        QTest::addColumn<qint64>("over"); // -1: nothing to say
        QTest::addRow("under") << qint64(100) << qint64(500) << qint64(1000) << qint64(-1);
        // Reaching the budget exactly gives nothing; only going past it counts.
        QTest::addRow("reaches it exactly") << qint64(100) << qint64(1000) << qint64(1000) << qint64(-1);
        // Crossing from 900 to 1250 against 1000 reports the whole excess, 250.
        QTest::addRow("goes over") << qint64(900) << qint64(1250) << qint64(1000) << qint64(250);
        // Already over at 1100, a rise to 1300 still reports the full excess of 300, not just the
        // 200 added.
        QTest::addRow("further over") << qint64(1100) << qint64(1300) << qint64(1000) << qint64(300);
        // A change that does not raise the spent amount never warns, even while over.
        QTest::addRow("an edit that lowers it") << qint64(1300) << qint64(1100) << qint64(1000) << qint64(-1);
        QTest::addRow("an edit that leaves it") << qint64(1300) << qint64(1300) << qint64(1000) << qint64(-1);
        QTest::addRow("no budget") << qint64(0) << qint64(99999) << qint64(-1) << qint64(-1);
    }
    void overBy()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(qint64, budget);
        QFETCH(qint64, over);
        // A budget of -1 is passed as std::nullopt.
        QCOMPARE(Budgets::overBy(before, after, budget < 0 ? std::nullopt : std::optional<qint64>(budget)).value_or(-1),
            over);
    }

    // An income under an item name that has a budget is no spending: it takes
    // nothing off the budget and never sets off the warning.
    void incomeUnderABudgetedNameIsNotSpent()
    {
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // Before the budget, 餐費 has 5000 of income and 700 of expense against a budget of 800 set
        // below.
        f.addEntry("200510", "2005-10-01", "收入", "餐費", "現金", 5000);
        f.addEntry("200510", "2005-10-02", "支出", "餐費", "現金", 700);
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        writeDirectly("t", [&](WriteTransaction &tx) { return Budgets::write(tx, { item("餐費", "200510", 800) }); });
        {
            // The check is made before the entry is added and read after it, so it compares
            // spending across that one addition.
            const Budgets::OverBudgetCheck check("t", "200510", "收入", "餐費");
            f.addEntry("200510", "2005-10-03", "收入", "餐費", "現金", 300);
            QCOMPARE(check.over(), std::nullopt);
        }
        {
            // An expense of 50 brings 餐費 from 700 to 750, still under 800.
            const Budgets::OverBudgetCheck check("t", "200510", "支出", "餐費");
            f.addEntry("200510", "2005-10-04", "支出", "餐費", "現金", 50);
            QCOMPARE(check.over(), std::nullopt);
        }
        {
            // An expense of 200 brings it from 750 to 950, which is 150 over 800.
            const Budgets::OverBudgetCheck check("t", "200510", "支出", "餐費");
            f.addEntry("200510", "2005-10-05", "支出", "餐費", "現金", 200);
            QCOMPARE(check.over(), std::optional<qint64>(150));
        }
        const Budgets::MonthBudget budget = Budgets::forMonth(Budgets::settings("t"), month("200510"));
        // The line counts 700+50+200=950; the 5000 and 300 of income are left out.
        QCOMPARE(Budgets::lines(Budgets::spentByItem("t", "200510"), budget),
            QList<Budgets::Line>({ { "餐費", 950, 800 } }));
        QCOMPARE(Budgets::summary(Budgets::spentByItem("t", "200510"), budget).spent, 950);
        LedgerDatabase::close("t");
    }

    // Only expenses count; the table appears with the first budget and keeps every figure.
    void storedInTheLedger()
    {
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 30000);
        // The last argument 3 makes this entry count 360, so 餐費 spends 360+500=860; the 200 of
        // income is not counted.
        f.addEntry("200510", "2005-10-02", "支出", "餐費", "現金", 120, 3);
        f.addEntry("200510", "2005-10-03", "支出", "餐費", "信用卡", 500);
        f.addEntry("200510", "2005-10-03", "收入", "餐費", "現金", 200);
        LedgerDatabase::open("t", LedgerDatabase::filePath("Default"), false);
        QCOMPARE(Budgets::spentByItem("t", "200510"), (Spent { { "餐費", 860 } }));
        // A month with no table has nothing spent.
        QVERIFY(Budgets::spentByItem("t", "200511").isEmpty());
        QVERIFY(Budgets::settings("t").isEmpty());
        QCOMPARE(LedgerDatabase::tableList("t"), QStringList { "200510" });

        const QList<Setting> first { item("餐費", "200510", 800), whole("200510", 5000), item("x'; --", "200510", 1) };
        writeDirectly("t", [&](WriteTransaction &tx) { return Budgets::write(tx, first); });
        // Writing 餐費 for 200510 again replaces the 800 with 900 rather than adding a setting, and
        // a one-month 99 is added for 200511.
        writeDirectly("t", [&](WriteTransaction &tx) {
            return Budgets::write(tx, { item("餐費", "200510", 900), item("餐費", "200511", 99, true) });
        });
        QCOMPARE(Budgets::forMonth(Budgets::settings("t"), month("200510")).items.value("餐費"), 900);
        QCOMPARE(Budgets::forMonth(Budgets::settings("t"), month("200511")).items.value("餐費"), 99);
        // A month's own figure taken away leaves the one that holds from before.
        writeDirectly("t",
            [&](WriteTransaction &tx) { return Budgets::write(tx, { item("餐費", "200511", std::nullopt, true) }); });
        QCOMPARE(Budgets::forMonth(Budgets::settings("t"), month("200511")).items.value("餐費"), 900);
        // Three settings from the first write, the 200510 餐費 replaced and the 200511 one added
        // make four; the std::nullopt write removes that one, leaving three.
        QCOMPARE(Budgets::settings("t").size(), 3);
        QVERIFY(Budgets::forMonth(Budgets::settings("t"), month("200510")).items.contains("x'; --"));

        // A whole-month amount of -1 makes write throw, and the 交通 setting in the same write is
        // not kept either.
        QVERIFY_THROWS_EXCEPTION(Exception, writeDirectly("t", [&](WriteTransaction &tx) {
            return Budgets::write(tx, { item("交通", "200510", 10), whole("200510", -1) });
        }));
        QVERIFY(!Budgets::forMonth(Budgets::settings("t"), month("200510")).items.contains("交通"));
        // The budget table exists now but monthTables filters it out of the table list.
        QCOMPARE(LedgerDatabase::monthTables(LedgerDatabase::tableList("t")), QStringList { "200510" });
        LedgerDatabase::close("t");
    }

    // A budget set, an entry whose month has no table yet makes it as any
    // other does, a month ahead or long past, and still says when it goes over.
    void entryOfAMonthWithoutTableCountsAgainstItsBudget()
    {
        DataFixture f(QDate(2026, 12, 7));
        f.makeLedger("Default", { "202612" }, "202612");
        LedgerDocument doc;
        doc.file().open(LedgerDatabase::filePath("Default"), false);
        // setBudgets returns an empty result when the settings are written.
        QVERIFY(doc.setBudgets({ item("早餐", "202612", 500), whole("202612", 8000) }, {}).isEmpty());
        QSignalSpy over(&doc, &LedgerDocument::overBudget);
        const auto add = [&](const QString &table, const char *date, qint64 amount) {
            doc.addEntry(table, { "早餐", QString::fromLatin1(date), "支出", "現金", amount, 1, amount, QString() });
        };
        // 300 against the 500 from 202612 carries into 202701 and stays under the budget.
        add("202701", "2027-01-05", 300);
        // The second 300 brings 早餐 to 600, 100 over 500, which is the one overBudget signal.
        add("202701", "2027-01-06", 300);
        // A month before 202612 has no budget in force, so this entry gives no signal, yet its
        // table is still made.
        add("191203", "1912-03-01", 40);
        QCOMPARE(f.rows("SELECT 日期, 總計 FROM \"202701\" ORDER BY ID"),
            (QStringList { "2027-01-05|300", "2027-01-06|300" }));
        QCOMPARE(f.rows("SELECT 日期 FROM \"191203\""), QStringList { "1912-03-01" });
        QCOMPARE(over.size(), 1);
        QCOMPARE(over[0], (QVariantList { QStringLiteral("早餐"), qint64(100) }));
    }
};

QTEST_GUILESS_MAIN(TestBudgets)
#include "tst_budgets.moc"
