#include "app/Startup.h"

#include "app/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QScreen>
#include <memory>

void initApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("個人記帳簿"));
    app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    installFontSubstitutions();
    installTranslations();
}

MainWindow *createWindows()
{
    auto *window = new MainWindow;
    // An error stops the creation handler; the window still opens with what was reached.
    runGuarded([window] { window->openLedger(); });
    window->createDialogs();
    return window;
}

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    initApplication(app);
    runGuarded([] {
        std::unique_ptr<MainWindow> form(createWindows());
        form->move(form->screen()->availableGeometry().center() - form->rect().center());
        form->show();
        QApplication::exec();
    });
    Dialogs::install(nullptr);
    return 0;
}
