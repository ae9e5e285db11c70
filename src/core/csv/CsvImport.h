// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/csv/Csv.h"
#include "core/rules/Rules.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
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
    QString method {};
    // Name lines whose name column is missing or empty; a rule's method
    // applies when the file has no method column.
    QList<Rules::Rule> rules {};
    // A bank statement's two amount columns: a figure in the first is an
    // expense, in the second income. -1 when not chosen.
    int withdrawalColumn = -1;
    int depositColumn = -1;
};

// The message for a required column (date, an amount) not chosen, or an empty text.
QString missingColumn(const Options &options);

// yyyy-mm-dd, yyyy/m/d (also with dots), yyyymmdd and the ROC calendar's
// year ("民國 115/12/17", or a year of up to three digits): a null date otherwise.
QDate parseDate(const QString &text);
// An amount as banks write it, "1,234", "１２０" or "-15.50", as the plain
// integer text the entry checks read, cents rounded half away from zero;
// anything else comes back as it was.
QString plainNumber(const QString &text);

// Skipped: nothing to write and nothing wrong (a voided invoice).
enum class Outcome { Add, Duplicate, Refused, Skipped };

struct Line {
    int line = 0;
    Outcome outcome = Outcome::Refused;
    QString reason; // why it was refused or skipped; a note for a line added
    QString monthTable;
    EntryRecord::Values values;
    QStringList source;
    QString rule; // the label of the rule that named it
    QString ruleSubject; // the text rules looked at
    QString ruleHint; // what a new rule made from this line would look for
    QString invoice; // an e-invoice's number, recorded so it is never imported twice
};

// The summary width of each month table, read once; a month not in tables
// gets the width the import creates it with.
std::function<int(const QString &)> summaryWidths(const QString &connection, const QStringList &tables);

struct Plan {
    QList<Line> lines;
    int count(Outcome outcome) const;
};

// Checks every record as the entry dialog checks what is typed. A record equal
// in every value to an entry of its month is a duplicate (as many times as
// the month holds it). Throws Exception when a required column is not chosen.
Plan plan(const QString &connection, const QList<Csv::Record> &records, const Options &options);

struct Written {
    QString monthTable;
    qint64 id = 0;
    EntryRecord::Values values;
    QString invoice;
    QString importedAt; // the invoice's record time
};

// A warning when the sign rule made every line expense or every line income:
// a bank that writes withdrawals without a minus sign would otherwise become
// a month of income. Empty otherwise.
QString typeRuleWarning(const Plan &plan, const Options &options);

// Writes the lines to add, and the duplicates when asked, in one transaction,
// creating the month tables that are missing; returns what was written. An
// invoice another copy recorded meanwhile is left out.
QList<Written> write(const QString &connection, const Plan &plan, bool withDuplicates);
// The same, returning the number of entries written.
int apply(const QString &connection, const Plan &plan, bool withDuplicates);

// The invoices imported so far, in a table of their own (made on first use).
inline const QString kInvoiceTable = QStringLiteral("已匯入發票");
QSet<QString> importedInvoices(const QString &connection);
void ensureInvoiceTable(const QString &connection);

}
