// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A write-ahead log found beside a database that no running copy has open was
// left by a copy that did not close (a crash, a power cut) or came with the
// file from another computer. SQLite replays it into the database when it
// opens the file, whatever it holds: a log of another copy of the file ruins
// an intact one. So before that, the database and its logs go into the
// backups folder as they are.
namespace LeftoverLog {

// Called before SQLite opens the database. Returns the copy's path, or an
// empty text when there was nothing to keep (no log, an empty one, or one that
// another copy of the program writes to right now). Throws FileCreateError
// when the copy cannot be made: the database must not be opened then.
QString keep(const QString &databasePath);
// What the start tells the user about a copy keep() made.
QString notice(const QString &databasePath, const QString &copyPath);

}
