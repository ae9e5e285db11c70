// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/budget/Budgets.h"
#include "core/ledger/EntryRecord.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/UserText.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MonthPage.h"

#include "gui/widgets/DateField.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <deque>
#include <functional>
#include <tuple>

namespace {
// The program's first run: database "Default", month table 200510, default lists.
MainWindow *startLedger(Fixture &f)
{
    // Queues an empty answer for the input question the first start asks, so the program takes its
    // defaults. Then it forgets the dialogs shown so far, so each test's texts() checks count only
    // what that test causes.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    MainWindow *form = f.startShown();
    f.dialogs.shown.clear();
    return form;
}

// Lists the month again after entries were added behind the window's back.
void relist(MainWindow *form)
{
    // Re-reads the month, so rows that f.addEntry wrote straight into the table appear in the
    // grid.
    form->monthView().listWholeMonth();
}

QStringList entries(Fixture &f)
{
    // Rows of 200510 in ID order, that is, insertion order, with fields joined by | as f.rows
    // returns them.
    return f.rows("SELECT 帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"200510\" ORDER BY ID");
}

QTableView *grid(MainWindow *form)
{
    return child<QTableView>(form, "entryGrid");
}

void selectRow(MainWindow *form, int row)
{
    // Clicks the centre of the row's column-1 cell, so the selection changes through the mouse
    // path a user takes. It then checks that the row became current.
    QTableView *g = grid(form);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    QCOMPARE(g->currentIndex().row(), row);
}

int rowContaining(MainWindow *form, const QString &text)
{
    // Returns the first grid row whose joined text contains the text, or -1 when none does.
    const QStringList rows = gridRows(form);
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].contains(text))
            return r;
    return -1;
}

// Types like a keyboard; characters beyond ASCII arrive as text, as an input method sends them.
void type(QLineEdit *edit, const QString &text)
{
    // ASCII goes through keyClick so validators and key handlers see real keys. Other characters
    // carry their text with Qt::Key_unknown, as an input method commits them.
    edit->clear();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Picks an item the way a user does with the keyboard, so the box reports it as picked.
void userPick(QComboBox *box, int index)
{
    // An empty box (index -1) first gets Home to reach item 0. The loops then step one key at a
    // time, e.g. from 0 to index 2 by two Down presses.
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Home);
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

void press(EntryDialog *dialog, const char *button)
{
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Answers the entry dialogs that become modal, one step per new entry, in
// order: a step runs when a dialog comes up and again each time the dialog
// has taken an entry and cleared itself. A dialog nobody expected, or one a
// failed step left open, is closed so a failing test cannot hang.
class DialogDriver {
public:
    using Step = std::function<void(EntryDialog *)>;

    // The poll starts in the constructor, so a dialog opened by the very next click is already
    // answered.
    explicit DialogDriver(std::deque<Step> steps) : m_steps(std::move(steps)) { m_poll.start(); }

    // Steps begun: dialogs shown plus entries they took and went on from.
    int seen = 0;
    // True once every step has been taken. Steps left over mean fewer dialogs or entries happened
    // than the test planned.
    bool finished() const { return m_steps.empty(); }

private:
    // Called by the poll, repeatedly, for each modal widget it finds.
    void answer(QWidget *modal)
    {
        auto *dialog = qobject_cast<EntryDialog *>(modal);
        if (!dialog)
            return;
        // Same dialog and no new entry since its step began: that step is still running, or the
        // dialog is waiting. After 5 seconds the test fails and the dialog is rejected, so its
        // modal loop returns.
        if (dialog == m_current && lastAdded(dialog) == m_addedAtStep) {
            if (m_shownFor.elapsed() > 5000) {
                QTest::qFail("an entry dialog stayed open", __FILE__, __LINE__);
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        // A new dialog, or a kept dialog that has just taken an entry, begins the next step.
        m_current = dialog;
        m_addedAtStep = lastAdded(dialog);
        m_shownFor.start();
        ++seen;
        // With no step left, or the test already failed, the dialog is rejected instead of left
        // waiting.
        if (m_steps.empty() || QTest::currentTestFailed()) {
            dialog->done(QDialog::Rejected);
            return;
        }
        // Popped before it runs, so finished() is already true while the last step is still
        // running.
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(dialog);
        // A failing QCOMPARE returns from the step early and can leave the dialog open. m_current
        // is a QPointer, so a dialog already destroyed reads as null here.
        if (m_current && m_current->isVisible() && QTest::currentTestFailed())
            m_current->done(QDialog::Rejected);
    }

    // The entry the dialog took last: a kept dialog goes on to the next step when it changes.
    static QString lastAdded(const EntryDialog *dialog)
    {
        // "month table/id" of the last entry the dialog took, e.g. "200510/3", or an empty string
        // before any. A change in this value tells the driver to run the next step.
        const auto added = dialog->added();
        return added ? QStringLiteral("%1/%2").arg(added->monthTable).arg(added->id) : QString();
    }

    std::deque<Step> m_steps;
    QPointer<EntryDialog> m_current;
    QString m_addedAtStep;
    QElapsedTimer m_shownFor;
    // Declared last because members are built in declaration order. The poll's callback uses the
    // members above, and the constructor body starts it only after all of them exist.
    ModalPoll m_poll { [this](QWidget *modal) { answer(modal); } };
};

// Whether the last dialog left with 離開 asked for the series to end.
bool g_leaveRequested = false;

void leave(EntryDialog *dialog)
{
    press(dialog, "leaveButton");
    // Read right after the press, while the dialog still exists.
    g_leaveRequested = dialog->leaveRequested();
}

// Keys as the window system hands them to the window: delivered to whichever
// field has the focus when the event loop next runs.
void postKeys(QWidget *window, const QString &keys)
{
    for (const QChar c : keys) {
        // Tab becomes Key_Tab with no text. Any other character uses its upper-case code as the
        // key, e.g. '2' gives Qt::Key_2 and 'b' gives Qt::Key_B, with the character itself as the
        // text.
        const auto key = c == u'\t' ? Qt::Key_Tab : Qt::Key(c.toUpper().unicode());
        const QString text = c == u'\t' ? QString() : QString(c);
        // Posted to the QWindow instead of sent to a widget. The events wait in the queue and
        // reach whichever field has the focus when they are processed. Each character gets a press
        // and a release.
        QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(
            window->windowHandle(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
}

// Types into the date field as a user does after clicking into it and selecting all.
void typeDate(EntryDialog *d, const QString &text)
{
    auto *date = child<DateField>(d, "datePicker");
    // Tab focus reason, then Ctrl+A selects the whole field, so the typed text replaces the
    // current date instead of adding to it.
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(date, char(c.unicode()));
        else
            typeText(date, QString(c));
    }
}

QString dateReading(EntryDialog *d)
{
    const auto *label = d->findChild<QLabel *>("dateReadingLabel");
    // A missing label gives a readable placeholder instead of a null dereference, so the failing
    // comparison shows what went wrong.
    return label ? label->text() : QStringLiteral("(no line under the date)");
}

const QString kLeaveMessage = QStringLiteral("注意!!本筆資料並不會新增!!");
const QString kNoEntry = QStringLiteral("請先選擇一筆資料");
// The listing SQL of the month view after a whole-month relisting sorted by date, as checked after
// a new-entry series and after an edit.
const QString kSorted = QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"日期\"");
}

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void seriesOfNewEntriesUntilLeave()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // Started from the income page with a day picked: the series lists the whole month on the first page.
        form->monthPage().setActivePage(child<QWidget>(form, "incomePage"));
        child<QListWidget>(form, "dayList")->setCurrentRow(3);
        QList<QStringList> gridSeen, totalsSeen;
        // Records the grid and the totals as each step begins, that is, after the previous entry
        // was written.
        auto seeMainWindow = [&] {
            gridSeen << gridRows(form);
            totalsSeen << totals(form);
        };

        // Four steps on one dialog: it comes up, takes three entries, and each time clears itself
        // and runs the next step. The last step leaves.
        DialogDriver driver({
            [&](EntryDialog *d) {
                seeMainWindow();
                QCOMPARE(entryDialog(), d);
                QCOMPARE(d->windowTitle(), QStringLiteral("新增資料"));
                QCOMPARE(child<QComboBox>(d, "typeBox")->currentText(), QStringLiteral("支出"));
                QCOMPARE(items(child<QComboBox>(d, "nameBox")), ListFiles::defaults(ListFiles::NameOut));
                QCOMPARE(items(child<QComboBox>(d, "methodBox")), ListFiles::defaults(ListFiles::MethOut));
                QCOMPARE(d->chosenName(), QStringLiteral("早餐"));
                QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
                // A new entry starts on today, here 2005-10-15, with quantity 1.
                QCOMPARE(child<DateField>(d, "datePicker")->date(), QDate(2005, 10, 15));
                QCOMPARE(child<QLineEdit>(d, "quantityEdit")->text(), QStringLiteral("1"));
                // Item 2 of the default expense names is 晚餐.
                userPick(child<QComboBox>(d, "nameBox"), 2);
                QCOMPARE(d->chosenName(), QStringLiteral("晚餐"));
                type(child<QLineEdit>(d, "unitPriceEdit"), "35");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                seeMainWindow();
                // Type index 1 is 收入. The name box reloads with the income names and falls to the
                // first, 薪水.
                userPick(child<QComboBox>(d, "typeBox"), 1);
                QCOMPARE(d->chosenName(), QStringLiteral("薪水"));
                child<DateField>(d, "datePicker")->setDate(QDate(2005, 10, 5));
                type(child<QLineEdit>(d, "unitPriceEdit"), "3000");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                seeMainWindow();
                // After an entry the type returns to 支出 and the name to its first item, as the
                // stored third row (早餐) shows.
                QCOMPARE(child<QComboBox>(d, "typeBox")->currentText(), QStringLiteral("支出"));
                userPick(child<QComboBox>(d, "methodBox"), 1);
                QCOMPARE(d->chosenMethod(), QStringLiteral("信用卡"));
                type(child<QLineEdit>(d, "unitPriceEdit"), "40");
                // 40 × 3: the total is stored as 120.
                type(child<QLineEdit>(d, "quantityEdit"), "3");
                type(child<QLineEdit>(d, "summaryEdit"), "三天");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                seeMainWindow();
                // A price typed and then 離開: the entry is not added, and the warning message
                // appears once.
                type(child<QLineEdit>(d, "unitPriceEdit"), "99");
                leave(d);
            },
        });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        // Four steps begun: the dialog shown, plus three entries it took and went on from.
        QCOMPARE(driver.seen, 4);

        QCOMPARE(entries(f),
            (QStringList { "晚餐|2005-10-15|支出|現金|35|1|35|", "薪水|2005-10-05|收入|現金|3000|1|3000|",
                "早餐|2005-10-15|支出|信用卡|40|3|120|三天" }));
        // The grid grows by one row before each step, so the listing is refreshed after every
        // confirm, not only at the end.
        QCOMPARE(gridSeen[0].size(), 0);
        QCOMPARE(gridSeen[1].size(), 1);
        QCOMPARE(gridSeen[2].size(), 2);
        QCOMPARE(gridSeen[3].size(), 3);
        // The expense figures are 35 + 120 = 155, and the last figure is income minus expense:
        // 3000 − 155 = 2845.
        QCOMPARE(totalsSeen[1], (QStringList { "0", "35", "35", "0", "-35" }));
        QCOMPARE(totalsSeen[2], (QStringList { "3000", "35", "35", "0", "2965" }));
        QCOMPARE(totalsSeen[3], (QStringList { "3000", "155", "35", "120", "2845" }));
        QCOMPARE(gridRows(form), gridSeen[3]);
        QCOMPARE(f.dialogs.texts("message"), QStringList { kLeaveMessage });
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(g_leaveRequested);
        // After the series the window is on the month page, the grid back in it, the month listed
        // whole by date, and the day row still 3.
        QCOMPARE(child<QTabWidget>(form, "pages")->currentWidget(), child<QWidget>(form, "monthPage"));
        QCOMPARE(grid(form)->parentWidget(), child<QWidget>(form, "monthPage"));
        QCOMPARE(form->monthView().listing().sql(), kSorted);
        QCOMPARE(child<QListWidget>(form, "dayList")->currentRow(), 3);
        // The command's own dialogs are gone; none is kept for later.
        QVERIFY(!entryDialog());
        QVERIFY(form->findChildren<EntryDialog *>().isEmpty());
    }

    // A typed date is taken whole or refused with a message; the keys are real
    // key events into the field that has the focus when the dialog opens.
    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("shown"); // in the field once the focus leaves it
        QTest::addColumn<QString>("message");
        // Accepted forms: the stored column is the ISO date in the database, and the shown column
        // is the field's own form, with no leading zeros.
        QTest::addRow("yyyy/m/d") << "2005/10/5"
                                  << "2005-10-05"
                                  << "2005/10/5"
                                  << "";
        QTest::addRow("yyyy/mm/dd") << "2005/10/05"
                                    << "2005-10-05"
                                    << "2005/10/5"
                                    << "";
        QTest::addRow("yyyy-mm-dd") << "2005-10-07"
                                    << "2005-10-07"
                                    << "2005/10/7"
                                    << "";
        QTest::addRow("yyyymmdd") << "20051009"
                                  << "2005-10-09"
                                  << "2005/10/9"
                                  << "";
        // Month and day only: the year comes from the date shown in the field.
        QTest::addRow("m/d in the year shown") << "10/11"
                                               << "2005-10-11"
                                               << "2005/10/11"
                                               << "";
        // A three-part date with year 94 is read as ROC: 94 + 1911 = 2005.
        QTest::addRow("ROC") << "94/10/12"
                             << "2005-10-12"
                             << "2005/10/12"
                             << "";
        QTest::addRow("full-width digits") << "２００５/１０/１３"
                                           << "2005-10-13"
                                           << "2005/10/13"
                                           << "";
        // A year ahead is the last day that can be entered, that day included.
        QTest::addRow("last allowed day") << "2006/10/15"
                                          << "2006-10-15"
                                          << "2006/10/15"
                                          << "";
        // Today is 2005-10-15, so 2006-10-15 is the last day allowed. A day later is refused with
        // the range message, and the field keeps the typed text.
        QTest::addRow("a day past the last") << "2006/10/16"
                                             << ""
                                             << "2006/10/16"
                                             << "超出可記帳的範圍";
        // An impossible day or month is refused, with the typed text quoted in the message.
        QTest::addRow("no such day") << "2005/10/32"
                                     << ""
                                     << "2005/10/32"
                                     << "日期「2005/10/32」不是可讀的日期";
        QTest::addRow("no such month") << "20051301"
                                       << ""
                                       << "20051301"
                                       << "日期「20051301」不是可讀的日期";
        // Day first, or a date without its day, is not guessed at; it is refused.
        QTest::addRow("day before month") << "15/10/2005"
                                          << ""
                                          << "15/10/2005"
                                          << "不是可讀的日期";
        QTest::addRow("half a date") << "2005/10"
                                     << ""
                                     << "2005/10"
                                     << "不是可讀的日期";
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Fixture f(QDate(2005, 10, 15));
        MainWindow *form = startLedger(f);
        QString shownAfterTab;
        DialogDriver driver({ [&](EntryDialog *d) {
                                 // Waits until the dialog is active and the date field holds the
                                 // focus, so the keys reach the field as a user's would.
                                 QVERIFY(QTest::qWaitForWindowActive(d));
                                 auto *date = child<DateField>(d, "datePicker");
                                 // The focus follows the activation on the event loop.
                                 QTRY_COMPARE(QApplication::focusWidget(), date);
                                 for (const QChar c : typed) {
                                     if (c.unicode() < 128)
                                         QTest::keyClick(date, char(c.unicode()));
                                     else
                                         typeText(date, QString(c));
                                 }
                                 // Tab leaves the field, which is when the text is read and
                                 // reformatted.
                                 QTest::keyClick(date, Qt::Key_Tab);
                                 shownAfterTab = date->text();
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "35");
                                 press(d, "confirmButton");
                                 // A refused date leaves added() null and the dialog open. The
                                 // step then leaves itself, so the second step is never needed.
                                 if (!d->added())
                                     leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        // Rows that refuse never reach the second step, so the driver may be unfinished there.
        QVERIFY(driver.finished() || stored.isEmpty());
        // Shown in the usual form once taken; kept as typed for the user to mend when refused.
        QCOMPARE(shownAfterTab, shown);
        if (stored.isEmpty()) {
            QCOMPARE(entries(f), QStringList());
            const QStringList messages = f.dialogs.texts("message");
            QVERIFY2(!messages.isEmpty() && messages[0].contains(message), qPrintable(messages.join('\n')));
        } else {
            // In the table of its own month, which a year ahead is made for it.
            const QString month = stored.left(4) + stored.mid(5, 2);
            QCOMPARE(
                f.rows(QStringLiteral("SELECT 帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"%1\"")
                           .arg(month)),
                QStringList { "早餐|" + stored + "|支出|現金|35|1|35|" });
        }
    }

    // A date typed without a year, or with a short one, is read from today;
    // the line under the date says which day it took before 確認, and a year
    // that could be either calendar's is asked, both readings offered.
    void datesReadFromToday_data()
    {
        // Columns: today as the fixture fixes it, the typed text, the line under the date before
        // 確認, the answer to the choice question, and the stored date.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reading"); // the line under the date before 確認
        QTest::addColumn<int>("answer"); // to the question; -2: none may be asked
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        const QDate dec7(2026, 12, 7);
        // On 1 January 2027, "12/31" is read as the day before, 2026-12-31. 2026 is ROC 115, since
        // 2026 − 1911 = 115.
        QTest::addRow("12/31 on 1 January is yesterday") << QDate(2027, 1, 1) << "12/31"
                                                         << "記在 2026/12/31（民國 115 年）" << -2 << "2026-12-31";
        // On 20 December 2026, "1/5" is read as the coming 5 January, 2027-01-05, not a day eleven
        // months back.
        QTest::addRow("1/5 late in December is next month") << QDate(2026, 12, 20) << "1/5"
                                                            << "記在 2027/01/05（民國 116 年）" << -2 << "2027-01-05";
        // A two-digit year near today's: 26 becomes 2026.
        QTest::addRow("two digits near today are 20xx") << dec7 << "26/11/4"
                                                        << "記在 2026/11/04（民國 115 年）" << -2 << "2026-11-04";
        QTest::addRow("three digits are an ROC year") << dec7 << "115/12/3"
                                                      << "記在 2026/12/03（民國 115 年）" << -2 << "2026-12-03";
        // Year 6 could be ROC 6, which is 1917, or 2006. Neither is near 2026, so the user is
        // asked. Answer 0 takes the first reading, 1 the second, and -1 cancels.
        const QString both = "可能是 1917/11/03（民國 6 年） 或 2006/11/03（民國 95 年），確認時請選擇";
        QTest::addRow("neither reading near: asked, 20xx chosen") << dec7 << "6-11-3" << both << 1 << "2006-11-03";
        QTest::addRow("neither reading near: asked, ROC chosen") << dec7 << "6-11-3" << both << 0 << "1917-11-03";
        QTest::addRow("neither reading near: asked, cancelled") << dec7 << "6-11-3" << both << -1 << "";
    }
    void datesReadFromToday()
    {
        QFETCH(QDate, today);
        QFETCH(QString, typed);
        QFETCH(QString, reading);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        Fixture f(today);
        // Month of today, e.g. "202701" on 1 January 2027; it is the only table the ledger starts
        // with.
        const QString month = today.toString("yyyyMM");
        f.makeLedger("Default", { month }, month);
        MainWindow *form = f.startShown();
        // An answer is queued only for rows that expect the question.
        if (answer != -2)
            f.dialogs.choiceAnswers.push_back(answer);
        QString readingSeen;
        QString fieldAfter;
        bool openAfter = false;
        DialogDriver driver({ [&](EntryDialog *d) {
                                 typeDate(d, typed);
                                 readingSeen = dateReading(d);
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "35");
                                 press(d, "confirmButton");
                                 fieldAfter = child<DateField>(d, "datePicker")->text();
                                 openAfter = d->isVisible();
                                 if (!d->added())
                                     leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QStringList stores;
        // Gathers the dates of every month table, so the entry is found wherever it went, and a
        // wrong month would show as a second entry.
        for (const QString &table :
            LedgerDatabase::monthTables(LedgerDatabase::tableList(form->document().connectionName())))
            stores << f.rows(QStringLiteral("SELECT 日期 FROM \"%1\"").arg(table));
        QCOMPARE(stores, stored.isEmpty() ? QStringList() : QStringList { stored });
        QCOMPARE(readingSeen, reading);
        // The dialog is still open after 確認 in every row, whether the entry was taken or not.
        QVERIFY(openAfter);
        const QStringList asked = f.dialogs.texts("choice");
        if (answer == -2) {
            QVERIFY2(asked.isEmpty(), qPrintable(asked.join('\n')));
        } else {
            // The two readings are offered one per line, and the prompt quotes the text as typed.
            QCOMPARE(asked, QStringList { "1917/11/03（民國 6 年）\n2006/11/03（民國 95 年）" });
            QVERIFY2(f.dialogs.prompts().first().contains("「6-11-3」"), qPrintable(f.dialogs.prompts().first()));
        }
        // Cancelled: the text stays as typed for the user to mend.
        if (stored.isEmpty())
            QCOMPARE(fieldAfter, typed);
        QVERIFY(f.dialogs.texts("error").isEmpty());
    }

    // On 7 December, with a month budget set, an entry of next January makes
    // its month's table as any other entry does and counts against the budget.
    void nextYearsMonthWithABudget()
    {
        Fixture f(QDate(2026, 12, 7));
        f.makeLedger("Default", { "202612" }, "202612");
        {
            // A separate connection, "setup", writes the budgets before the window opens, and is
            // closed before the window uses the file.
            LedgerDatabase::open("setup", LedgerDatabase::filePath("Default"), false);
            const int december = Schedule::monthIndex(QStringLiteral("202612"));
            writeDirectly("setup", [&](WriteTransaction &tx) {
                // A budget of 500 for 早餐 and one of 9000 with no name, both given December's month
                // index.
                return Budgets::write(
                    tx, { { false, "早餐", december, false, 500 }, { true, QString(), december, false, 9000 } });
            });
            LedgerDatabase::close("setup");
        }
        MainWindow *form = f.startShown();
        DialogDriver driver({ [&](EntryDialog *d) {
                                 typeDate(d, "2027/1/5");
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "600");
                                 press(d, "confirmButton");
                                 if (!d->added())
                                     leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(f.dialogs.texts("error"), QStringList());
        // The January table is made for the entry, and the view moves to it.
        QCOMPARE(f.rows("SELECT 帳目名稱, 日期, 總計 FROM \"202701\""), QStringList { "早餐|2027-01-05|600" });
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("202701"));
        // 600 against 早餐's budget of 500: the status line reports 600 − 500 = 100 over.
        QCOMPARE(
            form->statusBar()->currentMessage(), QStringLiteral("%1已超出本月預算 100 元。").arg(quoteInput("早餐")));
    }

    // The dialog stays up after 確認, cleared, the focus on the date: keys the
    // user types before the program gets back to the event loop go into the
    // next entry, none lost.
    void keysTypedRightAfterConfirmArrive()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        QPointer<EntryDialog> first;
        DialogDriver driver({
            [&](EntryDialog *d) {
                first = d;
                // The keys go where the window system sends them: to the active window.
                QTRY_COMPARE(QApplication::activeWindow(), d);
                type(child<QLineEdit>(d, "unitPriceEdit"), "35");
                type(child<QLineEdit>(d, "summaryEdit"), "a");
                press(d, "confirmButton");
                // Posted right after 確認, before the event loop runs again. The date goes in, four
                // Tabs reach the price (type, method, name, price), "80" is typed, and two Tabs
                // reach the summary for "b".
                postKeys(d, "2005/10/3\t\t\t\t80\t\tb");
            },
            [&](EntryDialog *d) {
                // The same dialog object takes the next entry: it is kept, not rebuilt.
                QCOMPARE(d, first.data());
                // QTRY waits until the posted key events have been processed.
                QTRY_COMPARE(child<QLineEdit>(d, "summaryEdit")->text(), QStringLiteral("b"));
                QCOMPARE(child<DateField>(d, "datePicker")->date(), QDate(2005, 10, 3));
                QCOMPARE(child<QLineEdit>(d, "unitPriceEdit")->text(), QStringLiteral("80"));
                press(d, "confirmButton");
            },
            leave,
        });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(
            entries(f), (QStringList { "早餐|2005-10-15|支出|現金|35|1|35|a", "早餐|2005-10-03|支出|現金|80|1|80|b" }));
    }

    // 離開 warns that the entry will not be added only when something was
    // typed or chosen since the form was prepared or cleared.
    void leaveWarnsOnlyWhenSomethingWasTyped_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("warned");
        // warned is true only when the dialog differs from how it was prepared or last cleared.
        QTest::addRow("untouched") << "" << false;
        QTest::addRow("price typed") << "price" << true;
        QTest::addRow("date typed") << "date" << true;
        QTest::addRow("income chosen") << "type" << true;
        QTest::addRow("another item picked") << "name" << true;
        // Text typed and then deleted leaves the summary as it was prepared, so 離開 gives no
        // warning.
        QTest::addRow("summary typed and deleted again") << "undone" << false;
        // After an entry the dialog clears itself, and the second step leaves it untouched.
        QTest::addRow("cleared after an entry") << "entry" << false;
    }
    void leaveWarnsOnlyWhenSomethingWasTyped()
    {
        QFETCH(QString, action);
        QFETCH(bool, warned);
        Fixture f;
        MainWindow *form = startLedger(f);
        DialogDriver driver({ [&](EntryDialog *d) {
                                 if (action == "price")
                                     type(child<QLineEdit>(d, "unitPriceEdit"), "5");
                                 else if (action == "date")
                                     typeDate(d, "10/3");
                                 else if (action == "type")
                                     userPick(child<QComboBox>(d, "typeBox"), 1);
                                 else if (action == "name")
                                     userPick(child<QComboBox>(d, "nameBox"), 1);
                                 else if (action == "undone") {
                                     auto *summary = child<QLineEdit>(d, "summaryEdit");
                                     type(summary, "x");
                                     QTest::keyClick(summary, Qt::Key_Backspace);
                                 } else if (action == "entry") {
                                     type(child<QLineEdit>(d, "unitPriceEdit"), "5");
                                     press(d, "confirmButton");
                                     // Returns without leaving; the cleared dialog then runs the
                                     // driver's second step, leave.
                                     return;
                                 }
                                 leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(g_leaveRequested);
        QCOMPARE(f.dialogs.texts("message"), warned ? QStringList { kLeaveMessage } : QStringList());
        QCOMPARE(entries(f).size(), action == "entry" ? 1 : 0);
    }

    // A name not in the list can be typed; on 確認 the user is asked once
    // whether it joins the list (saved as the settings window saves it), or
    // is used for this entry alone.
    void newItemNameWhileTyping()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // The expense names as saved before the test, compared later to show exactly which name
        // was added.
        const QStringList expenseNames = ListFiles::load(ListFiles::NameOut);
        const auto typeName = [](EntryDialog *d, const QString &name) {
            // The name box must be editable; without a line edit the step fails with the message
            // below.
            QLineEdit *edit = child<QComboBox>(d, "nameBox")->lineEdit();
            QVERIFY2(edit, "the item-name box takes no typed name");
            edit->setFocus();
            // Selects the current name, so the typed text replaces it.
            edit->selectAll();
            typeText(edit, name);
        };
        // Answers to the three "add to the list?" questions: 0 adds the name, as the results show
        // for 房租 and 退款; 1 uses 水電費 for its entry alone.
        f.dialogs.choiceAnswers = { 0, 1, 0 };
        DialogDriver driver({
            [&](EntryDialog *d) {
                typeName(d, "房租");
                QCOMPARE(d->chosenName(), QStringLiteral("房租"));
                type(child<QLineEdit>(d, "unitPriceEdit"), "12000");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                // 房租 joined the end of the expense list, and the kept dialog already shows it.
                QCOMPARE(items(child<QComboBox>(d, "nameBox")), expenseNames + QStringList { "房租" });
                // Kept out of the list once: not asked again in this series.
                typeName(d, "水電費");
                type(child<QLineEdit>(d, "unitPriceEdit"), "800");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                typeName(d, "水電費");
                type(child<QLineEdit>(d, "unitPriceEdit"), "900");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                // Too long for an entry: refused before anything is asked.
                typeName(d, "一二三四五六七八九十一");
                type(child<QLineEdit>(d, "unitPriceEdit"), "1");
                press(d, "confirmButton");
                QVERIFY(!d->added() || d->added()->date.isEmpty() || f.dialogs.texts("error").size() == 1);
                // Exactly one error, for the eleven-character name.
                QCOMPARE(f.dialogs.texts("error").size(), 1);
                // Switched to income, so the question about 退款 names the income list.
                userPick(child<QComboBox>(d, "typeBox"), 1);
                typeName(d, "退款");
                type(child<QLineEdit>(d, "unitPriceEdit"), "300");
                press(d, "confirmButton");
            },
            leave,
        });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(f.rows("SELECT 帳目名稱, 帳目類型, 總計 FROM \"200510\" ORDER BY ID"),
            (QStringList { "房租|支出|12000", "水電費|支出|800", "水電費|支出|900", "退款|收入|300" }));
        // Three questions, not four: 水電費 was kept out of the list once and is not asked about
        // again in this series.
        QCOMPARE(f.dialogs.prompts(),
            (QStringList { quoteInput("房租") + "不在支出的帳目名稱清單中。要把它加入清單嗎？",
                quoteInput("水電費") + "不在支出的帳目名稱清單中。要把它加入清單嗎？",
                quoteInput("退款") + "不在收入的帳目名稱清單中。要把它加入清單嗎？" }));
        // The saved expense list gained 房租 alone, and the income list ends with 退款.
        QCOMPARE(ListFiles::load(ListFiles::NameOut), expenseNames + QStringList { "房租" });
        QCOMPARE(ListFiles::load(ListFiles::NameIn).last(), QStringLiteral("退款"));
        // The default lists of a new ledger are not touched by any of this.
        QCOMPARE(ListFiles::defaults(ListFiles::NameOut), expenseNames);
    }

    // Thousands separators and full-width digits as the import takes them; a
    // fraction refused, never rounded; the range said in words.
    void numbersAsPeopleTypeThem_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        // The grouped price is read as 1200; with quantity 1 the row stores 1200|1|1200.
        QTest::addRow("thousands") << "1,200" << "1200|1|1200" << "";
        QTest::addRow("full-width") << "１２０" << "120|1|120" << "";
        // Full-width digits with the full-width comma as a group separator.
        QTest::addRow("full-width thousands") << "１，２００" << "1200|1|1200" << "";
        QTest::addRow("negative with thousands") << "-2,000" << "-2000|1|-2000" << "";
        // 2,147,483,647 is the largest 32-bit signed value, and is accepted.
        QTest::addRow("largest, grouped") << "2,147,483,647" << "2147483647|1|2147483647" << "";
        // A fraction is refused with an error, not rounded to whole yuan.
        QTest::addRow("fraction") << "12.5" << "" << "帳目單價必須是整數（帳目只記到元，不會自動進位）";
        QTest::addRow("full-width fraction") << "１２．５" << "" << "有小數";
        // Groups of other than three digits after a comma are refused.
        QTest::addRow("bad grouping") << "12,00" << "" << "帳目單價必須是整數";
        // One past the largest value; the message states the limit with separators.
        QTest::addRow("too large") << "2147483648" << "" << "帳目單價最多 2,147,483,647";
        // One below the smallest 32-bit value, -2,147,483,648.
        QTest::addRow("too small") << "-2,147,483,649" << "" << "帳目單價最少 -2,147,483,648";
    }
    void numbersAsPeopleTypeThem()
    {
        QFETCH(QString, price);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Fixture f(QDate(2005, 10, 15));
        MainWindow *form = startLedger(f);
        DialogDriver driver({ [&](EntryDialog *d) {
                                 auto *edit = child<QLineEdit>(d, "unitPriceEdit");
                                 edit->setFocus();
                                 // Typed as text in one go, so full-width characters reach the
                                 // field unchanged.
                                 typeText(edit, price);
                                 press(d, "confirmButton");
                                 if (!d->added())
                                     leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        if (stored.isEmpty()) {
            QCOMPARE(entries(f), QStringList());
            const QStringList errors = f.dialogs.texts("error");
            QVERIFY2(errors.size() == 1 && errors[0].contains(message), qPrintable(errors.join('\n')));
            QVERIFY2(!errors[0].contains("2147483648)"), qPrintable(errors[0]));
        } else {
            QCOMPARE(entries(f), QStringList { "早餐|2005-10-15|支出|現金|" + stored + "|" });
        }
    }

    // On 1 December November's receipts go in: each entry goes into its own
    // month's table, made on demand; a line in the window, not a box, says
    // where it went; after the series the window shows the last entry's month
    // with that entry chosen. Further ahead than a year is refused.
    void pastMonthsCanBeEntered()
    {
        // Today is 1 December 2026, and the ledger has only December's table.
        Fixture f(QDate(2026, 12, 1));
        f.makeLedger("Default", { "202612" }, "202612");
        MainWindow *form = f.startShown();
        // Unlike the file-level typeDate, this one types the text in one call and then Tabs out of
        // the field.
        const auto typeDate = [](EntryDialog *d, const QString &text) {
            auto *date = child<DateField>(d, "datePicker");
            date->setFocus(Qt::TabFocusReason);
            QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(date, text);
            QTest::keyClick(date, Qt::Key_Tab);
        };
        QString notice;
        QStringList monthsDuring;
        QString shownDuring;
        bool refusedStaysOpen = false;
        DialogDriver driver({
            [&](EntryDialog *d) {
                auto *date = child<DateField>(d, "datePicker");
                QCOMPARE(date->date(), QDate(2026, 12, 1));
                QCOMPARE(date->minimumDate(), QDate(1912, 1, 1));
                // The range runs from 1912-01-01 to one year after today, 2027-12-01.
                QCOMPARE(date->maximumDate(), QDate(2027, 12, 1));
                // November's date goes into 202611, a table made for it on demand.
                typeDate(d, "2026/11/30");
                type(child<QLineEdit>(d, "unitPriceEdit"), "120");
                press(d, "confirmButton");
            },
            [&](EntryDialog *d) {
                // The notice line in the main window; it reads as empty when missing or hidden.
                auto *line = form->findChild<QLabel *>("entryNotice");
                notice = line && line->isVisible() ? line->text() : QString();
                // During the series the month box already lists November, while the view still
                // shows December.
                monthsDuring = items(child<QComboBox>(form, "monthBox"));
                shownDuring = form->monthView().monthTable();
                // One day past the maximum: refused, and the dialog stays.
                typeDate(d, "2027/12/02");
                type(child<QLineEdit>(d, "unitPriceEdit"), "80");
                press(d, "confirmButton");
                refusedStaysOpen = d->isVisible();
                // The earliest allowed day. The price 80 is still in the field from the refused
                // try, so only the date changes.
                typeDate(d, "1912/1/1");
                press(d, "confirmButton");
            },
            leave,
        });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());

        QCOMPARE(f.rows("SELECT 日期, 總計 FROM \"202611\""), QStringList { "2026-11-30|120" });
        QCOMPARE(f.rows("SELECT 日期, 總計 FROM \"191201\""), QStringList { "1912-01-01|80" });
        QCOMPARE(f.rows("SELECT count(*) FROM \"202612\""), QStringList { "0" });
        // Made with the month-table schema: a summary of 100 characters.
        QCOMPARE(LedgerDatabase::summaryWidth(form->document().connectionName(), "202611"),
            LedgerDatabase::kLaterSummaryWidth);
        QVERIFY2(notice.contains("2026") && notice.contains("11"), qPrintable(notice));
        QCOMPARE(monthsDuring, (QStringList { "11", "12" }));
        QCOMPARE(shownDuring, QStringLiteral("202612"));
        QVERIFY(refusedStaysOpen);
        // Left untouched after the last entry: no warning.
        const QStringList messages = f.dialogs.texts("message");
        // The only message is the refusal. It names the refused day, 2027/12/2, and 1912/1/1. The
        // untouched dialog left afterwards gives no warning.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("2027/12/2") && messages[0].contains("1912/1/1"), qPrintable(messages[0]));

        // The last entry's month, that entry chosen.
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("191201"));
        QCOMPARE(child<QComboBox>(form, "yearBox")->currentText(), QStringLiteral("1912"));
        QCOMPARE(child<QComboBox>(form, "monthBox")->currentText(), QStringLiteral("01"));
        QCOMPARE(grid(form)->currentIndex().row(), 0);
        QCOMPARE(form->monthView().currentEntry()->date, QStringLiteral("1912-01-01"));
    }

    // After an edit the edited entry is chosen again, wherever the sort put
    // it; after a delete, its neighbour.
    void selectionFollowsTheChange()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // Four expenses priced 10, 20, 30 and 40 on successive days.
        for (const auto &[day, name, amount] : { std::tuple { "01", "早餐", 10 }, std::tuple { "02", "中餐", 20 },
                 std::tuple { "03", "晚餐", 30 }, std::tuple { "04", "宵夜", 40 } })
            f.addEntry("200510", QStringLiteral("2005-10-%1").arg(day), "支出", name, "現金", amount);
        // Sorted by unit price, ascending: 中餐 at 20 is row 1.
        clickRadio(form, "sortByUnitPrice");
        QCOMPARE(rowContaining(form, "中餐"), 1);
        // Name of the current entry, or an empty string when none is chosen.
        const auto chosen = [&] { return form->monthView().currentEntry() ? form->monthView().currentEntry()->name : QString(); };

        // 中餐 becomes 35: it moves below 晚餐.
        selectRow(form, 1);
        // 中餐 goes from 20 to 35; the order becomes 10, 30, 35, 40, putting it in row 2.
        DialogDriver edit({ [&](EntryDialog *d) {
            type(child<QLineEdit>(d, "unitPriceEdit"), "35");
            press(d, "confirmButton");
        } });
        QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
        QVERIFY(edit.finished());
        QCOMPARE(rowContaining(form, "中餐"), 2);
        QCOMPARE(grid(form)->currentIndex().row(), 2);
        QCOMPARE(chosen(), QStringLiteral("中餐"));

        // Deleting 晚餐 (row 1) chooses the one below it; deleting the last row, the one above.
        selectRow(form, 1);
        QCOMPARE(chosen(), QStringLiteral("晚餐"));
        // Deleting 晚餐 at 30 leaves 10, 35, 40; the row below it, 中餐, moves up to row 1 and is
        // chosen.
        QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        QCOMPARE(gridRows(form).size(), 3);
        QCOMPARE(chosen(), QStringLiteral("中餐"));
        QCOMPARE(grid(form)->currentIndex().row(), 1);
        // Row 2 is 宵夜, the last row. After it is deleted, the row above, 中餐, stays chosen.
        selectRow(form, 2);
        QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        QCOMPARE(chosen(), QStringLiteral("中餐"));
        QCOMPARE(grid(form)->currentIndex().row(), 1);
    }

    // From the top with Tab and Enter alone: Tab leaves the date in one step,
    // Enter on the focused 確認 confirms, and the skin shows where the focus is.
    void keyboardOnlySeriesOfEntries()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // Sends to whatever widget holds the focus now, as a keyboard does.
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        const auto tabs = [&](int n) {
            for (int i = 0; i < n; ++i)
                key(Qt::Key_Tab);
        };
        // A loaded machine activates the dialog before its first field takes the
        // focus from the main window's button: wait for the state the keys need.
        const auto focusName
            = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        // Each step starts on the date. 1 Tab reaches the type. 3 more pass method and name to the
        // price. 2 more pass quantity to the summary. 1 more reaches 確認.
        const auto entry = [&](const char *price, const char *summary) {
            return [=](EntryDialog *d) {
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTRY_COMPARE(focusName(), QStringLiteral("datePicker"));
                tabs(1);
                QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "typeBox"));
                tabs(3);
                QTest::keyClicks(QApplication::focusWidget(), price);
                tabs(2);
                QTest::keyClicks(QApplication::focusWidget(), summary);
                tabs(1);
                auto *confirm = child<QPushButton>(d, "confirmButton");
                QCOMPARE(QApplication::focusWidget(), confirm);
                // The focused skinned button shows its focus frame after any repaint.
                confirm->repaint();
                const QImage face = confirm->grab().toImage();
                // The sampled pixel, 5 across at half height, must be exactly this grey when the
                // button has the focus.
                QCOMPARE(face.pixelColor(5, confirm->height() / 2), QColor(230, 230, 230));
                // Return on the focused 確認 takes the entry, and the dialog clears for the next
                // step.
                key(Qt::Key_Return);
            };
        };
        DialogDriver driver({ entry("35", "a"), entry("120", "b"), entry("40", "c"),
            [&](EntryDialog *d) {
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTRY_COMPARE(focusName(), QStringLiteral("datePicker"));
                // Nine Tabs from the date reach 離開, the tenth control in the focus order.
                tabs(9);
                QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "leaveButton"));
                key(Qt::Key_Enter);
                g_leaveRequested = d->leaveRequested();
            } });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(entries(f),
            (QStringList { "早餐|2005-10-15|支出|現金|35|1|35|a", "早餐|2005-10-15|支出|現金|120|1|120|b",
                "早餐|2005-10-15|支出|現金|40|1|40|c" }));
        QVERIFY(g_leaveRequested);
        // Left untouched after the last entry, so no warning message.
        QCOMPARE(f.dialogs.texts("message"), QStringList());
    }

    void leaveAtOnceAddsAndRefreshesNothing()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        // One entry is listed. The second is written after the listing, so only a refresh would
        // show it.
        relist(form);
        // Written behind the window's back: a refresh would show it.
        f.addEntry("200510", "2005-10-02", "支出", "中餐", "現金", 80);
        DialogDriver driver({ leave });
        // Started from the menu action instead of the tool button.
        child<QAction>(form, "newAction")->trigger();
        QVERIFY(driver.finished());
        QCOMPARE(driver.seen, 1);
        QCOMPARE(f.dialogs.texts("message"), QStringList());
        QCOMPARE(entries(f).size(), 2);
        // Leaving at once writes nothing and does not relist: the grid still has one row, and the
        // second total is still 50.
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(totals(form)[1], QStringLiteral("50"));
        QVERIFY(g_leaveRequested);
    }

    void confirmChecksNumbers_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        // Rows accepted store 金額|數量|總計. Refused rows expect either a plain message (message) or an
        // error (error).
        QTest::addColumn<QString>("stored"); // 金額|數量|總計 of the new row; empty when refused
        QTest::addColumn<QString>("message"); // a plain message box
        QTest::addColumn<QString>("error"); // part of the error shown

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
        // Quantity 0 is allowed, and gives a total of 0.
        QTest::addRow("zero quantity") << "35"
                                       << "0"
                                       << "35|0|0"
                                       << ""
                                       << "";
        QTest::addRow("largest total") << "2147483647"
                                       << "1"
                                       << "2147483647|1|2147483647"
                                       << ""
                                       << "";
        // Empty fields give a plain message asking for the value, not an error.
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
        // A blank price is not an empty one: it is an error, like any other text that is not a
        // whole number.
        QTest::addRow("blank price") << " "
                                     << "1"
                                     << ""
                                     << ""
                                     << "帳目單價必須是整數";
        QTest::addRow("decimal price") << "12.5"
                                       << "1"
                                       << ""
                                       << ""
                                       << "帳目單價必須是整數（帳目只記到元，不會自動進位）";
        QTest::addRow("letters in quantity") << "35"
                                             << "3個"
                                             << ""
                                             << ""
                                             << "數量必須是整數";
        QTest::addRow("price beyond 32 bits") << "2147483648"
                                              << "1"
                                              << ""
                                              << ""
                                              << "帳目單價最多 2,147,483,647";
        QTest::addRow("quantity beyond 32 bits") << "1"
                                                 << "-2147483649"
                                                 << ""
                                                 << ""
                                                 << "數量最少 -2,147,483,648";
        // 65536 × 32768 = 2,147,483,648, one past the 32-bit maximum, so the total is refused
        // though each field alone is in range.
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
        MainWindow *form = startLedger(f);
        // One existing entry, so the checks can see that a refused confirm leaves the listing as
        // it was.
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        relist(form);
        const QStringList listing = gridRows(form);

        DialogDriver driver({ [&](EntryDialog *d) {
                                 type(child<QLineEdit>(d, "unitPriceEdit"), price);
                                 type(child<QLineEdit>(d, "quantityEdit"), quantity);
                                 type(child<QLineEdit>(d, "summaryEdit"), "備註");
                                 press(d, "confirmButton");
                                 // Accepted: the cleared dialog runs the second step, leave.
                                 if (!stored.isEmpty())
                                     return;
                                 // Refused: the dialog stays, with the texts as typed and the
                                 // listing still open and unchanged.
                                 QVERIFY(d->isVisible());
                                 QCOMPARE(child<QLineEdit>(d, "unitPriceEdit")->text(), price);
                                 QCOMPARE(child<QLineEdit>(d, "quantityEdit")->text(), quantity);
                                 QCOMPARE(child<QLineEdit>(d, "summaryEdit")->text(), QStringLiteral("備註"));
                                 QVERIFY(form->monthView().listing().isActive());
                                 QCOMPARE(gridRows(form), listing);
                                 leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        // Refused rows see one step; accepted rows see two, the dialog and the entry it went on
        // from.
        QCOMPARE(driver.seen, stored.isEmpty() ? 1 : 2);

        const QStringList rows = f.rows("SELECT 金額, 數量, 總計 FROM \"200510\" ORDER BY ID");
        if (stored.isEmpty()) {
            QCOMPARE(rows, QStringList { "50|1|50" });
            const QStringList messages = f.dialogs.texts("message");
            // A message row shows its own message and then the leave warning, two in all. An error
            // row shows only the leave warning as a message.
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
        MainWindow *form = startLedger(f);
        // The lists are read afresh for every dialog.
        ListFiles::save(ListFiles::NameIn, { "獎金", "紅包" });
        DialogDriver driver({ [&](EntryDialog *d) {
            auto *kind = child<QComboBox>(d, "typeBox");
            auto *names = child<QComboBox>(d, "nameBox");
            auto *methods = child<QComboBox>(d, "methodBox");
            // A change made by code runs no handler.
            kind->setCurrentIndex(1);
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            kind->setCurrentIndex(0);

            // A user's pick of 收入 reloads both boxes: names from the saved list, methods from the
            // income defaults, each set to its first item.
            userPick(kind, 1);
            QCOMPARE(items(names), (QStringList { "獎金", "紅包" }));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethIn));
            QCOMPARE(d->chosenName(), QStringLiteral("獎金"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
            // 紅包 is picked, then 支出: the names reload and fall back to 早餐.
            userPick(names, 1);
            userPick(kind, 0);
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethOut));
            QCOMPARE(d->chosenName(), QStringLiteral("早餐"));

            userPick(kind, 1);
            auto *date = child<DateField>(d, "datePicker");
            date->setDate(QDate(2005, 10, 3));
            type(child<QLineEdit>(d, "unitPriceEdit"), "12");
            type(child<QLineEdit>(d, "quantityEdit"), "5");
            type(child<QLineEdit>(d, "summaryEdit"), "x");
            // 清除 resets the type, lists, price, quantity and summary, but keeps the date that was
            // set.
            press(d, "clearButton");
            QCOMPARE(kind->currentText(), QStringLiteral("支出"));
            QCOMPARE(items(names), ListFiles::defaults(ListFiles::NameOut));
            QCOMPARE(items(methods), ListFiles::defaults(ListFiles::MethOut));
            QCOMPARE(d->chosenName(), QStringLiteral("早餐"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("現金"));
            QCOMPARE(child<QLineEdit>(d, "unitPriceEdit")->text(), QString());
            QCOMPARE(child<QLineEdit>(d, "quantityEdit")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(d, "summaryEdit")->text(), QString());
            QCOMPARE(date->date(), QDate(2005, 10, 3));
            leave(d);
        } });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QVERIFY(entries(f).isEmpty());
    }

    void missingListFileOpensNoDialog()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // Without the MethOut file no dialog opens; one error names the missing file.
        QFile::remove(f.path("MethOut"));
        DialogDriver driver({});
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QCOMPARE(driver.seen, 0);
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error").first().contains("MethOut"));
    }

    // An empty expense-name list (the file there, no item in it) leaves no name to
    // choose: the confirm is refused with a word on what to do, nothing written.
    void emptyNameListConfirmsNothing()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // The file exists but holds no names.
        f.writeFile("NameOut", QByteArray());
        bool stayed = false;
        DialogDriver driver({ [&](EntryDialog *d) {
            QCOMPARE(items(child<QComboBox>(d, "nameBox")), QStringList());
            type(child<QLineEdit>(d, "unitPriceEdit"), "80");
            type(child<QLineEdit>(d, "quantityEdit"), "1");
            press(d, "confirmButton");
            // 確認 is refused and the dialog stays open. A message mentions 帳目名稱, and nothing is
            // written.
            stayed = d->isVisible();
            leave(d);
        } });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(stayed);
        QVERIFY(entries(f).isEmpty());
        QVERIFY2(f.dialogs.texts("message").first().contains("帳目名稱"), qPrintable(f.dialogs.texts("message").join('|')));
    }

    void editShowsTheIncomeEntry()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // addEntry takes the month table, date, type, name, method, unit price, then optionally
        // quantity and summary.
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40, 3);
        f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000, 1, "十月");
        relist(form);
        selectRow(form, rowContaining(form, "薪水"));
        DialogDriver driver({ [&](EntryDialog *d) {
            QCOMPARE(entryDialog(), d);
            QCOMPARE(d->windowTitle(), QStringLiteral("更新資料"));
            // Edit mode: the title differs, and the date and 清除 are disabled, so an edit cannot
            // move an entry to another day.
            QVERIFY(d->isEditMode());
            QCOMPARE(child<QComboBox>(d, "typeBox")->currentText(), QStringLiteral("收入"));
            QCOMPARE(items(child<QComboBox>(d, "nameBox")), ListFiles::defaults(ListFiles::NameIn));
            QCOMPARE(items(child<QComboBox>(d, "methodBox")), ListFiles::defaults(ListFiles::MethIn));
            QCOMPARE(child<QComboBox>(d, "nameBox")->currentText(), QStringLiteral("薪水"));
            QCOMPARE(child<QComboBox>(d, "methodBox")->currentText(), QStringLiteral("匯款"));
            QCOMPARE(d->chosenName(), QStringLiteral("薪水"));
            QCOMPARE(d->chosenMethod(), QStringLiteral("匯款"));
            QCOMPARE(child<DateField>(d, "datePicker")->date(), QDate(2005, 10, 5));
            QVERIFY(!child<DateField>(d, "datePicker")->isEnabled());
            QVERIFY(!child<QPushButton>(d, "clearButton")->isEnabled());
            QCOMPARE(child<QLineEdit>(d, "unitPriceEdit")->text(), QStringLiteral("3000"));
            QCOMPARE(child<QLineEdit>(d, "quantityEdit")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(d, "summaryEdit")->text(), QStringLiteral("十月"));
            // Quantity 2 at 3000: the total is stored as 6000, and the first total on the window
            // follows.
            type(child<QLineEdit>(d, "quantityEdit"), "2");
            press(d, "confirmButton");
        } });
        QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(entries(f),
            (QStringList { "早餐|2005-10-03|支出|現金|40|3|120|", "薪水|2005-10-05|收入|匯款|3000|2|6000|十月" }));
        // An edit confirmed shows no message or error.
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(totals(form)[0], QStringLiteral("6000"));
        QCOMPARE(form->monthView().listing().sql(), kSorted);
    }

    void editWritesBackWhatWasNotTouched_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("shownKind");

        // Name and method not in the current lists are still shown and written back unchanged.
        QTest::addRow("item and method no longer listed, by double click") << "double click"
                                                                           << "支出"
                                                                           << "舊的項目"
                                                                           << "轉帳"
                                                                           << "支出";
        // A double click below the rows opens the edit for the entry already chosen.
        QTest::addRow("by double click below the rows") << "double click below"
                                                       << "支出"
                                                       << "早餐"
                                                       << "現金"
                                                       << "支出";
        // An entry with an empty type is shown as 收入, and is written back as 收入.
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
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "中餐", "現金", 90);
        f.addEntry("200510", "2005-10-07", kind, name, method, 10, 2, "原本");
        relist(form);
        // The entry under test is found by its summary, whatever the sort put around it.
        const int row = rowContaining(form, "原本");
        selectRow(form, row);
        DialogDriver driver({ [&](EntryDialog *d) {
            QCOMPARE(child<QComboBox>(d, "typeBox")->currentText(), shownKind);
            QCOMPARE(d->chosenName(), name);
            QCOMPARE(d->chosenMethod(), method);
            // A value no longer listed shows as the chosen one, in the box's normal text.
            for (const char *box : { "nameBox", "methodBox" }) {
                QVERIFY(child<QComboBox>(d, box)->currentIndex() >= 0);
                QVERIFY(child<QComboBox>(d, box)->placeholderText().isEmpty());
            }
            QCOMPARE(child<QComboBox>(d, "nameBox")->currentText(), name);
            QCOMPARE(child<QComboBox>(d, "methodBox")->currentText(), method);
            type(child<QLineEdit>(d, "unitPriceEdit"), "15");
            press(d, "confirmButton");
        } });
        QTableView *g = grid(form);
        if (opener == "double click") {
            // A click, then a double click, on the column-2 cell of that row.
            const QPoint cell = g->visualRect(g->model()->index(row, 2)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
        } else if (opener == "double click below") {
            // Five pixels above the viewport's bottom, below both rows.
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(10, g->viewport()->height() - 5));
        } else if (opener == "enter")
            QTest::keyClick(g, Qt::Key_Return);
        else
            child<QAction>(form, "editAction")->trigger();
        QCOMPARE(driver.seen, 1);
        QVERIFY(driver.finished());
        // Only the price changed. 15 × 2 stores a total of 30, the type is the one shown, and
        // name, method and summary are written back as they were.
        QCOMPARE(entries(f),
            (QStringList { "中餐|2005-10-01|支出|現金|90|1|90|",
                QStringList { name, "2005-10-07", shownKind, method, "15", "2", "30", "原本" }.join(u'|') }));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void editLeftReopensTheListing()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000);
        f.addEntry("200510", "2005-10-06", "支出", "早餐", "現金", 30);
        relist(form);
        auto *pages = child<QTabWidget>(form, "pages");
        // Tab 1 shows one of the two entries.
        clickTab(pages, 1);
        QCOMPARE(gridRows(form).size(), 1);
        const QStringList before = entries(f);
        DialogDriver driver({ [&](EntryDialog *d) {
            // Leaving an edit after typing gives no warning: no dialog is shown below.
            type(child<QLineEdit>(d, "unitPriceEdit"), "1");
            leave(d);
        } });
        QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(entries(f), before);
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(g_leaveRequested);
        // Leaving an edit still takes the window back to the whole month on the month page, sorted
        // by date, with both entries listed.
        QCOMPARE(pages->currentWidget(), child<QWidget>(form, "monthPage"));
        QCOMPARE(grid(form)->parentWidget(), child<QWidget>(form, "monthPage"));
        QCOMPARE(form->monthView().listing().sql(), kSorted);
        QCOMPARE(gridRows(form).size(), 2);
    }

    void deleteAsksFirst()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        f.addEntry("200510", "2005-10-02", "支出", "晚餐", "信用卡", 200);
        f.addEntry("200510", "2005-10-03", "收入", "薪水", "匯款", 3000);
        f.addEntry("200510", "2005-10-04", "支出", "書籍", "現金", 120);
        // Set on the buttons directly, then relisted, so the listing sorts by unit price
        // descending.
        child<QRadioButton>(form, "sortByUnitPrice")->setChecked(true);
        child<QRadioButton>(form, "descendingButton")->setChecked(true);
        relist(form);
        selectRow(form, rowContaining(form, "書籍"));
        const QString sql = form->monthView().listing().sql();

        // Cancel answers the confirmation: nothing is deleted, and the listing and its SQL stay as
        // they were.
        f.dialogs.messageAnswers = { Dialogs::IdCancel };
        QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("刪除資料"));
        // The confirmation text says the entry can be restored with Ctrl+Z until the program
        // closes.
        QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("你確定要刪除這筆資料嗎?\r\n刪除後，在程式關閉前都可以按 Ctrl+Z 把這筆資料救回來。"));
        QCOMPARE(entries(f).size(), 4);
        QCOMPARE(gridRows(form).size(), 4);
        QCOMPARE(form->monthView().listing().sql(), sql);

        f.dialogs.messageAnswers = { Dialogs::IdOk };
        // The Delete key on the grid asks the same question; OK this time.
        QTest::keyClick(grid(form), Qt::Key_Delete);
        QCOMPARE(f.dialogs.shown.size(), 2);
        QCOMPARE(f.rows("SELECT 帳目名稱 FROM \"200510\" ORDER BY ID"), (QStringList { "早餐", "晚餐", "薪水" }));
        QStringList amounts;
        for (const QString &r : gridRows(form))
            amounts << r.split(u'|')[4];
        // Column 4 in descending order after 書籍 at 120 is gone.
        QCOMPARE(amounts, (QStringList { "3000", "200", "50" }));
        // Expense 200 + 50 = 250, and the last figure is 3000 − 250 = 2750.
        QCOMPARE(totals(form), (QStringList { "3000", "250", "50", "200", "2750" }));
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"金額\" DESC"));
    }

    // Another window or copy of the program deleted the chosen entry.
    void vanishedEntryIsReported_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addRow("edit") << true;
        QTest::addRow("delete") << false;
    }
    void vanishedEntryIsReported()
    {
        QFETCH(bool, edit);
        Fixture f;
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        f.addEntry("200510", "2005-10-02", "支出", "晚餐", "現金", 200);
        relist(form);
        selectRow(form, rowContaining(form, "晚餐"));
        // Deletes the row through the fixture's own connection, outside the window's knowledge.
        const auto deleteElsewhere = [&] { f.rows("DELETE FROM \"200510\" WHERE 帳目名稱 = '晚餐'"); };
        if (edit) {
            DialogDriver driver({ [&](EntryDialog *d) {
                // For an edit, the row vanishes after the dialog has opened, before 確認.
                deleteElsewhere();
                type(child<QLineEdit>(d, "unitPriceEdit"), "300");
                press(d, "confirmButton");
            } });
            QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
            QVERIFY(driver.finished());
        } else {
            deleteElsewhere();
            QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        }
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(!f.dialogs.texts("message").isEmpty());
        // Reported as a plain message, not an error, and the grid is relisted without the vanished
        // entry.
        QCOMPARE(f.dialogs.texts("message").last(), EntryRecord::entryGone());
        QCOMPARE(f.rows("SELECT 帳目名稱, 金額 FROM \"200510\""), QStringList { "早餐|50" });
        QCOMPARE(gridRows(form).size(), 1);
    }

    // A month table made outside the program may repeat an ID: neither entry is touched.
    void entriesSharingAnIdAreLeftAlone_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addRow("edit") << true;
        QTest::addRow("delete") << false;
    }
    void entriesSharingAnIdAreLeftAlone()
    {
        QFETCH(bool, edit);
        Fixture f;
        MainWindow *form = startLedger(f);
        // The table is rebuilt with a plain INTEGER ID, so two rows can both have ID 7.
        f.rows("DROP TABLE \"200510\"");
        f.rows("CREATE TABLE \"200510\" (ID INTEGER, 帳目名稱 TEXT, 日期 TEXT, 帳目類型 TEXT, 結帳方式 TEXT, "
               "金額 INTEGER, 數量 INTEGER, 總計 INTEGER, 摘要 TEXT)");
        f.rows("INSERT INTO \"200510\" VALUES (7, '早餐', '2005-10-01', '支出', '現金', 50, 1, 50, ''), "
               "(7, '晚餐', '2005-10-02', '支出', '現金', 200, 1, 200, '')");
        relist(form);
        selectRow(form, 0);
        const QStringList before = entries(f);
        if (edit) {
            DialogDriver driver({ [&](EntryDialog *d) {
                type(child<QLineEdit>(d, "unitPriceEdit"), "999");
                press(d, "confirmButton");
                leave(d);
            } });
            QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
            QVERIFY(driver.finished());
        } else {
            QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        }
        const QStringList errors = f.dialogs.texts("error");
        QCOMPARE(errors.size(), 1);
        // The error names the two rows and says nothing changed; both rows are left as they were.
        QVERIFY2(errors[0].contains("2 筆") && errors[0].contains("沒有變更"), qPrintable(errors[0]));
        QCOMPARE(entries(f), before);
    }

    void deleteRemovesOnlyTheChosenTwin()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // The first and third entries are the same except for their IDs.
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第一杯");
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第二杯");
        f.addEntry("200510", "2005-10-02", "支出", "飲料", "現金", 25, 1, "第一杯");
        relist(form);
        selectRow(form, 2);
        const QStringList before = f.rows("SELECT ID FROM \"200510\" ORDER BY ID");
        // ID of the chosen row, read from the listing before the delete.
        const QString chosen = form->monthView().listing().fieldValue("ID").toString();
        child<QAction>(form, "deleteAction")->trigger();
        QStringList expected = before;
        expected.removeOne(chosen);
        // Only that ID is gone, not its twin with the same fields.
        QCOMPARE(f.rows("SELECT ID FROM \"200510\" ORDER BY ID"), expected);
        QCOMPARE(gridRows(form).size(), 2);
    }

    void summaryIsStoredExactly_data()
    {
        QTest::addColumn<QString>("summary");
        // Quotes and text shaped like SQL statements, each stored exactly as typed.
        QTest::addRow("apostrophe") << "Joe's 咖啡";
        QTest::addRow("quotation marks") << "\"特價\" 品";
        QTest::addRow("statement words") << "x'); DROP TABLE \"200510\"; --";
        QTest::addRow("always true") << "' OR '1'='1";
        // An empty summary is stored as an empty string, not NULL, as the IS NULL column below
        // checks.
        QTest::addRow("empty") << "";
    }

    void summaryIsStoredExactly()
    {
        QFETCH(QString, summary);
        Fixture f;
        MainWindow *form = startLedger(f);
        DialogDriver driver({ [&](EntryDialog *d) {
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "10");
                                 type(child<QLineEdit>(d, "summaryEdit"), summary);
                                 QCOMPARE(child<QLineEdit>(d, "summaryEdit")->text(), summary);
                                 press(d, "confirmButton");
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(f.rows("SELECT 摘要, 摘要 IS NULL FROM \"200510\""), QStringList { summary + "|0" });
        // The grid shows the same text at the end of the row.
        QVERIFY(gridRows(form).first().endsWith(u'|' + summary));
    }

    void tooLongTextsAreRefused_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("error");

        // One over each limit: item name 10 characters, method 3, summary 40.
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
        // Each text exactly at its limit is accepted.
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
        MainWindow *form = startLedger(f);
        // Each list holds only the text under test, so the dialog chooses it by default.
        ListFiles::save(ListFiles::NameOut, { names });
        ListFiles::save(ListFiles::MethOut, { methods });
        DialogDriver driver({ [&](EntryDialog *d) {
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "10");
                                 type(child<QLineEdit>(d, "summaryEdit"), summary);
                                 press(d, "confirmButton");
                                 if (error.isEmpty())
                                     return;
                                 QVERIFY(d->isVisible());
                                 QCOMPARE(child<QLineEdit>(d, "summaryEdit")->text(), summary);
                                 QCOMPARE(d->chosenName(), names);
                                 leave(d);
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        // Accepted rows see two steps, the dialog and its entry; refused rows see one.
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
        MainWindow *form = startLedger(f);
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
        relist(form);
        const QStringList listing = gridRows(form);
        // The database refuses the insert (a month table now comes by itself when
        // missing, so a trigger stands in for a refusal).
        f.rows("CREATE TRIGGER refuse BEFORE INSERT ON \"200510\" BEGIN SELECT RAISE(ABORT, 'refused 200511'); END");
        DialogDriver driver({ [&](EntryDialog *d) {
                                 type(child<QLineEdit>(d, "unitPriceEdit"), "10");
                                 press(d, "confirmButton");
                                 QVERIFY(d->isVisible());
                                 // One error, the dialog open with its price, and the listing
                                 // unchanged.
                                 QCOMPARE(f.dialogs.texts("error").size(), 1);
                                 QCOMPARE(child<QLineEdit>(d, "unitPriceEdit")->text(), QStringLiteral("10"));
                                 QCOMPARE(gridRows(form), listing);
                                 // The refusal is gone: the same dialog confirms.
                                 f.rows("DROP TRIGGER refuse");
                                 press(d, "confirmButton");
                             },
            leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QVERIFY(f.dialogs.texts("error").first().contains("200511"));
        // The same dialog confirms once the trigger is dropped: the earlier entry plus this one.
        QCOMPARE(entries(f).size(), 2);
    }

    void noChosenEntryChangesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addRow("empty listing") << "empty";
        QTest::addRow("closed query") << "closed";
        QTest::addRow("chart statistic") << "statistic";
    }

    void noChosenEntryChangesNothing()
    {
        QFETCH(QString, situation);
        Fixture f;
        MainWindow *form = startLedger(f);
        if (situation != "empty") {
            f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 50);
            f.addEntry("200510", "2005-10-02", "收入", "薪水", "現金", 900);
            relist(form);
        }
        if (situation == "closed") {
            // A refresh that fails leaves the listing closed.
            form->monthView().setMonthTable("209901");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, form->monthView().refresh());
            form->monthView().setMonthTable("200510");
        }
        if (situation == "statistic")
            form->monthView().showStatistic(3, false);
        const QStringList before = entries(f);
        const QString sql = form->monthView().listing().sql();

        DialogDriver driver({});
        QTest::mouseClick(child<QToolButton>(form, "editButton"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(form, "deleteButton"), Qt::LeftButton);
        QCOMPARE(driver.seen, 0);
        // Edit and delete each say no entry is chosen, with no dialog, no error and no change to
        // the listing.
        QCOMPARE(f.dialogs.texts("message"), (QStringList { kNoEntry, kNoEntry }));
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QCOMPARE(entries(f), before);
        QCOMPARE(form->monthView().listing().sql(), sql);
    }

    void dialogKeyboardAndLook()
    {
        Fixture f;
        MainWindow *form = startLedger(f);
        // Built on first use, not at start.
        QVERIFY(form->findChildren<EntryDialog *>().isEmpty());

        DialogDriver driver(
            { [&](EntryDialog *d) {
                 QCOMPARE(d->size(), QSize(406, 196));
                 // Fixed size: minimum and maximum are equal, so the dialog cannot be resized.
                 QCOMPARE(d->minimumSize(), d->maximumSize());
                 const Qt::WindowFlags flags = d->windowFlags();
                 // No close, minimize, maximize or system menu in the title bar.
                 QVERIFY(!(flags
                     & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowSystemMenuHint)));
                 QCOMPARE(d->palette().color(QPalette::Window), QColor(216, 228, 248));
                 QStringList labels, buttons;
                 for (const char *name : { "dateLabel", "typeLabel", "nameLabel", "methodLabel", "unitPriceLabel", "quantityLabel", "summaryLabel" })
                     labels << child<QLabel>(d, name)->text();
                 QCOMPARE(labels,
                     (QStringList { "交易日期：", "帳目類型：", "帳目名稱：", "結帳方式：", "帳目單價：",
                         "數     量    ：", "摘     要    ：" }));
                 for (const char *name : { "confirmButton", "clearButton", "leaveButton" }) {
                     auto *b = child<QPushButton>(d, name);
                     QCOMPARE(b->metaObject()->className(), "SkinnablePushButton");
                     // None of the three is a default button, so Enter in a field presses none of
                     // them.
                     QVERIFY(!b->isDefault() && !b->autoDefault());
                     buttons << b->text();
                 }
                 QCOMPARE(buttons, (QStringList { "確認", "清除", "離開" }));
                 QVERIFY(child<DateField>(d, "datePicker")->calendarPopup());

                 // The focus order, from the date to 離開.
                 QStringList order;
                 const QStringList controls = { "datePicker", "typeBox", "methodBox", "nameBox", "unitPriceEdit", "quantityEdit",
                     "summaryEdit", "confirmButton", "clearButton", "leaveButton" };
                 QWidget *w = child<QWidget>(d, "datePicker");
                 // Walks at most 40 steps along the focus chain, noting each control the first
                 // time it is met, so a chain that never reaches them all still ends.
                 for (int i = 0; i < 40 && order.size() < controls.size(); ++i, w = w->nextInFocusChain())
                     if (controls.contains(w->objectName()) && !order.contains(w->objectName()))
                         order << w->objectName();
                 QCOMPARE(order, controls);

                 QVERIFY(QTest::qWaitForWindowActive(d));
                 // The focus follows the activation on the event loop.
                 QTRY_VERIFY(d->isAncestorOf(QApplication::focusWidget()));
                 auto *price = child<QLineEdit>(d, "unitPriceEdit");
                 type(price, "35");
                 child<QLineEdit>(d, "summaryEdit")->setFocus();
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                 // Tab from the summary reaches 確認.
                 QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, "confirmButton"));

                 // Neither Enter nor Esc nor a close request ends the dialog.
                 QTest::keyClick(price, Qt::Key_Return);
                 QTest::keyClick(child<QLineEdit>(d, "summaryEdit"), Qt::Key_Enter);
                 QTest::keyClick(d, Qt::Key_Escape);
                 d->close();
                 // Still open after Enter, Esc and close(), with nothing written and no message
                 // shown.
                 QVERIFY(d->isVisible());
                 QVERIFY(entries(f).isEmpty());
                 QVERIFY(f.dialogs.shown.isEmpty());
                 // Space on the focused 確認 confirms.
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
             },
                leave });
        QTest::mouseClick(child<QToolButton>(form, "newButton"), Qt::LeftButton);
        QVERIFY(driver.finished());
        QCOMPARE(entries(f).size(), 1);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs the class's private
// slots as tests.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
