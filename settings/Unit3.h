/*
 * Declares the settings dialog that shows four CategoryLists in list widgets; create it, then call
 * FormCreate once before showing it.
 */
#pragma once

#include "settings/CategoryLists.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TForm3;
}
class QListWidget;

// The settings dialog: edits the four category lists.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *owner = nullptr);
    ~TForm3() override;

    // Loads the lists; runs once, after construction.
    void FormCreate();

    // Button1 and Button2 add Edit1's text to the income and expense names; Button6 and Button7
    // add Edit2's text to the expense and income methods.
    void Button1Click();
    void Button2Click();
    void Button6Click();
    void Button7Click();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void ListBox3DblClick();
    void ListBox4DblClick();
    // Button3 saves, Button5 saves then closes, and Button4 reloads.
    void Button3Click();
    void Button5Click();
    void Button4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *listBox(CategoryLists::List list) const;
    void add(CategoryLists::List list, const QString &text);
    void removeSelected(CategoryLists::List list);
    void load();
    void showLists();

    std::unique_ptr<Ui::TForm3> ui;
    CategoryLists m_lists;
};

// The application's settings dialog.
extern TForm3 *Form3;
