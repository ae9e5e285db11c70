// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/EntryDialog.h"

#include "core/categories/CategoryLists.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/Listing.h"
#include "core/ledger/MonthView.h"
#include "core/ledger/Period.h"
#include "core/lottery/LotteryBook.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/UserText.h"
#include "gui/entry/EntryCommands.h"
#include "gui/skin/SkinManager.h"
#include "gui/widgets/AccessibleNames.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_EntryDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// A date in full, with its ROC year: the user checks the year it was read as.
QString inFull(const QDate &date)
{
    // Formats the date in the C locale as yyyy/MM/dd, so the digits don't follow the user's
    // locale, then appends the year minus 1911; for example, 2024-03-05 gives "2024/03/05（民國 113
    // 年）".
    return EntryDialog::tr("%1（民國 %2 年）")
        .arg(QLocale::c().toString(date, QStringLiteral("yyyy/MM/dd")))
        .arg(date.year() - 1911);
}
}

// The window flags set only a title hint under Qt::CustomizeWindowHint, so the title bar has no
// close button, and the dialog ends only through its own buttons.
EntryDialog::EntryDialog(MonthView &view, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(std::make_unique<Ui::EntryDialog>()),
      m_view(view)
{
    ui->setupUi(this);
    setFixedSize(406, 196);
    setModal(true);

    setBackground(this, { QPalette::Window }, kWindowColour);
    // Qt has no menu-highlight role; the highlight colour is its nearest kin, where it reads on the window colour.
    for (QLabel *label : { ui->dateLabel, ui->typeLabel, ui->nameLabel, ui->methodLabel, ui->unitPriceLabel,
             ui->quantityLabel, ui->summaryLabel, ui->invoiceLabel })
        setColour(label, { QPalette::WindowText }, readableOn(kWindowColour, label->palette().color(QPalette::Highlight)));
    ui->datePicker->setDisplayFormat(Listing::shortDateFormat());
    // Tab leaves the date picker at once instead of walking its year, month and day.
    ui->datePicker->installEventFilter(this);
    // Each change to the date text refreshes the reading under the field, so the user sees which
    // day is meant before confirming.
    connect(ui->datePicker, &QLineEdit::textChanged, this, [this] { showDateReading(); });
    // A name not in the list may be typed; it is never put into the list by the box itself.
    ui->nameBox->setEditable(true);
    // With NoInsert, pressing Enter in the editable box never adds the typed text as an item, and
    // with no completer a typed name is not silently completed to a list item.
    ui->nameBox->setInsertPolicy(QComboBox::NoInsert);
    ui->nameBox->setCompleter(nullptr);
    // textEdited fires only on user typing, not when pick or choose set the index, so m_name holds
    // the typed text until an item is picked.
    connect(ui->nameBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { m_name = text; });
    nameControls(this);

    // A change of type reloads both lists for the new type and picks their first items.
    connect(ui->typeBox, &QComboBox::activated, this, guarded([this] { chooseType(); }));
    // A picked item's text becomes m_name or m_method, keeping the stored value in step with the
    // box.
    connect(ui->nameBox, &QComboBox::activated, this,
        guarded([this] { pick(ui->nameBox, m_name, ui->nameBox->currentIndex()); }));
    connect(ui->methodBox, &QComboBox::activated, this,
        guarded([this] { pick(ui->methodBox, m_method, ui->methodBox->currentIndex()); }));
    connect(ui->confirmButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(ui->clearButton, &QPushButton::clicked, this, guarded([this] { clearInput(); }));
    connect(ui->leaveButton, &QPushButton::clicked, this, guarded([this] { leave(); }));
    m_skin = std::make_unique<SkinManager>(this);
    m_skin->apply();
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::prepareNew(const QDate &today)
{
    // The same reset runs after each confirmed new entry, so the first entry and the following
    // ones start alike.
    resetForNew(today);
}

void EntryDialog::resetForNew(const QDate &today)
{
    // Type index 0 is the expense type (confirm maps index 1 to 收入), so expense lists are loaded
    // here.
    loadLists(false);
    ui->typeBox->setCurrentIndex(0);
    pickFirstItems();
    ui->unitPriceEdit->clear();
    ui->quantityEdit->setText(QStringLiteral("1"));
    ui->summaryEdit->clear();
    // Last month's receipts too: an entry goes into its own month's table.
    ui->datePicker->setDateRange(Period::kFirstEntryDate, Period::lastEntryDate(today));
    // The start date comes from the shown month table and today.
    ui->datePicker->setDate(Period::newEntryDate(m_view.monthTable(), today));
    showDateReading();
    // The snapshot is taken after every default is set, so leave compares against exactly the
    // prepared form.
    m_untouched = formState();
}

QStringList EntryDialog::formState() const
{
    return { ui->datePicker->text().trimmed(), QString::number(ui->typeBox->currentIndex()), ui->nameBox->currentText(),
        m_method, ui->unitPriceEdit->text(), ui->quantityEdit->text(), ui->summaryEdit->text() };
}

void EntryDialog::showDateReading()
{
    QString reading;
    // In edit mode the picker is disabled and the label is cleared.
    if (ui->datePicker->isEnabled()) {
        // A date the text names without doubt is shown as "記在 …". An ambiguous one lists every
        // reading joined by " 或 ". Text naming neither leaves the label empty.
        if (const QDate taken = ui->datePicker->typedDate(); taken.isValid()) {
            reading = tr("記在 %1").arg(inFull(taken));
        } else if (const QList<QDate> choices = ui->datePicker->choices(); !choices.isEmpty()) {
            QStringList readings;
            for (const QDate &d : choices)
                readings << inFull(d);
            reading = tr("可能是 %1，確認時請選擇").arg(readings.join(tr(" 或 ")));
        }
    }
    ui->dateReadingLabel->setText(reading);
}

void EntryDialog::prepareEdit(const Entry &row)
{
    // Any type other than 支出 counts as income and selects index 1.
    const bool income = row.type != QStringLiteral("支出");
    ui->typeBox->setCurrentIndex(income ? 1 : 0);
    ui->datePicker->setDate(QDate::fromString(row.date, Qt::ISODate));
    // The date can't change in an edit; confirm stores m_entryDate instead.
    ui->datePicker->setEnabled(false);
    showDateReading();
    // The lists are loaded for the entry's own type before its name and method are chosen from
    // them.
    loadLists(income);
    choose(ui->nameBox, m_name, row.name);
    choose(ui->methodBox, m_method, row.method);
    ui->unitPriceEdit->setText(QString::number(row.amount));
    ui->quantityEdit->setText(QString::number(row.quantity));
    ui->summaryEdit->setText(row.summary);
    ui->clearButton->setEnabled(false);
    // isEditMode tests this exact caption, so the two strings must stay identical.
    setWindowTitle(tr("更新資料"));
    // The id, date and base are fixed now, so confirm writes to this entry even if the listing's
    // selection moves meanwhile.
    m_entryId = row.id;
    m_entryDate = row.date;
    m_base = row;
    // The invoice number is looked up by connection, month table and id. Keeping it in
    // m_shownInvoice lets confirm check and write the number only when it changed.
    m_shownInvoice = LotteryBook::paperNumberOf(m_view.document().connectionName(), m_view.monthTable(), row.id);
    ui->invoiceEdit->setText(m_shownInvoice);
}

bool EntryDialog::isEditMode() const
{
    // This is true only after prepareEdit has set the caption.
    return windowTitle() == tr("更新資料");
}

void EntryDialog::loadLists(bool income)
{
    setList(ui->nameBox, m_name, ListFiles::load(income ? ListFiles::NameIn : ListFiles::NameOut));
    setList(ui->methodBox, m_method, ListFiles::load(income ? ListFiles::MethIn : ListFiles::MethOut));
}

void EntryDialog::pickFirstItems()
{
    pick(ui->nameBox, m_name, 0);
    pick(ui->methodBox, m_method, 0);
}

void EntryDialog::setList(QComboBox *box, QString &value, const QStringList &items)
{
    // Index -1 shows no item and the value is cleared, so box and value agree on "nothing chosen".
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    value.clear();
}

void EntryDialog::pick(QComboBox *box, QString &value, int index)
{
    // On an empty list, index 0 leaves the box with no item and itemText returns an empty string,
    // so the value becomes empty.
    box->setCurrentIndex(index);
    value = box->itemText(index);
}

void EntryDialog::choose(QComboBox *box, QString &value, const QString &text)
{
    // A value no longer in the list stays the entry's value: it joins the list
    // and shows as chosen, like any other item.
    int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty text is never added; the index stays -1 and the box shows nothing.
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    value = text;
}

void EntryDialog::chooseType()
{
    // Both boxes and their values are emptied before the other type's lists are loaded and their
    // first items picked.
    setList(ui->nameBox, m_name, {});
    setList(ui->methodBox, m_method, {});
    loadLists(ui->typeBox->currentIndex() == 1);
    pickFirstItems();
}

QDate EntryDialog::chosenDate()
{
    const QList<QDate> choices = ui->datePicker->choices();
    // When the picker offers no alternative readings, its own date is taken.
    if (choices.isEmpty())
        return ui->datePicker->date();
    QStringList items;
    for (const QDate &d : choices)
        items << inFull(d);
    const int chosen = Dialogs::instance().chooseItem(tr("哪一天？"),
        tr("「%1」的年份可以是民國年，也可以是西元年的後兩位。這筆資料要記在哪一天？")
            .arg(ui->datePicker->text().trimmed()),
        items);
    // A dismissed choice (negative) or an index out of range gives a null date, and confirm then
    // stops with the form as typed.
    if (chosen < 0 || chosen >= choices.size())
        return {};
    // Shown as taken, so what is stored is what the field says.
    ui->datePicker->setDate(choices[chosen]);
    return choices[chosen];
}

bool EntryDialog::offerNewName(const QString &name, bool income)
{
    const CategoryLists::List list = income ? CategoryLists::IncomeNames : CategoryLists::ExpenseNames;
    CategoryLists lists;
    lists.load();
    // The user is not asked when the name is empty, already in the list, or was kept out earlier
    // in this dialog.
    if (name.isEmpty() || lists.items(list).contains(name) || m_namesKeptOut.contains(name))
        return true;
    const QString type = income ? tr("收入") : tr("支出");
    const int choice = Dialogs::instance().chooseItem(tr("新的帳目名稱"),
        tr("%1不在%2的帳目名稱清單中。要把它加入清單嗎？").arg(quoteInput(name), type),
        { tr("加入清單，並新增這筆資料"), tr("只新增這筆資料，不加入清單") });
    // A dismissed question returns to the form, and nothing is written.
    if (choice < 0)
        return false;
    // "Only this entry" remembers the name, so the same name is not asked about again while the
    // dialog lives.
    if (choice == 1) {
        m_namesKeptOut << name;
        return true;
    }
    // When the lists refuse the name, the user is told and the entry is not added.
    if (const QString refusal = lists.refusal(list, name); !refusal.isEmpty()) {
        showMessage(refusal);
        return false;
    }
    lists.add(list, name);
    // The extended lists are saved through the document.
    m_view.document().saveCategoryLists(lists);
    return true;
}

void EntryDialog::confirm()
{
    // The mode is read once from the caption and holds for the whole confirmation.
    const bool edit = isEditMode();
    EntryRecord::Input input;
    // A typed date is taken whole or not at all.
    if (!edit) {
        // Only add mode checks the typed date; in edit mode the picker is disabled and the stored
        // date is kept.
        if (const QString problem = ui->datePicker->problem(); !problem.isEmpty()) {
            showMessage(problem);
            return;
        }
    }
    // The name is the box's current text, whether typed or picked.
    input.name = ui->nameBox->currentText();
    input.type = ui->typeBox->currentIndex() == 1 ? QStringLiteral("收入") : QStringLiteral("支出");
    input.method = m_method;
    input.amount = ui->unitPriceEdit->text();
    input.quantity = ui->quantityEdit->text();
    input.summary = ui->summaryEdit->text();
    // A non-empty result names what is missing; it is shown and nothing is written.
    const QString missing = EntryRecord::missingField(input);
    if (!missing.isEmpty()) {
        showMessage(missing);
        return;
    }
    // An empty name list leaves nothing to choose: an entry without a name says nothing in any report.
    if (input.name.trimmed().isEmpty()) {
        showMessage(tr("請選擇帳目名稱。若清單是空的，請先在「個人設定」加入帳目名稱。"));
        return;
    }
    // The typed invoice text is passed through LotteryBook::paperNumber first; its problem check
    // and the held-number check run on that result.
    const QString invoice = LotteryBook::paperNumber(ui->invoiceEdit->text());
    QString invoiceProblem = LotteryBook::paperNumberProblem(invoice);
    // A number another entry holds stops the entry too, before anything is written.
    if (invoiceProblem.isEmpty() && invoice != m_shownInvoice)
        invoiceProblem = LotteryBook::paperNumberHeld(
            m_view.document().connectionName(), invoice, m_view.monthTable(), m_entryId.value_or(0));
    if (!invoiceProblem.isEmpty()) {
        showMessage(invoiceProblem);
        return;
    }
    QDate date;
    // Add mode, or an edit without a fixed id, takes the date through chosenDate; an edit with an
    // id keeps the entry's own date.
    if (!edit || !m_entryId) {
        // A reading the user did not see is never stored.
        date = chosenDate();
        if (!date.isValid())
            return;
    }
    input.date = edit && m_entryId ? m_entryDate : date.toString(Qt::ISODate);

    // Everything is checked before the listing is touched, so a refused entry
    // leaves the dialog as typed and the grid as it was.
    const QString monthTable
        = edit ? m_view.monthTable() : LedgerDatabase::monthTableName(QDate::fromString(input.date, Qt::ISODate));
    // In add mode the table comes from the entry's own date, so an entry dated in another month
    // goes into that month's table, and the summary width is that table's.
    const EntryRecord::Values values = EntryRecord::check(input, m_view.document().summaryWidth(monthTable));
    if (edit) {
        // The base is the entry as prepared; failing that, the listing's current entry.
        std::optional<Entry> base = m_base;
        if (!base)
            base = m_view.currentEntry();
        if (!base) {
            showMessage(tr("請先選擇一筆資料"));
            return;
        }
        const std::optional<qint64> id = m_entryId ? m_entryId : std::optional(base->id);
        // Mine goes on to write the invoice and close. Theirs closes the dialog as rejected.
        // Undecided keeps the dialog open with the edit as typed.
        switch (EntryCommands::update(m_view.document(), m_view.monthTable(), *id, *base, values)) {
        case EntryCommands::Kept::Mine:
            break;
        case EntryCommands::Kept::Theirs:
            done(QDialog::Rejected);
            return;
        case EntryCommands::Kept::Undecided:
            return;
        }
        // The invoice is written only when it differs from the number the entry had.
        if (invoice != m_shownInvoice)
            m_view.document().setPaperInvoice(m_view.monthTable(), *id, invoice);
        // The windows have followed the document: nothing to list again here.
        accept();
        return;
    }
    // The name question comes after every check, so going back from it leaves the form as typed
    // and nothing written.
    if (!offerNewName(values.name, input.type == QStringLiteral("收入")))
        return;
    // addEntry's returned id is recorded with the table and date, for added() and the entryAdded
    // signal.
    m_added = Added { monthTable, m_view.document().addEntry(monthTable, values, invoice), values.date };
    setResult(QDialog::Accepted);
    // Cleared in place, the focus on the date: keys typed meanwhile belong to the next entry.
    resetForNew(today());
    ui->datePicker->setFocus(Qt::TabFocusReason);
    ui->datePicker->selectAll();
    // The signal is emitted after the reset, so receivers find the dialog already cleared for the
    // next entry.
    emit entryAdded(*m_added);
}

void EntryDialog::clearInput()
{
    // Unlike resetForNew, the invoice field is cleared here and the date is left as it is.
    ui->unitPriceEdit->clear();
    ui->quantityEdit->setText(QStringLiteral("1"));
    ui->summaryEdit->clear();
    ui->invoiceEdit->clear();
    ui->typeBox->setCurrentIndex(0);
    loadLists(false);
    pickFirstItems();
}

void EntryDialog::leave()
{
    // The warning is given only under the 新增資料 caption and only when the form differs from its
    // last prepared snapshot; the entry is dropped either way.
    if (windowTitle() == tr("新增資料") && formState() != m_untouched)
        showMessage(tr("注意!!本筆資料並不會新增!!"));
    // The flag tells the caller that the series of new entries ends.
    m_leaveRequested = true;
    done(QDialog::Rejected);
}

// Esc and every other reject path do nothing; the dialog closes only through done.
void EntryDialog::reject() { }

bool EntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->datePicker && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Shift+Tab or Backtab moves focus back at once, and returning the result consumes the key
        // before the picker can step through its sections.
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && shift))
            return focusNextPrevChild(false);
        // Only a bare Tab moves forward; Tab with other modifiers goes on to the picker.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
            return focusNextPrevChild(true);
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape, Enter and Return are swallowed, so they neither reject the dialog nor press a
    // default button.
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
