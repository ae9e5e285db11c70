// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SyncCommand.h"

#include "app/CommandLine.h"
#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerSetup.h"
#include "core/sync/SyncSetup.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {
// One line per call, in the local 8-bit encoding.
void say(FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

// Nobody to ask: the suggested name for a new book, and never an overwrite.
class QuietSetup : public SetupView {
public:
    void showDatabaseName(const QString &) override { }
    void setCaption(const QString &) override { }
    // Any name prompt takes the suggested text unchanged.
    QString askText(const QString &, const QString &, const QString &suggested) override { return suggested; }
    // Every confirmation is declined.
    bool confirm(const QString &, const QString &) override { return false; }
    // Notices of every kind go to standard error.
    void tell(const QString &text, const QString &, Notice) override { say(stderr, text); }
};
}

// The exit code is 1 for an unusable data folder or a thrown Exception. It is
// kNoSyncFolderExitCode when --sync finds no place set, kSyncProblemsExitCode when the sync
// reported problems, and otherwise 0.
int syncFromCommandLine(const CommandLine &command)
{
    const DataDirChoice choice = chooseDataDir(command.dataDir, QCoreApplication::applicationDirPath());
    if (const QString problem = dataDirProblem(choice); !problem.isEmpty()) {
        say(stderr, problem);
        return 1;
    }
    setDataDir(choice.path);
    LedgerDocument document;
    int status = 0;
    try {
        IniFile ini(settingsPath());
        QuietSetup view;
        // Opens or makes the ledger for the current month's table, with QuietSetup answering in
        // place of a user.
        const QString ledger = LedgerSetup(ini, view, document.file()).start(LedgerDatabase::monthTableName(today()));
        SyncFolder::Place place = SyncFolder::place(dataDir(), ledger);
        SyncBook::Outcome outcome;
        // The new place is built over the stored one and synced first. It is stored only
        // afterwards, so a setUpSync that throws leaves the stored place as it was.
        if (command.action == CommandLine::Action::SetUpSync) {
            place = SyncSetup::placeFor(dataDir(), command.syncFolder, command.computerName, place);
            outcome = document.setUpSync(place);
            SyncFolder::setPlace(dataDir(), ledger, place);
        } else if (!place.isSet()) {
            say(stderr,
                QCoreApplication::translate(
                    "SyncCommand", "這本帳簿還沒有設定同步資料夾；請先用 --sync-folder 設定。"));
            // This return skips waitForBackground below, so the file is closed here.
            document.file().close();
            return kNoSyncFolderExitCode;
        } else {
            outcome = document.sync(place);
        }
        say(stdout, SyncSetup::summary(outcome, place.folder));
        for (const QString &problem : std::as_const(outcome.problems))
            say(stderr, problem);
        if (!outcome.problems.isEmpty())
            status = kSyncProblemsExitCode;
    } catch (const Exception &e) {
        say(stderr, e.message());
        status = 1;
    }
    // This runs after success and after a caught Exception alike, so background work finishes
    // before the file closes.
    document.waitForBackground();
    document.file().close();
    return status;
}
