// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Ledger;
class QWidget;

// The CSV commands of the file menu.
namespace CsvCommands {

// Each asks for the file to write and exports the entries of its months.
void exportMonth(const Ledger &ledger);
// Asks for the year first, the shown month's year offered.
void exportYear(const Ledger &ledger);
void exportAll(const Ledger &ledger);

// The import dialog over owner; the ledger writes what the user confirms.
void importCsv(Ledger &ledger, QWidget *owner);

}
