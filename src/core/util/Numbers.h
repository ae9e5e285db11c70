// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Numbers as people type them and banks write them.
namespace Numbers {

// A decimal number read from text: "1,200", "１２０", "-15.50".
struct Decimal {
    bool negative = false;
    QString whole; // ASCII digits, no separators, never empty
    QString fraction; // ASCII digits after the point, empty for none
};

// Full-width digits, signs, comma and point (what a Chinese input method
// gives) become their ASCII forms; nothing else changes.
QString asciiForms(const QString &text);
// An optional sign, digits with or without thousands separators in groups of
// three, and optionally a decimal fraction; nothing else, not even blanks.
std::optional<Decimal> readDecimal(const QString &text);
// A whole number rounded half away from zero, as plain integer text ("-16"
// for -15.50); a value beyond 64 bits comes back with all its digits.
QString roundedInteger(const Decimal &number);
// 2147483647 as "2,147,483,647".
QString grouped(qint64 value);
// A decimal text with an optional sign and nothing else as a 32-bit integer,
// or throws ConversionError naming the text.
int toInt32(const QString &text);

}
