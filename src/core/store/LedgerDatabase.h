// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/MonthTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class WriteTransaction;

// The ledger database: one SQLite file per database name, one table per month.
// The file itself is opened by LedgerFile, its one owner.
namespace LedgerDatabase {

// "yyyymm" of a date.
QString monthTableName(const QDate &date);
// A table or column name as it appears in a statement.
QString quoted(const QString &name);
// Path of the database file of a name.
QString filePath(const QString &databaseName);
// Empty when the name can be a database (and file) name, else why not.
QString nameError(const QString &databaseName);

// The widths of the text columns, as the month table's description gives them.
using MonthTable::kFirstSummaryWidth;
using MonthTable::kLaterSummaryWidth;
using MonthTable::kMethodWidth;
using MonthTable::kNameWidth;
using MonthTable::kTypeWidth;

// A text's length as the database counts it against a column's width: in
// characters, not UTF-16 units.
qsizetype textLength(const QString &text);

// A named connection on a ledger file for tools and tests that work with
// connection names: each is a LedgerFile of its own (so the file's shared lock
// is held until close), opened as LedgerFile::open opens.
void open(const QString &connection, const QString &path, bool create);
void close(const QString &connection);
// Moves every change of the write-ahead log into the database file, so that
// the file alone holds every committed entry.
void checkpoint(const QString &connection);

bool tableExists(const QString &connection, const QString &table);
// Creates a month table unless it exists already, also when another copy of
// the program creates it at the same moment.
void ensureMonthTable(WriteTransaction &transaction, const QString &table, int summaryWidth);
// The user tables, system tables left out, sorted by name.
QStringList tableList(const QString &connection);
// The month tables among a database's tables ("yyyymm" names only).
QStringList monthTables(const QStringList &tables);
// Of month tables, those that have every column of an entry; the others (made
// or changed by another program) are added to skipped, when given.
QStringList entryTables(const QString &connection, const QStringList &monthTables, QStringList *skipped);
// The message naming month tables that were left out, or an empty text.
QString skippedTablesMessage(const QStringList &skipped);
// The summary width of a month table (from its schema); 0 when it has no limit.
int summaryWidth(const QString &connection, const QString &table);
// SQLite's count of what other connections (another window or copy of the
// program) have committed: it differs from the last answer on this connection
// exactly when the database changed under it. -1 when the connection is not open.
qint64 dataVersion(const QString &connection);
// The first row of a statement, or an empty list when it has none.
QVariantList firstRow(const QString &connection, const QString &sql);

}
