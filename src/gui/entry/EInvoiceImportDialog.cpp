// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/EInvoiceImportDialog.h"

#include "core/categories/CategoryLists.h"
#include "core/einvoice/EInvoiceImport.h"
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
#include "ui_EInvoiceImportDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace {
// Cash and card are always offered as methods, and this expense name is added when the user's
// lists lack it.
const QString kCash = QStringLiteral("現金");
const QString kCard = QStringLiteral("信用卡");
const QString kOtherExpense = QStringLiteral("其他支出");
}

EInvoiceImportDialog::EInvoiceImportDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::EInvoiceImportDialog>()), m_document(document),
      m_preview(new ImportPreviewModel(this))
{
    ui->setupUi(this);
    ui->previewGrid->setModel(m_preview);
    ui->previewGrid->verticalHeader()->setDefaultSectionSize(ui->previewGrid->fontMetrics().height() + 6);
    m_progress = std::make_unique<ImportProgress>(this, ui->importLayout);

    // The user's own lists, when they can be read; the defaults otherwise.
    CategoryLists lists;
    runGuarded([&] { lists.load(); });
    // Cash and card come first. removeDuplicates keeps the first copy, so a user list that also
    // holds them does not move them.
    m_methods = QStringList { kCash, kCard } + lists.items(CategoryLists::ExpenseMethods);
    m_methods.removeDuplicates();
    m_names = lists.items(CategoryLists::ExpenseNames);
    if (!m_names.contains(kOtherExpense))
        m_names << kOtherExpense;
    ui->methodBox->addItems(m_methods);
    ui->defaultNameBox->addItems(m_names);
    // The default name starts on the name that was just made sure to be in the list.
    ui->defaultNameBox->setCurrentText(kOtherExpense);

    connect(ui->browseButton, &QPushButton::clicked, this, guarded([this] { chooseFile(); }));
    // Unlike the CSV dialog, another encoding decodes the bytes already held in m_bytes and does
    // not read the file again.
    connect(ui->encodingBox, &QComboBox::activated, this, guarded([this] { parseFile(); }));
    connect(ui->methodBox, &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->defaultNameBox, &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->rulesButton, &QPushButton::clicked, this, guarded([this] { editRules(); }));
    connect(ui->addRuleButton, &QPushButton::clicked, this, guarded([this] { addRuleFromRow(); }));
    connect(ui->importButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_preview, &ImportPreviewModel::choicesChanged, this, guarded([this] { showOutcome(); }));
}

EInvoiceImportDialog::~EInvoiceImportDialog() = default;

void EInvoiceImportDialog::chooseFile()
{
    const QString path = Dialogs::instance().fileName(
        Dialogs::OpenFile, tr("匯入電子發票"), QDir::homePath(), tr("載具消費明細 (*.csv *.txt);;所有檔案 (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void EInvoiceImportDialog::loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw FileOpenError(tr("找不到檔案 %1。").arg(path));
    // A missing file throws before m_bytes changes. A file that is read is kept whole, so a change
    // of encoding needs no second read.
    m_bytes = readFileBytes(path, kMaxFileBytes);
    ui->fileEdit->setText(QDir::toNativeSeparators(path));
    parseFile();
}

// The cancel button is left out, so closing stays possible and reject turns it into a stop.
QList<QWidget *> EInvoiceImportDialog::stilledControls() const
{
    return { ui->browseButton, ui->encodingBox, ui->methodBox, ui->defaultNameBox, ui->rulesButton, ui->addRuleButton,
        ui->importButton, ui->previewGrid };
}

// Busy ends with the braces, before closeWhenStopped is asked.
bool EInvoiceImportDialog::runStoppable(
    const QString &doing, const std::function<void(const CsvImport::Progress &)> &work)
{
    bool stopped = false;
    {
        ImportProgress::Busy busy(*m_progress, stilledControls());
        ui->outcomeLabel->setText(doing);
        try {
            // Only a stop, thrown as Cancelled, is caught here; any other exception goes on to the
            // caller once Busy has ended.
            work([this](qint64 done, qint64 total) { return m_progress->report(done, total); });
        } catch (const CsvImport::Cancelled &e) {
            ui->outcomeLabel->setText(e.message());
            stopped = true;
        }
    }
    // A close asked for during the work is carried out now, and false tells the caller to go no
    // further.
    if (m_progress->closeWhenStopped()) {
        QDialog::reject();
        return false;
    }
    return !stopped;
}

void EInvoiceImportDialog::parseFile()
{
    // Everything from an earlier reading goes first, so a stopped or failed read leaves an empty
    // preview and Import disabled.
    m_content = {};
    m_plan = {};
    m_preview->setPlan(nullptr);
    ui->importButton->setEnabled(false);
    ui->outcomeLabel->setText(tr("請選擇要匯入的載具消費明細檔。"));
    if (m_bytes.isEmpty())
        return;
    const QString text = Csv::decode(m_bytes, Csv::Encoding(ui->encodingBox->currentIndex()));
    EInvoiceFile::Content content;
    // The file is parsed into a local and moved into m_content only after a full read, so a
    // stopped read never leaves part of a file.
    if (!runStoppable(tr("正在讀取檔案的每一行…"),
            [&](const CsvImport::Progress &progress) { content = EInvoiceFile::parse(text, progress); }))
        return;
    m_content = std::move(content);
    replan();
}

void EInvoiceImportDialog::replan()
{
    if (m_bytes.isEmpty())
        return;
    // The row is taken before the preview is cleared, and chosen again if the new plan is long
    // enough.
    const qsizetype chosen = ui->previewGrid->currentIndex().row();
    m_plan = {};
    m_preview->setPlan(nullptr);
    ui->importButton->setEnabled(false);
    EInvoiceImport::Options o;
    o.method = ui->methodBox->currentText();
    o.defaultName = ui->defaultNameBox->currentText();
    // The rules are reloaded on each plan, so a rule stored by addRuleFromRow or editRules takes
    // effect.
    o.rules = Rules::load(m_document.connectionName());
    // The plan is built in a local and moved in only on success. m_plan is already cleared, so
    // after a stop no plan remains.
    CsvImport::Plan plan;
    if (!runStoppable(tr("正在檢查每一張發票…"), [&](const CsvImport::Progress &progress) {
            plan = EInvoiceImport::plan(m_document.connectionName(), m_content, o, progress);
        }))
        return;
    m_plan = std::move(plan);
    m_preview->setPlan(&m_plan);
    ui->previewGrid->resizeColumnsToContents();
    if (chosen >= 0 && chosen < m_plan.lines.size())
        ui->previewGrid->setCurrentIndex(m_preview->index(int(chosen), ImportPreviewModel::Name));
    showOutcome();
}

void EInvoiceImportDialog::showOutcome()
{
    using O = CsvImport::Outcome;
    // Duplicates are never written here: both this count and confirm pass false.
    const int written = m_plan.chosenCount(false);
    QString outcome
        = tr("將新增 %1 筆支出；已匯入過的發票 %2 張、作廢的發票 %3 張略過；拒絕 %4 行（原因見「說明」欄）。")
              .arg(written)
              .arg(m_plan.count(O::Duplicate))
              .arg(m_plan.count(O::Skipped))
              .arg(m_plan.count(O::Refused));
    // The extra note appears only when there are invoices of unknown status.
    if (const int unknown = m_plan.count(O::UnknownStatus); unknown > 0)
        outcome += tr("狀態不明的發票 %1 張（例如已退貨），勾選的才會匯入。").arg(unknown);
    ui->outcomeLabel->setText(outcome);
    ui->importButton->setEnabled(written > 0);
}

// Returns a copy of the line under the cursor, or nothing when no row of the current plan is
// chosen.
std::optional<CsvImport::Line> EInvoiceImportDialog::chosenLine() const
{
    const int row = ui->previewGrid->currentIndex().row();
    if (row < 0 || row >= m_plan.lines.size())
        return std::nullopt;
    return m_plan.lines[row];
}

void EInvoiceImportDialog::addRuleFromRow()
{
    const std::optional<CsvImport::Line> line = chosenLine();
    // Refused and skipped lines are turned away, and so are rows past the plan's end.
    if (!line || line->outcome == CsvImport::Outcome::Refused || line->outcome == CsvImport::Outcome::Skipped) {
        showMessage(tr("請先在預覽中選一張要匯入的發票。"));
        return;
    }
    // The rule dialog offers the same names and methods as the boxes.
    RuleDialog dialog({ line->ruleHint, line->values.name, QString() }, m_names, m_methods, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_document.putRule(dialog.rule());
    replan();
}

void EInvoiceImportDialog::editRules()
{
    RulesDialog dialog(m_document, this);
    if (dialog.exec() == QDialog::Accepted)
        replan();
}

void EInvoiceImportDialog::confirm()
{
    int written = 0;
    // On a stop, closeWhenStopped tells whether the dialog is closing; the message box is shown
    // only when it is not.
    try {
        if (!runStoppable(tr("正在匯入…"), [&](const CsvImport::Progress &progress) {
                written = m_document.importEntries(m_plan, false, progress);
            })) {
            // Stopped: nothing was written, and the user is told so unless the window closed.
            if (!m_progress->closeWhenStopped())
                showMessage(ui->outcomeLabel->text());
            return;
        }
    } catch (const Exception &) {
        // The label goes back to the plan's counts before the exception is thrown on.
        showOutcome();
        throw;
    }
    // Only a write that ran to its end reports the count and accepts the dialog.
    showMessage(tr("已匯入 %1 張發票。").arg(written));
    accept();
}

void EInvoiceImportDialog::stop()
{
    m_progress->stop();
}

void EInvoiceImportDialog::reject()
{
    // Closed while a file is read or written: stopped first, closed when it has ended.
    if (!m_progress->deferClose())
        QDialog::reject();
}
