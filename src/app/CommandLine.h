// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Parsed before any window exists, so --help,
// --version and mistakes are answered without a display.
struct CommandLine {
    enum class Action { Run, Help, Version, Error, ExportCsv };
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
};

// arguments: the program name first, as argv gives them.
CommandLine parseCommandLine(const QStringList &arguments);

// Exit code of a command line that could not be understood.
constexpr int kUsageExitCode = 2;
