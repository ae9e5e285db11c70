// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/categories/CategoryLists.h"

#include <QDialog>
#include <memory>

namespace Ui {
class CategoryListsDialog;
}
class QListWidget;
class LedgerDocument;

// The settings dialog: edits the four category lists.
class CategoryListsDialog : public QDialog {
    Q_OBJECT
public:
    // The lists are saved through the document, which can take a save back.
    explicit CategoryListsDialog(LedgerDocument &document, QWidget *owner = nullptr);
    ~CategoryListsDialog() override;

    // Loads the lists from their files.
    void loadLists();

    void addIncomeName();
    void addExpenseName();
    void addExpenseMethod();
    void addIncomeMethod();
    void removeExpenseName();
    void removeIncomeName();
    void removeExpenseMethod();
    void removeIncomeMethod();
    void applyLists();
    void saveAndClose();
    void reloadLists();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The files are read each time the dialog opens: another copy of the
    // program may have saved its lists since.
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *listBox(CategoryLists::List list) const;
    void add(CategoryLists::List list, const QString &text);
    void removeSelected(CategoryLists::List list);
    void removeRow(CategoryLists::List list, int row);
    void showLists();
    // Saves the lists and tells which ones were merged with another copy's changes.
    void saveLists();

    std::unique_ptr<Ui::CategoryListsDialog> ui;
    LedgerDocument &m_document;
    CategoryLists m_lists;
};
