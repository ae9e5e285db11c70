// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "gui/entry/EntryDialog.h"
#include "gui/settings/CategoryListsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
// Takes the first top-level widget that is a MainWindow. qFatal does not return, so a missing
// window ends the whole suite.
MainWindow *startedWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<MainWindow *>(w))
            return window;
    qFatal("no main window");
}
}

CategoryListsDialog *settingsDialog()
{
    return startedWindow()->categoryListsDialog();
}

// findChild returns the first direct child of that type, or null when there is none.
EntryDialog *entryDialog()
{
    if (auto *up = qobject_cast<EntryDialog *>(QApplication::activeModalWidget()))
        return up;
    return startedWindow()->findChild<EntryDialog *>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The order of the list follows the label names, e.g. element 0 is always the income label's text.
QStringList totals(MainWindow *form)
{
    QStringList out;
    for (const char *name : { "incomeTotal", "expenseTotal", "cashTotal", "creditCardTotal", "balanceTotal" })
        out << child<QLabel>(form, name)->text();
    return out;
}

// findText matches exactly and case-sensitively. setCurrentIndex alone does not emit activated,
// which is what a user's choice emits, so the signal is raised by hand.
bool pick(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i < 0)
        return false;
    box->setCurrentIndex(i);
    emit box->activated(i);
    return true;
}

// Clicks the centre of the tab's rectangle on the bar. On a mismatch QCOMPARE records a failure
// and returns from this helper.
void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void clickTab(QTabWidget *tabs, const QString &page)
{
    const int index = tabs->indexOf(child<QWidget>(tabs, page));
    QVERIFY2(index >= 0, qPrintable(page));
    clickTab(tabs, index);
}

void clickTab(MainWindow *form, int index)
{
    clickTab(child<QTabWidget>(form, "pages"), index);
}

void clickTab(MainWindow *form, const QString &page)
{
    clickTab(child<QTabWidget>(form, "pages"), page);
}

// Scrolling comes first because the rectangle of an item outside the viewport lies outside it, and
// the click would miss.
void clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

void clickRadio(QObject *parent, const QString &name)
{
    QTest::mouseClick(child<QRadioButton>(parent, name), Qt::LeftButton, {}, QPoint(4, 8));
}

// Any character at or above 128 sends the whole text as one committed string, e.g. "abc" gives
// three key clicks and "午餐" gives one event.
void typeText(QWidget *w, const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// The text is emptied with a key press rather than setText, so the field sees the same edits a
// user makes.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// The connection's context is m_timer itself, so it ends with the timer. A tick with no modal
// window does nothing.
ModalPoll::ModalPoll(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (QWidget *modal = QApplication::activeModalWidget())
            m_answer(modal);
    });
}

void ModalPoll::start()
{
    m_timer.start();
}

void ModalPoll::stop()
{
    m_timer.stop();
}

// Modal windows that are not message boxes are left alone. The real dialogs are installed before
// the poll starts.
RealMessageBoxes::RealMessageBoxes(Dialogs &restore)
    : m_restore(restore), m_poll([this](QWidget *modal) {
          auto *box = qobject_cast<QMessageBox *>(modal);
          if (!box)
              return;
          texts << box->text();
          box->button(QMessageBox::Ok)->click();
      })
{
    Dialogs::install(&m_real);
    m_poll.start();
}

// The poll stops before restore goes back in, so no box is answered after this object is gone.
RealMessageBoxes::~RealMessageBoxes()
{
    m_poll.stop();
    Dialogs::install(&m_restore);
}
