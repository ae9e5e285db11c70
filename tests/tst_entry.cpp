/*
 * Drives the main window's entry dialog with real mouse and key events, then checks what reaches
 * the database, the grid and the totals. Each test starts a fresh Fixture and uses startLedger to
 * get past the first start's prompt. Some tests then seed rows behind the window with addEntry and
 * relist. Each test opens the dialog from a tool button, an action or a grid gesture. The dialog
 * runs modally, so its answers are queued as steps in a DialogDriver, which answers each new
 * TForm2 in order and closes any extra or stuck one. Message and error boxes go to the fixture's
 * ScriptedDialogs and are checked afterwards from its record.
 */
#include "Fixture.h"
#include "Gui.h"

#include "app/Unit1.h"
#include "entry/Unit2.h"
#include "platform/SqlQuery.h"
#include "store/ListFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>

namespace {
// The program's first run: database "Default", month table 200510, default lists.
TForm1 *startLedger(Fixture &f)
{
    // The single input prompt of the first start is answered with Cancel. The record is cleared
    // afterwards, so each test counts only the boxes its own actions show.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    TForm1 *form = f.startShown();
    f.dialogs.shown.clear();
    return form;
}

// Lists the month again after entries were added behind the window's back.
void relist(TForm1 *form)
{
    // SortedListing's result is passed straight to RefreshTotals, so the grid and the totals both
    // catch up with the table.
    form->RefreshTotals(form->SortedListing(false));
}

QStringList entries(Fixture &f)
{
    // One string per row in insertion (ID) order, with the cells joined by '|'. The summary is the
    // last cell, so an entry without one ends in '|'.
    return f.rows("SELECT 帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"200510\" ORDER BY ID");
}

QTableView *grid(TForm1 *form)
{
    return child<QTableView>(form, "DBGrid1");
}

void selectRow(TForm1 *form, int row)
{
    QTableView *g = grid(form);
    // Clicks column 1 of the row so that it becomes the current one. Edit and delete then act on
    // that row. The comparison fails if the click landed elsewhere.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    QCOMPARE(g->currentIndex().row(), row);
}

int rowContaining(TForm1 *form, const QString &text)
{
    // Returns -1 when no row contains the text; callers pass the result straight to selectRow, so
    // a miss fails its comparison.
    const QStringList rows = gridRows(form);
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].contains(text))
            return r;
    return -1;
}

// Types like a keyboard; characters beyond ASCII arrive as text, as an input method sends them.
void type(QLineEdit *edit, const QString &text)
{
    // Clears the field first so the typed text replaces what it held; the tests compare exact
    // values such as "35".
    edit->clear();
    for (const QChar c : text) {
        // ASCII characters are sent as key clicks so the field's key handling sees real keys.
        // Other characters go as Key_unknown carrying the text, because they have no key code.
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Picks an item the way a user does with the keyboard, so the box reports it as picked.
void userPick(QComboBox *box, int index)
{
    // Home moves a box with no current item to the first item, so the loops below start from a
    // real index.
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Home);
    // Each key moves one item, so reaching index 2 from 0 takes two Down presses. The index must
    // exist in the box, because Down at the last item no longer moves and this loop would not end.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

void press(TForm2 *dialog, const char *button)
{
    // A real mouse click, so the button's click handler runs just as it does for a user.
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Answers the entry dialogs that become modal, one step per dialog, in order.
// A dialog nobody expected, or one a failed step left open, is closed so a
// failing test cannot hang.
class DialogDriver {
public:
    using Step = std::function<void(TForm2 *)>;

    // Polling starts on construction. That is why each test builds its driver before the click or
    // trigger that opens the dialog, since that call blocks until the modal dialogs are done.
    explicit DialogDriver(std::deque<Step> steps) : m_steps(std::move(steps)) { m_poll.start(); }

    // Counts every distinct entry dialog shown, including those rejected without a step, so tests
    // can compare it with the number of dialogs they expect.
    int seen = 0;
    // True once every step has been used; a step left over means a dialog the test expected never
    // appeared.
    bool finished() const { return m_steps.empty(); }

private:
    void answer(QWidget *modal)
    {
        // Only entry dialogs are answered; any other modal widget reported by the poll is ignored.
        auto *dialog = qobject_cast<TForm2 *>(modal);
        if (!dialog)
            return;
        // The poll keeps reporting a dialog for as long as it stays open. If it is still open more
        // than five seconds after its step began, the test fails and the dialog is rejected so the
        // blocked call can return.
        if (dialog == m_current) {
            if (m_shownFor.elapsed() > 5000) {
                QTest::qFail("an entry dialog stayed open", __FILE__, __LINE__);
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        // m_current is a QPointer, so a deleted dialog never matches a new one that happens to
        // reuse its address, and that new one still counts as new.
        m_current = dialog;
        m_shownFor.start();
        ++seen;
        // When no step is left, or the test has already failed, the dialog is rejected without an
        // answer so the command returns instead of waiting.
        if (m_steps.empty() || QTest::currentTestFailed()) {
            dialog->done(QDialog::Rejected);
            return;
        }
        // The step is copied before the pop, because a reference to the front would dangle once it
        // is removed.
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(dialog);
        // A failed QCOMPARE returns early from the step and may leave the dialog open. Rejecting
        // it here keeps the test's opening click from blocking.
        if (m_current && m_current->isVisible() && QTest::currentTestFailed())
            m_current->done(QDialog::Rejected);
    }

    std::deque<Step> m_steps;
    QPointer<TForm2> m_current;
    QElapsedTimer m_shownFor;
    // Declared last so that it is constructed after the steps, the current dialog and the timer
    // that answer() uses.
    ModalPoll m_poll { [this](QWidget *modal) { answer(modal); } };
};

void leave(TForm2 *dialog)
{
    // Button3 leaves the dialog. Leaving a new entry adds nothing and shows kLeaveMessage; leaving
    // an update shows nothing.
    press(dialog, "Button3");
}

// kLeaveMessage is shown once when a new-entry dialog is left. kNoEntry is shown when ToolButton3
// or ToolButton2 finds no usable row.
const QString kLeaveMessage = QStringLiteral("注意!!本筆資料並不會新增!!");
const QString kNoEntry = QStringLiteral("請先選擇一筆資料");
// The listing the window returns to after some dialog commands: the whole month table sorted by
// date.
const QString kSorted = QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"日期\"");
}

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void seriesOfNewEntriesUntilLeave()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        // Started from the income page with a day picked: the series lists the whole month on the first page.
        form->setActivePage(child<QWidget>(form, "PgImCome"));
        // Row 3 of the day list is picked so the end of the test can check that the series left it
        // unchanged.
        child<QListWidget>(form, "DateBox")->setCurrentRow(3);
        QList<QStringList> gridSeen, totalsSeen;
        // Called first in each step, so gridSeen[i] and totalsSeen[i] show the main window as it
        // was when dialog i+1 opened, after i entries had been confirmed.
        auto seeMainWindow = [&] {
            gridSeen << gridRows(form);
            totalsSeen << totals(form);
        };

        DialogDriver driver({
            [&](TForm2 *d) {
                seeMainWindow();
                // The first dialog of the series is the instance made at start. The later ones are
                // created by the command, and the checks at the end show they are gone.
                QCOMPARE(Form2, d);
                QCOMPARE(d->windowTitle(), QStringLiteral("新增資料"));
                QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("支出"));
                QCOMPARE(items(child<QComboBox>(d, "ComboBox3")), ListFiles::defaults(ListFiles::NameOut));
                QCOMPARE(items(child<QComboBox>(d, "ComboBox2")), ListFiles::defaults(ListFiles::MethOut));
                // Defaults are the first item of each expense list, the fixture's today
                // (2005-10-15) and quantity 1.
                QCOMPARE(d->chosenName(), QStringLiteral("早餐"));
                QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
                QCOMPARE(child<QDateEdit>(d, "DatePicker")->date(), QDate(2005, 10, 15));
                QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), QStringLiteral("1"));
                // Index 2 of the expense names is picked by keyboard, and chosenName follows the
                // pick.
                userPick(child<QComboBox>(d, "ComboBox3"), 2);
                QCOMPARE(d->chosenName(), QStringLiteral("晚餐"));
                type(child<QLineEdit>(d, "Edit1"), "35");
                press(d, "Button1");
            },
            [&](TForm2 *d) {
                seeMainWindow();
                // Switching the type to income by keyboard reloads the name list, so the chosen
                // name becomes the first income default.
                userPick(child<QComboBox>(d, "ComboBox1"), 1);
                QCOMPARE(d->chosenName(), QStringLiteral("薪水"));
                child<QDateEdit>(d, "DatePicker")->setDate(QDate(2005, 10, 5));
                type(child<QLineEdit>(d, "Edit1"), "3000");
                press(d, "Button1");
            },
            [&](TForm2 *d) {
                seeMainWindow();
                // A new dialog starts from expense again, even though the previous entry was
                // income.
                QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("支出"));
                userPick(child<QComboBox>(d, "ComboBox2"), 1);
                QCOMPARE(d->chosenMethod(), QStringLiteral("信用卡"));
                type(child<QLineEdit>(d, "Edit1"), "40");
                // Quantity 3 at price 40 gives the total of 120 checked below.
                type(child<QLineEdit>(d, "Edit2"), "3");
                type(child<QLineEdit>(d, "Edit3"), "三天");
                press(d, "Button1");
            },
            [&](TForm2 *d) {
                seeMainWindow();
                // This fourth dialog gets a price and is then left, so it adds nothing.
                type(child<QLineEdit>(d, "Edit1"), "99");
                leave(d);
            },
        });
        // The click returns only after the whole series has ended, because each dialog runs
        // modally; every check below sees the final state.
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(driver.seen, 4);

        // Only three rows are stored, since the fourth dialog was left. The third row's total is
        // 40 x 3 = 120.
        QCOMPARE(entries(f),
            (QStringList { "晚餐|2005-10-15|支出|現金|35|1|35|", "薪水|2005-10-05|收入|現金|3000|1|3000|",
                "早餐|2005-10-15|支出|信用卡|40|3|120|三天" }));
        // The grid grows by one row per confirm, so the listing is refreshed between dialogs and
        // not only at the end.
        QCOMPARE(gridSeen[0].size(), 0);
        QCOMPARE(gridSeen[1].size(), 1);
        QCOMPARE(gridSeen[2].size(), 2);
        QCOMPARE(gridSeen[3].size(), 3);
        // Totals read income, expense, expense split by method (35 現金 and 120 信用卡 in the last
        // line), then balance. After the second entry the balance is 3000 - 35 = 2965; after the
        // third it is 3000 - (35 + 120) = 2845.
        QCOMPARE(totalsSeen[1], (QStringList { "0", "35", "35", "0", "-35" }));
        QCOMPARE(totalsSeen[2], (QStringList { "3000", "35", "35", "0", "2965" }));
        QCOMPARE(totalsSeen[3], (QStringList { "3000", "155", "35", "120", "2845" }));
        // Leaving did not list the month again, so the grid is exactly what the fourth dialog saw.
        QCOMPARE(gridRows(form), gridSeen[3]);
        QCOMPARE(f.dialogs.texts("message"), QStringList { kLeaveMessage });
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(form->LeaveRequested);
        // The series began on the income page, yet the window ends on ThisMonth, with the grid
        // moved there and the date-sorted listing. The day list keeps row 3.
        QCOMPARE(child<QTabWidget>(form, "Pages")->currentWidget(), child<QWidget>(form, "ThisMonth"));
        QCOMPARE(grid(form)->parentWidget(), child<QWidget>(form, "ThisMonth"));
        QCOMPARE(form->Query->sql(), kSorted);
        QCOMPARE(child<QListWidget>(form, "DateBox")->currentRow(), 3);
        // The instance made at start is the current dialog again; the command's own are gone.
        QVERIFY(Form2);
        QCOMPARE(Form2->parent(), form);
        QVERIFY(!Form2->isVisible());
        // Exactly one TForm2 remains under the form, so every dialog the series created besides
        // the start instance has been deleted.
        QCOMPARE(form->findChildren<TForm2 *>().size(), 1);
    }

    void leaveAtOnceAddsAndRefreshesNothing()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        relist(form);
        // Written behind the window's back: a refresh would show it.
        f.addEntry("200510", "2005-10-02", "支出", "中餐", "現金", 80);
        DialogDriver driver({ leave });
        // The dialog is left at once, with nothing typed.
        child<QAction>(form, "N1")->trigger();
        QVERIFY(driver.finished());
        QCOMPARE(driver.seen, 1);
        QCOMPARE(f.dialogs.texts("message"), QStringList { kLeaveMessage });
        QCOMPARE(entries(f).size(), 2);
        // The grid has one row while the table holds two. The row written behind the window's back
        // stays unseen, and the expense total still counts only the 50.
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(totals(form)[1], QStringLiteral("50"));
        QVERIFY(form->LeaveRequested);
    }

    void confirmChecksNumbers_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stored"); // 金額|數量|總計 of the new row; empty when refused
        QTest::addColumn<QString>("message"); // a plain message box
        QTest::addColumn<QString>("error"); // part of the error shown

        // Accepted rows store the price, the quantity and their product, for example -20 x 2 = -40
        // and 35 x 0 = 0.
        QTest::addRow("quantity left at 1") << "35"
                                            << "1"
                                            << "35|1|35"
                                            << ""
                                            << "";
        QTest::addRow("35 x 3") << "35"
                                << "3"
                                << "35|3|105"
                                << ""
                                << "";
        QTest::addRow("negative price") << "-20"
                                        << "2"
                                        << "-20|2|-40"
                                        << ""
                                        << "";
        QTest::addRow("zero quantity") << "35"
                                       << "0"
                                       << "35|0|0"
                                       << ""
                                       << "";
        // 2147483647 is the largest signed 32-bit value, and it is accepted as both price and
        // total.
        QTest::addRow("largest total") << "2147483647"
                                       << "1"
                                       << "2147483647|1|2147483647"
                                       << ""
                                       << "";
        // Empty fields get a plain message box, with the price checked before the quantity. Text
        // that is not a whole number gets an error box naming the field instead.
        QTest::addRow("both empty") << ""
                                    << ""
                                    << ""
                                    << "請輸入帳目單價"
                                    << "";
        QTest::addRow("quantity empty") << "35"
                                        << ""
                                        << ""
                                        << "請輸入數量"
                                        << "";
        // A single space is refused as not a whole number rather than treated as empty.
        QTest::addRow("blank price") << " "
                                     << "1"
                                     << ""
                                     << ""
                                     << "帳目單價必須是整數";
        // The full error also gives the allowed range.
        QTest::addRow("decimal price") << "12.5"
                                       << "1"
                                       << ""
                                       << ""
                                       << "帳目單價必須是整數（-2147483648 到 2147483647）";
        QTest::addRow("letters in quantity") << "35"
                                             << "3個"
                                             << ""
                                             << ""
                                             << "數量必須是整數";
        // One past the 32-bit maximum is refused for the price, and one below the minimum is
        // refused for the quantity.
        QTest::addRow("price beyond 32 bits") << "2147483648"
                                              << "1"
                                              << ""
                                              << ""
                                              << "帳目單價必須是整數";
        QTest::addRow("quantity beyond 32 bits") << "1"
                                                 << "-2147483649"
                                                 << ""
                                                 << ""
                                                 << "數量必須是整數";
        // Each factor fits in 32 bits, but 65536 x 32768 = 2147483648 does not, so the total check
        // refuses the entry.
        QTest::addRow("total beyond 32 bits") << "65536"
                                              << "32768"
                                              << ""
                                              << ""
                                              << "總計";
    }

    void confirmChecksNumbers()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, error);
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        relist(form);
        const QStringList listing = gridRows(form);

        // A refused confirm keeps the same dialog open with its fields, and this step checks that
        // before leaving. The second queued leave is used only when the entry was stored and the
        // series opened its next dialog.
        DialogDriver driver({ [&](TForm2 *d) {
                                 type(child<QLineEdit>(d, "Edit1"), price);
                                 type(child<QLineEdit>(d, "Edit2"), quantity);
                                 type(child<QLineEdit>(d, "Edit3"), "備註");
                                 press(d, "Button1");
                                 if (!stored.isEmpty())
                                     return;
                                 QVERIFY(d->isVisible());
                                 QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), price);
                                 QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), quantity);
                                 QCOMPARE(child<QLineEdit>(d, "Edit3")->text(), QStringLiteral("備註"));
                                 // While the dialog is refused, the listing query stays open and
                                 // the grid is unchanged.
                                 QVERIFY(form->Query->Active());
                                 QCOMPARE(gridRows(form), listing);
                                 leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        // Two dialogs when the entry was stored (the next one is left), one when it was refused
        // and then left.
        QCOMPARE(driver.seen, stored.isEmpty() ? 1 : 2);

        const QStringList rows = f.rows("SELECT 金額, 數量, 總計 FROM \"200510\" ORDER BY ID");
        if (stored.isEmpty()) {
            QCOMPARE(rows, QStringList { "50|1|50" });
            const QStringList messages = f.dialogs.texts("message");
            // On a refusal, the plain message comes first when there is one, followed by
            // kLeaveMessage from leaving; otherwise kLeaveMessage is the only message.
            QCOMPARE(messages.first(), message.isEmpty() ? kLeaveMessage : message);
            QCOMPARE(messages.size(), message.isEmpty() ? 1 : 2);
            const QStringList errors = f.dialogs.texts("error");
            QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
            if (!error.isEmpty())
                QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
        } else {
            QCOMPARE(rows, (QStringList { "50|1|50", stored }));
            QVERIFY(f.dialogs.texts("error").isEmpty());
            QCOMPARE(gridRows(form).size(), 2);
        }
    }

    void typeChangeAndClearReloadTheLists()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        // The lists are read afresh for every dialog.
        ListFiles::save(ListFiles::NameIn, { "獎金", "紅包" });
        DialogDriver driver({ [&](TForm2 *d) {
            auto *kind = child<QComboBox>(d, "ComboBox1");
            auto *names = child<QComboBox>(d, "ComboBox3");
            auto *methods = child<QComboBox>(d, "ComboBox2");
            // A change made by code runs no handler.
            kind->setCurrentIndex(1);
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            // The type goes back to expense before the keyboard pick, so the pick below is a real
            // change.
            kind->setCurrentIndex(0);

            // A keyboard pick of income loads the saved income names and the default income
            // methods, and picks the first of each.
            userPick(kind, 1);
            QCOMPARE(items(names), (QStringList { "獎金", "紅包" }));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethIn));
            QCOMPARE(d->chosenName(), QStringLiteral("獎金"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
            // An income name is picked before switching back, so the next checks show that the
            // switch also resets the chosen name to the first expense default.
            userPick(names, 1);
            userPick(kind, 0);
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethOut));
            QCOMPARE(d->chosenName(), QStringLiteral("早餐"));

            userPick(kind, 1);
            auto *date = child<QDateEdit>(d, "DatePicker");
            date->setDate(QDate(2005, 10, 3));
            type(child<QLineEdit>(d, "Edit1"), "12");
            type(child<QLineEdit>(d, "Edit2"), "5");
            type(child<QLineEdit>(d, "Edit3"), "x");
            // Button2 clears the form. The type returns to expense with its lists, price and
            // summary are emptied and quantity goes back to 1, but the picked date 2005-10-03 is
            // kept.
            press(d, "Button2");
            QCOMPARE(kind->currentText(), QStringLiteral("支出"));
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethOut));
            QCOMPARE(d->chosenName(), QStringLiteral("早餐"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
            QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QString());
            QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(d, "Edit3")->text(), QString());
            QCOMPARE(date->date(), QDate(2005, 10, 3));
            leave(d);
        } });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QVERIFY(driver.finished());
        // Nothing was confirmed, so the month table stays empty.
        QVERIFY(entries(f).isEmpty());
    }

    void missingListFileOpensNoDialog()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        // Without the MethOut list file, the command shows one error naming that file and opens no
        // dialog; the empty driver would reject any dialog that did appear.
        QFile::remove(f.path("MethOut"));
        DialogDriver driver({});
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QCOMPARE(driver.seen, 0);
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error").first().contains("MethOut"));
    }

    void editShowsTheIncomeEntry()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40, 3);
        f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000, 1, "十月");
        relist(form);
        // ToolButton3 opens the chosen row for update, so the row is picked first.
        selectRow(form, rowContaining(form, "薪水"));
        DialogDriver driver({ [&](TForm2 *d) {
            QCOMPARE(Form2, d);
            QCOMPARE(d->windowTitle(), QStringLiteral("更新資料"));
            QVERIFY(d->isEditMode());
            // An income entry gets the income lists, with its own name and method selected.
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("收入"));
            QCOMPARE(items(child<QComboBox>(d, "ComboBox3")), ListFiles::defaults(ListFiles::NameIn));
            QCOMPARE(items(child<QComboBox>(d, "ComboBox2")), ListFiles::defaults(ListFiles::MethIn));
            QCOMPARE(child<QComboBox>(d, "ComboBox3")->currentText(), QStringLiteral("薪水"));
            QCOMPARE(child<QComboBox>(d, "ComboBox2")->currentText(), QStringLiteral("匯款"));
            QCOMPARE(d->chosenName(), QStringLiteral("薪水"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("匯款"));
            QCOMPARE(child<QDateEdit>(d, "DatePicker")->date(), QDate(2005, 10, 5));
            // When updating, the date and Button2 are disabled.
            QVERIFY(!child<QDateEdit>(d, "DatePicker")->isEnabled());
            QVERIFY(!child<QPushButton>(d, "Button2")->isEnabled());
            QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("3000"));
            QCOMPARE(child<QLineEdit>(d, "Edit2")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(d, "Edit3")->text(), QStringLiteral("十月"));
            // Changing quantity 1 to 2 makes the stored total 3000 x 2 = 6000.
            type(child<QLineEdit>(d, "Edit2"), "2");
            press(d, "Button1");
        } });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton3"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(entries(f),
            (QStringList { "早餐|2005-10-03|支出|現金|40|3|120|", "薪水|2005-10-05|收入|匯款|3000|2|6000|十月" }));
        // Confirming an update shows no box at all.
        QVERIFY(f.dialogs.shown.isEmpty());
        // The first total is income, which is now the edited 6000.
        QCOMPARE(totals(form)[0], QStringLiteral("6000"));
        QCOMPARE(form->Query->sql(), kSorted);
    }

    void editWritesBackWhatWasNotTouched_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("shownKind");

        // The row is stored with kind, name and method, and shownKind is the type the dialog shows
        // and writes back. An empty stored type comes back as income. Names and methods missing
        // from the lists are still chosen and written back unchanged.
        QTest::addRow("item and method no longer listed, by double click") << "double click"
                                                                           << "支出"
                                                                           << "舊的項目"
                                                                           << "轉帳"
                                                                           << "支出";
        // A double click below the last row still opens the row selectRow chose.
        QTest::addRow("by double click below the rows") << "double click below"
                                                       << "支出"
                                                       << "早餐"
                                                       << "現金"
                                                       << "支出";
        QTest::addRow("empty type, by Enter on the grid") << "enter"
                                                          << ""
                                                          << "早餐"
                                                          << "現金"
                                                          << "收入";
        QTest::addRow("income, by the menu") << "menu"
                                             << "收入"
                                             << "已刪項目"
                                             << "現金"
                                             << "收入";
    }

    void editWritesBackWhatWasNotTouched()
    {
        QFETCH(QString, opener);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, method);
        QFETCH(QString, shownKind);
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "中餐", "現金", 90);
        f.addEntry("200510", "2005-10-07", kind, name, method, 10, 2, "原本");
        relist(form);
        const int row = rowContaining(form, "原本");
        selectRow(form, row);
        DialogDriver driver({ [&](TForm2 *d) {
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), shownKind);
            QCOMPARE(d->chosenName(), name);
            QCOMPARE(d->chosenMethod(), method);
            // The name box has a placeholder exactly when no list item is current, which happens
            // when the stored name is not listed.
            QCOMPARE(child<QComboBox>(d, "ComboBox3")->placeholderText().isEmpty(),
                child<QComboBox>(d, "ComboBox3")->currentIndex() >= 0);
            type(child<QLineEdit>(d, "Edit1"), "15");
            press(d, "Button1");
        } });
        QTableView *g = grid(form);
        // A single click makes the cell's row current first, then the double click opens it.
        if (opener == "double click") {
            const QPoint cell = g->visualRect(g->model()->index(row, 2)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
        } else if (opener == "double click below") {
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(10, g->viewport()->height() - 5));
        } else if (opener == "enter")
            QTest::keyClick(g, Qt::Key_Return);
        else
            child<QAction>(form, "N2")->trigger();
        QCOMPARE(driver.seen, 1);
        QVERIFY(driver.finished());
        // Only the price changed, so the total is 15 x 2 = 30. Name, method and summary are
        // written back as they were, and the type as it was shown.
        QCOMPARE(entries(f),
            (QStringList { "中餐|2005-10-01|支出|現金|90|1|90|",
                QStringList { name, "2005-10-07", shownKind, method, "15", "2", "30", "原本" }.join(u'|') }));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void editLeftReopensTheListing()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000);
        f.addEntry("200510", "2005-10-06", "支出", "早餐", "現金", 30);
        relist(form);
        auto *pages = child<QTabWidget>(form, "Pages");
        // Tab 1 lists only one of the two rows, so the final check shows that leaving the update
        // listed the whole month again.
        clickTab(pages, 1);
        QCOMPARE(gridRows(form).size(), 1);
        const QStringList before = entries(f);
        DialogDriver driver({ [&](TForm2 *d) {
            type(child<QLineEdit>(d, "Edit1"), "1");
            leave(d);
        } });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton3"), Qt::LeftButton);
        QVERIFY(driver.finished());
        // Leaving an update writes nothing and shows no box. It still switches to ThisMonth and
        // lists both rows sorted by date.
        QCOMPARE(entries(f), before);
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(form->LeaveRequested);
        QCOMPARE(pages->currentWidget(), child<QWidget>(form, "ThisMonth"));
        QCOMPARE(grid(form)->parentWidget(), child<QWidget>(form, "ThisMonth"));
        QCOMPARE(form->Query->sql(), kSorted);
        QCOMPARE(gridRows(form).size(), 2);
    }

    void deleteAsksFirst()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        f.addEntry("200510", "2005-10-02", "支出", "晚餐", "信用卡", 200);
        f.addEntry("200510", "2005-10-03", "收入", "薪水", "匯款", 3000);
        f.addEntry("200510", "2005-10-04", "支出", "書籍", "現金", 120);
        // These choices sort the listing by amount, descending, as the final SQL shows.
        child<QRadioButton>(form, "RdSortField4")->setChecked(true);
        child<QRadioButton>(form, "RdSortMode1")->setChecked(true);
        relist(form);
        selectRow(form, rowContaining(form, "書籍"));
        const QString sql = form->Query->sql();

        // Cancel on the confirmation deletes nothing and keeps both the listing and its SQL.
        f.dialogs.messageAnswers = { Dialogs::IdCancel };
        QTest::mouseClick(child<QToolButton>(form, "ToolButton2"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("刪除資料"));
        QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("你確定要刪除這筆資料嗎?\r\n注意!!資料刪除後將無法復原!!"));
        QCOMPARE(entries(f).size(), 4);
        QCOMPARE(gridRows(form).size(), 4);
        QCOMPARE(form->Query->sql(), sql);

        f.dialogs.messageAnswers = { Dialogs::IdOk };
        // The Delete key on the grid asks the same question, and OK removes 書籍 and lists the month
        // again with the same sort.
        QTest::keyClick(grid(form), Qt::Key_Delete);
        QCOMPARE(f.dialogs.shown.size(), 2);
        QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"200510\" ORDER BY ID"), (QStringList { "早餐", "晚餐", "薪水" }));
        QStringList amounts;
        for (const QString &r : gridRows(form))
            amounts << r.split(u'|')[4];
        QCOMPARE(amounts, (QStringList { "3000", "200", "50" }));
        // After the deletion: income 3000, expense 50 + 200 = 250, split 50 and 200 by method,
        // balance 3000 - 250 = 2750.
        QCOMPARE(totals(form), (QStringList { "3000", "250", "50", "200", "2750" }));
        QCOMPARE(form->Query->sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"金額\" DESC"));
    }

    void deleteRemovesOnlyTheChosenTwin()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        // Rows one and three match in every field but ID, so only the ID tells which of them was
        // chosen.
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第一杯");
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第二杯");
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第一杯");
        relist(form);
        selectRow(form, 2);
        const QStringList before = f.rows("SELECT ID FROM \"200510\" ORDER BY ID");
        const QString chosen = form->Query->FieldByName("ID").toString();
        // No message answer is queued, so the confirmation gets OK.
        child<QAction>(form, "D1")->trigger();
        QStringList expected = before;
        // Exactly the chosen ID disappears; a delete matching on the other columns would have
        // taken both twins.
        expected.removeOne(chosen);
        QCOMPARE(f.rows("SELECT ID FROM \"200510\" ORDER BY ID"), expected);
        QCOMPARE(gridRows(form).size(), 2);
    }

    void summaryIsStoredExactly_data()
    {
        QTest::addColumn<QString>("summary");
        // Summaries with quotes and SQL words must come back exactly as typed, and an empty one
        // must be stored as '' rather than NULL.
        QTest::addRow("apostrophe") << "Joe's 咖啡";
        QTest::addRow("quotation marks") << "\"特價\" 品";
        QTest::addRow("statement words") << "x'); DROP TABLE \"200510\"; --";
        QTest::addRow("always true") << "' OR '1'='1";
        QTest::addRow("empty") << "";
    }

    void summaryIsStoredExactly()
    {
        QFETCH(QString, summary);
        Fixture f;
        TForm1 *form = startLedger(f);
        DialogDriver driver({ [&](TForm2 *d) {
                                 type(child<QLineEdit>(d, "Edit1"), "10");
                                 type(child<QLineEdit>(d, "Edit3"), summary);
                                 QCOMPARE(child<QLineEdit>(d, "Edit3")->text(), summary);
                                 press(d, "Button1");
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QVERIFY(driver.finished());
        // The second column is 0 only when the stored summary is not NULL.
        QCOMPARE(f.rows("SELECT 摘要, 摘要 IS NULL FROM \"200510\""), QStringList { summary + "|0" });
        // The summary is the last grid cell, so the first row ends with it.
        QVERIFY(gridRows(form).first().endsWith(u'|' + summary));
    }

    void tooLongTextsAreRefused_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("error");

        // Limits are 10 characters for the name, 3 for the method and 40 for the summary, counted
        // in characters. One over any of them is refused, and all three at their limits are
        // stored.
        QTest::addRow("item name of 11") << "一二三四五六七八九十一"
                                         << "現金"
                                         << ""
                                         << "帳目名稱最多只能有 10 個字";
        QTest::addRow("method of 4") << "早餐"
                                     << "行動支付"
                                     << ""
                                     << "結帳方式最多只能有 3 個字";
        QTest::addRow("summary of 41") << "早餐"
                                       << "現金" << QString(41, u'記') << "摘要最多只能有 40 個字";
        QTest::addRow("all at their limits") << "一二三四五六七八九十"
                                             << "行動付" << QString(40, u'記') << "";
    }

    void tooLongTextsAreRefused()
    {
        QFETCH(QString, names);
        QFETCH(QString, methods);
        QFETCH(QString, summary);
        QFETCH(QString, error);
        Fixture f;
        TForm1 *form = startLedger(f);
        // Each list holds only the test value, so it becomes the dialog's default name or method.
        ListFiles::save(ListFiles::NameOut, { names });
        ListFiles::save(ListFiles::MethOut, { methods });
        DialogDriver driver({ [&](TForm2 *d) {
                                 type(child<QLineEdit>(d, "Edit1"), "10");
                                 type(child<QLineEdit>(d, "Edit3"), summary);
                                 press(d, "Button1");
                                 if (error.isEmpty())
                                     return;
                                 QVERIFY(d->isVisible());
                                 QCOMPARE(child<QLineEdit>(d, "Edit3")->text(), summary);
                                 QCOMPARE(d->chosenName(), names);
                                 leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        // Two dialogs when the entry was stored (the next one is left), one when it was refused
        // and then left.
        QCOMPARE(driver.seen, error.isEmpty() ? 2 : 1);
        const QStringList errors = f.dialogs.texts("error");
        if (error.isEmpty()) {
            QVERIFY(errors.isEmpty());
            const QString row
                = QStringList { names, "2005-10-15", "支出", methods, "10", "1", "10", summary }.join(u'|');
            QCOMPARE(entries(f), QStringList { row });
        } else {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
            QVERIFY(entries(f).isEmpty());
        }
    }

    void refusedStatementKeepsDialogAndListing()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        relist(form);
        const QStringList listing = gridRows(form);
        // A month whose table has gone: the database refuses the insert.
        form->MonthTable = "200511";
        // The failed insert shows an error naming the table, but keeps the dialog, its price and
        // the listing, so the same dialog can try again.
        DialogDriver driver({ [&](TForm2 *d) {
                                 type(child<QLineEdit>(d, "Edit1"), "10");
                                 press(d, "Button1");
                                 QVERIFY(d->isVisible());
                                 QCOMPARE(f.dialogs.texts("error").size(), 1);
                                 QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("10"));
                                 QCOMPARE(gridRows(form), listing);
                                 // The month is back: the same dialog confirms.
                                 form->MonthTable = "200510";
                                 // With the table restored, the retry stores the entry, which
                                 // makes two rows together with the seeded one.
                                 press(d, "Button1");
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QVERIFY(f.dialogs.texts("error").first().contains("200511"));
        QCOMPARE(entries(f).size(), 2);
    }

    void noChosenEntryChangesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addRow("empty listing") << "empty";
        QTest::addRow("closed query") << "closed";
        // A grouped statistic query has no entry rows, so edit and delete treat it like no
        // selection.
        QTest::addRow("chart statistic") << "statistic";
    }

    void noChosenEntryChangesNothing()
    {
        QFETCH(QString, situation);
        Fixture f;
        TForm1 *form = startLedger(f);
        if (situation != "empty") {
            f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
            f.addEntry("200510", "2005-10-02", "收入", "薪水", "現金", 900);
            relist(form);
        }
        if (situation == "closed")
            form->Query->Close();
        if (situation == "statistic") {
            form->Query->setSql("SELECT 帳目類型, SUM(總計) AS 總計 FROM \"200510\" GROUP BY 帳目類型");
            form->Query->Open();
        }
        const QStringList before = entries(f);
        const QString sql = form->Query->sql();

        DialogDriver driver({});
        // ToolButton3 and then ToolButton2 each show kNoEntry, open no dialog and leave the
        // query's SQL unchanged.
        QTest::mouseClick(child<QToolButton>(form, "ToolButton3"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(form, "ToolButton2"), Qt::LeftButton);
        QCOMPARE(driver.seen, 0);
        QCOMPARE(f.dialogs.texts("message"), (QStringList { kNoEntry, kNoEntry }));
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QCOMPARE(entries(f), before);
        QCOMPARE(form->Query->sql(), sql);
    }

    void dialogKeyboardAndLook()
    {
        Fixture f;
        TForm1 *form = startLedger(f);
        // Form2 exists from the start, hidden and parented to the main window.
        QVERIFY(Form2);
        QCOMPARE(Form2->parent(), form);
        QVERIFY(!Form2->isVisible());

        DialogDriver driver(
            { [&](TForm2 *d) {
                 // The size is fixed at 406 x 147, and the window has no title-bar buttons or
                 // system menu.
                 QCOMPARE(d->size(), QSize(406, 147));
                 QCOMPARE(d->minimumSize(), d->maximumSize());
                 const Qt::WindowFlags flags = d->windowFlags();
                 QVERIFY(!(flags
                     & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowSystemMenuHint)));
                 QCOMPARE(d->palette().color(QPalette::Window), QColor(216, 228, 248));
                 QStringList labels, buttons;
                 for (const char *name : { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7" })
                     labels << child<QLabel>(d, name)->text();
                 QCOMPARE(labels,
                     (QStringList { "交易日期：", "帳目類型：", "帳目名稱：", "結帳方式：", "帳目單價：",
                         "數     量    ：", "摘     要    ：" }));
                 for (const char *name : { "Button1", "Button2", "Button3" }) {
                     auto *b = child<QPushButton>(d, name);
                     QCOMPARE(b->metaObject()->className(), "TButton");
                     // No button is default or auto-default, so Enter reaches no button; this is
                     // why the Return and Enter presses below confirm nothing.
                     QVERIFY(!b->isDefault() && !b->autoDefault());
                     buttons << b->text();
                 }
                 QCOMPARE(buttons, (QStringList { "確認", "清除", "離開" }));
                 QVERIFY(child<QDateEdit>(d, "DatePicker")->calendarPopup());

                 // The focus order, from the date to 離開.
                 QStringList order;
                 const QStringList controls = { "DatePicker", "ComboBox1", "ComboBox2", "ComboBox3", "Edit1", "Edit2",
                     "Edit3", "Button1", "Button2", "Button3" };
                 QWidget *w = child<QWidget>(d, "DatePicker");
                 // Follows the focus chain from the date and records each listed control once. It
                 // stops after 40 steps, so a chain that never reaches all ten still ends.
                 for (int i = 0; i < 40 && order.size() < controls.size(); ++i, w = w->nextInFocusChain())
                     if (controls.contains(w->objectName()) && !order.contains(w->objectName()))
                         order << w->objectName();
                 QCOMPARE(order, controls);

                 // Waits until the dialog is active so that the key events reach it.
                 QVERIFY(QTest::qWaitForWindowActive(d));
                 auto *price = child<QLineEdit>(d, "Edit1");
                 type(price, "35");
                 child<QLineEdit>(d, "Edit3")->setFocus();
                 // Tab from the summary goes straight to Button1.
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                 QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, "Button1"));

                 // Neither Enter nor Esc nor a close request ends the dialog.
                 QTest::keyClick(price, Qt::Key_Return);
                 QTest::keyClick(child<QPushButton>(d, "Button1"), Qt::Key_Enter);
                 QTest::keyClick(d, Qt::Key_Escape);
                 // The close request is refused too: the dialog stays open, and nothing is written
                 // or shown.
                 d->close();
                 QVERIFY(d->isVisible());
                 QVERIFY(entries(f).isEmpty());
                 QVERIFY(f.dialogs.shown.isEmpty());
                 // Space on the focused 確認 confirms.
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
             },
                leave });
        QTest::mouseClick(child<QToolButton>(form, "ToolButton1"), Qt::LeftButton);
        QVERIFY(driver.finished());
        // One entry is stored: the Space press confirmed it, and the queued leave closed the next
        // dialog.
        QCOMPARE(entries(f).size(), 1);
    }
};

// A full QApplication, unlike the command-line tests' GUI-less one, because these tests show and
// click windows.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
