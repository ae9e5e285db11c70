// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/CategoryListsDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "gui/widgets/Dialogs.h"
#include "core/util/ShownText.h"
#include "core/util/UserText.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Guard.h"
#include "ui_CategoryListsDialog.h"
#include "core/store/LedgerDatabase.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QShowEvent>

// The dialog keeps only a reference to the document, so the document must outlive it. The lists
// are not read here but when the dialog is shown.
CategoryListsDialog::CategoryListsDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::CategoryListsDialog>()), m_document(document)
{
    // setupUi must come first: the connections and event filters below reach the widgets it
    // creates.
    ui->setupUi(this);
    setColour(this, { QPalette::Window }, kWindowColour);

    connect(ui->addIncomeNameButton, &QPushButton::clicked, this, guarded([this] { addIncomeName(); }));
    connect(ui->addExpenseNameButton, &QPushButton::clicked, this, guarded([this] { addExpenseName(); }));
    connect(ui->addExpenseMethodButton, &QPushButton::clicked, this, guarded([this] { addExpenseMethod(); }));
    connect(ui->addIncomeMethodButton, &QPushButton::clicked, this, guarded([this] { addIncomeMethod(); }));
    connect(ui->applyButton, &QPushButton::clicked, this, guarded([this] { applyLists(); }));
    connect(ui->okButton, &QPushButton::clicked, this, guarded([this] { saveAndClose(); }));
    // Cancel does not close the dialog. It reads the lists again through loadLists and shows them,
    // so edits made in the boxes since the last save give way to what is read.
    connect(ui->cancelButton, &QPushButton::clicked, this, guarded([this] { reloadLists(); }));
    // A double click on an item deletes it.
    for (int i = 0; i < CategoryLists::kCount; ++i)
        listBox(CategoryLists::List(i))->viewport()->installEventFilter(this);
}

CategoryListsDialog::~CategoryListsDialog() = default;

// Every value from 0 up to CategoryLists::kCount must be one of these four cases, because the
// loops in this file use the returned box without checking for null.
QListWidget *CategoryListsDialog::listBox(CategoryLists::List list) const
{
    switch (list) {
    case CategoryLists::ExpenseNames:
        return ui->expenseNameList;
    case CategoryLists::IncomeNames:
        return ui->incomeNameList;
    case CategoryLists::ExpenseMethods:
        return ui->expenseMethodList;
    case CategoryLists::IncomeMethods:
        return ui->incomeMethodList;
    }
    return nullptr;
}

// The filter sits on each list's viewport, where Qt delivers the mouse events. So the watched
// object is matched against viewports, not against the list widgets.
bool CategoryListsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < CategoryLists::kCount; ++i) {
            const auto list = CategoryLists::List(i);
            QListWidget *box = listBox(list);
            if (watched != box->viewport())
                continue;
            // Only the item under the mouse goes: a double click beside the
            // items must not delete what happens to be selected.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The position is in viewport coordinates, which is what itemAt expects. The row is
            // looked up at the moment of the click, so it matches the box as it is then.
            if (QListWidgetItem *item = box->itemAt(at))
                runGuarded([&] { removeRow(list, box->row(item)); });
            // Handled: the list must not treat the second click as a new press and select again.
            return true;
        }
    }
    // Every other event, and a double click on an object that is not one of the viewports, goes on
    // to the base filter.
    return QDialog::eventFilter(watched, event);
}

// Only a box whose texts differ from its list is rebuilt, so an unchanged box keeps its selection
// and scroll position. Example: a box showing a, b against the list a, b stays as it is; against
// a, c it is cleared and refilled with a, c.
void CategoryListsDialog::showLists()
{
    for (int i = 0; i < CategoryLists::kCount; ++i) {
        QListWidget *box = listBox(CategoryLists::List(i));
        const QStringList &items = m_lists.items(CategoryLists::List(i));
        QStringList shown;
        for (int r = 0; r < box->count(); ++r)
            shown << box->item(r)->text();
        if (shown != items) {
            box->clear();
            box->addItems(items);
        }
    }
}

void CategoryListsDialog::loadLists()
{
    try {
        m_lists.load();
    } catch (...) {
        // The lists read before the failing file are shown as loaded.
        showLists();
        // The exception is rethrown so the caller still learns of the failure.
        throw;
    }
    showLists();
}

void CategoryListsDialog::add(CategoryLists::List list, const QString &text)
{
    // An empty refusal means the text is accepted. Anything else is shown as a warning, and
    // neither the list nor the box changes.
    if (const QString refusal = m_lists.refusal(list, text); !refusal.isEmpty()) {
        Dialogs::instance().messageBox(refusal, windowTitle(), Dialogs::Ok, Dialogs::Warning);
        return;
    }
    m_lists.add(list, text);
    // The box gets the new row directly instead of going through showLists, which would compare
    // every box.
    listBox(list)->addItem(text);
}

void CategoryListsDialog::removeSelected(CategoryLists::List list)
{
    const QList<QListWidgetItem *> selected = listBox(list)->selectedItems();
    // Only the first selected item is removed; with nothing selected the call does nothing.
    if (!selected.isEmpty())
        removeRow(list, listBox(list)->row(selected.first()));
}

void CategoryListsDialog::removeRow(CategoryLists::List list, int row)
{
    QListWidget *box = listBox(list);
    // The list and the box are changed with the same row number, so the box's rows must stay in
    // the list's order.
    m_lists.remove(list, row);
    // takeItem hands the item over to the caller, so it is deleted here.
    delete box->takeItem(row);
    // Clearing the selection keeps the row that slides into the removed one's place from being
    // left selected for the next removal.
    box->clearSelection();
}

void CategoryListsDialog::addIncomeName()
{
    // Income and expense names share one text box, as do the two methods lists; the button pressed
    // picks the list.
    add(CategoryLists::IncomeNames, ui->newNameEdit->text());
}

void CategoryListsDialog::addExpenseName()
{
    add(CategoryLists::ExpenseNames, ui->newNameEdit->text());
}

void CategoryListsDialog::addExpenseMethod()
{
    add(CategoryLists::ExpenseMethods, ui->newMethodEdit->text());
}

void CategoryListsDialog::addIncomeMethod()
{
    add(CategoryLists::IncomeMethods, ui->newMethodEdit->text());
}

void CategoryListsDialog::removeExpenseName()
{
    removeSelected(CategoryLists::ExpenseNames);
}

void CategoryListsDialog::removeIncomeName()
{
    removeSelected(CategoryLists::IncomeNames);
}

void CategoryListsDialog::removeExpenseMethod()
{
    removeSelected(CategoryLists::ExpenseMethods);
}

void CategoryListsDialog::removeIncomeMethod()
{
    removeSelected(CategoryLists::IncomeMethods);
}

void CategoryListsDialog::saveLists()
{
    // The returned numbers name the lists that were merged with another copy's changes. Empty
    // means nothing was merged, and no message follows.
    const QList<int> merged = m_document.saveCategoryLists(m_lists);
    if (merged.isEmpty())
        return;
    // After a merge the lists may hold entries the boxes do not show, so the boxes are refreshed
    // before the message.
    showLists();
    QStringList files;
    // Each number is turned back into its List value to name that list's file in the message.
    for (const int list : merged)
        files << CategoryLists::fileOf(CategoryLists::List(list));
    Dialogs::instance().messageBox(
        tr("清單檔 %1 在讀入後被另一個執行中的個人記帳簿改過，已把兩邊的變更合併後儲存。").arg(files.join(tr("、"))),
        windowTitle(), Dialogs::Ok, Dialogs::Information);
}

void CategoryListsDialog::applyLists()
{
    saveLists();
}

void CategoryListsDialog::saveAndClose()
{
    // A failed save throws before the dialog closes, so nothing typed is lost.
    saveLists();
    accept();
}

void CategoryListsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Only a show made by the program re-reads the files, so edits in progress survive
    // the other kind.
    if (!event->spontaneous())
        runGuarded([this] {
            // The scope guard runs showLists even when refresh throws, so the boxes match whatever
            // the lists hold when the failure leaves runGuarded.
            auto show = qScopeGuard([this] { showLists(); });
            m_lists.refresh();
        });
}

void CategoryListsDialog::reloadLists()
{
    loadLists();
}
