// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where an export may write. The ledger's own files are told apart by file
// identity (device and inode), not by name, so that a link, a hard link or a
// ".." in the path cannot carry an export onto the book.
namespace ExportTarget {

// Throws FileCreateError, naming the file, when path is the database open on
// the connection, one of its logs, a backup, or any file in or below the data
// folder, the database's folder or its backups folder; also when the folder
// the file would go into does not exist. Nothing is written either way.
void check(const QString &connection, const QString &path);

}
