// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceFile.h"
#include "core/rules/Rules.h"

// Each invoice of a carrier download becomes one expense on its date, planned
// and previewed as a CSV import is, and written by CsvImport::apply.
namespace EInvoiceImport {

struct Options {
    QString method = QStringLiteral("現金");
    QString defaultName = QStringLiteral("其他支出");
    QList<Rules::Rule> rules;
};

// The seller's name and the first items, cut to width characters (0: no limit).
QString summary(const EInvoiceFile::Invoice &invoice, int width);

// A line per invoice and per item line without its invoice, in file order:
// voided invoices skipped, invoices imported before (or twice in the file)
// duplicates, an unknown status held until chosen, the rest added or refused
// with the reason. Throws CsvImport::Cancelled when progress stops it.
CsvImport::Plan plan(const QString &connection, const EInvoiceFile::Content &content, const Options &options,
    const CsvImport::Progress &progress = {});
}
