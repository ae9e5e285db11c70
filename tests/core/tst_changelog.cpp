// SPDX-License-Identifier: GPL-3.0-or-later
// Every change the document commits leaves a record in the same transaction:
// which row (an identity that outlives its ID's meaning), its values before and
// after, and the version it was made on; a ledger of an older version gains
// the record tables only at its first write.
#include "Fixture.h"

#include "core/budget/Budgets.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/ChangeLog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
// Builds an 早餐 expense at a fixed date with quantity 1, so the amount is also the total.
Entry breakfast(int amount, const QString &summary = QStringLiteral("蛋餅"))
{
    return { QStringLiteral("早餐"), QStringLiteral("2005-10-07"), QStringLiteral("支出"), QStringLiteral("現金"),
        amount, 1, amount, summary };
}

// An empty before or after text parses to an empty object, so its values read as 0 or empty.
QJsonObject parsed(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}
}

class TestChangeLog : public QObject {
    Q_OBJECT
private slots:
    void entryChangesAreRecordedInOrder();
    void importAndUndoAreRecorded();
    void budgetsAndRulesAreRecorded();
    void olderLedgerGainsTheTablesOnItsFirstWrite();
};

void TestChangeLog::entryChangesAreRecordedInOrder()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const QString month = QStringLiteral("200510");

    // addEntry returns the new row's ID, used for every later change to that row.
    const qint64 id = doc.addEntry(month, breakfast(80));
    // The copy read here stands for what the user saw; updateEntry and removeEntry compare it with
    // the stored row.
    const Entry shown = *EntryRecord::read(doc.connectionName(), month, id);
    QCOMPARE(doc.updateEntry(month, id, shown, breakfast(95)).result, LedgerDocument::EntryOutcome::Written);
    // A refused change leaves no record.
    QCOMPARE(doc.updateEntry(month, id, shown, breakfast(70)).result, LedgerDocument::EntryOutcome::Conflict);
    // Removal gets a fresh copy, since the one in shown no longer matches after the update to 95.
    QCOMPARE(doc.removeEntry(month, id, *EntryRecord::read(doc.connectionName(), month, id)).result,
        LedgerDocument::EntryOutcome::Written);

    const QList<ChangeLog::Record> records = ChangeLog::since(doc.connectionName(), 0);
    QCOMPARE(records.size(), 3);
    for (const ChangeLog::Record &r : records) {
        QCOMPARE(r.kind, ChangeLog::kEntry);
        QCOMPARE(r.identity, records.first().identity);
        // All three changes share one 32-character identity, as they touch the same row.
        QCOMPARE(r.identity.size(), qsizetype(32));
    }
    // Each made on the one before.
    QCOMPARE(records[0].basedOn, qint64(0));
    QCOMPARE(records[1].basedOn, records[0].version);
    QCOMPARE(records[2].basedOn, records[1].version);
    // An addition has no before and a removal no after.
    QVERIFY(records[0].before.isEmpty());
    QCOMPARE(parsed(records[0].after).value(QStringLiteral("金額")).toInt(), 80);
    QCOMPARE(parsed(records[1].before).value(QStringLiteral("金額")).toInt(), 80);
    QCOMPARE(parsed(records[1].after).value(QStringLiteral("金額")).toInt(), 95);
    // The after side holds the whole row, so the unchanged summary appears alongside the new
    // amount.
    QCOMPARE(parsed(records[1].after).value(QStringLiteral("摘要")).toString(), QStringLiteral("蛋餅"));
    QCOMPARE(parsed(records[2].before).value(QStringLiteral("金額")).toInt(), 95);
    QVERIFY(records[2].after.isEmpty());
    // version gives the latest version recorded for an identity, here the removal.
    QCOMPARE(ChangeLog::version(doc.connectionName(), records[0].identity), records[2].version);

    // Another entry is another row everywhere.
    const qint64 second = doc.addEntry(month, breakfast(60));
    QVERIFY(second != id);
    const QList<ChangeLog::Record> more = ChangeLog::since(doc.connectionName(), records[2].version);
    QCOMPARE(more.size(), 1);
    QVERIFY(more[0].identity != records[0].identity);
}

void TestChangeLog::importAndUndoAreRecorded()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    doc.addEntry(QStringLiteral("200510"), breakfast(80));
    std::optional<UndoStep> step;
    // The import reports its undo step through stepDone; it is kept to be undone below.
    connect(&doc, &LedgerDocument::stepDone, this, [&](const UndoStep &s) { step = s; });

    // The header uses the ledger's own column names, so ownColumns can map them; one line is of
    // the month after 200510.
    const QList<Csv::Record> lines = Csv::parse(QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\n"
                                                               "2005-10-20,晚餐,支出,現金,150,1,150,麵\n"
                                                               "2005-11-21,獎金,收入,現金,5000,1,5000,\n"
                                                               "2005-10-22,早餐,支出,現金,60,1,60,\n"));
    CsvImport::Options options;
    options.columns = *CsvImport::ownColumns(lines.first().fields);
    // All three lines are written, including the one in a month whose table did not exist before.
    QCOMPARE(doc.importEntries(CsvImport::plan(doc.connectionName(), lines, options), false), 3);
    // Versions after 1 skip the record of the entry added before the import.
    const QList<ChangeLog::Record> imported = ChangeLog::since(doc.connectionName(), 1);
    QCOMPARE(imported.size(), 3);
    QStringList summaries;
    for (const ChangeLog::Record &r : imported) {
        QVERIFY(r.before.isEmpty());
        summaries << parsed(r.after).value(QStringLiteral("帳目名稱")).toString();
    }
    // Sorted so the check does not depend on the order the import wrote the lines.
    summaries.sort();
    QCOMPARE(summaries, (QStringList { QStringLiteral("早餐"), QStringLiteral("晚餐"), QStringLiteral("獎金") }));

    // Taken back: each entry deleted, on the version its import made.
    QVERIFY(step);
    doc.undo(*step);
    const QList<ChangeLog::Record> undone = ChangeLog::since(doc.connectionName(), imported.last().version);
    QCOMPARE(undone.size(), 3);
    for (const ChangeLog::Record &r : undone) {
        QVERIFY(r.after.isEmpty());
        QVERIFY(!r.before.isEmpty());
        const auto made
            = std::find_if(imported.begin(), imported.end(), [&](const auto &i) { return i.identity == r.identity; });
        QVERIFY(made != imported.end());
        // Each deletion is based on the version that its own import record made.
        QCOMPARE(r.basedOn, made->version);
    }
}

void TestChangeLog::budgetsAndRulesAreRecorded()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const int october = Schedule::monthIndex(QStringLiteral("200510"));
    const Budgets::Setting food { false, QStringLiteral("早餐"), october, false, 500 };
    QVERIFY(doc.setBudgets({ food }, {}).isEmpty());
    Budgets::Setting less = food;
    less.amount = 400;
    // The second argument passes the stored settings as the ones the change was made from.
    QVERIFY(doc.setBudgets({ less }, Budgets::settings(doc.connectionName())).isEmpty());
    doc.saveRules({ { QStringLiteral("全聯"), QStringLiteral("日用品"), QString() } }, {});

    const QList<ChangeLog::Record> records = ChangeLog::since(doc.connectionName(), 0);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].kind, ChangeLog::kBudget);
    // The budget identity joins the whole-month flag, name, month and only-this-month flag with
    // '|'.
    QCOMPARE(records[0].identity, QStringLiteral("0|早餐|200510|0"));
    QVERIFY(records[0].before.isEmpty());
    QCOMPARE(parsed(records[1].before).value(QStringLiteral("金額")).toInt(), 500);
    QCOMPARE(parsed(records[1].after).value(QStringLiteral("金額")).toInt(), 400);
    QCOMPARE(records[1].basedOn, records[0].version);
    QCOMPARE(records[2].kind, ChangeLog::kRule);
    // A rule is identified by its first field.
    QCOMPARE(records[2].identity, QStringLiteral("全聯"));
    QCOMPARE(parsed(records[2].after).value(QStringLiteral("帳目名稱")).toString(), QStringLiteral("日用品"));
}

void TestChangeLog::olderLedgerGainsTheTablesOnItsFirstWrite()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-03"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80);
    const QString tables = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    const QStringList before = f.rows(tables);
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    // Opening and reading change nothing.
    QCOMPARE(doc.monthTables(), QStringList { QStringLiteral("200510") });
    QCOMPARE(f.rows(tables), before);

    // Row ID 1 is the entry the fixture added before the document opened.
    const Entry shown = *EntryRecord::read(doc.connectionName(), QStringLiteral("200510"), 1);
    QCOMPARE(doc.updateEntry(QStringLiteral("200510"), 1, shown, breakfast(90)).result,
        LedgerDocument::EntryOutcome::Written);
    // The first write creates both record tables.
    QVERIFY(f.rows(tables).contains(ChangeLog::kTable));
    QVERIFY(f.rows(tables).contains(ChangeLog::kIdentities));
    // The month table keeps its columns, and stays the one month table.
    QCOMPARE(doc.monthTables(), QStringList { QStringLiteral("200510") });
    // The row keeps its nine columns and now holds the updated amount and summary.
    QCOMPARE(f.rows(QStringLiteral("SELECT * FROM \"200510\"")),
        QStringList { QStringLiteral("1|早餐|2005-10-07|支出|現金|90|1|90|蛋餅") });
    const QList<ChangeLog::Record> records = ChangeLog::since(doc.connectionName(), 0);
    QCOMPARE(records.size(), 1);
    // The record's before side holds the 80 the fixture wrote, with no earlier record.
    QCOMPARE(parsed(records[0].before).value(QStringLiteral("金額")).toInt(), 80);
}

QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_changelog.moc"
