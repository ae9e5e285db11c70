#pragma once

#include <functional>

class QAbstractItemView;
class TForm1;

// The new, edit and delete commands of the main window.
namespace EntryCommands {

// A series of entry dialogs, each confirmed entry listed before the next one
// is asked for, until the user leaves a dialog.
void newEntries(TForm1 &form);
// The entry dialog for the grid's current row; the listing is opened again after.
void editEntry(TForm1 &form);
// Removes the grid's current row by its ID once the user agrees.
void deleteEntry(TForm1 &form);

// Delete on the grid deletes, Enter or a double click edits.
void installGridKeys(QAbstractItemView *grid, std::function<void()> onDelete, std::function<void()> onEdit);

}
