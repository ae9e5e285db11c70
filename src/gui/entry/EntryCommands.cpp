#include "gui/entry/EntryCommands.h"

#include "gui/entry/EntryDialog.h"
#include "core/ledger/Ledger.h"
#include "core/util/Clock.h"
#include "core/util/Dialogs.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

namespace EntryCommands {

namespace {
const QString kNoEntry = QStringLiteral("請先選擇一筆資料");

// The entry under the grid's cursor; with none the user is told to choose one.
std::optional<EntryRecord::Row> chosenEntry(const Ledger &ledger)
{
    auto row = ledger.currentEntry();
    if (!row)
        showMessage(kNoEntry);
    return row;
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
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            m_edit();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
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

void newEntries(Ledger &ledger, QWidget *owner)
{
    std::optional<Ledger::Place> last;
    for (;;) {
        auto dialog = std::make_unique<EntryDialog>(ledger, owner);
        dialog->prepareNew(today());
        const int result = dialog->exec();
        if (dialog->added())
            last = dialog->added();
        if (dialog->leaveRequested() || result != QDialog::Accepted)
            break;
        ledger.showWholeMonth();
    }
    // The series ends on the month of its last entry, that entry chosen.
    if (last && last->monthTable != ledger.monthTable())
        ledger.showEntry(last->monthTable, last->id);
    else if (last)
        ledger.chooseListedEntry(last->id);
}

void editEntry(Ledger &ledger, QWidget *owner)
{
    const auto row = chosenEntry(ledger);
    if (!row)
        return;
    {
        EntryDialog dialog(ledger, owner);
        dialog.prepareEdit(*row);
        dialog.exec();
    }
    ledger.showWholeMonth();
    // The edited entry stays the chosen one, wherever the sort puts it now.
    ledger.chooseListedEntry(row->id);
}

void deleteEntry(Ledger &ledger)
{
    const auto row = chosenEntry(ledger);
    if (!row)
        return;
    if (Dialogs::instance().messageBox(QStringLiteral("你確定要刪除這筆資料嗎?\r\n注意!!資料刪除後將無法復原!!"),
            QStringLiteral("刪除資料"), Dialogs::OkCancel, Dialogs::NoIcon)
        != Dialogs::IdOk)
        return;
    // Its neighbour is chosen next: the one below, or above for the last row.
    const int at = ledger.listedRow(row->id);
    const qint64 below = ledger.listedId(at + 1);
    const qint64 neighbour = below >= 0 ? below : ledger.listedId(at - 1);
    if (!ledger.removeEntry(row->id)) {
        showMessage(EntryRecord::kEntryGone);
        return;
    }
    ledger.listWholeMonth();
    if (neighbour >= 0)
        ledger.chooseListedEntry(neighbour);
}

void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit)
{
    auto *filter = new GridKeys(grid, std::move(onDelete), std::move(onEdit));
    grid->installEventFilter(filter);
    grid->viewport()->installEventFilter(filter);
}

}
