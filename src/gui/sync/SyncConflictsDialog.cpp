// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sync/SyncConflictsDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/sync/SyncSetup.h"
#include "gui/widgets/Guard.h"
#include "ui_SyncConflictsDialog.h"

#include <QPushButton>

SyncConflictsDialog::SyncConflictsDialog(LedgerDocument &document, const QString &folder, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::SyncConflictsDialog>()), m_document(document)
{
    ui->setupUi(this);
    // Computer names by ID from the sync folder are read once here, so a computer that joins while
    // the dialog is open shows in fill() by the first eight characters of its ID.
    for (const SyncFolder::Computer &c : SyncFolder::computers(folder))
        m_names.insert(c.id, c.name);
    ui->conflictList->setColumnWidth(0, 250);
    ui->conflictList->setColumnWidth(1, 250);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // chosen() is 0 while no row is current, so the click then does nothing; the list is refilled
    // only through syncConflictsChanged, never directly by this button.
    connect(ui->takeButton, &QPushButton::clicked, this, guarded([this] {
        if (const qint64 n = chosen())
            m_document.takeConflict(n);
    }));
    connect(ui->dismissButton, &QPushButton::clicked, this, guarded([this] {
        if (const qint64 n = chosen())
            m_document.dismissConflict(n);
    }));
    connect(&document, &LedgerDocument::syncConflictsChanged, this, guarded([this] { fill(); }));
    // Both buttons follow the current row, so they stay disabled while nothing is selected.
    connect(ui->conflictList, &QTreeWidget::currentItemChanged, this, [this] {
        ui->takeButton->setEnabled(chosen());
        ui->dismissButton->setEnabled(chosen());
    });
    fill();
}

SyncConflictsDialog::~SyncConflictsDialog() = default;

qint64 SyncConflictsDialog::chosen() const
{
    const QTreeWidgetItem *item = ui->conflictList->currentItem();
    // Each row keeps its conflict number in column 0's user role; no current row gives 0.
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void SyncConflictsDialog::fill()
{
    ui->conflictList->clear();
    // One row per conflict: the version that lost, what the row holds now, and the computer it
    // came from.
    for (const SyncBook::Conflict &c : SyncBook::conflicts(m_document.connectionName())) {
        auto *item = new QTreeWidgetItem(ui->conflictList,
            { SyncSetup::describe(c.kind, c.identity, c.values), SyncSetup::describe(c.kind, c.identity, c.current),
                m_names.value(c.computer, c.computer.left(8)) });
        item->setData(0, Qt::UserRole, c.number);
    }
    // On an empty list topLevelItem(0) is null, so nothing becomes current and the two lines below
    // disable both buttons.
    ui->conflictList->setCurrentItem(ui->conflictList->topLevelItem(0));
    ui->takeButton->setEnabled(chosen());
    ui->dismissButton->setEnabled(chosen());
}
