/*
 * Edits four category lists in a dialog: m_lists holds them and four list widgets show them, each
 * widget row matching the model entry at the same index. The add buttons pass Edit1's text to the
 * income or expense names and Edit2's to the expense or income methods. A double click on a list's
 * viewport removes its selected row from both the model and the widget. Button3 saves, Button5
 * saves and closes, and Button4 reloads; FormCreate has to run once after construction to fill the
 * lists. Every handler runs through guarded or runGuarded.
 */
#include "settings/Unit3.h"

#include "platform/Colours.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "ui_Unit3.h"

#include <QEvent>

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setColour(this, { QPalette::Window }, kWindowColour);

    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(ui->Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
    connect(ui->Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(ui->Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(ui->Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    // A double click anywhere on a list deletes its selected item, as on an empty spot too.
    for (int i = 0; i < CategoryLists::kCount; ++i)
        listBox(CategoryLists::List(i))->viewport()->installEventFilter(this);
}

TForm3::~TForm3()
{
    // Clears the global only if it names this dialog, so destroying another instance leaves it
    // alone.
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::FormCreate()
{
    load();
}

// Maps each list to its widget; a value outside the four gives nullptr.
QListWidget *TForm3::listBox(CategoryLists::List list) const
{
    switch (list) {
    case CategoryLists::ExpenseNames:
        return ui->ListBox1;
    case CategoryLists::IncomeNames:
        return ui->ListBox2;
    case CategoryLists::ExpenseMethods:
        return ui->ListBox3;
    case CategoryLists::IncomeMethods:
        return ui->ListBox4;
    }
    return nullptr;
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui->ListBox1->viewport())
            runGuarded([this] { ListBox1DblClick(); });
        else if (watched == ui->ListBox2->viewport())
            runGuarded([this] { ListBox2DblClick(); });
        else if (watched == ui->ListBox3->viewport())
            runGuarded([this] { ListBox3DblClick(); });
        else if (watched == ui->ListBox4->viewport())
            runGuarded([this] { ListBox4DblClick(); });
        else
            return QDialog::eventFilter(watched, event);
        // Handled: the list must not treat the second click as a new press and select again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::showLists()
{
    // Each widget is refilled only when its texts differ from the model, so an unchanged list
    // keeps its selection and scroll position.
    for (int i = 0; i < CategoryLists::kCount; ++i) {
        QListWidget *box = listBox(CategoryLists::List(i));
        const QStringList &items = m_lists.items(CategoryLists::List(i));
        QStringList shown;
        for (int r = 0; r < box->count(); ++r)
            shown << box->item(r)->text();
        if (shown != items) {
            box->clear();
            box->addItems(items);
        }
    }
}

void TForm3::load()
{
    try {
        m_lists.load();
    } catch (...) {
        // The lists read before the failing file are shown as loaded.
        showLists();
        // Rethrown after the partial refresh so the caller still sees the failure.
        throw;
    }
    showLists();
}

void TForm3::add(CategoryLists::List list, const QString &text)
{
    // Text with a line break is rejected with a warning and added to neither the model nor the
    // widget.
    if (!CategoryLists::isSingleLine(text)) {
        Dialogs::instance().messageBox(
            QStringLiteral("項目不可包含換行字元，未加入清單。"), windowTitle(), Dialogs::Ok, Dialogs::Warning);
        return;
    }
    // Text too long for its column only warns and is still added below; the width in the message
    // comes from columnWidth for this list.
    if (!CategoryLists::fitsColumn(list, text)) {
        const bool name = list == CategoryLists::ExpenseNames || list == CategoryLists::IncomeNames;
        // One arg() call, so a typed "%1" stays text.
        const QString warning = QStringLiteral("「%1」超過 %2 個字，記帳時無法存入%3欄位；仍會加入清單。")
                                    .arg(text, QString::number(CategoryLists::columnWidth(list)),
                                        name ? QStringLiteral("帳目名稱") : QStringLiteral("結帳方式"));
        Dialogs::instance().messageBox(warning, windowTitle(), Dialogs::Ok, Dialogs::Warning);
    }
    // Appended to the model first and then to the widget, in the same order, so row numbers keep
    // matching for removeSelected.
    m_lists.add(list, text);
    listBox(list)->addItem(text);
}

void TForm3::removeSelected(CategoryLists::List list)
{
    QListWidget *box = listBox(list);
    const QList<QListWidgetItem *> selected = box->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item goes, and its widget row is its model index.
    const int row = box->row(selected.first());
    m_lists.remove(list, row);
    // takeItem detaches the item without freeing it, so it is deleted here.
    delete box->takeItem(row);
    box->clearSelection();
}

void TForm3::Button1Click()
{
    add(CategoryLists::IncomeNames, ui->Edit1->text());
}

void TForm3::Button2Click()
{
    add(CategoryLists::ExpenseNames, ui->Edit1->text());
}

void TForm3::Button6Click()
{
    add(CategoryLists::ExpenseMethods, ui->Edit2->text());
}

void TForm3::Button7Click()
{
    add(CategoryLists::IncomeMethods, ui->Edit2->text());
}

void TForm3::ListBox1DblClick()
{
    removeSelected(CategoryLists::ExpenseNames);
}

void TForm3::ListBox2DblClick()
{
    removeSelected(CategoryLists::IncomeNames);
}

void TForm3::ListBox3DblClick()
{
    removeSelected(CategoryLists::ExpenseMethods);
}

void TForm3::ListBox4DblClick()
{
    removeSelected(CategoryLists::IncomeMethods);
}

void TForm3::Button3Click()
{
    // Saves without closing; a failure throws to the guarded wrapper around the click.
    m_lists.save();
}

void TForm3::Button5Click()
{
    // A failed save throws before the dialog closes, so nothing typed is lost.
    m_lists.save();
    accept();
}

void TForm3::Button4Click()
{
    // Reloads the stored lists; showLists then refills each widget whose texts differ from what
    // was loaded.
    load();
}
