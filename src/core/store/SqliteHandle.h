// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSqlDatabase;
struct sqlite3;

// SQLite's own handle of an open Qt connection, for what Qt SQL does not
// offer (collations, the online backup); throws when there is none.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
