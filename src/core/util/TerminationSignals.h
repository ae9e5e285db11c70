#pragma once

// SIGTERM and SIGHUP (a logout, a shutdown, `kill`) end the program as closing
// its window does: the event loops return and the ledger is closed as usual.
// Call once a QCoreApplication exists.
void quitOnTerminationSignals();
