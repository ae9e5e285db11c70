/*
 * Runs the main window's new, edit and delete commands on top of the entry dialog TForm2 and the
 * grid's current row. Each dialog is made fresh through DialogInstance, which makes it the global
 * Form2 for its lifetime and puts the previous one back afterwards. After a dialog closes, the
 * totals are rebuilt from a fresh sorted listing, because a confirmed dialog closes the main
 * window's query after writing. GridKeys routes Delete, Enter and left double clicks from the grid
 * and its viewport to the callbacks it is given.
 */
#include "entry/EntryCommands.h"

#include "app/Unit1.h"
#include "entry/EntryRecord.h"
#include "entry/Unit2.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuery.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace EntryCommands {

namespace {
const QString kNoEntry = QStringLiteral("請先選擇一筆資料");

// A fresh entry dialog owned by the main window, the current one while it
// lives, released when the command is done with it.
class DialogInstance {
public:
    // The current Form2 is saved before it is pointed at the new dialog, and the destructor
    // restores it, so nested instances unwind in order.
    explicit DialogInstance(TForm1 &form) : m_previous(Form2), m_dialog(new TForm2(&form)) { Form2 = m_dialog; }
    ~DialogInstance()
    {
        // If the dialog was already destroyed, the QPointer reads null and the delete does
        // nothing; TForm2's destructor clears Form2 before the saved one is put back.
        delete m_dialog.data();
        Form2 = m_previous;
    }
    DialogInstance(const DialogInstance &) = delete;
    DialogInstance &operator=(const DialogInstance &) = delete;

    TForm2 *operator->() const { return m_dialog; }

private:
    // QPointer fields become null if either dialog is destroyed first, so the restore cannot point
    // Form2 at a deleted dialog.
    QPointer<TForm2> m_previous;
    QPointer<TForm2> m_dialog;
};

// The entry under the grid's cursor; with none the user is told to choose one.
std::optional<EntryRecord::Row> chosenEntry(TForm1 &form)
{
    auto row = EntryRecord::currentRow(*form.Query);
    if (!row)
        ShowMessage(kNoEntry);
    return row;
}

void refreshAfterEntry(TForm1 &form)
{
    form.setActivePage(form.findChild<QWidget *>(QStringLiteral("ThisMonth")));
    form.RefreshTotals(form.SortedListing(false));
}

class GridKeys : public QObject {
public:
    GridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit)
        : QObject(grid), m_delete(std::move(onDelete)), m_edit(std::move(onEdit))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A double click anywhere on the grid edits, below the rows too.
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click with any other button passes on untouched.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            m_edit();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad keys carry KeypadModifier, so it is masked off: Enter on the number pad still
        // edits, while Ctrl+Delete or Shift+Enter pass through to the grid.
        if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Delete:
            m_delete();
            return true;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            m_edit();
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> m_delete;
    std::function<void()> m_edit;
};
}

void newEntries(TForm1 &form)
{
    // Cleared first because TForm2::Button3Click sets it when the user leaves, and a value left
    // over from an earlier series would stop this one after its first dialog.
    form.LeaveRequested = false;
    for (;;) {
        // A new dialog each round, destroyed at the end of the iteration, so no typed values carry
        // over to the next entry.
        DialogInstance dialog(form);
        dialog->prepareNew(today());
        const int result = dialog->exec();
        // Leaving, or any result but Accepted, ends the series; an accepted entry is listed before
        // the next dialog opens.
        if (form.LeaveRequested || result != QDialog::Accepted)
            return;
        refreshAfterEntry(form);
    }
}

void editEntry(TForm1 &form)
{
    const auto row = chosenEntry(form);
    if (!row)
        return;
    {
        DialogInstance dialog(form);
        dialog->prepareEdit(*row);
        dialog->exec();
    }
    refreshAfterEntry(form);
}

void deleteEntry(TForm1 &form)
{
    const auto row = chosenEntry(form);
    if (!row)
        return;
    if (Dialogs::instance().messageBox(QStringLiteral("你確定要刪除這筆資料嗎?\r\n注意!!資料刪除後將無法復原!!"),
            QStringLiteral("刪除資料"), Dialogs::OkCancel, Dialogs::NoIcon)
        != Dialogs::IdOk)
        return;
    // Deletes by the row's ID from the main window's current month table, then rebuilds the
    // totals.
    EntryRecord::remove(form.connectionName(), form.MonthTable, row->id);
    form.RefreshTotals(form.SortedListing(false));
}

void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit)
{
    // Parented to the grid, so the filter is deleted with it.
    auto *filter = new GridKeys(grid, std::move(onDelete), std::move(onEdit));
    grid->installEventFilter(filter);
    // Key presses arrive at the grid and mouse events at its viewport, so the filter is installed
    // on both; a double click below the last row still reaches it.
    grid->viewport()->installEventFilter(filter);
}

}
