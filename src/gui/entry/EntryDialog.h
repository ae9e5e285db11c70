// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class EntryDialog;
}
class QComboBox;
class MonthView;
class SkinManager;

// The entry dialog: one new entry, or new values for a chosen one. Its
// caption tells the mode; it writes the entry itself and closes.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    EntryDialog(MonthView &view, QWidget *owner = nullptr);
    ~EntryDialog() override;

    // Add mode: expense lists with their first items, a day of the month
    // table shown (today when today lies in it); any date from 1912 to a year
    // ahead may be chosen, and the entry goes into its own month.
    void prepareNew(const QDate &today);
    // Edit mode for an entry: its values, the date and 清除 disabled, caption "更新資料".
    void prepareEdit(const Entry &row);

    bool isEditMode() const;
    // The user left with 離開: a series of new entries ends.
    bool leaveRequested() const { return m_leaveRequested; }
    // The value of a drop-down box: the item the user (or the opener) picked.
    QString chosenName() const { return m_name; }
    QString chosenMethod() const { return m_method; }
    // Where a confirmed new entry went.
    struct Added {
        QString monthTable;
        qint64 id = -1;
        QString date;
    };
    // Nothing in edit mode or before a confirmation.
    std::optional<Added> added() const { return m_added; }

    void chooseType();
    void confirm();
    void clearInput();
    void leave();

    // Esc closes nothing: the dialog ends only through 確認 or 離開.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadLists(bool income);
    void pickFirstItems();
    void setList(QComboBox *box, QString &value, const QStringList &items);
    void pick(QComboBox *box, QString &value, int index);
    void choose(QComboBox *box, QString &value, const QString &text);

    std::unique_ptr<Ui::EntryDialog> ui;
    MonthView &m_view;
    std::unique_ptr<SkinManager> m_skin;
    bool m_leaveRequested = false;
    QString m_name;
    QString m_method;
    // Edit mode: the entry being edited, fixed when the dialog was prepared.
    std::optional<qint64> m_entryId;
    // The entry as the dialog showed it: an edit is made from this.
    std::optional<Entry> m_base;
    QString m_entryDate;
    // Edit mode: the paper invoice number the entry had.
    QString m_shownInvoice;
    std::optional<Added> m_added;
};
