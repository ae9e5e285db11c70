// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sync/SyncBook.h"
#include "core/sync/SyncFolder.h"

#include <QTime>

// Choosing the synced folder and saying what a sync did, for the menu and the
// command line alike.
namespace SyncSetup {

// The place for a folder the user chose: checked (the book's own data folder
// never lies in the synced folder, nor the other way round), made private when
// missing, the computer named (the host's name when none is given). A computer
// keeps its ID while it stays with the same folder.
SyncFolder::Place placeFor(
    const QString &dataDir, const QString &folder, const QString &computerName, const SyncFolder::Place &current);

// 「已同步：客廳電腦 3 筆，10:42」, or that nothing came in.
QString statusText(const SyncBook::Outcome &outcome, const QString &folder, const QTime &at);
// A row's values in one line, for the conflict list; "deleted" for none.
QString describe(const QString &kind, const QString &identity, const QString &values);
// A computer not heard from for two months: said so in the list, never dropped.
bool longUnheard(const SyncFolder::Computer &computer, const QDateTime &now);

// The command line's report: what was sent and received, conflicts.
QString summary(const SyncBook::Outcome &outcome, const QString &folder);

}
