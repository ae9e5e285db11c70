#include "app/Startup.h"

#include "app/Unit1.h"
#include "entry/Unit2.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/QtDialogs.h"
#include "settings/Unit3.h"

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

TForm1 *createWindows()
{
    auto *form = new TForm1;
    Form1 = form;
    // An error stops the creation handler; the window still opens with what was reached.
    runGuarded([form] { form->FormCreate(); });
    // Created at start like the other windows but never shown: each entry command makes its own.
    Form2 = new TForm2(form);
    // The settings dialog reads the list files the main window's first run has written;
    // a list it cannot read is reported and the dialog still opens.
    auto *settings = new TForm3(form);
    Form3 = settings;
    runGuarded([settings] { settings->FormCreate(); });
    return form;
}

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    initApplication(app);
    runGuarded([] {
        std::unique_ptr<TForm1> form(createWindows());
        form->move(form->screen()->availableGeometry().center() - form->rect().center());
        form->show();
        QApplication::exec();
    });
    Dialogs::install(nullptr);
    return 0;
}
