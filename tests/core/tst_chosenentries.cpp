// SPDX-License-Identifier: GPL-3.0-or-later
// Several entries chosen in the grid, given another date or deleted at once:
// one transaction and one step; an entry that changes month goes to that
// month's table and stays the same entry to the change records and to the
// invoice that names it; another copy's change meanwhile is never overwritten.
#include "Fixture.h"

#include "core/csv/CsvImport.h"
#include "core/ledger/ChangeLog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
// Month tables are named "yyyyMM"; every case chooses its entries from this October table.
const QString kOctober = QStringLiteral("200510");

// Turns a change record's before or after text into an object so single fields can be compared or
// removed; text that is not a JSON object gives an empty object.
QJsonObject parsed(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The identity row of an entry: "table|ID", or empty.
QString placeOf(const QString &connection, const QString &identity)
{
    // The SQL joins table and ID with '|' so the result compares directly with an expected
    // "month|id"; firstRow gives an empty list when no identity matches, hence the empty string.
    const QVariantList row = LedgerDatabase::firstRow(connection,
        QStringLiteral("SELECT 資料表 || '|' || ID FROM %1 WHERE 識別 = '%2'").arg(ChangeLog::kIdentities, identity));
    return row.isEmpty() ? QString() : row.first().toString();
}

QString invoicePlace(const DataFixture &f)
{
    // Each case stores a single invoice, so the first row is the one of interest; value(0) gives
    // an empty string when the table has no rows.
    return f.rows(QStringLiteral("SELECT 月份, ID FROM %1").arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable)))
        .value(0);
}

// The ledger of every case: October with three entries (IDs 1-3), September empty.
void makeOctober(DataFixture &f)
{
    // September exists but stays empty, so a move to 2005-09-30 lands in a table already there and
    // must not announce a new month.
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200509"), kOctober }, kOctober);
    // Breakfast, ID 1, is the only entry given a summary; the date change later checks that this
    // summary survives the move.
    f.addEntry(kOctober, QStringLiteral("2005-10-07"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80, 1, QStringLiteral("蛋餅"));
    f.addEntry(kOctober, QStringLiteral("2005-10-08"), QStringLiteral("支出"), QStringLiteral("午餐"),
        QStringLiteral("現金"), 120);
    f.addEntry(kOctober, QStringLiteral("2005-10-09"), QStringLiteral("支出"), QStringLiteral("晚餐"),
        QStringLiteral("現金"), 150);
}

// Builds the selection as the grid holds it: each chosen entry carries the values read now as its
// base. A row that differs from that base when the command runs counts as changed by another copy,
// as anotherCopyMeanwhile shows. The dereference assumes every ID exists in October.
QList<LedgerDocument::Chosen> choose(const LedgerDocument &doc, const QList<qint64> &ids)
{
    QList<LedgerDocument::Chosen> chosen;
    for (const qint64 id : ids)
        chosen << LedgerDocument::Chosen { kOctober, id, *EntryRecord::read(doc.connectionName(), kOctober, id) };
    return chosen;
}

// What the second copy does to lunch (ID 2) between choosing and the command.
enum class Other { ChangesDate, ChangesAmount, Deletes };
}

// Registered so a QTest data column can hold Other.
Q_DECLARE_METATYPE(Other)

class TestChosenEntries : public QObject {
    Q_OBJECT
private slots:
    void dateChangeMovesAndUndoes_data();
    void dateChangeMovesAndUndoes();
    void anotherCopyMeanwhile_data();
    void anotherCopyMeanwhile();
    void narrowerMonthRefusesTheMove();
    void deleteSeveralInOneStep();
};

// Three destinations: the same month, an existing earlier month, and a month with no table; only
// the last must create a table and emit monthTablesChanged once.
void TestChosenEntries::dateChangeMovesAndUndoes_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("madeMonth");
    QTest::addRow("within the month") << QDate(2005, 10, 20) << false;
    QTest::addRow("to an earlier month") << QDate(2005, 9, 30) << false;
    // 2006-01-05 gives "200601", which is not among the ledger's tables.
    QTest::addRow("to a month without a table") << QDate(2006, 1, 5) << true;
}

void TestChosenEntries::dateChangeMovesAndUndoes()
{
    QFETCH(QDate, date);
    QFETCH(bool, madeMonth);
    DataFixture f;
    makeOctober(f);
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const QString c = doc.connectionName();
    // Breakfast has a history and an invoice naming it, both of which must follow it.
    const Entry seen = *EntryRecord::read(c, kOctober, 1);
    Entry dearer = seen;
    // Amount and total kept equal, as the entry's quantity is 1.
    dearer.amount = dearer.total = 85;
    QCOMPARE(doc.updateEntry(kOctober, 1, seen, dearer).result, LedgerDocument::EntryOutcome::Written);
    // The newest record is the edit; its version marks where the move's records start and its
    // identity is breakfast's.
    const ChangeLog::Record edited = ChangeLog::since(c, 0).last();
    // A second connection writes straight to the file as another copy of the program would, adding
    // an invoice row that names breakfast as 200510, ID 1.
    LedgerDatabase::open(QStringLiteral("b"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    writeDirectly(QStringLiteral("b"), [](WriteTransaction &tx) {
        CsvImport::ensureInvoiceTable(tx);
        execStatement(tx.connection(),
            QStringLiteral("INSERT INTO %1 VALUES ('AB12345678', '200510', 1, '2005-10-07T12:00:00')")
                .arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable)));
    });
    LedgerDatabase::close(QStringLiteral("b"));

    // Expected new table, e.g. 2005-09-30 gives "200509".
    const QString target = LedgerDatabase::monthTableName(date);
    const QString iso = date.toString(Qt::ISODate);
    std::optional<UndoStep> step;
    // The step is kept so the same command can be undone and redone later.
    connect(&doc, &LedgerDocument::stepDone, this, [&](const UndoStep &s) { step = s; });
    QSignalSpy madeSpy(&doc, &LedgerDocument::monthTablesChanged);
    QSignalSpy changedSpy(&doc, &LedgerDocument::entriesChanged);

    // Entries 1 and 3 move; lunch (2) is left out so it can be checked unmoved.
    const auto outcome = doc.changeDate(choose(doc, { 1, 3 }), date);
    QVERIFY(outcome.written());
    QCOMPARE(madeSpy.size(), madeMonth ? 1 : 0);
    QCOMPARE(doc.monthTables().contains(target), true);
    QVERIFY(step);
    // The step's description names the command and the count, "change date, 2 entries".
    QCOMPARE(step->description(), QStringLiteral("更改日期 2 筆"));
    // Both in the target month with the new date and their own values; lunch stays.
    QCOMPARE(outcome.placed.size(), 2);
    // placed holds (table, new ID) in the order chosen, so placed[0] is breakfast and placed[1] is
    // dinner.
    for (const auto &[table, id] : outcome.placed)
        QCOMPARE(table, target);
    const Entry breakfast = *EntryRecord::read(c, target, outcome.placed[0].second);
    QCOMPARE(breakfast.date, iso);
    // 85 shows the moved row carries the edited values, not those first added.
    QCOMPARE(breakfast.amount, qint64(85));
    QCOMPARE(breakfast.summary, QStringLiteral("蛋餅"));
    QCOMPARE(EntryRecord::read(c, target, outcome.placed[1].second)->name, QStringLiteral("晚餐"));
    QCOMPARE(EntryRecord::read(c, kOctober, 2)->name, QStringLiteral("午餐"));
    // Only a move to another month empties the old rows; within October the entries may keep their
    // IDs.
    if (target != kOctober) {
        QVERIFY(!EntryRecord::read(c, kOctober, 1));
        QVERIFY(!EntryRecord::read(c, kOctober, 3));
    }
    QStringList said;
    // Each emission's first argument names a month table; both the old and the new table must be
    // among them so either view refreshes.
    for (const QList<QVariant> &args : changedSpy)
        said << args.first().toString();
    QVERIFY(said.contains(kOctober));
    QVERIFY(said.contains(target));

    // One record per entry, on breakfast's own history: the date differs, nothing else.
    const QList<ChangeLog::Record> moved = ChangeLog::since(c, edited.version);
    QCOMPARE(moved.size(), 2);
    QCOMPARE(moved[0].identity, edited.identity);
    // basedOn links the move to the edit, so breakfast's history stays one chain although its
    // table and ID changed.
    QCOMPARE(moved[0].basedOn, edited.version);
    QJsonObject before = parsed(moved[0].before), after = parsed(moved[0].after);
    QCOMPARE(before.value(QStringLiteral("日期")).toString(), QStringLiteral("2005-10-07"));
    QCOMPARE(after.value(QStringLiteral("日期")).toString(), iso);
    // With the date taken out of both, equal objects prove nothing but the date changed.
    before.remove(QStringLiteral("日期"));
    after.remove(QStringLiteral("日期"));
    QCOMPARE(after, before);
    // The identity row and the invoice row both follow breakfast to its new table and ID.
    QCOMPARE(placeOf(c, edited.identity), QStringLiteral("%1|%2").arg(target).arg(outcome.placed[0].second));
    QCOMPARE(invoicePlace(f), QStringLiteral("%1|%2").arg(target).arg(outcome.placed[0].second));

    // Taken back: the same entries where they were, still the same identity and invoice.
    doc.undo(*step);
    // Undo puts back the whole entry, amount 85 included, under its old ID 1 in October.
    QCOMPARE(*EntryRecord::read(c, kOctober, 1), dearer);
    QCOMPARE(EntryRecord::read(c, kOctober, 3)->date, QStringLiteral("2005-10-09"));
    // A table the move created stays but holds no rows; count(*) of "0" also shows it still
    // exists.
    if (target != kOctober)
        QCOMPARE(
            f.rows(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(target)), QStringList { QStringLiteral("0") });
    // Undo adds its own two records rather than deleting the move's.
    const QList<ChangeLog::Record> undone = ChangeLog::since(c, moved.last().version);
    QCOMPARE(undone.size(), 2);
    QCOMPARE(undone[0].identity, edited.identity);
    // Undo's record chains on the move's record, and its after value carries the original date
    // again.
    QCOMPARE(undone[0].basedOn, moved[0].version);
    QCOMPARE(parsed(undone[0].after).value(QStringLiteral("日期")).toString(), QStringLiteral("2005-10-07"));
    // Identity and invoice return to "200510|1", the exact place they had before the move.
    QCOMPARE(placeOf(c, edited.identity), QStringLiteral("200510|1"));
    QCOMPARE(invoicePlace(f), QStringLiteral("200510|1"));

    // And made again.
    doc.redo(*step);
    // After redo, ID 1 is gone from October unless the target is October itself.
    QVERIFY(!EntryRecord::read(c, kOctober, 1) || target == kOctober);
    // The first record after undo is breakfast's again: redo stays on the same identity.
    QCOMPARE(ChangeLog::since(c, undone.last().version).first().identity, edited.identity);
    QVERIFY(placeOf(c, edited.identity).startsWith(target));
    // Whatever new ID redo gives, the invoice points where the identity does.
    QCOMPARE(invoicePlace(f), placeOf(c, edited.identity));
}

// Only a date change while the other copy changed the amount goes through: different fields merge.
// Changing the same field, or deleting, or deleting while the amount changed, refuses the command.
void TestChosenEntries::anotherCopyMeanwhile_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<Other>("other");
    QTest::addColumn<bool>("written");
    QTest::addRow("date change, the date changed meanwhile") << false << Other::ChangesDate << false;
    QTest::addRow("date change, the amount changed meanwhile") << false << Other::ChangesAmount << true;
    QTest::addRow("date change, deleted meanwhile") << false << Other::Deletes << false;
    QTest::addRow("delete, the amount changed meanwhile") << true << Other::ChangesAmount << false;
    QTest::addRow("delete, deleted meanwhile") << true << Other::Deletes << false;
}

void TestChosenEntries::anotherCopyMeanwhile()
{
    QFETCH(bool, deleting);
    QFETCH(Other, other);
    QFETCH(bool, written);
    DataFixture f;
    makeOctober(f);
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    // Chosen before the other copy writes, so lunch's base is stale by the time the command runs.
    const QList<LedgerDocument::Chosen> chosen = choose(doc, { 1, 2 });

    LedgerDatabase::open(QStringLiteral("b"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    // Both branches return what remove or update returns, so the lambda has one return type for
    // writeDirectly.
    writeDirectly(QStringLiteral("b"), [&](WriteTransaction &tx) {
        Entry theirs = chosen[1].base;
        if (other == Other::Deletes)
            return EntryRecord::remove(tx, kOctober, 2);
        if (other == Other::ChangesDate)
            theirs.date = QStringLiteral("2005-10-01");
        else
            theirs.amount = theirs.total = 999;
        return EntryRecord::update(tx, kOctober, 2, theirs);
    });
    LedgerDatabase::close(QStringLiteral("b"));
    // Snapshot taken after the other copy and before the command; a refused command must leave
    // exactly this.
    const QString all = QStringLiteral("SELECT * FROM \"200510\" ORDER BY ID");
    const QStringList between = f.rows(all);
    const qint64 records = ChangeLog::since(doc.connectionName(), 0).size();
    QSignalSpy steps(&doc, &LedgerDocument::stepDone);

    // 2005-11-02 gives "200511", which has no table yet, so a successful move also creates it.
    const auto outcome = deleting ? doc.removeEntries(chosen) : doc.changeDate(chosen, QDate(2005, 11, 2));
    QCOMPARE(outcome.written(), written);
    QCOMPARE(steps.size(), written ? 1 : 0);
    // All or nothing: breakfast also stays, though nobody else touched it.
    if (!written) {
        // Nothing of the command: the first entry, which nobody else touched, stays too.
        QCOMPARE(f.rows(all), between);
        QCOMPARE(ChangeLog::since(doc.connectionName(), 0).size(), records);
        // Exactly one conflict is reported: gone holds positions in the chosen list (1 is lunch)
        // for a deleted row, changed holds pairs whose second is the row as stored now.
        QCOMPARE(outcome.gone.size() + outcome.changed.size(), 1);
        if (other == Other::Deletes)
            QCOMPARE(outcome.gone, QList<qsizetype> { 1 });
        else
            QCOMPARE(outcome.changed.first().second.amount, qint64(other == Other::ChangesAmount ? 999 : 120));
        return;
    }
    // Their amount and my date.
    const Entry lunch = *EntryRecord::read(doc.connectionName(), QStringLiteral("200511"), outcome.placed[1].second);
    QCOMPARE(lunch.amount, qint64(999));
    QCOMPARE(lunch.date, QStringLiteral("2005-11-02"));
}

void TestChosenEntries::narrowerMonthRefusesTheMove()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { kOctober }, kOctober);
    // Sixty characters fit October's summary column but not the narrower one the error message
    // names as 40.
    const QString longSummary(60, u'字');
    f.addEntry(kOctober, QStringLiteral("2005-10-07"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80, 1, longSummary);
    LedgerDatabase::open(QStringLiteral("b"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    // The ledger's first month, made with the narrower summary.
    writeDirectly(QStringLiteral("b"), [](WriteTransaction &tx) {
        // September is created here with the first summary width, before the document opens the
        // file.
        LedgerDatabase::ensureMonthTable(tx, QStringLiteral("200509"), MonthTable::kFirstSummaryWidth);
    });
    LedgerDatabase::close(QStringLiteral("b"));
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const QStringList before = f.rows(QStringLiteral("SELECT * FROM \"200510\""));
    // changeDate must throw; QFAIL is reached only if it returns.
    try {
        doc.changeDate(choose(doc, { 1 }), QDate(2005, 9, 3));
        QFAIL("moved into a month whose summary is too narrow");
    } catch (const Exception &e) {
        // The message names the month as the user sees it and the width 40 the summary exceeds.
        QVERIFY2(e.message().contains(QStringLiteral("2005 年 09 月")) && e.message().contains(QStringLiteral("40")),
            qPrintable(e.message()));
    }
    // October is untouched and September still empty: the refusal wrote nothing.
    QCOMPARE(f.rows(QStringLiteral("SELECT * FROM \"200510\"")), before);
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM \"200509\"")), QStringList { QStringLiteral("0") });
}

void TestChosenEntries::deleteSeveralInOneStep()
{
    DataFixture f;
    makeOctober(f);
    LedgerDocument doc;
    doc.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    const QString all = QStringLiteral("SELECT * FROM \"200510\" ORDER BY ID");
    const QStringList start = f.rows(all);
    std::optional<UndoStep> step;
    connect(&doc, &LedgerDocument::stepDone, this, [&](const UndoStep &s) { step = s; });

    QVERIFY(doc.removeEntries(choose(doc, { 1, 3 })).written());
    // Only lunch remains after both deletions.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID FROM \"200510\"")), QStringList { QStringLiteral("2") });
    QVERIFY(step);
    QCOMPARE(step->description(), QStringLiteral("刪除 2 筆"));
    const QList<ChangeLog::Record> deleted = ChangeLog::since(doc.connectionName(), 0);
    QCOMPARE(deleted.size(), 2);
    // A deletion record holds the old values in before and leaves after empty.
    for (const ChangeLog::Record &r : deleted)
        QVERIFY(r.after.isEmpty() && !r.before.isEmpty());

    doc.undo(*step);
    // Undo restores every column of both rows under their original IDs, compared ordered by ID.
    QCOMPARE(f.rows(all), start);
    doc.redo(*step);
    QCOMPARE(f.rows(QStringLiteral("SELECT ID FROM \"200510\"")), QStringList { QStringLiteral("2") });
}

QTEST_GUILESS_MAIN(TestChosenEntries)
#include "tst_chosenentries.moc"
