// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/MonthTable.h"

#include <QString>

class WriteTransaction;

// An entry taken from one month table to another (its date changed to
// another month), in the document's transaction. No widgets here.
namespace EntryMove {

// Deletes the entry with the ID from its table and writes values into the
// other one, made when missing; returns the new ID. What refers to the entry
// (an imported invoice, a repeating entry's record) follows it. A text wider
// than the other table holds is refused with a message naming the field and
// that month; nothing is written then.
qint64 move(
    WriteTransaction &transaction, const QString &fromTable, qint64 id, const QString &toTable, const Entry &values);
// Points what refers to an entry at where it is now.
void moveReferences(
    WriteTransaction &transaction, const QString &fromTable, qint64 fromId, const QString &toTable, qint64 toId);

}
