// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/csv/Csv.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// Entries in from a CSV file: the program's own export or a bank's file whose
// columns the user names. Every line is planned and checked before anything is
// written; then the plan is written in one transaction.
namespace CsvImport {

// In the order of the export's columns.
enum Field { Date, Name, Type, Method, Amount, Quantity, Total, Summary, FieldCount };
// The column of each field, from 0; -1 when the file has none.
using Columns = std::array<int, FieldCount>;
Columns noColumns();
// The field's name, as the export's header names it.
QString fieldName(Field field);
// The columns of a header row that names every field as the export does.
std::optional<Columns> ownColumns(const QStringList &header);

// Without a type column the type comes from the amount's sign or is one for all.
enum class TypeRule { BySign, AllExpense, AllIncome };

struct Options {
    Columns columns = noColumns();
    bool hasHeader = true;
    TypeRule typeRule = TypeRule::BySign;
    // The method of every line when the file has no method column.
    QString method;
};

// The message for a required column (date, name, amount) not chosen, or an empty text.
QString missingColumn(const Columns &columns);

// yyyy-mm-dd, yyyy/m/d (also with dots), and the ROC calendar's year
// ("民國 115/12/17", or a year of up to three digits): a null date otherwise.
QDate parseDate(const QString &text);
// An amount as banks write it, "1,234" or "-250.00", as the plain integer
// text the entry checks read; anything else comes back as it was.
QString plainNumber(const QString &text);

enum class Outcome { Add, Duplicate, Refused };

struct Line {
    int line = 0;
    Outcome outcome = Outcome::Refused;
    QString reason; // why it was refused
    QString monthTable;
    EntryRecord::Values values;
    QStringList source;
};

struct Plan {
    QList<Line> lines;
    int count(Outcome outcome) const;
};

// Checks every record as the entry dialog checks what is typed. A record equal
// in every value to an entry of its month is a duplicate (as many times as
// the month holds it). Throws Exception when a required column is not chosen.
Plan plan(const QString &connection, const QList<Csv::Record> &records, const Options &options);

// Writes the lines to add, and the duplicates when asked, in one transaction,
// creating the month tables that are missing; returns the number written.
int apply(const QString &connection, const Plan &plan, bool withDuplicates);

}
