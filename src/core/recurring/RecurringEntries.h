// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/recurring/Schedule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Entries that repeat every few months, kept in their own tables of the ledger
// database, and the record of which occurrence of each went into the ledger or
// was skipped, so that none is ever offered or written twice. The tables are
// made by the first write; a ledger without them lists no repeating entries.
class WriteTransaction;

namespace RecurringEntries {

// Neither is a month table: month tables have six-digit names.
inline const QString kSeriesTable = QStringLiteral("重複帳目");
inline const QString kRecordTable = QStringLiteral("重複帳目紀錄");

struct Series {
    qint64 id = 0;
    // The entry each occurrence writes; its date comes from the rule.
    EntryRecord::Values values;
    Schedule::Rule rule;
    bool paused = false;
    // The month a paused series went on from: nothing before it is offered.
    int resumedFrom = -1;
    bool operator==(const Series &) const = default;
};

// One occurrence due: the entry it would write, in the month of its date.
struct Occurrence {
    qint64 series = 0;
    int month = 0;
    EntryRecord::Values values;
};

// An entry the series was made from, which stands for the occurrence of its month.
struct Source {
    QString monthTable;
    qint64 entryId = 0;
};

// Empty when a series can be kept, else what is wrong.
QString seriesError(const Series &series);

void ensureTables(WriteTransaction &transaction);
// The outcome a record stores for an occurrence written or skipped.
QString outcomeName(bool written);
QList<Series> list(const QString &connection);
// The months of each series already written or skipped.
QHash<qint64, QSet<int>> handledMonths(const QString &connection);
// The first occurrence still to come or to offer; null when the series is over.
QDate nextDate(const Series &series, const QSet<int> &handled);

// Each writes in the document's transaction. Throws Exception when the series
// cannot be kept.
qint64 add(WriteTransaction &transaction, const Series &series, const std::optional<Source> &source = std::nullopt);
// False when the series is no longer there.
bool update(WriteTransaction &transaction, const Series &series);
bool setPaused(WriteTransaction &transaction, qint64 id, bool paused, const QDate &today);
// Removes the series and its record; the entries it wrote stay.
bool remove(WriteTransaction &transaction, qint64 id);

// The occurrences due by a day that were neither written nor skipped, by
// date; paused series offer nothing.
QList<Occurrence> due(const QString &connection, const QDate &today);

struct Decision {
    Occurrence occurrence; // its values as the user left them
    bool write = false; // false: skipped for good
};

// An occurrence settled: its record, and the entry it wrote (no month table for a skip).
struct Handled {
    qint64 series = 0;
    int month = 0;
    bool written = false;
    QString monthTable;
    qint64 entryId = 0;
    EntryRecord::Values values;
};

struct Settled {
    QList<Handled> handled;
    int written = 0;
    int skipped = 0;
    // Handled by another copy of the program meanwhile, or its series deleted.
    int alreadyHandled = 0;
    QStringList monthTablesMade;
    QStringList monthTablesWritten;
};

// Writes and skips in one transaction; each entry goes into the month table
// of its date, made when missing. An occurrence another copy has handled in
// the meantime is left alone.
Settled settle(WriteTransaction &transaction, const QList<Decision> &decisions);
}
