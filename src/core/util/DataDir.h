// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why a folder holds the ledger; a refusal names the reason.
enum class DataDirSource { CommandLine, Portable, User };

struct DataDirChoice {
    QString path;
    DataDirSource source = DataDirSource::User;
};

// --data-dir first; then the program's folder when a ledger.ini lies there
// (portable use, so an existing setup keeps working); else the user's data folder.
DataDirChoice chooseDataDir(const QString &commandLineDir, const QString &programDir);
// $XDG_DATA_HOME/<application id>, usually ~/.local/share/<application id>.
QString userDataDir();
// $XDG_CONFIG_HOME/<application id>, usually ~/.config/<application id>: the
// user's own choices that belong to no ledger.
QString userConfigDir();
// Makes the folder when it is missing and tries to write a file in it. Empty
// when the ledger can live there, else a message naming the folder.
QString dataDirProblem(const DataDirChoice &choice);

// Directory of the data files, with a trailing separator.
QString dataDir();
// The settings file "ledger.ini" in the data directory.
QString settingsPath();
// Fixes the data directory for this process (start-up, tests); an empty path
// goes back to the default choice.
void setDataDir(const QString &path);
