// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/MonthTable.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class SqlQuery;
class WriteTransaction;

// One entry of a month table: reading the chosen one, checking what the user
// typed, and writing it. No widgets here.
namespace EntryRecord {

// What the user is told when the entry chosen is no longer in its table.
QString entryGone();
// An entry in one line, for a question that shows two versions of it.
QString describe(const Entry &entry);

// The current row of a listing, or nothing when there is no chosen entry: the
// query is closed, has no rows, or holds something other than entries.
std::optional<Entry> currentRow(const SqlQuery &query);

// What the entry dialog gathered, unchecked.
struct Input {
    QString name;
    QString date; // ISO yyyy-MM-dd
    QString type;
    QString method;
    QString amount;
    QString quantity;
    QString summary;
};

// An entry checked and ready to write.
using Values = Entry;

// The message for the first required field left empty, or an empty text.
QString missingField(const Input &input);
// Converts and checks everything before anything is written. Throws
// ConversionError for a number that is not a 32-bit integer (or a total that
// leaves that range) and Exception for a text longer than its column;
// the message names the field. summaryWidth 0 means no limit.
Values check(const Input &input, int summaryWidth);

// Each runs one statement with bound values in the document's transaction.
// insert returns the new entry's ID.
qint64 insert(WriteTransaction &transaction, const QString &monthTable, const Values &values);
// Each returns the rows changed: 1, or 0 when no entry has the ID. More than
// one entry with the ID (a table made outside the program) is refused with an
// exception, and the transaction is to be rolled back.
int update(WriteTransaction &transaction, const QString &monthTable, qint64 id, const Values &values);
int remove(WriteTransaction &transaction, const QString &monthTable, qint64 id);
// The entry with the ID, or nothing when the table or the entry is not there.
// Throws when more than one entry has the ID: none of them is the one meant.
std::optional<Values> read(const QString &connection, const QString &monthTable, qint64 id);

// Many inserts into one table through one prepared statement (an import):
// each throws DatabaseError as insert does.
class Inserter {
public:
    Inserter(WriteTransaction &transaction, const QString &monthTable);
    ~Inserter();
    // Returns the new entry's ID.
    qint64 insert(const Values &values);

private:
    std::unique_ptr<SqlQuery> m_query;
};

}
