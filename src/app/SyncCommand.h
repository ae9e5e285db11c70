// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct CommandLine;

// --sync-folder and --sync: the book synced without a window, for scripts and
// timers. Returns the exit code; messages go to standard output and error.
int syncFromCommandLine(const CommandLine &command);
