// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/RulesDialog.h"

#include "core/categories/CategoryLists.h"
#include "core/ledger/LedgerDocument.h"
#include "core/util/UserText.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_RulesDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {
// Edits all rules of the open ledger in a three-column table, with columns in Column order. The
// constructor loads the stored rules into m_read and into the table. addRule and removeRule change
// only the table. rules() reads the table back trimmed and drops wholly empty rows. accept()
// refuses the edit when a rule that would otherwise be stored names no expense or income item.
// Otherwise it passes the new list, together with m_read, to LedgerDocument::saveRules.
enum Column { Text, Name, Method };
}

RulesDialog::RulesDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::RulesDialog>()), m_document(document)
{
    ui->setupUi(this);
    // Stretch shares the table's width equally among the three columns.
    ui->rulesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_read = Rules::load(document.connectionName());
    const QList<Rules::Rule> &stored = m_read;
    ui->rulesTable->setRowCount(int(stored.size()));
    for (int r = 0; r < stored.size(); ++r) {
        ui->rulesTable->setItem(r, Text, new QTableWidgetItem(stored[r].text));
        ui->rulesTable->setItem(r, Name, new QTableWidgetItem(stored[r].name));
        ui->rulesTable->setItem(r, Method, new QTableWidgetItem(stored[r].method));
    }
    connect(ui->addButton, &QPushButton::clicked, this, guarded([this] { addRule(); }));
    connect(ui->removeButton, &QPushButton::clicked, this, guarded([this] { removeRule(); }));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, guarded([this] { accept(); }));
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RulesDialog::~RulesDialog() = default;

void RulesDialog::addRule()
{
    // The new row goes after the last one, so the index equals the old row count.
    const int row = ui->rulesTable->rowCount();
    ui->rulesTable->insertRow(row);
    for (int c : { Text, Name, Method })
        ui->rulesTable->setItem(row, c, new QTableWidgetItem);
    ui->rulesTable->setCurrentCell(row, Text);
    // The new Text cell opens for editing at once, so the user can type without clicking.
    ui->rulesTable->editItem(ui->rulesTable->item(row, Text));
}

void RulesDialog::removeRule()
{
    const int row = ui->rulesTable->currentRow();
    // With no current row, currentRow is negative and nothing is removed.
    if (row >= 0)
        ui->rulesTable->removeRow(row);
}

QList<Rules::Rule> RulesDialog::rules() const
{
    QList<Rules::Rule> out;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem *item = ui->rulesTable->item(row, column);
        // A cell that was never given an item reads as empty instead of being dereferenced.
        return item ? item->text().trimmed() : QString();
    };
    for (int r = 0; r < ui->rulesTable->rowCount(); ++r) {
        // Each cell is trimmed, so a row holding only spaces counts as wholly empty below.
        const Rules::Rule rule { text(r, Text), text(r, Name), text(r, Method) };
        // A row left wholly empty is no rule.
        if (!rule.text.isEmpty() || !rule.name.isEmpty() || !rule.method.isEmpty())
            out << rule;
    }
    return out;
}

void RulesDialog::accept()
{
    CategoryLists lists;
    lists.load();
    const QStringList names = lists.items(CategoryLists::ExpenseNames) + lists.items(CategoryLists::IncomeNames);
    // Only rules that Rules::problem accepts are compared with the two lists. The first rule whose
    // name is in neither list stops the save and leaves the dialog open.
    for (const Rules::Rule &rule : rules())
        // A name too long or missing is refused by the save itself, with its own words.
        if (Rules::problem(rule).isEmpty() && !names.contains(rule.name)) {
            showMessage(tr("規則%1的帳目名稱%2不在帳目名稱清單中，沒有儲存；請改成清單中的名稱。")
                            .arg(quoteInput(rule.text), quoteInput(rule.name)));
            return;
        }
    // rules() is read again here. An empty table passes the loop with nothing to check.
    m_document.saveRules(rules(), m_read);
    QDialog::accept();
}
