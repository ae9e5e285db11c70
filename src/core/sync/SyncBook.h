// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/UndoStep.h"
#include "core/sync/SyncFolder.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class WriteTransaction;

// The book kept in step with the other computers of a synced folder, in the
// document's write transaction. The book remembers, for each row it has
// synced, the version every computer now holds (its vector, stamp and values):
// a local change is any change record since the last sync, sent as the next
// version of its row; a version that comes in replaces the row when it is
// newer, is dropped when older, and when both changed the row apart, one rule
// picks the same winner on every computer and the other version goes to the
// conflict list, from which the user can still take it.
namespace SyncBook {

inline const QString kVersions = QStringLiteral("同步版本");
inline const QString kRead = QStringLiteral("同步已讀");
inline const QString kSent = QStringLiteral("同步送出");
inline const QString kConflicts = QStringLiteral("同步衝突");
inline const QString kProgress = QStringLiteral("同步進度");

struct Outcome {
    int sent = 0;
    QMap<QString, int> received; // rows changed here, by the computer they came from
    int conflicts = 0;
    QStringList problems; // damaged or refused files and records, each named
    QSet<QString> monthTables; // whose entries changed
    bool madeMonthTables = false;
    bool budgets = false;
    bool rules = false;
    UndoStep step; // the entries that came in, as one step
};

// Sends the changes made here since the last sync as the next change file,
// and writes again any of this computer's files the folder lost.
void send(WriteTransaction &transaction, const SyncFolder::Place &place, Outcome &outcome);
// Applies the whole change files of the other computers not read yet. With
// adoptSame (merging two books), a new entry that equals one never synced
// from here takes that entry over instead of adding a second.
void receive(WriteTransaction &transaction, const SyncFolder::Place &place, Outcome &outcome, bool adoptSame);
// After send and receive: every change record so far has been synced.
void markSynced(WriteTransaction &transaction);
// Every entry, budget and rule whose values differ from what was last synced
// becomes a change record (a book first set up, or gone back by a restore).
void reconcile(WriteTransaction &transaction);

// After a restore: the sync's own tables come over from the book as it was
// (an attached schema), so that the restored book's differences from what the
// other computers hold become changes of this computer, sent on the next sync.
// Does nothing for a book that never synced.
void carryOver(WriteTransaction &transaction, const QString &schema);

struct Conflict {
    qint64 number = 0;
    QString kind;
    QString identity;
    QString values; // the version that lost; empty: a deletion
    QString computer;
    QDateTime found;
    QString current; // the values every computer holds now; empty: deleted
};
QList<Conflict> conflicts(const QString &connection);
// The losing version becomes the row's values here (sent on the next sync),
// and leaves the list. The row's current values go to the list in its place.
void take(WriteTransaction &transaction, qint64 number, Outcome &outcome);
void dismiss(WriteTransaction &transaction, qint64 number);

}
