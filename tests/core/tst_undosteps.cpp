// SPDX-License-Identifier: GPL-3.0-or-later
// Steps taken back and made again on one connection while another connection
// (another copy of the program) changes the same rows: refused as a whole,
// nothing changed, or done with the other copy's rows kept.
#include "Fixture.h"
#include "Snapshot.h"

#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceImport.h"
#include "core/ledger/UndoStep.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"

#include <QTest>
#include <limits>

namespace {

// The change connection "a" makes and records as an UndoStep before the other copy steps in.
enum class Made { Edit, Delete, CsvImport, InvoiceImport, Recurring };
// What the other copy does before this one undoes (or, for redo cases, after
// this one undid and before it redoes).
enum class Other {
    Nothing,
    ChangesLastEntry,
    DeletesLastEntry,
    AddsEntries,
    // Writes a new row under the ID the step's last entry had; it is used after a delete, when
    // that ID is free.
    TakesTheId,
    // Deletes the series the step's first occurrence came from, so it applies only to
    // Made::Recurring.
    RemovesSeries,
    ImportsSameFile
};

// An e-invoice carrier download with two invoices, the first with one detail line; both
// connections parse the same text.
const QString kInvoices
    = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\n"
                     "明細=D|發票號碼|小計|品項名稱|\n"
                     "M|手機條碼|/ABC+123|20051005|12345678|全聯福利中心|AB00000001|1,280|開立|\n"
                     "D|AB00000001|1280|衛生紙|\n"
                     "M|手機條碼|/ABC+123|20051006|87654321|統一超商|CD00000002|85|開立|\n");

// Values in stored order: name, date, type, method, amount, quantity, total, summary. The date is
// fixed and the quantity is 1, so total equals amount.
EntryRecord::Values entry(const QString &name, int amount, const QString &summary = QString())
{
    return { name, QStringLiteral("2005-10-07"), QStringLiteral("支出"), QStringLiteral("現金"), amount, 1, amount,
        summary };
}

// Three records in the program's own column layout; ownColumns must recognise the header, since
// its result is dereferenced without a check.
CsvImport::Plan csvPlan(const QString &connection)
{
    const QList<Csv::Record> records = Csv::parse(QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\n"
                                                                 "2005-10-20,晚餐,支出,現金,150,1,150,麵\n"
                                                                 "2005-10-21,獎金,收入,現金,5000,1,5000,\n"
                                                                 "2005-10-22,早餐,支出,現金,60,1,60,\n"));
    CsvImport::Options options;
    options.columns = *CsvImport::ownColumns(records.first().fields);
    return CsvImport::plan(connection, records, options);
}

// Rebuilds the step from what the write reports; each row is new, so its before side is empty.
UndoStep imported(const QList<CsvImport::Written> &written, UndoStep::Kind kind)
{
    UndoStep step;
    step.kind = kind;
    for (const CsvImport::Written &w : written) {
        if (!w.invoice.isEmpty())
            step.invoices << UndoStep::Invoice { w.invoice, w.monthTable, w.importedAt, int(step.entries.size()) };
        step.add(w.monthTable, w.id, std::nullopt, w.values);
    }
    return step;
}

// A series the repeating entries come from, made before the step.
void prepare(Made made)
{
    if (made != Made::Recurring)
        return;
    RecurringEntries::Series rent;
    rent.values = entry(QStringLiteral("房租"), 9000);
    rent.rule.day = 5;
    // Starting in 200509 on day 5, so by 2005-10-15 the September and October occurrences can both
    // come due; the undo case later expects two due again.
    rent.rule.firstMonth = Schedule::monthIndex(QStringLiteral("200509"));
    writeDirectly(QStringLiteral("a"), [&](WriteTransaction &tx) { return RecurringEntries::add(tx, rent); });
}

// The change made on connection "a", as the document records it.
UndoStep make(Made made)
{
    const QString a = QStringLiteral("a");
    const QString month = QStringLiteral("200510");
    switch (made) {
    case Made::Edit: {
        // Row 1 is the breakfast entry the fixture adds; its values are read before the write so
        // the step can restore them.
        const auto before = EntryRecord::read(a, month, 1);
        writeDirectly(a, [&](WriteTransaction &tx) {
            return EntryRecord::update(tx, month, 1, entry(QStringLiteral("早餐"), 95, QStringLiteral("加蛋")));
        });
        return UndoStep::ofEntry(
            UndoStep::Kind::Edit, month, 1, before, entry(QStringLiteral("早餐"), 95, QStringLiteral("加蛋")));
    }
    case Made::Delete: {
        const auto before = EntryRecord::read(a, month, 1);
        // The after side is empty, as the row no longer exists.
        writeDirectly(a, [&](WriteTransaction &tx) { return EntryRecord::remove(tx, month, 1); });
        return UndoStep::ofEntry(UndoStep::Kind::Delete, month, 1, before, std::nullopt);
    }
    case Made::CsvImport:
        return imported(writeDirectly(a, [&](WriteTransaction &tx) { return CsvImport::write(tx, csvPlan(a), false); }),
            UndoStep::Kind::CsvImport);
    case Made::InvoiceImport:
        return imported(writeDirectly(a,
                            [&](WriteTransaction &tx) {
                                return CsvImport::write(
                                    tx, EInvoiceImport::plan(a, EInvoiceFile::parse(kInvoices), {}), false);
                            }),
            UndoStep::Kind::InvoiceImport);
    case Made::Recurring: {
        QList<RecurringEntries::Decision> decisions;
        // Every due occurrence is accepted. Each handled one is recorded with its series, month,
        // outcome and the index its entry will take.
        for (const RecurringEntries::Occurrence &o : RecurringEntries::due(a, QDate(2005, 10, 15)))
            decisions << RecurringEntries::Decision { o, true };
        UndoStep step;
        step.kind = UndoStep::Kind::Recurring;
        for (const RecurringEntries::Handled &h :
            writeDirectly(a, [&](WriteTransaction &tx) { return RecurringEntries::settle(tx, decisions); }).handled) {
            step.occurrences << UndoStep::Occurrence { h.series, Schedule::monthName(h.month),
                RecurringEntries::outcomeName(true), int(step.entries.size()) };
            step.add(h.monthTable, h.entryId, std::nullopt, h.values);
        }
        return step;
    }
    }
    // Reached only for a value outside the enumerators, all of which return inside the switch.
    return {};
}

// Runs on connection "b", opened on the same ledger file as "a".
void otherCopy(Other other, const UndoStep &step)
{
    const QString b = QStringLiteral("b");
    // For Edit and Delete the step has one entry, so last is the entry that was edited or deleted.
    const UndoStep::Entry &last = step.entries.last();
    switch (other) {
    case Other::Nothing:
        return;
    case Other::ChangesLastEntry:
        // Each write through b must report one row changed, or the situation being set up did not
        // happen.
        QCOMPARE(writeDirectly(b,
                     [&](WriteTransaction &tx) {
                         return EntryRecord::update(tx, last.monthTable, last.id, entry(QStringLiteral("改過"), 1));
                     }),
            1);
        return;
    case Other::DeletesLastEntry:
        QCOMPARE(
            writeDirectly(b, [&](WriteTransaction &tx) { return EntryRecord::remove(tx, last.monthTable, last.id); }),
            1);
        return;
    case Other::AddsEntries:
        writeDirectly(b, [&](WriteTransaction &tx) {
            return EntryRecord::insert(tx, QStringLiteral("200510"), entry(QStringLiteral("午餐"), 100));
        });
        writeDirectly(b, [&](WriteTransaction &tx) {
            return EntryRecord::insert(tx, QStringLiteral("200510"), entry(QStringLiteral("晚餐"), 200));
        });
        return;
    case Other::TakesTheId:
        // A raw INSERT, because EntryRecord::insert takes no ID; the nine placeholders are the ID
        // and the eight stored values.
        execStatement(b,
            QStringLiteral("INSERT INTO \"200510\" (ID, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(MonthTable::list(MonthTable::stored())),
            QVariantList { last.id } + entry(QStringLiteral("別人的"), 7).storedValues());
        return;
    case Other::RemovesSeries:
        QVERIFY(writeDirectly(
            b, [&](WriteTransaction &tx) { return RecurringEntries::remove(tx, step.occurrences.first().series); }));
        return;
    case Other::ImportsSameFile:
        // In its row, "a" has already undone the import, and b's import of the same text writes
        // both invoices again.
        QCOMPARE(writeDirectly(b,
                     [&](WriteTransaction &tx) {
                         return CsvImport::write(
                             tx, EInvoiceImport::plan(b, EInvoiceFile::parse(kInvoices), {}), false);
                     })
                     .size(),
            2);
        return;
    }
}

}

// Needed so these types can serve as table columns and QFETCH values.
Q_DECLARE_METATYPE(Made)
Q_DECLARE_METATYPE(Other)
Q_DECLARE_METATYPE(EntryRecord::Values)

class TestUndoSteps : public QObject {
    Q_OBJECT
private slots:
    void anotherCopyBetween_data();
    void anotherCopyBetween();
    void packedValuesComeBackExactly_data();
    void packedValuesComeBackExactly();
};

void TestUndoSteps::anotherCopyBetween_data()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<Other>("other");
    QTest::addColumn<bool>("refused");
    // An edit is refused once its entry differs from what the step recorded; a delete still goes
    // back when other rows or its ID have appeared.
    QTest::addRow("edit taken back") << Made::Edit << false << Other::Nothing << false;
    QTest::addRow("edit, the entry changed since") << Made::Edit << false << Other::ChangesLastEntry << true;
    QTest::addRow("edit, the entry deleted since") << Made::Edit << false << Other::DeletesLastEntry << true;
    QTest::addRow("delete, entries added since") << Made::Delete << false << Other::AddsEntries << false;
    QTest::addRow("delete, its ID taken since") << Made::Delete << false << Other::TakesTheId << false;
    QTest::addRow("import, its last entry changed since")
        << Made::CsvImport << false << Other::ChangesLastEntry << true;
    QTest::addRow("import, its last entry deleted since")
        << Made::CsvImport << false << Other::DeletesLastEntry << true;
    QTest::addRow("e-invoices made again after the same file was imported")
        << Made::InvoiceImport << true << Other::ImportsSameFile << true;
    QTest::addRow("e-invoices made again") << Made::InvoiceImport << true << Other::Nothing << false;
    QTest::addRow("repeating entries taken back") << Made::Recurring << false << Other::Nothing << false;
    QTest::addRow("repeating entries, the series removed since")
        << Made::Recurring << false << Other::RemovesSeries << true;
}

void TestUndoSteps::anotherCopyBetween()
{
    QFETCH(Made, made);
    QFETCH(bool, redo);
    QFETCH(Other, other);
    QFETCH(bool, refused);
    // One ledger with month 200510 and one breakfast entry of 80; both connections then open its
    // file.
    DataFixture f(QDate(2005, 10, 15));
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-07"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80);
    LedgerDatabase::open(QStringLiteral("a"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    LedgerDatabase::open(QStringLiteral("b"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    prepare(made);
    // start, done and between are snapshots of every table with rows, taken before the step, after
    // it and after the other copy acts.
    const QStringList start = tablesWithRows(f);
    UndoStep step = make(made);
    const QStringList done = tablesWithRows(f);
    // For a redo case the step is undone first, and the ledger must then be back as it started.
    if (redo) {
        writeDirectly(QStringLiteral("a"), [&](WriteTransaction &tx) { return UndoSteps::undo(tx, step); });
        QCOMPARE(tablesWithRows(f), start);
    }
    otherCopy(other, step);
    const QStringList between = tablesWithRows(f);
    // A copy with the IDs as made, since undo and redo take the step by reference and may rewrite
    // them.
    const UndoStep copy = step;
    const auto act = [&] {
        if (redo)
            writeDirectly(QStringLiteral("a"), [&](WriteTransaction &tx) { return UndoSteps::redo(tx, step); });
        else
            writeDirectly(QStringLiteral("a"), [&](WriteTransaction &tx) { return UndoSteps::undo(tx, step); });
    };
    if (refused) {
        try {
            act();
            // QFAIL returns from the function rather than throwing, so it is not caught below.
            QFAIL("not refused");
        } catch (const Exception &e) {
            // The refusal is recognised by its message text, which is printed when it does not
            // match.
            QVERIFY2(e.message().contains(QStringLiteral("沒有變更任何資料")), qPrintable(e.message()));
        }
        // Nothing at all changed: no entry of the step, no record, no invoice number.
        QCOMPARE(tablesWithRows(f), between);
    } else {
        act();
        // A whole-ledger comparison holds only when b did nothing; otherwise each step entry is
        // checked on its own.
        if (other == Other::Nothing)
            QCOMPARE(tablesWithRows(f), redo ? done : start);
        // Each entry of the step as the side it went to; the other copy's entries stay.
        for (const UndoStep::Entry &e : step.entries)
            QCOMPARE(EntryRecord::read(QStringLiteral("a"), e.monthTable, e.id), redo ? step.after(e) : step.before(e));
        if (other == Other::AddsEntries)
            QCOMPARE(f.rows(QStringLiteral("SELECT ID, 帳目名稱 FROM \"200510\" ORDER BY ID")),
                (QStringList { QStringLiteral("1|早餐"), QStringLiteral("2|午餐"), QStringLiteral("3|晚餐") }));
        if (other == Other::TakesTheId) {
            // Back under a new ID, which the step keeps: a redo deletes it, not the other copy's entry.
            QVERIFY(step.entries.first().id != copy.entries.first().id);
            writeDirectly(QStringLiteral("a"), [&](WriteTransaction &tx) { return UndoSteps::redo(tx, step); });
            QCOMPARE(tablesWithRows(f), between);
        }
        if (made == Made::Recurring)
            QCOMPARE(RecurringEntries::due(QStringLiteral("a"), QDate(2005, 10, 15)).size(), 2);
    }
    LedgerDatabase::close(QStringLiteral("a"));
    LedgerDatabase::close(QStringLiteral("b"));
}

// Each row is stored in a step as the after side of one entry and the before side of another, and
// must unpack field for field.
void TestUndoSteps::packedValuesComeBackExactly_data()
{
    QTest::addColumn<EntryRecord::Values>("values");
    QTest::newRow("an ordinary entry") << entry(QStringLiteral("早餐"), 80, QStringLiteral("加蛋"));
    // A null text is written as NULL, an empty one as '': a restored row keeps which.
    QTest::newRow("null and empty texts") << EntryRecord::Values { QString(), QStringLiteral(""),
        QStringLiteral("支出"), QString(), 0, 0, 0, QStringLiteral("") };
    // The qint64 minimum and maximum must survive packing, and so must a negative total of -1.
    QTest::newRow("numbers at their limits") << EntryRecord::Values { QStringLiteral("a"), QStringLiteral("2005-10-07"),
        QStringLiteral("收入"), QStringLiteral("匯款"), std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(), -1, QStringLiteral("b") };
    // Surrogate pairs and a summary of over a hundred UTF-16 units must come back unit for unit.
    QTest::newRow("characters outside the basic plane, a long summary")
        << entry(QStringLiteral("𠀀𩸽"), -63, QString(100, QChar(0x9F8D)) + QStringLiteral("😀"));
}

void TestUndoSteps::packedValuesComeBackExactly()
{
    QFETCH(EntryRecord::Values, values);
    UndoStep step;
    // Entry 0 goes from a small entry to the values, and entry 1 from the values to nothing, so
    // the values are packed once on each side.
    step.add(QStringLiteral("200510"), 7, entry(QStringLiteral("前"), 1), values);
    step.add(QStringLiteral("200511"), 8, values, std::nullopt);
    const auto texts = [](const EntryRecord::Values &v) {
        return QList<QString> { v.name, v.date, v.type, v.method, v.summary };
    };
    for (const auto &back : { step.after(step.entries[0]), step.before(step.entries[1]) }) {
        QVERIFY(back.has_value());
        QCOMPARE(texts(*back), texts(values));
        // QString equality treats null and empty as equal, so nullness is compared field by field.
        for (qsizetype i = 0; i < texts(values).size(); ++i)
            QCOMPARE(texts(*back)[i].isNull(), texts(values)[i].isNull());
        QCOMPARE((QList<qint64> { back->amount, back->quantity, back->total }),
            (QList<qint64> { values.amount, values.quantity, values.total }));
    }
    // The other sides come back too: entry 0's before is the small entry, and entry 1 has no
    // after.
    QCOMPARE(step.before(step.entries[0])->name, QStringLiteral("前"));
    QVERIFY(!step.after(step.entries[1]));
}

QTEST_GUILESS_MAIN(TestUndoSteps)
#include "tst_undosteps.moc"
