// SPDX-License-Identifier: GPL-3.0-or-later
// Several rows chosen in the grid with the mouse: deleted after one question,
// or given another date from the grid's menu, each as one undo step; the grid
// follows entries that move to another month.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/ledger/MonthView.h"
#include "gui/entry/ChangeDateDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/DateField.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Drives a test ledger's main window the way a user would: three October entries are added, rows
// of the entry grid are clicked with Ctrl or Shift held, and the change-date and delete commands
// run on the chosen rows. Each test reads the month tables straight from the database through the
// fixture, checks which month the grid shows afterwards, and takes the whole command back with one
// undo. Answers to questions come from the fixture's queues, so each one is pushed before the
// action that asks. The date dialog is answered by DateAnswer, which watches for it while the
// command waits.
const QString kOctober = QStringLiteral("200510");

MainWindow *startLedger(Fixture &f)
{
    // An empty answer is queued before startShown, so an input prompt raised while the window
    // starts is answered with nothing.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    MainWindow *form = f.startShown();
    f.addEntry(kOctober, QStringLiteral("2005-10-03"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80, 1, QStringLiteral("蛋餅"));
    f.addEntry(kOctober, QStringLiteral("2005-10-04"), QStringLiteral("收入"), QStringLiteral("薪資"),
        QStringLiteral("現金"), 30000);
    f.addEntry(kOctober, QStringLiteral("2005-10-05"), QStringLiteral("支出"), QStringLiteral("午餐"),
        QStringLiteral("現金"), 120);
    // Lists all of October, so the three entries become grid rows 0 to 2 in date order, the
    // indexes that chooseRows clicks.
    form->monthView().listWholeMonth();
    // Forgets the dialogs shown so far, so the message counts in each test cover only its own
    // commands.
    f.dialogs.shown.clear();
    return form;
}

// Clicks the first row, then each further one with the modifier held, as a user chooses rows.
void chooseRows(MainWindow *form, const QList<int> &rows, Qt::KeyboardModifier held)
{
    // Each click lands at the centre of column 1 of its row; the first click, with no modifier,
    // replaces any earlier choice.
    auto *grid = child<QTableView>(form, QStringLiteral("entryGrid"));
    for (qsizetype n = 0; n < rows.size(); ++n)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, n == 0 ? Qt::NoModifier : held,
            grid->visualRect(grid->model()->index(rows[n], 1)).center());
    // Ctrl adds single rows and Shift extends a range from the first click, so {0, 2} with Ctrl
    // and {0, 1} with Shift both leave two rows; any other count means a click missed.
    QCOMPARE(grid->selectionModel()->selectedRows().size(), rows.size());
}

// Returns each entry of the month table as name|date, sorted by date, so a whole month compares in
// one check.
QStringList month(Fixture &f, const QString &table)
{
    return f.rows(QStringLiteral("SELECT 帳目名稱, 日期 FROM \"%1\" ORDER BY 日期").arg(table));
}

// Answers the date dialog by typing a date into its field and pressing OK.
class DateAnswer {
public:
    // The poll starts at once, so a DateAnswer has to exist before the action that opens the
    // dialog is triggered.
    explicit DateAnswer(const QString &typed) : m_typed(typed) { m_poll.start(); }
    bool answered() const { return m_answered; }
    QDate shown() const { return m_shown; }

private:
    void answer(QWidget *modal)
    {
        // Other modal windows seen by the poll are ignored; the flag keeps a second sighting of
        // the same dialog from typing into it again.
        auto *dialog = qobject_cast<ChangeDateDialog *>(modal);
        if (!dialog || m_answered)
            return;
        m_answered = true;
        m_poll.stop();
        auto *field = child<DateField>(dialog, QStringLiteral("dateEdit"));
        // The date the dialog opened with is kept before anything is typed, so the test can check
        // which chosen row it came from.
        m_shown = field->date();
        field->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the field's text, so the typed date replaces it instead of being added to
        // it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, m_typed);
        QTest::mouseClick(
            child<QDialogButtonBox>(dialog, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    QString m_typed;
    bool m_answered = false;
    QDate m_shown;
    // Declared last, so it is built after the fields its callback writes; the constructor body
    // then starts it.
    ModalPoll m_poll { [this](QWidget *modal) { answer(modal); } };
};
}

class TestChosenRows : public QObject {
    Q_OBJECT
private slots:
    void changeDateFollowsToTheOtherMonth();
    void deleteSeveralAfterOneQuestion();
};

void TestChosenRows::changeDateFollowsToTheOtherMonth()
{
    Fixture f;
    MainWindow *form = startLedger(f);
    chooseRows(form, { 0, 2 }, Qt::ControlModifier);
    // From the grid's own menu, the same action the edit menu holds.
    auto *grid = child<QTableView>(form, QStringLiteral("entryGrid"));
    QAction *changeDate = child<QAction>(form, QStringLiteral("changeDateAction"));
    QVERIFY(grid->actions().contains(changeDate));
    // Typed with slashes and no zero padding; the entries below must end up dated 2005-11-02.
    DateAnswer answer(QStringLiteral("2005/11/2"));
    changeDate->trigger();
    QVERIFY(answer.answered());
    // The dialog starts from the first chosen row's date, 2005-10-03, not that of the later row.
    QCOMPARE(answer.shown(), QDate(2005, 10, 3));

    // Both chosen entries left October; only the unchosen salary entry stays.
    QCOMPARE(month(f, kOctober), QStringList { QStringLiteral("薪資|2005-10-04") });
    QCOMPARE(month(f, QStringLiteral("200511")),
        (QStringList { QStringLiteral("早餐|2005-11-02"), QStringLiteral("午餐|2005-11-02") }));
    // The grid went with them.
    QCOMPARE(form->monthView().monthTable(), QStringLiteral("200511"));
    // Only the two moved entries fill the grid once it switched to November.
    QCOMPARE(gridRows(form).size(), 2);
    QVERIFY(form->windowTitle().contains(QStringLiteral("11")));

    // One step takes both back.
    QAction *undo = child<QAction>(form, QStringLiteral("undoAction"));
    // The undo text names the command and the count of 2, one step for both entries.
    QCOMPARE(undo->text(), QStringLiteral("復原更改日期 2 筆(&U)"));
    undo->trigger();
    QCOMPARE(month(f, kOctober),
        (QStringList {
            QStringLiteral("早餐|2005-10-03"), QStringLiteral("薪資|2005-10-04"), QStringLiteral("午餐|2005-10-05") }));
    QVERIFY(month(f, QStringLiteral("200511")).isEmpty());
    // The grid goes back with them, and again on redo.
    QCOMPARE(form->monthView().monthTable(), kOctober);
    // The grid is back on October with all three rows.
    QCOMPARE(gridRows(form).size(), 3);
    child<QAction>(form, QStringLiteral("redoAction"))->trigger();
    QCOMPARE(form->monthView().monthTable(), QStringLiteral("200511"));
    QCOMPARE(gridRows(form).size(), 2);
}

void TestChosenRows::deleteSeveralAfterOneQuestion()
{
    Fixture f;
    MainWindow *form = startLedger(f);
    // Shift on row 1 chooses rows 0 through 1.
    chooseRows(form, { 0, 1 }, Qt::ShiftModifier);
    auto *grid = child<QTableView>(form, QStringLiteral("entryGrid"));
    // Cancel keeps every entry.
    f.dialogs.messageAnswers.push_back(Dialogs::IdCancel);
    // The first Delete asks once and gets the queued Cancel.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(month(f, kOctober).size(), 3);
    // The second Delete has no queued answer; its question is still recorded, and the entries go,
    // as the checks below show.
    QTest::keyClick(grid, Qt::Key_Delete);
    const QStringList asked = f.dialogs.texts(QStringLiteral("message"));
    // Two presses gave two questions: one per command, not one per chosen row.
    QCOMPARE(asked.size(), 2);
    // The question names the count of 2 chosen entries.
    QVERIFY2(asked.first().contains(QStringLiteral("2 筆")), qPrintable(asked.first()));
    QCOMPARE(month(f, kOctober), QStringList { QStringLiteral("午餐|2005-10-05") });
    QCOMPARE(gridRows(form).size(), 1);
    // The deletion itself showed no further message.
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")).size(), 2);

    QAction *undo = child<QAction>(form, QStringLiteral("undoAction"));
    // Undo is offered for both deletions as one step.
    QCOMPARE(undo->text(), QStringLiteral("復原刪除 2 筆(&U)"));
    undo->trigger();
    QCOMPARE(month(f, kOctober).size(), 3);
    QCOMPARE(gridRows(form).size(), 3);
}

QTEST_MAIN(TestChosenRows)
#include "tst_chosenrows.moc"
