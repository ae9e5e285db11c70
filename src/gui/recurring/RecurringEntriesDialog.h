// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recurring/RecurringEntries.h"

#include <QDialog>
#include <memory>

namespace Ui {
class RecurringEntriesDialog;
}
class LedgerDocument;

// The repeating entries of the ledger: when each comes next, its amount and
// until when; new, edit, pause and delete. Follows the document, so a change
// made elsewhere (another window, a restore) shows at once.
class RecurringEntriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecurringEntriesDialog(LedgerDocument &document, QWidget *parent = nullptr);
    ~RecurringEntriesDialog() override;

    // Lists the series again from the database.
    void listSeries();
    void newSeries();
    void editSeries();
    void pauseOrResume();
    void deleteSeries();

private:
    // The series of the chosen row; with none the user is told to choose one.
    const RecurringEntries::Series *chosen() const;
    void followChoice();

    std::unique_ptr<Ui::RecurringEntriesDialog> ui;
    LedgerDocument &m_document;
    QList<RecurringEntries::Series> m_series;
};
