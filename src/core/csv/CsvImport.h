// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/csv/Csv.h"
#include "core/rules/Rules.h"

#include "core/util/Exception.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <iterator>
#include <optional>

// Entries in from a CSV file: the program's own export or a bank's file whose
// columns the user names. Every line is planned and checked before anything is
// written; then the plan is written in one transaction.
class WriteTransaction;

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
// LikelyDuplicate: an entry of the month differs from the line only in its
// summary (a repeating entry wrote the salary the bank now lists);
// UnknownStatus: an invoice whose status says neither issued nor voided.
// Both are shown apart and written only when chosen.
enum class Outcome { Add, Duplicate, Refused, Skipped, LikelyDuplicate, UnknownStatus, OutcomeCount };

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

class PlanMaker;

// The lines of a plan, held one of two ways. Lines made whole (an e-invoice
// file's) are kept as they are. A CSV text's lines keep only where each starts
// in the text and its outcome; the rest, the rule fields included, is read and
// checked again when a line is asked for, so a million lines take a few
// megabytes beside the text.
class Lines {
public:
    qsizetype size() const { return m_whole.size() + m_marks.size(); }
    bool isEmpty() const { return size() == 0; }
    Line operator[](qsizetype index) const;
    Outcome outcome(qsizetype index) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Line;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Line;
        const_iterator(const Lines *lines, qsizetype index) : m_lines(lines), m_index(index) { }
        Line operator*() const { return (*m_lines)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const Lines *m_lines;
        qsizetype m_index;
    };
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

private:
    friend class PlanMaker;
    friend struct Plan;
    struct Mark {
        qsizetype offset;
        int line;
        Outcome outcome;
    };
    QList<Line> m_whole;
    QString m_text;
    Options m_options;
    QHash<QString, int> m_summaryWidths;
    QList<Mark> m_marks;
    // The entry each likely duplicate among the marks matches, by mark.
    QHash<qsizetype, Entry> m_matches;
};

struct Plan {
    Lines lines;
    int count(Outcome outcome) const { return counts[int(outcome)]; }
    // The month tables the import writes to.
    QStringList months(bool withDuplicates) const;
    // Adds a line made whole, after those added before.
    void add(Line line);

    // Whether a line is written: lines to add unless left out, duplicates
    // when withDuplicates unless left out, likely duplicates and unknown
    // statuses only when chosen; refused and skipped lines never.
    bool chosen(qsizetype index, bool withDuplicates) const;
    bool choosable(qsizetype index) const;
    // Leaves a line out or takes it in; ignored for a line that is not choosable.
    void choose(qsizetype index, bool chosen);
    // How many lines are written.
    int chosenCount(bool withDuplicates) const;

    std::array<int, int(Outcome::OutcomeCount)> counts {};
    // The lines chosen against their outcome's default, by index.
    QHash<qsizetype, bool> choices;
    QSet<QString> addMonths;
    QSet<QString> duplicateMonths;
    // Of likely duplicates and unknown statuses.
    QSet<QString> heldMonths;
    // The types of the lines not refused.
    QSet<QString> types;
};

// Called now and then while a plan is made or written, with how far the work
// is of how much there is, and once at the end; false stops it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Thrown when Progress stopped the work: nothing was written.
class Cancelled : public Exception {
public:
    using Exception::Exception;
};

// Checks every record as the entry dialog checks what is typed. A record equal
// in every value to an entry of its month is a duplicate (as many times as
// the month holds it); one that differs from an entry only in its summary a
// likely duplicate (each entry matched once). Throws Exception when a required column is not chosen
// and Cancelled when progress stops it.
Plan plan(const QString &connection, const QString &text, const Options &options, const Progress &progress = {});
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

// Writes the chosen lines (Plan::chosen) in the document's transaction, creating the month tables that are missing;
// returns what was written. An invoice another copy recorded meanwhile is left out. When progress stops it, Cancelled
// is thrown and the transaction is to be rolled back.
QList<Written> write(
    WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress = {});
// The same, handing each written entry to each as it is written; returns
// how many were written.
int write(WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress,
    const std::function<void(Written &&)> &each);
// The same, returning only the number of entries written.
int apply(WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress = {});

// The invoices imported so far, in a table of their own (made on first use).
inline const QString kInvoiceTable = QStringLiteral("已匯入發票");
QSet<QString> importedInvoices(const QString &connection);
void ensureInvoiceTable(WriteTransaction &transaction);
}
