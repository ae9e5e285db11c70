// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAbstractItemView;
class QWidget;
class Ledger;

// The new, edit and delete commands of the main window. They work on the
// ledger only; the windows follow its signals.
namespace EntryCommands {

// A series of entry dialogs over owner, each confirmed entry listed before
// the next one is asked for, until the user leaves a dialog.
void newEntries(Ledger &ledger, QWidget *owner);
// The entry dialog for the listing's current entry; the month is listed again after.
void editEntry(Ledger &ledger, QWidget *owner);
// Removes the listing's current entry by its ID once the user agrees.
void deleteEntry(Ledger &ledger);

// Delete on the grid deletes, Enter or a double click edits.
void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit);

}
