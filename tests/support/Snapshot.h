// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class DataFixture;

// The ledger database as the file holds it: each table with rows, its name
// then its rows in key order. An empty table counts as none, as a month that
// an undone change made stays behind empty. The change records are left out:
// they are the ledger's history, which an undo adds to and never takes back.
QStringList tablesWithRows(const DataFixture &f);
