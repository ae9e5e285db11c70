#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "platform/DataDir.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/IniFile.h"
#include "platform/QtDialogs.h"
#include "platform/TerminationSignals.h"
#include "store/CsvExport.h"
#include "store/LedgerDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <cstdio>
#include <memory>

void initApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("個人記帳簿"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LEDGER_APP_ID));
    app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    installFontSubstitutions();
    installTranslations();
    quitOnTerminationSignals();
}

MainWindow *createWindows()
{
    auto *window = new MainWindow;
    // An error stops the creation handler; the window still opens with what was reached.
    runGuarded([window] { window->openLedger(); });
    window->createDialogs();
    return window;
}

namespace {
// The export of the command line: no display, no dialogs; the ledger is only read.
int exportCsv(int argc, char **argv, const CommandLine &command)
{
    QCoreApplication app(argc, argv);
    // The folder the program would open; nothing is made there.
    setDataDir(chooseDataDir(command.dataDir, QCoreApplication::applicationDirPath()).path);
    const QString connection = QStringLiteral("export");
    int status = 0;
    try {
        const QStringList ledgers = IniFile(settingsPath()).sections();
        if (ledgers.isEmpty())
            throw Exception(QStringLiteral("在 %1 找不到帳簿。").arg(QDir::toNativeSeparators(dataDir())));
        LedgerDatabase::open(connection, LedgerDatabase::filePath(ledgers.first()), false);
        const int count = CsvExport::toFile(connection, command.exportPath, command.fromMonth, command.toMonth);
        std::fputs(QStringLiteral("已匯出 %1 筆資料到 %2。\n").arg(count).arg(command.exportPath).toLocal8Bit().constData(),
            stdout);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        status = 1;
    }
    LedgerDatabase::close(connection);
    return status;
}
}

int runApplication(int argc, char **argv)
{
    // Set before any application object, so --version and --help need no display.
    QCoreApplication::setApplicationName(QStringLiteral("個人記帳簿"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LEDGER_VERSION));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n%s\n", command.text.toLocal8Bit().constData(),
            QStringLiteral("請用 --help 查看可用的參數。").toLocal8Bit().constData());
        return kUsageExitCode;
    case CommandLine::Action::Run:
    case CommandLine::Action::ExportCsv:
        break;
    }
    if (command.action == CommandLine::Action::ExportCsv)
        return exportCsv(argc, argv, command);

    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    initApplication(app);
    const DataDirChoice place = chooseDataDir(command.dataDir, QCoreApplication::applicationDirPath());
    if (const QString problem = dataDirProblem(place); !problem.isEmpty()) {
        // Never a silent first run in another folder while the ledger sits here.
        Dialogs::instance().showError(problem);
        Dialogs::install(nullptr);
        return 1;
    }
    setDataDir(place.path);
    runGuarded([] {
        std::unique_ptr<MainWindow> form(createWindows());
        form->move(form->screen()->availableGeometry().center() - form->rect().center());
        form->show();
        QApplication::exec();
    });
    Dialogs::install(nullptr);
    return 0;
}
