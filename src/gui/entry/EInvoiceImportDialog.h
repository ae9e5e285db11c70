// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceFile.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class EInvoiceImportDialog;
}
class ImportPreviewModel;
class LedgerDocument;

// Imports the e-invoice platform's carrier download: each invoice one expense,
// named by the rules, previewed line by line before anything is written.
class EInvoiceImportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    EInvoiceImportDialog(LedgerDocument &document, QWidget *owner = nullptr);
    ~EInvoiceImportDialog() override;

    void chooseFile();
    void loadFile(const QString &path);
    void replan();
    void confirm();
    // Asks for a rule made from the chosen preview row, stores it and plans again.
    void addRuleFromRow();
    void editRules();
    const CsvImport::Plan &plan() const { return m_plan; }

private:
    void parseFile();
    void showOutcome();
    std::optional<CsvImport::Line> chosenLine() const;

    std::unique_ptr<Ui::EInvoiceImportDialog> ui;
    LedgerDocument &m_document;
    QByteArray m_bytes;
    EInvoiceFile::Content m_content;
    CsvImport::Plan m_plan;
    ImportPreviewModel *m_preview;
    QStringList m_names;
    QStringList m_methods;
};
