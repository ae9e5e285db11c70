// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the main window: every kind of change taken back and made
// again with the database compared after each step, a second copy of the
// program changing what a step wrote, and the notes editor's own keys.
#include "Gui.h"
#include "GuiFixture.h"
#include "Snapshot.h"

#include "core/categories/CategoryLists.h"
#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceImport.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/ListFiles.h"
#include "gui/main/MainWindow.h"
#include "gui/main/UndoHistory.h"
#include "gui/recurring/RecurringEntriesDialog.h"

#include <QAction>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Every Fixture here starts on this date, so the October new entry dated 2005-10-15 falls on today
// and the rent series below has exactly three days already due.
const QString kToday = QStringLiteral("2005-10-15");

// One value per kind of change the window can take back; makeChange makes it, and each data row
// pairs it with the label the undo and redo actions must show.
enum class Change { New, NewMonth, Edit, Delete, Csv, Invoices, Recurring, Lists };

// The program's first run (database Default, month 200510, default lists) with two entries made outside it.
MainWindow *startLedger(Fixture &f)
{
    // An empty answer is queued for the input prompt that start-up shows, before the window exists
    // to ask it.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    MainWindow *form = f.startShown();
    // Entries added through the fixture bypass the window, so they are in the file but not in the
    // undo history; they get IDs 1 and 2, which the Edit case and the salary read rely on.
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-03"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80, 1, QStringLiteral("蛋餅"));
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-04"), QStringLiteral("收入"), QStringLiteral("薪資"),
        QStringLiteral("現金"), 30000, 1, QStringLiteral("十月"));
    // Reloads the grid so it lists both entries; the Delete case picks entry 1 from it.
    form->monthView().listWholeMonth();
    // Dialog counts in each test start from zero, so the Delete case can expect exactly one
    // message.
    f.dialogs.shown.clear();
    return form;
}

// The database and the four list files.
QStringList snapshot(Fixture &f)
{
    // The list files are compared as hex so any byte change counts; the Lists change touches only
    // them and would otherwise leave the snapshot unchanged.
    QStringList out = tablesWithRows(f);
    for (const QString &list : { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut })
        out << QStringLiteral("<%1> %2").arg(list, QString::fromUtf8(f.readFile(list).toHex()));
    return out;
}

// Price 120 × quantity 1 gives the total 120, which is why the expected labels read "新增 午餐 120".
EntryRecord::Values lunch(const QString &date)
{
    return { QStringLiteral("午餐"), date, QStringLiteral("支出"), QStringLiteral("現金"), 120, 1, 120,
        QStringLiteral("便當") };
}

QAction *action(MainWindow *form, const char *name)
{
    // Looks the action up by object name, the way the window registers its menu actions.
    return child<QAction>(form, QString::fromLatin1(name));
}

void press(MainWindow *form, QKeyCombination keys)
{
    // Keys go to the entry grid so the window's own shortcuts (undo, redo, Delete) fire as they
    // would from the keyboard.
    QTest::keyClick(child<QTableView>(form, QStringLiteral("entryGrid")), keys.key(), keys.keyboardModifiers());
}

qint64 seriesForRent(LedgerDocument &doc)
{
    // A monthly series with no date of its own, on day 5 from August 2005: with today 2005-10-15,
    // the 5th of August, September and October are due, the three occurrences the Recurring case
    // expects.
    RecurringEntries::Series rent;
    rent.values = { QStringLiteral("房租"), QString(), QStringLiteral("支出"), QStringLiteral("轉帳"), 9000, 1, 9000,
        QStringLiteral("每月房租") };
    rent.rule.day = 5;
    rent.rule.firstMonth = Schedule::monthIndex(QStringLiteral("200508"));
    return doc.addRecurring(rent);
}

void makeChange(Fixture &f, MainWindow *form, Change change)
{
    // Each case makes one change that becomes exactly one undo step, then returns.
    LedgerDocument &doc = form->document();
    const QString connection = doc.connectionName();
    switch (change) {
    case Change::New:
        doc.addEntry(QStringLiteral("200510"), lunch(QStringLiteral("2005-10-15")));
        return;
    case Change::NewMonth:
        // Month 200511 has no table yet, so the step also creates it; undo must remove that table
        // for the snapshot to match again.
        doc.addEntry(QStringLiteral("200511"), lunch(QStringLiteral("2005-11-02")));
        return;
    case Change::Edit: {
        EntryRecord::Values breakfast { QStringLiteral("早餐"), QStringLiteral("2005-10-03"), QStringLiteral("支出"),
            QStringLiteral("信用卡"), 95, 1, 95, QStringLiteral("蛋餅加奶茶") };
        // The row as read is passed along as what the user saw; updateEntry compares it with the
        // stored row, and Written means nothing changed it in between.
        const auto seen = EntryRecord::read(doc.connectionName(), QStringLiteral("200510"), 1);
        QVERIFY(seen);
        QCOMPARE(doc.updateEntry(QStringLiteral("200510"), 1, *seen, breakfast).result,
            LedgerDocument::EntryOutcome::Written);
        return;
    }
    case Change::Delete:
        // As the user deletes: the grid's first row, the Delete key, OK to the question.
        form->monthView().chooseEntry(1);
        // Deleting through the key asks a question, counted as the one message dialog below.
        press(form, QKeyCombination(Qt::Key_Delete));
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")).size(), 1);
        return;
    case Change::Csv: {
        // Three rows, one of them in December, so the import also creates a month table; the label
        // counts all 3.
        const QString text = QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\n"
                                            "2005-10-20,晚餐,支出,現金,150,1,150,麵\n"
                                            "2005-10-21,獎金,收入,現金,5000,1,5000,\n"
                                            "2005-12-01,早餐,支出,現金,60,1,60,新的月份\n");
        const QList<Csv::Record> records = Csv::parse(text);
        CsvImport::Options options;
        // The header row is matched to the program's own column names; the test expects the match
        // to succeed and dereferences it.
        options.columns = *CsvImport::ownColumns(records.first().fields);
        doc.importEntries(CsvImport::plan(connection, records, options), false);
        return;
    }
    case Change::Invoices: {
        // Two invoices, one in October and one in November, giving the label's 2 entries; the
        // first total is written with a thousands separator.
        const QString text
            = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\n"
                             "明細=D|發票號碼|小計|品項名稱|\n"
                             "M|手機條碼|/ABC+123|20051005|12345678|全聯福利中心|AB00000001|1,280|開立|\n"
                             "D|AB00000001|1280|衛生紙|\n"
                             "M|手機條碼|/ABC+123|20051106|87654321|統一超商|CD00000002|85|開立|\n"
                             "D|CD00000002|85|咖啡|\n");
        doc.importEntries(EInvoiceImport::plan(connection, EInvoiceFile::parse(text), {}), false);
        return;
    }
    case Change::Recurring: {
        QList<RecurringEntries::Decision> decisions;
        for (const RecurringEntries::Occurrence &o : RecurringEntries::due(connection, QDate(2005, 10, 15)))
            decisions << RecurringEntries::Decision { o, o.month != Schedule::monthIndex(QStringLiteral("200509")) };
        QCOMPARE(decisions.size(), 3);
        doc.settleRecurring(decisions);
        return;
    }
    case Change::Lists: {
        // Adds one expense name and removes the first income name; saving through the document is
        // what makes it an undo step.
        CategoryLists lists;
        lists.load();
        lists.add(CategoryLists::ExpenseNames, QStringLiteral("宵夜"));
        lists.remove(CategoryLists::IncomeNames, 0);
        doc.saveCategoryLists(lists);
        return;
    }
    }
}

}

// Needed so Change can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Change)

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void everyChangeTakenBackAndMadeAgain_data();
    void everyChangeTakenBackAndMadeAgain();
    void newChangeDropsWhatWasUndone();
    void openRepeatingEntriesWindowFollowsUndo();
    void anotherCopysChangeIsNeverOverwritten();
    void notesEditorKeepsItsKeys();
    void restoreStartsANewHistory();
};

void TestUndo::everyChangeTakenBackAndMadeAgain_data()
{
    // The label is what the actions show between "復原" or "重做" and the mnemonic.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("label");
    QTest::addRow("new entry") << Change::New << QStringLiteral("新增 午餐 120");
    QTest::addRow("new entry in a month without a table") << Change::NewMonth << QStringLiteral("新增 午餐 120");
    QTest::addRow("edit") << Change::Edit << QStringLiteral("修改 早餐 95");
    QTest::addRow("delete") << Change::Delete << QStringLiteral("刪除 早餐 80");
    QTest::addRow("CSV import") << Change::Csv << QStringLiteral("匯入 CSV 3 筆");
    QTest::addRow("e-invoice import") << Change::Invoices << QStringLiteral("匯入電子發票 2 筆");
    QTest::addRow("repeating entries written") << Change::Recurring << QStringLiteral("寫入重複帳目 2 筆");
    QTest::addRow("category lists") << Change::Lists << QStringLiteral("變更類別清單");
}

void TestUndo::everyChangeTakenBackAndMadeAgain()
{
    QFETCH(Change, change);
    QFETCH(QString, label);
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    // The series is made before the first snapshot; the check below that undo is disabled shows
    // adding it is not an undo step.
    if (change == Change::Recurring)
        seriesForRent(form->document());
    QAction *undo = action(form, "undoAction");
    QAction *redo = action(form, "redoAction");
    QVERIFY(!undo->isEnabled());
    const QStringList before = snapshot(f);

    makeChange(f, form, change);
    const QStringList after = snapshot(f);
    QVERIFY(after != before);
    QCOMPARE(undo->text(), QStringLiteral("復原%1(&U)").arg(label));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // Ctrl+Z undoes, and both Ctrl+Shift+Z and Ctrl+Y redo; the whole snapshot is compared after
    // each key and after the action itself.
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    QCOMPARE(snapshot(f), before);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("重做%1(&R)").arg(label));
    // Undo puts all three occurrences back as due, not just the two that were written.
    if (change == Change::Recurring)
        QCOMPARE(RecurringEntries::due(form->document().connectionName(), QDate(2005, 10, 15)).size(), 3);

    press(form, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z));
    QCOMPARE(snapshot(f), after);
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    QCOMPARE(snapshot(f), before);
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
    QCOMPARE(snapshot(f), after);
    QCOMPARE(undo->text(), QStringLiteral("復原%1(&U)").arg(label));
    undo->trigger();
    QCOMPARE(snapshot(f), before);

    // None of the steps may have reported an error.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
}

void TestUndo::newChangeDropsWhatWasUndone()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    LedgerDocument &doc = form->document();
    const QStringList start = snapshot(f);
    doc.addEntry(QStringLiteral("200510"), lunch(QStringLiteral("2005-10-15")));
    const QStringList one = snapshot(f);
    // ID 2 is the salary entry added at start-up, so deleting it gives the label "刪除 薪資 30000".
    const auto salary = EntryRecord::read(doc.connectionName(), QStringLiteral("200510"), 2);
    QVERIFY(salary);
    QCOMPARE(doc.removeEntry(QStringLiteral("200510"), 2, *salary).result, LedgerDocument::EntryOutcome::Written);
    QCOMPARE(form->undoHistory().undoText(), QStringLiteral("刪除 薪資 30000"));
    form->undo();
    QCOMPARE(snapshot(f), one);
    // The deleted entry is back under its own ID and chosen in the grid.
    QCOMPARE(form->monthView().currentEntry()->id, 2);
    form->undo();
    QCOMPARE(snapshot(f), start);
    // A new change after undoing: nothing is left to redo.
    doc.addEntry(QStringLiteral("200510"), lunch(QStringLiteral("2005-10-16")));
    // Redo is cleared, and the action's text falls back to the bare "重做(&R)".
    QVERIFY(!form->undoHistory().canRedo());
    QVERIFY(!action(form, "redoAction")->isEnabled());
    QCOMPARE(action(form, "redoAction")->text(), QStringLiteral("重做(&R)"));
}

// An undo or redo of written repeating entries changes when each comes next:
// an open repeating-entries window shows it at once.
void TestUndo::openRepeatingEntriesWindowFollowsUndo()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    seriesForRent(form->document());
    action(form, "recurringAction")->trigger();
    auto *table = child<QTableWidget>(child<RecurringEntriesDialog>(form, "RecurringEntriesDialog"), "seriesTable");
    // Column 4 holds the series' next date; anything but a single row yields an empty string so
    // the comparisons fail.
    const auto next = [table] { return table->rowCount() == 1 ? table->item(0, 4)->text() : QString(); };
    // Before anything is written, the next date is the series' first one, August 5.
    QCOMPARE(next(), QStringLiteral("2005/08/05"));

    makeChange(f, form, Change::Recurring);
    // August and October written and September skipped leave November 5 as the next date, so a
    // skipped occurrence counts as dealt with.
    QCOMPARE(next(), QStringLiteral("2005/11/05"));
    form->undo();
    QCOMPARE(next(), QStringLiteral("2005/08/05"));
    form->redo();
    QCOMPARE(next(), QStringLiteral("2005/11/05"));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
}

void TestUndo::anotherCopysChangeIsNeverOverwritten()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    const QString summaries = QStringLiteral("SELECT ID, 摘要 FROM \"200510\" ORDER BY ID");
    EntryRecord::Values breakfast = lunch(QStringLiteral("2005-10-15"));
    // The summary is changed so the other copy can find this entry, ID 3, by summary alone.
    breakfast.summary = QStringLiteral("A的午餐");
    form->document().addEntry(QStringLiteral("200510"), breakfast);

    // A second copy of the program on the same ledger, a process of its own.
    const auto secondCopy = [&](const QStringList &args) {
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child edits the entry whose summary is the first argument to the second, and with
        // "undo" takes its own change back.
        copy.start(QStringLiteral(RELIABILITY_CHILD), QStringList { QStringLiteral("edit"), f.dir(), kToday } + args);
        // A child that hangs is killed after a minute, and the exit-code check then fails the
        // test.
        if (!copy.waitForFinished(60000))
            copy.kill();
        const QString said = QString::fromUtf8(copy.readAllStandardOutput());
        QVERIFY2(!said.contains(QStringLiteral("error:")), qPrintable(said));
        QCOMPARE(copy.exitCode(), 0);
    };

    // The other copy changes the entry and takes its change back: this copy's step still holds.
    secondCopy({ QStringLiteral("A的午餐"), QStringLiteral("B改過"), QStringLiteral("undo") });
    // The other copy's change and undo leave the row as this copy wrote it, so this copy's undo
    // (removing ID 3) and redo both go ahead.
    QCOMPARE(f.rows(summaries).last(), QStringLiteral("3|A的午餐"));
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    QCOMPARE(f.rows(summaries).size(), 2);
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
    QCOMPARE(f.rows(summaries).last(), QStringLiteral("3|A的午餐"));

    // Now the other copy's change stays: undo is refused and says why.
    secondCopy({ QStringLiteral("A的午餐"), QStringLiteral("B改過") });
    // The snapshot is taken after the other copy's change, so the refused undo must leave every
    // table and list exactly as that copy left them.
    const QStringList changed = snapshot(f);
    QCOMPARE(f.rows(summaries).last(), QStringLiteral("3|B改過"));
    press(form, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    QCOMPARE(snapshot(f), changed);
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
        QStringList { QStringLiteral("無法復原「新增 午餐 120」：2005 年 10 月 15 日的「午餐 "
                                     "120」在那之後已在另一個視窗或執行中的個人記帳簿被修改或刪除。"
                                     "為免蓋掉那邊的變更，沒有變更任何資料。") });
    // The step stays offered, and the grid shows the other copy's change.
    QCOMPARE(action(form, "undoAction")->text(), QStringLiteral("復原新增 午餐 120(&U)"));
    QVERIFY(gridRows(form).join(u'\n').contains(QStringLiteral("B改過")));
}

void TestUndo::notesEditorKeepsItsKeys()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    form->document().addEntry(QStringLiteral("200510"), lunch(QStringLiteral("2005-10-15")));
    const QStringList entries = snapshot(f);
    clickTab(form, QStringLiteral("calendarPage"));
    auto *notes = child<QTextEdit>(form, QStringLiteral("notesEdit"));
    // Focus is needed for the key clicks to reach the editor rather than the window's shortcuts.
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("abc"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("abc"));
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), QString());
    QTest::keyClick(notes, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), QStringLiteral("abc"));
    // Ctrl+Shift+Z inside the editor redoes its own typing, not the ledger's step.
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(notes->toPlainText(), QStringLiteral("abc"));
    // The ledger's change is still there to undo.
    QCOMPARE(snapshot(f), entries);
    QVERIFY(form->undoHistory().canUndo());
}

void TestUndo::restoreStartsANewHistory()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startLedger(f);
    LedgerDocument &doc = form->document();
    doc.addEntry(QStringLiteral("200510"), lunch(QStringLiteral("2005-10-15")));
    QVERIFY(form->undoHistory().canUndo());
    // The day's backup made at the start goes back in place: the history's rows are not that file's.
    f.dialogs.choiceAnswers.push_back(0);
    form->restoreBackup();
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    // After the restore the history is empty and the undo action shows no label.
    QVERIFY(!form->undoHistory().canUndo());
    QVERIFY(!action(form, "undoAction")->isEnabled());
    QCOMPARE(action(form, "undoAction")->text(), QStringLiteral("復原(&U)"));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
