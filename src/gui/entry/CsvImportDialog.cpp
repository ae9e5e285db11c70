// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/CsvImportDialog.h"

#include "core/categories/CategoryLists.h"
#include "core/csv/ImportLayouts.h"
#include "core/ledger/LedgerDocument.h"
#include "core/rules/Rules.h"
#include "core/util/Exception.h"
#include "core/util/TextCodec.h"
#include "gui/entry/ImportPreviewModel.h"
#include "gui/entry/ImportProgress.h"
#include "gui/entry/RuleDialog.h"
#include "gui/entry/RulesDialog.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_CsvImportDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

using CsvImport::Field;

// The preview model has the dialog as its Qt parent, so it goes with the dialog. ui and m_progress
// are held by unique pointers and released by the defaulted destructor, which is defined here
// where Ui::CsvImportDialog is complete.
CsvImportDialog::CsvImportDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::CsvImportDialog>()), m_document(document),
      m_preview(new ImportPreviewModel(this))
{
    ui->setupUi(this);
    ui->previewGrid->setModel(m_preview);
    // Rows are one text line tall plus six pixels, not the style's default height.
    ui->previewGrid->verticalHeader()->setDefaultSectionSize(ui->previewGrid->fontMetrics().height() + 6);
    // Built only after setupUi, because it takes ui->importLayout, which setupUi creates.
    m_progress = std::make_unique<ImportProgress>(this, ui->importLayout);
    // The preview starts from the check box's state in the form, so its choices agree with the
    // count before any click.
    m_preview->setWithDuplicates(ui->duplicatesCheck->isChecked());
    // Each box shows its column's name whole; a bank's headers are long.
    for (QComboBox *box : columnBoxes())
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // No file has been read yet, so each box holds only the none item, whose data is -1.
    fillColumnBoxes();

    // A change in which preview lines are chosen only recounts; it does not plan again.
    connect(m_preview, &ImportPreviewModel::choicesChanged, this, guarded([this] { showOutcome(); }));
    connect(ui->browseButton, &QPushButton::clicked, this, guarded([this] { chooseFile(); }));
    // Another encoding goes through parseFile, so the file is read and decoded again and every
    // column choice is redone.
    connect(ui->encodingBox, &QComboBox::activated, this, guarded([this] { parseFile(); }));
    // The header check changes both the box labels and whether the first record is data, so the
    // boxes are refilled before planning.
    connect(ui->headerCheck, &QCheckBox::clicked, this, guarded([this] {
        fillColumnBoxes();
        replan();
    }));
    for (QComboBox *box : columnBoxes())
        connect(box, &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->typeRuleBox, &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->defaultMethodEdit, &QLineEdit::textEdited, this, guarded([this] { replan(); }));
    // Including duplicates leaves the plan as it is and changes only which lines count as chosen.
    connect(ui->duplicatesCheck, &QCheckBox::clicked, this, guarded([this] {
        m_preview->setWithDuplicates(ui->duplicatesCheck->isChecked());
        showOutcome();
    }));
    connect(ui->importButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(ui->rulesButton, &QPushButton::clicked, this, guarded([this] { editRules(); }));
    connect(ui->addRuleButton, &QPushButton::clicked, this, guarded([this] { addRuleFromRow(); }));
    // The pointer names QDialog::reject, but the call is virtual, so the override below runs and
    // stops any work before closing.
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CsvImportDialog::~CsvImportDialog() = default;

// Each field gets its own box; any value not listed in the switch falls to the summary box.
QComboBox *CsvImportDialog::columnBox(Field field) const
{
    switch (field) {
    case CsvImport::Date:
        return ui->dateColumnBox;
    case CsvImport::Name:
        return ui->nameColumnBox;
    case CsvImport::Type:
        return ui->typeColumnBox;
    case CsvImport::Method:
        return ui->methodColumnBox;
    case CsvImport::Amount:
        return ui->amountColumnBox;
    case CsvImport::Quantity:
        return ui->quantityColumnBox;
    case CsvImport::Total:
        return ui->totalColumnBox;
    default:
        return ui->summaryColumnBox;
    }
}

// The constructor and fillColumnBoxes reach the boxes only through this list, so a box must be
// listed here to be connected and refilled.
QList<QComboBox *> CsvImportDialog::columnBoxes() const
{
    QList<QComboBox *> boxes;
    for (int f = 0; f < CsvImport::FieldCount; ++f)
        boxes << columnBox(Field(f));
    return boxes << ui->withdrawalColumnBox << ui->depositColumnBox;
}

// A cancelled file dialog gives an empty path, and the loaded file and plan stay as they were.
void CsvImportDialog::chooseFile()
{
    const QString path = Dialogs::instance().fileName(
        Dialogs::OpenFile, tr("匯入 CSV"), QDir::homePath(), tr("CSV 檔案 (*.csv *.txt);;所有檔案 (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void CsvImportDialog::loadFile(const QString &path)
{
    const QFileInfo info(path);
    // Both checks come before m_path changes, so a file that is refused leaves the current one
    // loaded.
    if (!info.isFile())
        throw FileOpenError(tr("找不到檔案 %1。").arg(path));
    // The shift turns bytes into whole megabytes: 64 * 1024 * 1024 >> 20 gives 64.
    if (info.size() > kMaxFileBytes)
        throw FileOpenError(tr("檔案 %1 太大（超過 %2 MB），沒有匯入。").arg(path).arg(kMaxFileBytes >> 20));
    m_path = path;
    ui->fileEdit->setText(QDir::toNativeSeparators(path));
    parseFile();
}

void CsvImportDialog::parseFile()
{
    m_head.clear();
    m_text.clear();
    m_plan = {};
    m_preview->setPlan(nullptr);
    if (m_path.isEmpty())
        return;
    // The box's index is cast straight to Csv::Encoding, so the items must stay in that enum's
    // order.
    const auto encoding = Csv::Encoding(ui->encodingBox->currentIndex());
    // The bytes are read again for another encoding rather than kept beside the text.
    m_text = Csv::decode(readFileBytes(m_path, kMaxFileBytes), encoding);
    Csv::Reader reader(m_text);
    Csv::Record record;
    // At most 100 records are kept, to count the columns and read the header; the plan reads the
    // whole text in m_text.
    while (m_head.size() < 100 && reader.next(record))
        m_head << record;
    // The boxes are filled before the header match, because chooseColumn finds a column by item
    // data that must already exist.
    fillColumnBoxes();
    // A header that names the columns as the export does chooses them.
    if (ui->headerCheck->isChecked() && !m_head.isEmpty()) {
        const QStringList &header = m_head.first().fields;
        // A field name the header lacks gives indexOf -1, which chooseColumn turns into the none
        // item.
        for (int f = 0; f < CsvImport::FieldCount; ++f)
            chooseColumn(columnBox(Field(f)), int(header.indexOf(CsvImport::fieldName(Field(f)))));
    }
    // A layout imported before gets the choice made then.
    if (!m_head.isEmpty())
        if (const auto remembered = ImportLayouts::recall(m_head.first().fields))
            showOptions(*remembered);
    replan();
}

// findData returns -1 for a column that is not offered, such as 5 in a file of 3 columns; max(0,
// ...) turns that into the none item at index 0.
void CsvImportDialog::chooseColumn(QComboBox *box, int column)
{
    box->setCurrentIndex(std::max(0, box->findData(column)));
}

// The header check is set first because refilling relabels the boxes; columns are then chosen by
// their data, not by position.
void CsvImportDialog::showOptions(const CsvImport::Options &o)
{
    if (ui->headerCheck->isChecked() != o.hasHeader) {
        ui->headerCheck->setChecked(o.hasHeader);
        fillColumnBoxes();
    }
    for (int f = 0; f < CsvImport::FieldCount; ++f)
        chooseColumn(columnBox(Field(f)), o.columns[f]);
    chooseColumn(ui->withdrawalColumnBox, o.withdrawalColumn);
    chooseColumn(ui->depositColumnBox, o.depositColumn);
    ui->typeRuleBox->setCurrentIndex(int(o.typeRule));
    ui->defaultMethodEdit->setText(o.method);
}

// The widest kept record sets the count. Records of 4, 6 and 5 fields offer columns 1 to 6.
void CsvImportDialog::fillColumnBoxes()
{
    qsizetype columns = 0;
    for (const Csv::Record &record : m_head)
        columns = std::max(columns, record.fields.size());
    const bool header = ui->headerCheck->isChecked() && !m_head.isEmpty();
    for (QComboBox *box : columnBoxes()) {
        // Each choice is read by its data before clearing and chosen again after refilling. A
        // column past the new count falls to none.
        const int chosen = box->currentData().isValid() ? box->currentData().toInt() : -1;
        box->clear();
        box->addItem(tr("（無）"), -1);
        for (int c = 0; c < columns; ++c) {
            // value(c) gives an empty string past the header's end, so that column gets only its
            // number.
            const QString name = header ? m_head.first().fields.value(c) : QString();
            // The labels count from 1, but the data is the 0-based column index that options()
            // reads.
            box->addItem(name.isEmpty() ? tr("第 %1 欄").arg(c + 1) : tr("第 %1 欄：%2").arg(c + 1).arg(name), c);
        }
        chooseColumn(box, chosen);
        // The layout may not squeeze a box below its longest column name; the
        // style's own measure falls a little short of full-width brackets.
        box->setMinimumWidth(box->sizeHint().width() + 2 * box->fontMetrics().averageCharWidth());
    }
}

CsvImport::Options CsvImportDialog::options() const
{
    CsvImport::Options o;
    for (int f = 0; f < CsvImport::FieldCount; ++f)
        o.columns[f] = columnBox(Field(f))->currentData().toInt();
    o.hasHeader = ui->headerCheck->isChecked();
    o.typeRule = CsvImport::TypeRule(ui->typeRuleBox->currentIndex());
    o.method = ui->defaultMethodEdit->text().trimmed();
    // The rules are reloaded from the document on each call, so a rule just stored is used by the
    // next plan.
    o.rules = Rules::load(m_document.connectionName());
    o.withdrawalColumn = ui->withdrawalColumnBox->currentData().toInt();
    o.depositColumn = ui->depositColumnBox->currentData().toInt();
    return o;
}

void CsvImportDialog::replan()
{
    // The old plan and preview go first, so a failed or stopped check leaves nothing stale and
    // Import disabled.
    m_plan = {};
    m_preview->setPlan(nullptr);
    ui->typeWarningLabel->clear();
    const CsvImport::Options o = options();
    const QString missing = CsvImport::missingColumn(o);
    // With no file, or a required field unmapped, the label says why and no plan is made.
    if (m_head.isEmpty() || !missing.isEmpty()) {
        ui->outcomeLabel->setText(m_head.isEmpty() ? tr("請選擇要匯入的 CSV 檔案。") : missing);
        ui->importButton->setEnabled(false);
        return;
    }
    // The current row is taken before the preview is cleared, so it can be chosen again in the new
    // plan.
    const int chosen = ui->previewGrid->currentIndex().row();
    ui->importButton->setEnabled(false);
    bool stopped = false;
    {
        // The braces end Busy with the planning call, before closeWhenStopped is asked below.
        ImportProgress::Busy busy(*m_progress, stilledControls());
        ui->outcomeLabel->setText(tr("正在檢查檔案的每一行…"));
        try {
            // Each progress step passes back whatever report returns.
            m_plan = CsvImport::plan(m_document.connectionName(), m_text, o,
                [this](qint64 done, qint64 total) { return m_progress->report(done, total); });
        } catch (const CsvImport::Cancelled &e) {
            ui->outcomeLabel->setText(e.message());
            stopped = true;
        } catch (const Exception &e) {
            ui->outcomeLabel->setText(e.message());
            throw;
        }
    }
    // A close asked for during the check was put off by reject; it is carried out here, now that
    // the work has ended.
    if (m_progress->closeWhenStopped()) {
        QDialog::reject();
        return;
    }
    // After a stop the preview stays empty and Import disabled, with the stop's message in the
    // label.
    if (stopped)
        return;
    m_preview->setPlan(&m_plan);
    ui->previewGrid->resizeColumnsToContents();
    // With row 7 chosen before and a new plan of 5 lines, no row is chosen again.
    if (chosen >= 0 && chosen < m_plan.lines.size())
        ui->previewGrid->setCurrentIndex(m_preview->index(chosen, ImportPreviewModel::Name));
    ui->typeWarningLabel->setText(CsvImport::typeRuleWarning(m_plan, o));
    showOutcome();
}

void CsvImportDialog::showOutcome()
{
    using O = CsvImport::Outcome;
    // Duplicates are counted whether or not they will be written; written follows the check box.
    const int duplicates = m_plan.count(O::Duplicate);
    const int refused = m_plan.count(O::Refused);
    const int written = m_plan.chosenCount(ui->duplicatesCheck->isChecked());
    QString outcome = tr("將新增 %1 筆；重複 %2 筆%3；拒絕 %4 筆（原因見「說明」欄）。")
                          .arg(written)
                          .arg(duplicates)
                          .arg(ui->duplicatesCheck->isChecked() ? tr("（也匯入）") : tr("（略過）"))
                          .arg(refused);
    if (const int likely = m_plan.count(O::LikelyDuplicate); likely > 0)
        outcome += tr("可能重複 %1 筆：只有摘要不同於帳簿中的資料，勾選的才會匯入。").arg(likely);
    ui->outcomeLabel->setText(outcome);
    // Import is enabled only when at least one line would be written.
    ui->importButton->setEnabled(written > 0);
}

void CsvImportDialog::confirm()
{
    int written = 0;
    bool stopped = false;
    {
        ImportProgress::Busy busy(*m_progress, stilledControls());
        ui->outcomeLabel->setText(tr("正在匯入…"));
        try {
            // m_plan is the plan replan last built. The check box says whether its duplicates are
            // written too.
            written = m_document.importEntries(m_plan, ui->duplicatesCheck->isChecked(),
                [this](qint64 done, qint64 total) { return m_progress->report(done, total); });
        } catch (const CsvImport::Cancelled &e) {
            ui->outcomeLabel->setText(e.message());
            // A stop is shown both in the label and in a message box, and the dialog stays open
            // with its plan.
            showMessage(e.message());
            stopped = true;
        } catch (const Exception &) {
            showOutcome();
            throw;
        }
    }
    if (m_progress->closeWhenStopped()) {
        QDialog::reject();
        return;
    }
    if (stopped)
        return;
    // The entries are in; a choice that cannot be kept only costs choosing again next time.
    runGuarded([this] { ImportLayouts::remember(m_head.first().fields, options()); });
    // Only a write that ran to its end reports the count and accepts the dialog.
    showMessage(tr("已匯入 %1 筆資料。").arg(written));
    accept();
}

// The cancel button is not held, so the user can still close, which reject turns into a stop.
QList<QWidget *> CsvImportDialog::stilledControls() const
{
    return { ui->browseButton, ui->encodingBox, ui->headerCheck, ui->columnsGroup, ui->rulesButton, ui->addRuleButton,
        ui->duplicatesCheck, ui->importButton, ui->previewGrid };
}

void CsvImportDialog::stop()
{
    m_progress->stop();
}

void CsvImportDialog::reject()
{
    // Closed while a file is checked or written: stopped first, closed when it has ended.
    if (!m_progress->deferClose())
        QDialog::reject();
}

void CsvImportDialog::addRuleFromRow()
{
    const int row = ui->previewGrid->currentIndex().row();
    // A rule can be made only from a row of the current plan that was not refused.
    if (row < 0 || row >= m_plan.lines.size() || m_plan.lines.outcome(row) == CsvImport::Outcome::Refused) {
        showMessage(tr("請先在預覽中選一行要匯入的資料。"));
        return;
    }
    const CsvImport::Line line = m_plan.lines[row];
    // Loaded under runGuarded, so lists that cannot be read do not keep the rule dialog from
    // opening.
    CategoryLists lists;
    runGuarded([&] { lists.load(); });
    // A line whose type equals this literal gets the income names and methods; every other type
    // gets the expense lists.
    const bool income = line.values.type == QStringLiteral("收入");
    // The new rule starts from the line's ruleHint and name, with its third part empty.
    RuleDialog dialog({ line.ruleHint, line.values.name, QString() },
        lists.items(income ? CategoryLists::IncomeNames : CategoryLists::ExpenseNames),
        lists.items(income ? CategoryLists::IncomeMethods : CategoryLists::ExpenseMethods), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rule is stored before replan, because options() reloads the rules from the document.
    m_document.putRule(dialog.rule());
    replan();
}

// A cancelled rules dialog keeps the plan as it is.
void CsvImportDialog::editRules()
{
    RulesDialog dialog(m_document, this);
    if (dialog.exec() == QDialog::Accepted)
        replan();
}
