// SPDX-License-Identifier: GPL-3.0-or-later
// A CSV file as the import reads it: decoded, split into records and planned
// against an empty book with columns and rules chosen by the first bytes.
#include "FuzzSupport.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvImport.h"
#include "core/util/Exception.h"

namespace {
// Writing a record with Csv::record and parsing the result must give back exactly one record with
// the same fields; a failure reports the fields joined by |.
void checkRoundTrip(const QList<Csv::Record> &records)
{
    for (const Csv::Record &record : records) {
        // One empty field is written as a blank line, which is no record.
        if (record.fields.size() == 1 && record.fields[0].isEmpty())
            continue;
        const QList<Csv::Record> again = Csv::parse(Csv::record(record.fields));
        FUZZ_CHECK(again.size() == 1 && again[0].fields == record.fields, record.fields.join(u'|'));
    }
}

void checkCells(const QList<Csv::Record> &records)
{
    for (const Csv::Record &record : records) {
        for (const QString &field : record.fields) {
            // guardCell followed by unguardCell must return the field unchanged. parseDate and
            // plainNumber run only to surface crashes, and their results are ignored.
            FUZZ_CHECK(Csv::unguardCell(Csv::guardCell(field)) == field, field);
            CsvImport::parseDate(field);
            CsvImport::plainNumber(field);
        }
    }
}

CsvImport::Options optionsFrom(const uint8_t *data, size_t size)
{
    CsvImport::Options options;
    // Bytes past the end of the input read as 0, so a short input still yields complete options.
    const auto at = [&](size_t i) { return i < size ? int(data[i]) : 0; };
    if (at(0) & 1) {
        // The program's own export, every field in its column.
        for (int field = 0; field < CsvImport::FieldCount; ++field)
            options.columns[field] = field;
    } else {
        for (int field = 0; field < CsvImport::FieldCount; ++field)
            options.columns[field] = at(1 + field) % 10 - 1;
        if (at(0) & 2) {
            // Bit 1 of the first byte adds withdrawal and deposit columns, each in the range 0 to
            // 7.
            options.withdrawalColumn = at(9) % 8;
            options.depositColumn = at(10) % 8;
        }
    }
    options.hasHeader = at(0) & 4;
    // Bits 3 and up pick one of three type rules; for example, 0x18 gives 3 % 3 = 0.
    options.typeRule = CsvImport::TypeRule((at(0) >> 3) % 3);
    if (options.columns[CsvImport::Method] < 0)
        options.method = QStringLiteral("現金");
    if (at(0) & 0x20) {
        Rules::Rule rule;
        rule.text = QStringLiteral("超商");
        rule.name = QStringLiteral("飲料");
        rule.method = QStringLiteral("信用卡");
        options.rules << rule;
    }
    return options;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first 12 bytes choose the options and the encoding, and only what follows is the CSV, so
    // shorter inputs are skipped.
    if (size < 12)
        return 0;
    const QByteArray bytes = Fuzz::bytes(data + 12, size - 12);
    // Byte 11 picks one of three encodings by its value mod 3.
    const auto encoding = Csv::Encoding(data[11] % 3);
    QString text;
    try {
        text = Csv::decode(bytes, encoding);
    } catch (const Exception &) {
        return 0;
    }
    QList<Csv::Record> records;
    try {
        records = Csv::parse(text);
    } catch (const Exception &) {
        return 0;
    }
    checkRoundTrip(records);
    checkCells(records);
    // Encoding the decoded text and decoding it again with automatic detection must give the same
    // text back.
    FUZZ_CHECK(Csv::decode(Csv::encode(text), Csv::Encoding::Automatic) == text, text);

    const CsvImport::Options options = optionsFrom(data, size);
    try {
        const CsvImport::Plan plan = CsvImport::plan(Fuzz::emptyConnection(), text, options);
        int counted = 0;
        for (qsizetype i = 0; i < plan.lines.size(); ++i) {
            // Each line is read and checked again when asked for: both readings agree.
            const CsvImport::Line line = plan.lines[i];
            // The outcome stored in the line is compared with the one computed on request for the
            // same index.
            FUZZ_CHECK(line.outcome == plan.lines.outcome(i), QString::number(line.line));
            if (line.outcome == CsvImport::Outcome::Refused)
                FUZZ_CHECK(!line.reason.isEmpty(), QString::number(line.line));
            else
                FUZZ_CHECK(!line.monthTable.isEmpty() && !line.values.date.isEmpty(), QString::number(line.line));
            ++counted;
        }
        // The counts of the four outcomes must add up to the number of lines read.
        FUZZ_CHECK(counted
                == plan.count(CsvImport::Outcome::Add) + plan.count(CsvImport::Outcome::Refused)
                    + plan.count(CsvImport::Outcome::Duplicate) + plan.count(CsvImport::Outcome::Skipped),
            QString::number(counted));
    } catch (const Exception &) {
        // A required column not chosen.
    }
    return 0;
}
