// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/util/Exception.h"

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, `kill`, Ctrl+C in the
// terminal) end the program as closing its window does: the event loops return,
// the notes typed last are saved and the ledger is closed as usual.
// Call once a QCoreApplication exists.
void quitOnTerminationSignals();

// Whether such a signal came. A dialog that a signal closed must not be taken
// for an answer: start-up would go on to create a ledger.
bool terminationRequested();

// Thrown where a box a termination signal closed would otherwise give its
// default answer; the error display shows nothing for it.
class TerminationRequested : public Exception {
public:
    TerminationRequested() : Exception(QString()) { }
};
