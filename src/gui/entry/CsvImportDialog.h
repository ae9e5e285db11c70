// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"

#include <QDialog>
#include <memory>

namespace Ui {
class CsvImportDialog;
}
class ImportPreviewModel;
class ImportProgress;
class LedgerDocument;
class QComboBox;

// Imports a CSV file: the user picks the file, its encoding and which column
// holds what, sees every line's outcome, and nothing is written until the
// import is confirmed. Checking and writing a long file show their progress
// and can be stopped; the window keeps answering meanwhile.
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
    // Writes the plan through the ledger document and closes; a stopped
    // import writes nothing, says so and leaves the dialog open.
    void confirm();
    // Stops the check or the import under way.
    void stop();
    // Asks for a rule made from the chosen preview row, stores it and plans again.
    void addRuleFromRow();
    void editRules();
    const CsvImport::Plan &plan() const { return m_plan; }

    void reject() override;

private:
    // The controls kept still while a file is checked or written.
    QList<QWidget *> stilledControls() const;
    // Decodes and splits the file, then offers its columns in the boxes.
    void parseFile();
    void fillColumnBoxes();
    CsvImport::Options options() const;
    QComboBox *columnBox(CsvImport::Field field) const;
    // The boxes of the export's fields, then the withdrawal and deposit boxes.
    QList<QComboBox *> columnBoxes() const;
    void chooseColumn(QComboBox *box, int column);
    void showOptions(const CsvImport::Options &options);
    void showOutcome();

    std::unique_ptr<Ui::CsvImportDialog> ui;
    LedgerDocument &m_document;
    QString m_path;
    QString m_text;
    // The first records: the columns the boxes offer and the header's names.
    QList<Csv::Record> m_head;
    CsvImport::Plan m_plan;
    ImportPreviewModel *m_preview;
    std::unique_ptr<ImportProgress> m_progress;
};
