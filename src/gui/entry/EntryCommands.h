// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class LedgerDocument;
class QAbstractItemView;
class QWidget;
class MonthView;
struct Entry;

// The new, edit and delete commands of the main window. They write through the
// ledger document only; the windows follow its signals.
namespace EntryCommands {

// The entry dialog over owner for a series of new entries, each confirmed
// entry listed before the next one is typed, until the user leaves. An entry of a
// month other than the one shown is told to addedElsewhere (its month table
// and date); the series ends on the month of its last entry, that entry chosen.
void newEntries(MonthView &view, QWidget *owner,
    const std::function<void(const QString &monthTable, const QString &isoDate)> &addedElsewhere = {});
// The entry dialog for the listing's current entry; the whole month is shown after.
void editEntry(MonthView &view, QWidget *owner);
// Removes the listing's current entry by its ID once the user agrees.
void deleteEntry(MonthView &view);

// Removes the entries listed at the rows once the user agrees, in one step;
// a single row is deleteEntry's.
void deleteEntries(MonthView &view, const QList<int> &rows);
// Asks for a new date and gives it to the entries listed at the rows, in one
// step; the grid then shows the month they are in, the first one chosen.
void changeDate(MonthView &view, const QList<int> &rows, QWidget *owner);

// Writes an edit made from base. When another copy changed the same field
// meanwhile, the user sees both versions and chooses; a gone entry is told.
enum class Kept { Mine, Theirs, Undecided };
Kept update(LedgerDocument &document, const QString &monthTable, qint64 id, const Entry &base, const Entry &values);

// Delete on the grid deletes, Enter or a double click edits.
void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit);

}
