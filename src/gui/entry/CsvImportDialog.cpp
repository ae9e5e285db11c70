// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/CsvImportDialog.h"

#include "gui/entry/ImportPreviewModel.h"
#include "core/ledger/LedgerDocument.h"
#include "core/util/Dialogs.h"
#include "core/util/Exception.h"
#include "gui/widgets/Guard.h"
#include "core/util/TextCodec.h"
#include "ui_CsvImportDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

using CsvImport::Field;

CsvImportDialog::CsvImportDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::CsvImportDialog>()), m_document(document),
      m_preview(new ImportPreviewModel(this))
{
    ui->setupUi(this);
    ui->previewGrid->setModel(m_preview);
    ui->previewGrid->verticalHeader()->setDefaultSectionSize(ui->previewGrid->fontMetrics().height() + 6);
    fillColumnBoxes();

    connect(ui->browseButton, &QPushButton::clicked, this, guarded([this] { chooseFile(); }));
    connect(ui->encodingBox, &QComboBox::activated, this, guarded([this] { parseFile(); }));
    connect(ui->headerCheck, &QCheckBox::clicked, this, guarded([this] {
        fillColumnBoxes();
        replan();
    }));
    for (int f = 0; f < CsvImport::FieldCount; ++f)
        connect(columnBox(Field(f)), &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->typeRuleBox, &QComboBox::activated, this, guarded([this] { replan(); }));
    connect(ui->defaultMethodEdit, &QLineEdit::textEdited, this, guarded([this] { replan(); }));
    connect(ui->duplicatesCheck, &QCheckBox::clicked, this, guarded([this] { showOutcome(); }));
    connect(ui->importButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CsvImportDialog::~CsvImportDialog() = default;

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

void CsvImportDialog::chooseFile()
{
    const QString path = Dialogs::instance().fileName(Dialogs::OpenFile, QStringLiteral("匯入 CSV"), QDir::homePath(),
        QStringLiteral("CSV 檔案 (*.csv *.txt);;所有檔案 (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void CsvImportDialog::loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw FileOpenError(QStringLiteral("找不到檔案 %1。").arg(path));
    if (info.size() > kMaxFileBytes)
        throw FileOpenError(
            QStringLiteral("檔案 %1 太大（超過 %2 MB），沒有匯入。").arg(path).arg(kMaxFileBytes >> 20));
    m_bytes = readFileBytes(path, kMaxFileBytes);
    ui->fileEdit->setText(QDir::toNativeSeparators(path));
    parseFile();
}

void CsvImportDialog::parseFile()
{
    m_records.clear();
    m_plan = {};
    m_preview->setPlan(nullptr);
    const auto encoding = Csv::Encoding(ui->encodingBox->currentIndex());
    m_records = Csv::parse(Csv::decode(m_bytes, encoding));
    fillColumnBoxes();
    // A header that names the columns as the export does chooses them.
    if (ui->headerCheck->isChecked() && !m_records.isEmpty()) {
        const QStringList &header = m_records.first().fields;
        for (int f = 0; f < CsvImport::FieldCount; ++f) {
            const int column = int(header.indexOf(CsvImport::fieldName(Field(f))));
            QComboBox *box = columnBox(Field(f));
            box->setCurrentIndex(std::max(0, box->findData(column)));
        }
    }
    replan();
}

void CsvImportDialog::fillColumnBoxes()
{
    qsizetype columns = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(m_records.size(), 100); ++i)
        columns = std::max(columns, m_records[i].fields.size());
    const bool header = ui->headerCheck->isChecked() && !m_records.isEmpty();
    for (int f = 0; f < CsvImport::FieldCount; ++f) {
        QComboBox *box = columnBox(Field(f));
        const int chosen = box->currentData().isValid() ? box->currentData().toInt() : -1;
        box->clear();
        box->addItem(QStringLiteral("（無）"), -1);
        for (int c = 0; c < columns; ++c) {
            const QString name = header ? m_records.first().fields.value(c) : QString();
            box->addItem(name.isEmpty() ? QStringLiteral("第 %1 欄").arg(c + 1)
                                        : QStringLiteral("第 %1 欄：%2").arg(c + 1).arg(name),
                c);
        }
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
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
    return o;
}

void CsvImportDialog::replan()
{
    m_plan = {};
    m_preview->setPlan(nullptr);
    const CsvImport::Options o = options();
    const QString missing = CsvImport::missingColumn(o.columns);
    if (m_records.isEmpty() || !missing.isEmpty()) {
        ui->outcomeLabel->setText(m_records.isEmpty() ? QStringLiteral("請選擇要匯入的 CSV 檔案。") : missing);
        ui->importButton->setEnabled(false);
        return;
    }
    m_plan = CsvImport::plan(m_document.connectionName(), m_records, o);
    m_preview->setPlan(&m_plan);
    ui->previewGrid->resizeColumnsToContents();
    showOutcome();
}

void CsvImportDialog::showOutcome()
{
    using O = CsvImport::Outcome;
    const int add = m_plan.count(O::Add);
    const int duplicates = m_plan.count(O::Duplicate);
    const int refused = m_plan.count(O::Refused);
    const int written = add + (ui->duplicatesCheck->isChecked() ? duplicates : 0);
    ui->outcomeLabel->setText(
        QStringLiteral("將新增 %1 筆；重複 %2 筆%3；拒絕 %4 筆（原因見「說明」欄）。")
            .arg(written)
            .arg(duplicates)
            .arg(ui->duplicatesCheck->isChecked() ? QStringLiteral("（也匯入）") : QStringLiteral("（略過）"))
            .arg(refused));
    ui->importButton->setEnabled(written > 0);
}

void CsvImportDialog::confirm()
{
    const int written = m_document.importEntries(m_plan, ui->duplicatesCheck->isChecked());
    showMessage(QStringLiteral("已匯入 %1 筆資料。").arg(written));
    accept();
}
