// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MonthView;
class QWidget;

// The CSV commands of the file menu.
namespace CsvCommands {

// Each asks for the file to write and exports the entries of its months.
void exportMonth(const MonthView &view);
// Asks for the year first, the shown month's year offered.
void exportYear(const MonthView &view);
void exportAll(const MonthView &view);

// The import dialog over owner; the ledger document writes what the user confirms.
void importCsv(MonthView &view, QWidget *owner);

}
