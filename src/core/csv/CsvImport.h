// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/csv/Csv.h"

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
    // A bank statement's two amount columns: a figure in the first is an
    // expense, in the second income. -1 when not chosen.
    int withdrawalColumn = -1;
    int depositColumn = -1;
};

// The message for a required column (date, name, an amount) not chosen, or an empty text.
QString missingColumn(const Options &options);

// yyyy-mm-dd, yyyy/m/d (also with dots), yyyymmdd and the ROC calendar's
// year ("民國 115/12/17", or a year of up to three digits): a null date otherwise.
QDate parseDate(const QString &text);
// An amount as banks write it, "1,234", "１２０" or "-15.50", as the plain
// integer text the entry checks read, cents rounded half away from zero;
// anything else comes back as it was.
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

class PlanMaker;

// The lines of a plan. Only where each line starts in the file's text and its
// outcome are kept; the rest is read and checked again when a line is asked
// for, so a million lines take a few megabytes beside the text.
class Lines {
public:
    qsizetype size() const { return m_marks.size(); }
    bool isEmpty() const { return m_marks.isEmpty(); }
    Line operator[](qsizetype index) const;
    Outcome outcome(qsizetype index) const { return m_marks[index].outcome; }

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
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const Lines *m_lines;
        qsizetype m_index;
    };
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

private:
    friend class PlanMaker;
    struct Mark {
        qsizetype offset;
        int line;
        Outcome outcome;
    };
    QString m_text;
    Options m_options;
    QHash<QString, int> m_summaryWidths;
    QList<Mark> m_marks;
};

struct Plan {
    Lines lines;
    int count(Outcome outcome) const { return counts[int(outcome)]; }
    // The month tables the import writes to.
    QStringList months(bool withDuplicates) const;

    std::array<int, 3> counts {};
    QSet<QString> addMonths;
    QSet<QString> duplicateMonths;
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
// the month holds it). Throws Exception when a required column is not chosen
// and Cancelled when progress stops it.
Plan plan(const QString &connection, const QString &text, const Options &options, const Progress &progress = {});
Plan plan(const QString &connection, const QList<Csv::Record> &records, const Options &options);

// A warning when the sign rule made every line expense or every line income:
// a bank that writes withdrawals without a minus sign would otherwise become
// a month of income. Empty otherwise.
QString typeRuleWarning(const Plan &plan, const Options &options);

// Writes the lines to add, and the duplicates when asked, in one transaction,
// creating the month tables that are missing; returns the number written.
// When progress stops it, the transaction is rolled back and Cancelled thrown.
int apply(const QString &connection, const Plan &plan, bool withDuplicates, const Progress &progress = {});

}
