// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recurring/RecurringEntries.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class OfferDialog;
}

// The repeating entries due, one row each, ticked: each row can be changed
// before it is written. 確定 accepts (ticked rows written, the others skipped
// for good); 稍後 or closing the window rejects, and nothing is decided.
class OfferDialog : public QDialog {
    Q_OBJECT
public:
    // summaryWidth gives the summary width of the month table a date goes into.
    OfferDialog(const QList<RecurringEntries::Occurrence> &due, std::function<int(const QString &)> summaryWidth,
        QWidget *parent = nullptr);
    ~OfferDialog() override;

    // What to do with each occurrence; filled when 確定 found every ticked row sound.
    QList<RecurringEntries::Decision> decisions() const { return m_decisions; }
    void accept() override;

private:
    // Throws Exception naming the row when a ticked row cannot be written.
    QList<RecurringEntries::Decision> gathered() const;

    std::unique_ptr<Ui::OfferDialog> ui;
    QList<RecurringEntries::Occurrence> m_due;
    std::function<int(const QString &)> m_summaryWidth;
    QList<RecurringEntries::Decision> m_decisions;
};
