// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/Startup.h"

#include "core/util/InterfaceLanguage.h"
#include "core/util/TerminationSignals.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/Translations.h"

#include <QApplication>

void initApplication(QApplication &app)
{
    installTranslations(interfaceLocale());
    // The name is the title of the program's message boxes, so it follows the language too.
    app.setApplicationName(QCoreApplication::translate("Application", "個人記帳簿"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LEDGER_APP_ID));
    app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    installInterfaceFonts();
    installInterfaceStyle();
    quitOnTerminationSignals();
}

MainWindow *createWindows()
{
    auto *window = new MainWindow;
    // An error stops the creation handler; the window still opens with what was reached.
    runGuarded([window] { window->openLedger(); });
    // A termination signal during a start-up box: nothing more is made.
    if (!terminationRequested())
        window->createDialogs();
    return window;
}
