// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/SingleWindow.h"
#include "app/SyncCommand.h"
#include "core/csv/CsvExport.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/InterfaceLanguage.h"
#include "core/util/TerminationSignals.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/main/TrayIcon.h"
#include "gui/main/WindowPlacement.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/QtDialogs.h"
#include "gui/widgets/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <cstdio>
#include <memory>

namespace {
// The export of the command line: no display, no dialogs; the ledger is only read.
int exportCsv(const CommandLine &command)
{
    // The folder the program would open; nothing is made there.
    setDataDir(chooseDataDir(command.dataDir, QCoreApplication::applicationDirPath()).path);
    LedgerFile file(QStringLiteral("export"));
    int status = 0;
    try {
        const QStringList ledgers = IniFile(settingsPath()).sections();
        if (ledgers.isEmpty())
            throw Exception(QCoreApplication::translate("Application", "在 %1 找不到帳簿。")
                                .arg(QDir::toNativeSeparators(dataDir())));
        file.openReadOnly(LedgerDatabase::filePath(ledgers.first()));
        QStringList skipped;
        const int count
            = CsvExport::toFile(file.connection(), command.exportPath, command.fromMonth, command.toMonth, &skipped);
        std::fputs(
            (QCoreApplication::translate("Application", "已匯出 %1 筆資料到 %2。").arg(count).arg(command.exportPath)
                + u'\n')
                .toLocal8Bit()
                .constData(),
            stdout);
        if (!skipped.isEmpty())
            std::fprintf(stderr, "%s\n", LedgerDatabase::skippedTablesMessage(skipped).toLocal8Bit().constData());
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        status = 1;
    }
    file.close();
    return status;
}
}

// The command line is answered by a plain application object, so --help, --version,
// mistakes and the export need no display, yet speak the interface language.
int runApplication(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine command;
    {
        QCoreApplication core(argc, argv);
        installTranslations(interfaceLocale());
        QCoreApplication::setApplicationName(QCoreApplication::translate("Application", "個人記帳簿"));
        QCoreApplication::setApplicationVersion(QStringLiteral(LEDGER_VERSION));
        command = parseCommandLine(arguments);
        switch (command.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            std::fputs(command.text.toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "%s\n%s\n", command.text.toLocal8Bit().constData(),
                QCoreApplication::translate("Application", "請用 --help 查看可用的參數。").toLocal8Bit().constData());
            return kUsageExitCode;
        case CommandLine::Action::ExportCsv:
            return exportCsv(command);
        case CommandLine::Action::SetUpSync:
        case CommandLine::Action::Sync:
            return syncFromCommandLine(command);
        case CommandLine::Action::Run:
            break;
        }
    }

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
    SingleWindow single;
    // A window of its own beside the one already open on the folder: that one says where it stands.
    const SingleWindow::Place beside = command.newInstance ? SingleWindow::askPlace(dataDir()) : SingleWindow::Place();
    if (!command.newInstance) {
        switch (single.claim(dataDir())) {
        case SingleWindow::Claim::HandedOver:
            // The window already open on this folder is in front now.
            Dialogs::install(nullptr);
            return 0;
        case SingleWindow::Claim::Unreachable:
            std::fputs((QCoreApplication::translate(
                            "Application", "另一個視窗似乎已開啟這個資料夾，但沒有回應；仍然開啟新視窗。")
                           + u'\n')
                           .toLocal8Bit()
                           .constData(),
                stderr);
            break;
        case SingleWindow::Claim::Taken:
            break;
        }
    }
    runGuarded([&single, &beside] {
        std::unique_ptr<MainWindow> form(createWindows());
        // A termination signal that closed a start-up box ends the program here.
        if (terminationRequested())
            return;
        // Shown again from the notification area or from under other windows,
        // with whatever dialog it has open on top.
        QObject::connect(&single, &SingleWindow::bringToFront, form.get(), [window = form.get()] {
            window->trayIcon()->restore();
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->raise();
                modal->activateWindow();
            }
        });
        // Asked after the window has gone (an error box at the end), it has no place to give.
        single.answerPlaceWith(
            [window = QPointer<MainWindow>(form.get())] { return window ? WindowPlacement::place(window) : QRect(); });
        if (beside.place.isValid())
            WindowPlacement::restoreBeside(form.get(), beside.place, beside.opened);
        else
            WindowPlacement::restore(form.get(), dataDir());
        form->show();
        QApplication::exec();
        WindowPlacement::save(form.get(), dataDir());
    });
    Dialogs::install(nullptr);
    return 0;
}
