// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/CategoryListsDialog.h"

#include "core/util/Dialogs.h"
#include "core/util/ShownText.h"
#include "core/util/UserText.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Guard.h"
#include "ui_CategoryListsDialog.h"

#include <QEvent>
#include <QScopeGuard>
#include <QShowEvent>

CategoryListsDialog::CategoryListsDialog(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::CategoryListsDialog>())
{
    ui->setupUi(this);
    setColour(this, { QPalette::Window }, kWindowColour);

    connect(ui->addIncomeNameButton, &QPushButton::clicked, this, guarded([this] { addIncomeName(); }));
    connect(ui->addExpenseNameButton, &QPushButton::clicked, this, guarded([this] { addExpenseName(); }));
    connect(ui->addExpenseMethodButton, &QPushButton::clicked, this, guarded([this] { addExpenseMethod(); }));
    connect(ui->addIncomeMethodButton, &QPushButton::clicked, this, guarded([this] { addIncomeMethod(); }));
    connect(ui->applyButton, &QPushButton::clicked, this, guarded([this] { applyLists(); }));
    connect(ui->okButton, &QPushButton::clicked, this, guarded([this] { saveAndClose(); }));
    connect(ui->cancelButton, &QPushButton::clicked, this, guarded([this] { reloadLists(); }));
    // A double click anywhere on a list deletes its selected item, as on an empty spot too.
    for (int i = 0; i < CategoryLists::kCount; ++i)
        listBox(CategoryLists::List(i))->viewport()->installEventFilter(this);
}

CategoryListsDialog::~CategoryListsDialog() = default;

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

bool CategoryListsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui->expenseNameList->viewport())
            runGuarded([this] { removeExpenseName(); });
        else if (watched == ui->incomeNameList->viewport())
            runGuarded([this] { removeIncomeName(); });
        else if (watched == ui->expenseMethodList->viewport())
            runGuarded([this] { removeExpenseMethod(); });
        else if (watched == ui->incomeMethodList->viewport())
            runGuarded([this] { removeIncomeMethod(); });
        else
            return QDialog::eventFilter(watched, event);
        // Handled: the list must not treat the second click as a new press and select again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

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
        throw;
    }
    showLists();
}

void CategoryListsDialog::add(CategoryLists::List list, const QString &text)
{
    if (!CategoryLists::isSingleLine(text)) {
        Dialogs::instance().messageBox(
            tr("項目不可包含換行字元，未加入清單。"), windowTitle(), Dialogs::Ok, Dialogs::Warning);
        return;
    }
    if (!CategoryLists::fitsColumn(list, text)) {
        const bool name = list == CategoryLists::ExpenseNames || list == CategoryLists::IncomeNames;
        // One arg() call, so a typed "%1" stays text.
        const QString warning = tr("%1超過 %2 個字，記帳時無法存入%3欄位；仍會加入清單。")
                                    .arg(quoteInput(text), QString::number(CategoryLists::columnWidth(list)),
                                        shownText(name ? QStringLiteral("帳目名稱") : QStringLiteral("結帳方式")));
        Dialogs::instance().messageBox(warning, windowTitle(), Dialogs::Ok, Dialogs::Warning);
    }
    m_lists.add(list, text);
    listBox(list)->addItem(text);
}

void CategoryListsDialog::removeSelected(CategoryLists::List list)
{
    QListWidget *box = listBox(list);
    const QList<QListWidgetItem *> selected = box->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = box->row(selected.first());
    m_lists.remove(list, row);
    delete box->takeItem(row);
    box->clearSelection();
}

void CategoryListsDialog::addIncomeName()
{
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
    const QList<CategoryLists::List> merged = m_lists.save();
    if (merged.isEmpty())
        return;
    showLists();
    QStringList files;
    for (const CategoryLists::List list : merged)
        files << CategoryLists::fileOf(list);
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
    if (!event->spontaneous())
        runGuarded([this] {
            auto show = qScopeGuard([this] { showLists(); });
            m_lists.refresh();
        });
}

void CategoryListsDialog::reloadLists()
{
    loadLists();
}
