// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Parsed before any window exists, so --help,
// --version and mistakes are answered without a display.
struct CommandLine {
    enum class Action { Run, Help, Version, Error, ExportCsv, SetUpSync, Sync };
    Action action = Action::Run;
    // For Help and Version the text to print; for Error the message.
    QString text;
    // --data-dir: the folder of the ledger and its files; empty for the default.
    QString dataDir;
    // --new-instance: a window even when one is open on the data folder.
    bool newInstance = false;
    // --export-csv FILE [--from yyyy-mm] [--to yyyy-mm]: the file and the
    // months as month-table names ("yyyymm"), empty for an open end.
    QString exportPath;
    QString fromMonth;
    QString toMonth;
    // --sync-folder DIR [--computer-name NAME]: the book syncs through DIR;
    // --sync: one sync without a window.
    QString syncFolder;
    QString computerName;
};

// arguments: the program name first, as argv gives them.
CommandLine parseCommandLine(const QStringList &arguments);

// Exit code of a command line that could not be understood.
constexpr int kUsageExitCode = 2;
// Exit codes of --sync: no sync folder set up; synced, but some files of the
// folder were damaged or refused (named on standard error).
constexpr int kNoSyncFolderExitCode = 3;
constexpr int kSyncProblemsExitCode = 4;
