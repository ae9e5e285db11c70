// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Entries' values packed one after another in one buffer: a step that
// imported a million entries holds tens of bytes for each, not hundreds.
class PackedEntries {
public:
    // Returns where the values are, for at().
    qsizetype add(const EntryRecord::Values &values);
    EntryRecord::Values at(qsizetype where) const;

private:
    QByteArray m_bytes;
};

// One change the user made, as it can be taken back and made again: each
// entry before and after it (absent: no entry), with the invoice numbers and
// repeating-entry records written together with the entries, or the category
// lists before and after. No widgets here; the history is the window's.
struct UndoStep {
    enum class Kind { New, Edit, Delete, CsvImport, InvoiceImport, Recurring, CategoryLists, Sync, DateChange };

    // Its values are in the step: before(), after().
    struct Entry {
        QString monthTable;
        qint64 id = 0;
        qsizetype before = -1; // -1: no entry
        qsizetype after = -1;
    };
    // A row of the imported invoices or of the repeating entries' record that
    // the step wrote; entry indexes entries (-1: none), whose ID may change.
    struct Invoice {
        QString number;
        QString monthTable;
        QString importedAt;
        int entry = -1;
    };
    struct Occurrence {
        qint64 series = 0;
        QString month; // as the record stores it, "yyyymm"
        QString outcome;
        int entry = -1;
    };

    // An entry that went to another month table: entries[from] is the row it
    // left (values before only), entries[to] the row it became (after only).
    // Both are the same entry to the change records and to what refers to it.
    struct Move {
        qsizetype from = 0;
        qsizetype to = 0;
    };

    Kind kind = Kind::New;
    QList<Entry> entries; // made by add()
    QList<Move> moves;
    QList<Invoice> invoices;
    QList<Occurrence> occurrences;
    std::array<QStringList, 4> listsBefore;
    std::array<QStringList, 4> listsAfter;

    // A new, edit or delete step of one entry.
    static UndoStep ofEntry(Kind kind, const QString &monthTable, qint64 id,
        const std::optional<EntryRecord::Values> &before, const std::optional<EntryRecord::Values> &after);

    void add(const QString &monthTable, qint64 id, const std::optional<EntryRecord::Values> &before,
        const std::optional<EntryRecord::Values> &after);
    std::optional<EntryRecord::Values> before(const Entry &entry) const;
    std::optional<EntryRecord::Values> after(const Entry &entry) const;

    // What the step did, for the menu: 「刪除 早餐 80」, 「匯入 CSV 12 筆」.
    QString description() const;

    PackedEntries values;
};

class WriteTransaction;

namespace UndoSteps {

// Takes a step back (undo) or makes it again (redo) in one write transaction,
// after checking in it that every row still holds what the step left (undo)
// or found (redo); otherwise throws Exception saying which row another window
// or copy changed, and nothing changes. An entry comes back with its own ID
// when that ID is free, else with a new one, which the step then keeps.
// Category lists are not rows: see LedgerDocument.
// The step's new IDs are set before the transaction is committed: the caller
// keeps a copy of the step to put back when the commit fails.
void undo(WriteTransaction &transaction, UndoStep &step);
void redo(WriteTransaction &transaction, UndoStep &step);

// The message for a step refused because something changed since.
QString refused(const UndoStep &step, bool undo, const QString &what);

}
