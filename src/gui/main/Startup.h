// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class MainWindow;

// Application-wide set-up: name, fonts, translations.
void initApplication(QApplication &app);
// Creates the windows in start-up order and brings up the ledger; the main
// window is returned (owned by the caller) whatever its creation handler reached.
MainWindow *createWindows();
