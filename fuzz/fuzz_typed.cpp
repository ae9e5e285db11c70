// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and numbers as people type them: every reader of a typed date or
// amount, with what each promises about its result.
#include "FuzzSupport.h"

#include "core/csv/CsvImport.h"
#include "core/einvoice/EInvoiceFile.h"
#include "core/util/Exception.h"
#include "core/util/Numbers.h"
#include "core/util/TypedDate.h"

namespace {
bool asciiDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void checkNumber(const QString &text)
{
    Numbers::asciiForms(text);
    const auto decimal = Numbers::readDecimal(text);
    if (decimal) {
        FUZZ_CHECK(!decimal->whole.isEmpty() && asciiDigits(decimal->whole) && asciiDigits(decimal->fraction), text);
        const QString rounded = Numbers::roundedInteger(*decimal);
        bool ok = false;
        const qlonglong value = rounded.toLongLong(&ok);
        try {
            // Whatever fits 32 bits is read as the same value.
            const int read = Numbers::toInt32(rounded);
            FUZZ_CHECK(ok && read == value, rounded);
        } catch (const ConversionError &) {
            FUZZ_CHECK(!ok || value < INT_MIN || value > INT_MAX, rounded);
        }
        if (ok)
            FUZZ_CHECK(Numbers::readDecimal(Numbers::grouped(value)).has_value(), rounded);
    }
    try {
        Numbers::toInt32(text);
    } catch (const ConversionError &) {
    }
    CsvImport::plainNumber(text);
    EInvoiceFile::parseCents(text);
}

void checkDate(const QString &text, int yearShown)
{
    const QDate date = TypedDate::read(text, yearShown);
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999)
        FUZZ_CHECK(TypedDate::read(TypedDate::iso(date)) == date, text);
    CsvImport::parseDate(text);
    EInvoiceFile::parseDate(text);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int yearShown = (data[0] << 8 | data[1]) % 10000;
    const QByteArray bytes = Fuzz::bytes(data + 2, size - 2);
    // Typed text is any Unicode: read as UTF-8 and, for what UTF-8 cannot reach, as UTF-16.
    const QString utf8 = QString::fromUtf8(bytes);
    const QString utf16 = QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    for (const QString &text : { utf8, utf16 }) {
        checkNumber(text);
        checkDate(text, yearShown);
    }
    return 0;
}
