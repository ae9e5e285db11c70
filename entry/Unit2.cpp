/*
 * Implements the entry dialog: prepareNew or prepareEdit fills it, and the opener then runs it
 * modally. The type box (index 1 for income) decides which name and method lists are loaded from
 * ListFiles. The chosen texts are kept in m_name and m_method rather than read back from the
 * boxes, so a value no longer in a list survives an edit. Confirming checks the input, inserts or
 * updates the row in the main window's month table, closes the main window's query and accepts.
 * Leaving sets the main window's LeaveRequested and rejects.
 */
#include "entry/Unit2.h"

#include "app/Unit1.h"
#include "platform/Colours.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Guard.h"
#include "platform/SqlQuery.h"
#include "store/LedgerDatabase.h"
#include "store/ListFiles.h"
#include "skin/NaturalSkin.h"
#include "ui_Unit2.h"
#include "view/Listing.h"

#include <QKeyEvent>

// DialogInstance sets this pointer, and the destructor clears it only when it still points at the
// dialog being destroyed.
TForm2 *Form2 = nullptr;

namespace {
const QString kAddCaption = QStringLiteral("新增資料");
const QString kEditCaption = QStringLiteral("更新資料");
// One skin object at a time: each new dialog replaces, and so destroys, the previous dialog's
// skin.
std::unique_ptr<NaturalSkin> g_skin;
}

TForm2::TForm2(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setFixedSize(406, 147);
    setModal(true);

    setColour(this, { QPalette::Window }, kWindowColour);
    // Qt has no menu-highlight role; the highlight colour is its nearest kin.
    for (QLabel *label : { ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->Label7 })
        setColour(label, { QPalette::WindowText }, label->palette().color(QPalette::Highlight));
    ui->DatePicker->setDisplayFormat(Listing::shortDateFormat());

    // activated fires only on a user's choice, not on setCurrentIndex, so pick and choose never
    // trigger these handlers themselves.
    connect(ui->ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(ui->ComboBox3, &QComboBox::activated, this,
        guarded([this] { pick(ui->ComboBox3, m_name, ui->ComboBox3->currentIndex()); }));
    connect(ui->ComboBox2, &QComboBox::activated, this,
        guarded([this] { pick(ui->ComboBox2, m_method, ui->ComboBox2->currentIndex()); }));
    connect(ui->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ui->Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    g_skin = std::make_unique<NaturalSkin>(this);
    g_skin->Apply();
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::prepareNew(const QDate &date)
{
    loadLists(false);
    ui->ComboBox1->setCurrentIndex(0);
    pickFirstItems();
    ui->DatePicker->setDate(date);
}

void TForm2::prepareEdit(const EntryRecord::Row &row)
{
    // Any type other than 支出 counts as income. The date picker is disabled because Button1Click
    // writes back the stored date in edit mode.
    const bool income = row.type != QStringLiteral("支出");
    ui->ComboBox1->setCurrentIndex(income ? 1 : 0);
    ui->DatePicker->setDate(QDate::fromString(row.date, Qt::ISODate));
    ui->DatePicker->setEnabled(false);
    loadLists(income);
    choose(ui->ComboBox3, m_name, row.name);
    choose(ui->ComboBox2, m_method, row.method);
    ui->Edit1->setText(row.amount);
    ui->Edit2->setText(row.quantity);
    ui->Edit3->setText(row.summary);
    ui->Button2->setEnabled(false);
    setWindowTitle(kEditCaption);
    // The ID and date pin the row, so Button1Click updates this entry even if the grid's cursor
    // has moved since.
    m_entryId = row.id;
    m_entryDate = row.date;
}

bool TForm2::isEditMode() const
{
    // The mode is read from the caption, which only prepareEdit sets to the edit caption.
    return windowTitle() == kEditCaption;
}

TForm1 *TForm2::mainWindow() const
{
    // The parent is the main window when DialogInstance created the dialog; otherwise the global
    // Form1 is used, and an Exception is thrown if there is none.
    if (auto *owner = qobject_cast<TForm1 *>(parentWidget()))
        return owner;
    if (!Form1)
        throw Exception(QStringLiteral("找不到主視窗"));
    return Form1;
}

void TForm2::loadLists(bool income)
{
    setList(ui->ComboBox3, m_name, ListFiles::load(income ? ListFiles::NameIn : ListFiles::NameOut));
    setList(ui->ComboBox2, m_method, ListFiles::load(income ? ListFiles::MethIn : ListFiles::MethOut));
}

void TForm2::pickFirstItems()
{
    pick(ui->ComboBox3, m_name, 0);
    pick(ui->ComboBox2, m_method, 0);
}

void TForm2::setList(QComboBox *box, QString &value, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    // Index -1 with no placeholder leaves the box blank, and the stored value is cleared to match.
    box->setCurrentIndex(-1);
    box->setPlaceholderText(QString());
    value.clear();
}

void TForm2::pick(QComboBox *box, QString &value, int index)
{
    box->setCurrentIndex(index);
    box->setPlaceholderText(QString());
    // On an empty list, index 0 does not exist: the box stays blank and itemText gives an empty
    // string, so the stored value is empty too.
    value = box->itemText(index);
}

void TForm2::choose(QComboBox *box, QString &value, const QString &text)
{
    // A value no longer in the list is shown in place of an item and kept as it is.
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when the text is absent; with no current index the box displays the
    // placeholder, here the stored text.
    box->setCurrentIndex(index);
    box->setPlaceholderText(index < 0 ? text : QString());
    value = text;
}

void TForm2::ComboBox1Change()
{
    setList(ui->ComboBox3, m_name, {});
    setList(ui->ComboBox2, m_method, {});
    loadLists(ui->ComboBox1->currentIndex() == 1);
    pickFirstItems();
}

void TForm2::Button1Click()
{
    const bool edit = isEditMode();
    EntryRecord::Input input;
    input.name = m_name;
    // In edit mode with a stored ID, the entry's own date is kept; otherwise the picker's date is
    // written in ISO form.
    input.date = edit && m_entryId ? m_entryDate : ui->DatePicker->date().toString(Qt::ISODate);
    input.type = ui->ComboBox1->currentText();
    input.method = m_method;
    input.amount = ui->Edit1->text();
    input.quantity = ui->Edit2->text();
    input.summary = ui->Edit3->text();
    // An empty result means no required field is missing; otherwise the result is the message
    // shown to the user.
    const QString missing = EntryRecord::missingField(input);
    if (!missing.isEmpty()) {
        ShowMessage(missing);
        return;
    }

    // Everything is checked before the listing is touched, so a refused entry
    // leaves the dialog as typed and the grid as it was.
    TForm1 *main = mainWindow();
    const EntryRecord::Values values
        = EntryRecord::check(input, LedgerDatabase::summaryWidth(main->connectionName(), main->MonthTable));
    if (edit) {
        std::optional<qint64> id = m_entryId;
        // The grid's current row is used only when no entry ID was stored.
        if (!id)
            if (const auto row = EntryRecord::currentRow(*main->Query))
                id = row->id;
        if (!id) {
            ShowMessage(QStringLiteral("請先選擇一筆資料"));
            return;
        }
        EntryRecord::update(main->connectionName(), main->MonthTable, *id, values);
    } else {
        EntryRecord::insert(main->connectionName(), main->MonthTable, values);
    }
    // The listing no longer matches the table; the opener opens it again.
    main->Query->Close();
    accept();
}

void TForm2::Button2Click()
{
    ui->Edit1->clear();
    ui->Edit2->setText(QStringLiteral("1"));
    ui->Edit3->clear();
    ui->ComboBox1->setCurrentIndex(0);
    loadLists(false);
    pickFirstItems();
}

void TForm2::Button3Click()
{
    // Only in add mode is the user warned that the typed entry will not be saved.
    if (windowTitle() == kAddCaption)
        ShowMessage(QStringLiteral("注意!!本筆資料並不會新增!!"));
    // LeaveRequested is set before closing, so newEntries stops its series instead of opening
    // another dialog.
    mainWindow()->LeaveRequested = true;
    done(QDialog::Rejected);
}

// QDialog also goes through reject when the window is asked to close, so closing the window is
// refused as well.
void TForm2::reject() { }

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Enter and Return are swallowed too, so they cannot trigger a default button and confirm the
    // entry unasked.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
