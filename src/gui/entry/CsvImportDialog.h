// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"

#include <QDialog>
#include <memory>

namespace Ui {
class CsvImportDialog;
}
class ImportPreviewModel;
class LedgerDocument;
class QComboBox;

// Imports a CSV file: the user picks the file, its encoding and which column
// holds what, sees every line's outcome, and nothing is written until the
// import is confirmed.
class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    // Larger files are refused rather than read into memory.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    CsvImportDialog(LedgerDocument &document, QWidget *owner = nullptr);
    ~CsvImportDialog() override;

    void chooseFile();
    // Reads a file; the columns its header names are chosen for their fields.
    void loadFile(const QString &path);
    // Plans the import again with what the controls show.
    void replan();
    // Writes the plan through the ledger document and closes.
    void confirm();
    const CsvImport::Plan &plan() const { return m_plan; }

private:
    // Decodes and splits the file, then offers its columns in the boxes.
    void parseFile();
    void fillColumnBoxes();
    CsvImport::Options options() const;
    QComboBox *columnBox(CsvImport::Field field) const;
    void showOutcome();

    std::unique_ptr<Ui::CsvImportDialog> ui;
    LedgerDocument &m_document;
    QByteArray m_bytes;
    QList<Csv::Record> m_records;
    CsvImport::Plan m_plan;
    ImportPreviewModel *m_preview;
};
