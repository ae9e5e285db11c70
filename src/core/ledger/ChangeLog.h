// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class WriteTransaction;

// Every change the ledger document commits, as a record in the same
// transaction: what kind of row, which row (an identity that stays the same
// wherever the row is copied, unlike its ID), its values before and after,
// and the version the change was made on. A row's version is the number of
// its last record. The month tables keep their columns; identities live in a
// table of their own, keyed by month table and ID, made on a row's first
// change: an older ledger gains them on its first write.
namespace ChangeLog {

inline const QString kTable = QStringLiteral("變更紀錄");
inline const QString kIdentities = QStringLiteral("列識別");

inline const QString kEntry = QStringLiteral("entry");
inline const QString kBudget = QStringLiteral("budget");
inline const QString kRecurring = QStringLiteral("recurring");
inline const QString kRule = QStringLiteral("rule");
inline const QString kLottery = QStringLiteral("lottery");
inline const QString kInvoice = QStringLiteral("invoice");

struct Record {
    qint64 version = 0;
    QString kind;
    QString identity;
    QString before; // JSON of the values; empty: the row was made
    QString after; // empty: the row was deleted
    qint64 basedOn = 0; // the row's version the change was made on; 0: none
};

// An entry of a month table: the values before (read before it is written).
// Returns the entry's values as JSON, empty when there is no such entry.
QString entryValues(WriteTransaction &transaction, const QString &monthTable, qint64 id);
// Records the change of an entry, after it was written: before as
// entryValues gave it, the values after read from the table.
void entryChanged(WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &before);
// An entry that went from one month table to another (its date moved it):
// its identity goes with it, and one change is recorded, before as
// entryValues gave it in the old table, after read from the new one.
void entryMoved(WriteTransaction &transaction, const QString &fromTable, qint64 fromId, const QString &toTable,
    qint64 toId, const QString &before);
// The same for the entries a bulk write added to a month table, IDs from first on.
void entriesAdded(WriteTransaction &transaction, const QString &monthTable, qint64 first);
// Any other kind of row (budgets, rules, repeating entries): the identity is
// given (a budget's key, a rule's text), the values as JSON.
void changed(WriteTransaction &transaction, const QString &kind, const QString &identity, const QString &before,
    const QString &after);
// The identity of a row of a table (a month table, the repeating entries), made on first use.
QString identity(WriteTransaction &transaction, const QString &table, qint64 id);

// The records after a version, oldest first; none in a ledger without them.
QList<Record> since(const QString &connection, qint64 version);
// The newest record of a row; 0 when it has none.
qint64 version(const QString &connection, const QString &identity);

}
