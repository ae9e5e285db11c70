// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/EntryCommands.h"

#include "core/ledger/EntryRecord.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/util/Clock.h"
#include "gui/entry/ChangeDateDialog.h"
#include "gui/entry/EntryDialog.h"
#include "gui/widgets/Dialogs.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace EntryCommands {

namespace {
QString noEntry()
{
    return QCoreApplication::translate("EntryCommands", "請先選擇一筆資料");
}

// The entry under the grid's cursor; with none the user is told to choose one.
std::optional<Entry> chosenEntry(const MonthView &view)
{
    auto row = view.currentEntry();
    if (!row)
        showMessage(noEntry());
    return row;
}

// Another copy changed the entry since the user saw it: which version stays.
Kept askWhichStays(const Entry &mine, const Entry &theirs, bool deleting)
{
    const QString prompt = deleting ? QCoreApplication::translate("EntryCommands",
                               "您要刪除的這筆資料，在那之後已由另一個視窗或執行中的個人記帳簿改成：\n%"
                               "1\n\n您看到的是：\n%2\n\n要怎麼做？")
                                          .arg(EntryRecord::describe(theirs), EntryRecord::describe(mine))
                                    : QCoreApplication::translate("EntryCommands",
                                        "您編輯時，另一個視窗或執行中的個人記帳簿也改了這筆資料的同一欄。\n\n對方存入的"
                                        "：\n%1\n\n您的：\n%2\n\n要保留哪一份？")
                                          .arg(EntryRecord::describe(theirs), EntryRecord::describe(mine));
    const QStringList choices = deleting
        ? QStringList { QCoreApplication::translate("EntryCommands", "保留對方改過的資料，不刪除"),
              QCoreApplication::translate("EntryCommands", "仍然刪除") }
        : QStringList { QCoreApplication::translate("EntryCommands", "保留對方存入的資料"),
              QCoreApplication::translate("EntryCommands", "存入我的資料") };
    const int choice = Dialogs::instance().chooseItem(
        QCoreApplication::translate("EntryCommands", "資料已被另一個程式改過"), prompt, choices);
    return choice == 1 ? Kept::Mine : choice == 0 ? Kept::Theirs : Kept::Undecided;
}

// The entries listed at the rows, as the grid shows them; with none the user is told to choose.
QList<LedgerDocument::Chosen> chosenEntries(const MonthView &view, const QList<int> &rows)
{
    QList<LedgerDocument::Chosen> chosen;
    for (const int row : rows)
        if (const auto entry = view.listedEntry(row))
            chosen << LedgerDocument::Chosen { view.monthTable(), entry->id, *entry };
    if (chosen.isEmpty())
        showMessage(noEntry());
    return chosen;
}

// Nothing was written: some of the chosen entries changed or went meanwhile.
void tellRefused(const LedgerDocument::ChosenOutcome &outcome)
{
    showMessage(QCoreApplication::translate("EntryCommands",
        "選擇的資料中有 %n 筆在那之後已由另一個視窗或執行中的個人記帳簿修改或刪除，為免蓋掉那邊的變更，"
        "沒有變更任何資料。清單已重新顯示；請看過後再選一次。",
        nullptr, int(outcome.gone.size() + outcome.changed.size())));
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

void newEntries(MonthView &view, QWidget *owner, const std::function<void(const QString &, const QString &)> &addedElsewhere)
{
    std::optional<EntryDialog::Added> last;
    // One dialog for the whole series: it clears itself after each entry.
    EntryDialog dialog(view, owner);
    QObject::connect(&dialog, &EntryDialog::entryAdded, &dialog, [&](const EntryDialog::Added &added) {
        last = added;
        if (added.monthTable != view.monthTable() && addedElsewhere)
            addedElsewhere(added.monthTable, added.date);
    });
    dialog.prepareNew(today());
    dialog.exec();
    // The series ends on the month of its last entry, that entry chosen.
    if (last && last->monthTable != view.monthTable())
        view.showEntry(last->monthTable, last->id);
    else if (last)
        view.chooseEntry(last->id);
}

void editEntry(MonthView &view, QWidget *owner)
{
    const auto row = chosenEntry(view);
    if (!row)
        return;
    EntryDialog dialog(view, owner);
    dialog.prepareEdit(*row);
    // A change is listed by the view as the document says it; leaving without
    // one also goes back to the whole month, as the user expects after an edit.
    if (dialog.exec() != QDialog::Accepted)
        view.showWholeMonth();
    // The edited entry stays the chosen one, wherever the sort puts it now.
    view.chooseEntry(row->id);
}

Kept update(LedgerDocument &document, const QString &monthTable, qint64 id, const Entry &base, const Entry &values)
{
    Entry seen = base;
    for (;;) {
        const auto outcome = document.updateEntry(monthTable, id, seen, values);
        if (outcome.result == LedgerDocument::EntryOutcome::Written)
            return Kept::Mine;
        if (outcome.result == LedgerDocument::EntryOutcome::Gone) {
            showMessage(EntryRecord::entryGone());
            return Kept::Theirs;
        }
        const Kept kept = askWhichStays(values, *outcome.theirs, false);
        if (kept != Kept::Mine)
            return kept;
        // Made from what the user has now seen; asked again if it changes once more.
        seen = *outcome.theirs;
    }
}

void deleteEntry(MonthView &view)
{
    const auto row = chosenEntry(view);
    if (!row)
        return;
    if (Dialogs::instance().messageBox(
            QCoreApplication::translate("EntryCommands", "你確定要刪除這筆資料嗎?\r\n刪除後，在程式關閉前都可以按 Ctrl+Z 把這筆資料救回來。"),
            QCoreApplication::translate("EntryCommands", "刪除資料"), Dialogs::OkCancel, Dialogs::NoIcon)
        != Dialogs::IdOk)
        return;
    // Its neighbour is chosen next: the one below, or above for the last row.
    const int at = view.listedRow(row->id);
    const qint64 below = view.listedId(at + 1);
    const qint64 neighbour = below >= 0 ? below : view.listedId(at - 1);
    Entry seen = *row;
    for (;;) {
        const auto outcome = view.document().removeEntry(view.monthTable(), row->id, seen);
        if (outcome.result == LedgerDocument::EntryOutcome::Gone) {
            showMessage(EntryRecord::entryGone());
            return;
        }
        if (outcome.result == LedgerDocument::EntryOutcome::Written)
            break;
        if (askWhichStays(seen, *outcome.theirs, true) != Kept::Mine)
            return;
        seen = *outcome.theirs;
    }
    if (neighbour >= 0)
        view.chooseEntry(neighbour);
}

void deleteEntries(MonthView &view, const QList<int> &rows)
{
    if (rows.size() < 2) {
        if (!rows.isEmpty())
            view.setCurrentRow(rows.first());
        deleteEntry(view);
        return;
    }
    const QList<LedgerDocument::Chosen> chosen = chosenEntries(view, rows);
    if (chosen.isEmpty())
        return;
    if (Dialogs::instance().messageBox(QCoreApplication::translate("EntryCommands",
                                           "你確定要刪除選擇的 %n 筆資料嗎?\r\n刪除後，在程式關閉前都可以按 "
                                           "Ctrl+Z 把這些資料一起救回來。",
                                           nullptr, int(chosen.size())),
            QCoreApplication::translate("EntryCommands", "刪除資料"), Dialogs::OkCancel, Dialogs::NoIcon)
        != Dialogs::IdOk)
        return;
    // The row below the last one deleted is chosen next, or the one above the first.
    const qint64 below = view.listedId(rows.last() + 1);
    const qint64 neighbour = below >= 0 ? below : view.listedId(rows.first() - 1);
    const auto outcome = view.document().removeEntries(chosen);
    if (!outcome.written()) {
        tellRefused(outcome);
        return;
    }
    if (neighbour >= 0)
        view.chooseEntry(neighbour);
}

void changeDate(MonthView &view, const QList<int> &rows, QWidget *owner)
{
    const QList<LedgerDocument::Chosen> chosen = chosenEntries(view, rows);
    if (chosen.isEmpty())
        return;
    ChangeDateDialog dialog(
        int(chosen.size()), QDate::fromString(chosen.first().base.date, Qt::ISODate), today(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto outcome = view.document().changeDate(chosen, dialog.date());
    if (!outcome.written()) {
        tellRefused(outcome);
        return;
    }
    // The grid follows the entries to their month.
    const auto &[table, id] = outcome.placed.first();
    if (table != view.monthTable())
        view.showEntry(table, id);
    else
        view.chooseEntry(id);
}

void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit)
{
    auto *filter = new GridKeys(grid, std::move(onDelete), std::move(onEdit));
    grid->installEventFilter(filter);
    grid->viewport()->installEventFilter(filter);
}

}
