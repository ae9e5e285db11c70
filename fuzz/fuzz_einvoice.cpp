// SPDX-License-Identifier: GPL-3.0-or-later
// A carrier download as the e-invoice import reads it: decoded, split into
// invoices and items, priced and planned against an empty book.
#include "FuzzSupport.h"

#include "core/csv/Csv.h"
#include "core/einvoice/EInvoiceFile.h"
#include "core/einvoice/EInvoiceImport.h"
#include "core/util/Exception.h"

// Entry point for each fuzz input. The first byte is a selector: its value mod 3 picks the
// encoding, and its bit 4 decides whether a rule is added. The remaining bytes are the download.
// For example, a first byte of 6 gives encoding 0 and adds the rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without at least one byte there is no selector byte to read.
    if (size < 1)
        return 0;
    QString text;
    try {
        // A decode failure is an accepted result for random bytes, so it ends the run without a
        // finding.
        text = Csv::decode(Fuzz::bytes(data + 1, size - 1), Csv::Encoding(data[0] % 3));
    } catch (const Exception &) {
        return 0;
    }
    EInvoiceFile::looksLikeDownload(text);
    EInvoiceFile::Content content;
    try {
        content = EInvoiceFile::parse(text);
    } catch (const Exception &) {
        return 0;
    }
    for (const EInvoiceFile::Invoice &invoice : content.invoices) {
        EInvoiceFile::parseDate(invoice.dateText);
        EInvoiceFile::parseCents(invoice.totalText);
        invoice.voided();
        // The allowance check applies only when an amount is read and totalCents is nonzero.
        if (const auto amount = EInvoiceFile::amount(invoice); amount && invoice.totalCents)
            // An allowance takes off, never adds.
            FUZZ_CHECK(amount->allowance >= 0, invoice.totalText);
        // Width 0 is only exercised. For 1 and 40 the summary must fit in code points, and toUcs4
        // counts a surrogate pair once.
        for (int width : { 0, 1, 40 }) {
            const QString summary = EInvoiceImport::summary(invoice, width);
            if (width > 0)
                FUZZ_CHECK(summary.toUcs4().size() <= width, summary);
        }
    }
    EInvoiceImport::Options options;
    // Bit value 4 of the selector byte.
    if (data[0] & 4)
        options.rules << Rules::Rule { QStringLiteral("超商"), QStringLiteral("飲料"), QStringLiteral("信用卡") };
    const CsvImport::Plan plan = EInvoiceImport::plan(Fuzz::emptyConnection(), content, options);
    for (qsizetype i = 0; i < plan.lines.size(); ++i) {
        const CsvImport::Line line = plan.lines[i];
        // An added line must name its month table and date. A refused line must carry a reason.
        if (line.outcome == CsvImport::Outcome::Add)
            FUZZ_CHECK(!line.monthTable.isEmpty() && !line.values.date.isEmpty(), QString::number(line.line));
        if (line.outcome == CsvImport::Outcome::Refused)
            FUZZ_CHECK(!line.reason.isEmpty(), QString::number(line.line));
    }
    return 0;
}
