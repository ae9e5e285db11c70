// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The ledger, its backups, lists and settings say what a person earns and
// spends: every folder the program makes is its user's alone (0700), every
// file too (0600), whatever the umask. What is already there keeps its mode.

// Makes the folder and any missing folder above it. Returns whether the path
// is a folder afterwards; errno tells why not.
bool makePrivatePath(const QString &path);
// Makes an empty file that SQLite then fills (it keeps the mode of a file it
// finds); a file already there is an error (EEXIST). Returns 0 or errno.
int makePrivateFile(const QString &path);
