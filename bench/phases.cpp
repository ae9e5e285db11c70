// SPDX-License-Identifier: GPL-3.0-or-later
// Where the start-up time goes: the steps of createWindows() timed one by one.
#include "gui/main/MainWindow.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/QtDialogs.h"
#include "gui/main/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

// Each mark prints the time since the previous mark; the clock starts before QApplication, so the
// first line covers building it.
int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    const auto mark = [&](const char *step) {
        const double now = clock.nsecsElapsed() / 1e6;
        std::printf("%-28s %6.1f ms\n", step, now - last);
        last = now;
    };
    QApplication app(argc, argv);
    mark("QApplication");
    if (argc < 2)
        return 2;
    setDataDir(QString::fromLocal8Bit(argv[1]));
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    initApplication(app);
    mark("fonts and translations");
    auto *form = new MainWindow;
    mark("main window construction");
    // Opening goes through runGuarded, as in the program's start-up, and is timed on its own
    // between construction and the settings dialog.
    runGuarded([form] { form->openLedger(); });
    mark("opening the ledger");
    form->createDialogs();
    mark("settings dialog");
    form->show();
    // processEvents lets the shown window paint once before the last mark is taken.
    QCoreApplication::processEvents();
    mark("first paint");
    delete form;
    return 0;
}
