#pragma once

#include "entry/EntryRecord.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TForm2;
}
class QComboBox;
class TForm1;

// The entry dialog: one new entry, or new values for a chosen one. Its
// caption tells the mode; it writes the entry itself and closes.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

    // Add mode: expense lists with their first items, the given date.
    void prepareNew(const QDate &date);
    // Edit mode for an entry: its values, the date and 清除 disabled, caption "更新資料".
    void prepareEdit(const EntryRecord::Row &row);

    bool isEditMode() const;
    // The value of a drop-down box: the item the user (or the opener) picked.
    QString chosenName() const { return m_name; }
    QString chosenMethod() const { return m_method; }

    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Esc closes nothing: the dialog ends only through 確認 or 離開.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TForm1 *mainWindow() const;
    void loadLists(bool income);
    void pickFirstItems();
    void setList(QComboBox *box, QString &value, const QStringList &items);
    void pick(QComboBox *box, QString &value, int index);
    void choose(QComboBox *box, QString &value, const QString &text);

    std::unique_ptr<Ui::TForm2> ui;
    QString m_name;
    QString m_method;
    // Edit mode: the entry being edited, fixed when the dialog was prepared.
    std::optional<qint64> m_entryId;
    QString m_entryDate;
};

// The current entry dialog.
extern TForm2 *Form2;
