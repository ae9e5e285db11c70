// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recurring/RecurringEntries.h"

#include <QDialog>
#include <memory>

namespace Ui {
class SeriesDialog;
}

// One repeating entry: what it writes and when. OK keeps it only when every
// field can be kept; otherwise the user is told what is wrong and nothing closes.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit SeriesDialog(QWidget *parent = nullptr);
    ~SeriesDialog() override;

    void setSeries(const RecurringEntries::Series &series);
    // The series as the fields show it; valid once the dialog was accepted.
    RecurringEntries::Series series() const { return m_series; }

    void accept() override;

private:
    // The item names and methods of the type chosen; what was typed stays.
    void loadLists();
    // Throws Exception with the user's message when a field cannot be kept.
    RecurringEntries::Series gathered() const;

    std::unique_ptr<Ui::SeriesDialog> ui;
    RecurringEntries::Series m_series;
};
