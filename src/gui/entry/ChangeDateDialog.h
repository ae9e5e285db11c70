// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class ChangeDateDialog;
}

// The new date for the entries chosen in the grid, within the dates an entry
// may carry (the entry dialog's, to a year from today).
class ChangeDateDialog : public QDialog {
    Q_OBJECT
public:
    ChangeDateDialog(int entries, const QDate &shown, const QDate &today, QWidget *owner = nullptr);
    ~ChangeDateDialog() override;

    QDate date() const;
    // Accepts only a date an entry may carry; otherwise says why and stays.
    void accept() override;

private:
    std::unique_ptr<Ui::ChangeDateDialog> ui;
};
