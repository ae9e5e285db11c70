// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up on a given data directory, ending once the main
// window is shown: the same steps as the executable, without the event loop.
#include "gui/main/Startup.h"
#include "gui/main/MainWindow.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/QtDialogs.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    setDataDir(QString::fromLocal8Bit(argv[1]));
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    initApplication(app);
    std::unique_ptr<MainWindow> form(createWindows());
    form->show();
    QCoreApplication::processEvents();
    return form->windowTitle().contains(u'月') ? 0 : 1;
}
