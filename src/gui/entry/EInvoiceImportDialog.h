// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceFile.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class EInvoiceImportDialog;
}
class ImportPreviewModel;
class ImportProgress;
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
    // Stops the reading, check or import under way.
    void stop();
    // Asks for a rule made from the chosen preview row, stores it and plans again.
    void addRuleFromRow();
    void editRules();
    const CsvImport::Plan &plan() const { return m_plan; }

    void reject() override;

private:
    void parseFile();
    void showOutcome();
    std::optional<CsvImport::Line> chosenLine() const;
    QList<QWidget *> stilledControls() const;
    // Runs work with the progress row shown; false when it was stopped (the
    // outcome label then says so) or the dialog closed meanwhile.
    bool runStoppable(const QString &doing, const std::function<void(const CsvImport::Progress &)> &work);

    std::unique_ptr<Ui::EInvoiceImportDialog> ui;
    LedgerDocument &m_document;
    QByteArray m_bytes;
    EInvoiceFile::Content m_content;
    CsvImport::Plan m_plan;
    ImportPreviewModel *m_preview;
    std::unique_ptr<ImportProgress> m_progress;
    QStringList m_names;
    QStringList m_methods;
};
