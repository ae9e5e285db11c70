// SPDX-License-Identifier: GPL-3.0-or-later
// Two documents on one ledger, as two copies of the program hold it: rules
// and repeating entries edited from what one read keep what the other
// confirmed meanwhile, and a change of the same thing is refused, not lost.
#include "Fixture.h"

#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"

#include <QTest>

namespace {
// Both documents open the same file with one month, 200510, standing for two running copies.
struct TwoCopies {
    DataFixture f;
    LedgerDocument a, b;
    // f, declared first, is destroyed last, after both documents.
    TwoCopies()
    {
        f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
        a.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
        b.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    }
};

// A rule with text and name only; the third field, empty here, is the method the label shows in
// brackets.
Rules::Rule rule(const char *text, const char *name)
{
    return { QString::fromUtf8(text), QString::fromUtf8(name), QString() };
}

// Rent due on day 5 of each month from October 2005.
RecurringEntries::Series rent()
{
    RecurringEntries::Series s;
    s.values = { QStringLiteral("房租"), QString(), QStringLiteral("支出"), QStringLiteral("轉帳"), 9000, 1, 9000,
        QStringLiteral("每月") };
    s.rule.day = 5;
    s.rule.firstMonth = Schedule::monthIndex(QStringLiteral("200510"));
    return s;
}
}

class TestDocumentConflicts : public QObject {
    Q_OBJECT
private slots:
    void rulesMergeOrRefuse_data();
    void rulesMergeOrRefuse();
    void repeatingEntryEditedByBoth();
};

void TestDocumentConflicts::rulesMergeOrRefuse_data()
{
    QTest::addColumn<QList<Rules::Rule>>("mine");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("stored");
    // Both read 全聯→日用品 and 統一→早餐; meanwhile b changed 統一 to 飲料 and added 中油.
    QTest::addRow("mine adds, theirs kept") << QList { rule("全聯", "日用品"), rule("統一", "早餐"), rule("家樂福", "日用品") }
                                           << false << QStringList { "中油|加油", "全聯|日用品", "家樂福|日用品", "統一|飲料" };
    // Keeping only 統一 drops 全聯, which b left alone, while b's change to 統一 and its new 中油 survive.
    QTest::addRow("mine removes another") << QList { rule("統一", "早餐") } << false << QStringList { "中油|加油", "統一|飲料" };
    // Both changed 統一 differently: refused, and b's rules stay as stored.
    QTest::addRow("mine changes the same rule") << QList { rule("全聯", "日用品"), rule("統一", "午餐") } << true
                                               << QStringList { "中油|加油", "全聯|日用品", "統一|飲料" };
    // Removing a rule b changed is refused like changing it.
    QTest::addRow("mine removes the rule they changed") << QList { rule("全聯", "日用品") } << true
                                                       << QStringList { "中油|加油", "全聯|日用品", "統一|飲料" };
}

void TestDocumentConflicts::rulesMergeOrRefuse()
{
    QFETCH(QList<Rules::Rule>, mine);
    QFETCH(bool, refused);
    QFETCH(QStringList, stored);
    TwoCopies c;
    // The first save has an empty read list, as nothing was read before.
    c.a.saveRules({ rule("全聯", "日用品"), rule("統一", "早餐") }, {});
    // What a has seen; it becomes the base of a's later save.
    const QList<Rules::Rule> read = Rules::load(c.a.connectionName());
    // b saves from what it reads now, so its save meets no conflict.
    c.b.saveRules({ rule("全聯", "日用品"), rule("統一", "飲料"), rule("中油", "加油") }, Rules::load(c.b.connectionName()));

    bool threw = false;
    try {
        c.a.saveRules(mine, read);
    } catch (const ChangedElsewhere &e) {
        threw = true;
        // The message names the rule text in conflict.
        QVERIFY2(e.message().contains(QStringLiteral("統一")), qPrintable(e.message()));
    }
    QCOMPARE(threw, refused);
    // f.rows joins columns with '|'; on refusal the rows equal b's rules, so a wrote nothing.
    QCOMPARE(c.f.rows(QStringLiteral("SELECT 文字, 帳目名稱 FROM 分類規則 ORDER BY 文字")), stored);
}

void TestDocumentConflicts::repeatingEntryEditedByBoth()
{
    TwoCopies c;
    RecurringEntries::Series s = rent();
    s.id = c.a.addRecurring(s);
    // The stored series, read back, is the base both copies edit from.
    const RecurringEntries::Series read = RecurringEntries::list(c.a.connectionName()).first();

    RecurringEntries::Series theirs = read;
    theirs.values.amount = theirs.values.total = 9500;
    // b's amount change from the fresh read is accepted.
    QVERIFY(c.b.updateRecurring(theirs, read));

    RecurringEntries::Series mine = read;
    mine.rule.day = 10;
    // Refused although a changes only the day and b the amount: a series is not merged field by
    // field.
    QVERIFY_THROWS_EXCEPTION(ChangedElsewhere, c.a.updateRecurring(mine, read));
    // b's series stays as stored.
    QCOMPARE(RecurringEntries::list(c.a.connectionName()).first(), theirs);
    // Made again from what is there now, it goes through.
    mine = RecurringEntries::list(c.a.connectionName()).first();
    mine.rule.day = 10;
    // The base is now theirs, which equals what is stored, so the change goes through.
    QVERIFY(c.a.updateRecurring(mine, theirs));
    // b's connection sees a's change.
    QCOMPARE(RecurringEntries::list(c.b.connectionName()).first(), mine);
}

QTEST_GUILESS_MAIN(TestDocumentConflicts)
#include "tst_documentconflicts.moc"
