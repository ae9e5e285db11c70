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

// The entry dialog: new entries one after another, or new values for a
// chosen one. Its caption tells the mode; it writes the entry itself. A
// confirmed new entry leaves the dialog open and cleared for the next, so
// keys typed right after 確認 go into it; an edit closes it.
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
    // The last confirmed new entry; nothing in edit mode or before a confirmation.
    std::optional<Added> added() const { return m_added; }

    void chooseType();
    void confirm();
    void clearInput();
    void leave();

    // Esc closes nothing: the dialog ends only through 確認 or 離開.
    void reject() override;

signals:
    // A new entry was written; the dialog is cleared for the next one.
    void entryAdded(const EntryDialog::Added &added);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The dialog as prepared for a new entry: date, lists and empty numbers.
    void resetForNew(const QDate &today);
    // What the user could have typed or chosen, to tell a touched form.
    QStringList formState() const;
    // Says under the date which day the typed text names.
    void showDateReading();
    // The date to store: the one typed, or the reading the user chose; null
    // when the user chose none.
    QDate chosenDate();
    // A name typed that is not in the list: the user is asked once whether to
    // add it. False when the user went back to the dialog.
    bool offerNewName(const QString &name, bool income);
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
    // The form as it was prepared or cleared: 離開 warns only when it changed.
    QStringList m_untouched;
    // New names the user chose to keep out of the list, not asked about again.
    QStringList m_namesKeptOut;
};
