// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sync/SyncController.h"

#include "core/ledger/LedgerDocument.h"
#include "core/sync/SyncSetup.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "gui/sync/SyncConflictsDialog.h"
#include "gui/sync/SyncDialog.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/UserInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

namespace {
// A burst of arriving files is one sync; a change made here goes out soon after.
constexpr int kAfterArrivalMs = 3 * 1000;
// Ten seconds, so a run of edits made here goes out as one sync.
constexpr int kAfterChangeMs = 10 * 1000;
constexpr int kCheckEveryMs = 5 * 60 * 1000;
constexpr int kStatusMs = 60 * 1000;
}

SyncController::SyncController(LedgerDocument &document, QWidget *window, QStatusBar *status)
    : QObject(window), m_document(document), m_window(window), m_status(status),
      m_watcher(new QFileSystemWatcher(this)), m_soon(new QTimer(this)), m_every(new QTimer(this))
{
    // Both timers run a quiet sync, so an automatic sync never opens a box or rethrows.
    m_soon->setSingleShot(true);
    connect(m_soon, &QTimer::timeout, this, [this] { syncNow(true); });
    m_every->setInterval(kCheckEveryMs);
    connect(m_every, &QTimer::timeout, this, [this] { syncNow(true); });
    // Any change in a watched folder brings a pending sync to at most three seconds away.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { later(kAfterArrivalMs); });
    // A change made here goes out a little later; one that came in by sync needs no echo.
    const auto changedHere = [this] {
        if (!m_syncing)
            later(kAfterChangeMs);
    };
    connect(&document, &LedgerDocument::entriesChanged, this, changedHere);
    connect(&document, &LedgerDocument::budgetsChanged, this, changedHere);
    connect(&document, &LedgerDocument::rulesChanged, this, changedHere);
    // Back at the window after a while: what the other computers did shows now.
    onShownOrActivated(window, [this] {
        // A sync runs only when none has run yet or the last one is more than 30 seconds old;
        // later(0) starts it on the next turn of the event loop.
        if (!m_last.isValid() || m_last.secsTo(QDateTime::currentDateTimeUtc()) > 30)
            later(0);
    });
}

void SyncController::setLedger(const QString &name)
{
    m_ledger = name;
    // With no place set for this ledger, later() does nothing and watch() stops the periodic
    // check.
    m_place = SyncFolder::place(dataDir(), name);
    watch();
    later(0);
}

void SyncController::later(int ms)
{
    // A pending sync is only ever brought closer: with 8 s left, later(3000) restarts it at 3 s,
    // while later(10000) leaves the 8 s alone.
    if (m_place.isSet() && (!m_soon->isActive() || m_soon->remainingTime() > ms))
        m_soon->start(ms);
}

void SyncController::watch()
{
    // Every path is dropped first, so subfolders that appeared or vanished since the last call are
    // picked up afresh.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (!m_place.isSet()) {
        m_every->stop();
        return;
    }
    QStringList folders { m_place.folder };
    // The folder plus every subfolder except the one named by this computer's ID, which is not
    // watched.
    for (const QString &sub : QDir(m_place.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (sub != m_place.computerId)
            folders << QDir(m_place.folder).filePath(sub);
    m_watcher->addPaths(folders);
    m_every->start();
}

void SyncController::syncNow(bool quiet)
{
    // This guard, together with m_syncing being true during the sync, keeps the document's change
    // signals from scheduling another sync.
    if (!m_place.isSet() || m_syncing)
        return;
    // The rollback returns m_syncing to false even when sync() throws.
    QScopedValueRollback busy(m_syncing, true);
    // A sync that was already pending is covered by this one.
    m_soon->stop();
    try {
        const SyncBook::Outcome outcome = m_document.sync(m_place);
        m_last = QDateTime::currentDateTimeUtc();
        QString text = SyncSetup::statusText(outcome, m_place.folder, QTime::currentTime());
        if (outcome.conflicts)
            text += QCoreApplication::translate(
                "SyncController", "；%n 筆衝突，見「同步衝突…」", nullptr, outcome.conflicts);
        if (!outcome.problems.isEmpty()) {
            text += QCoreApplication::translate(
                "SyncController", "；%n 個同步檔案無法使用：%1", nullptr, int(outcome.problems.size()))
                        .arg(outcome.problems.first());
            // Only a sync the user asked for lists every problem in a box; the status bar names
            // just the first one.
            if (!quiet)
                Dialogs::instance().showError(outcome.problems.join(u'\n'));
        }
        m_status->showMessage(text, kStatusMs);
    } catch (const Exception &e) {
        // A folder on a stick that is not plugged in is no reason for a box every few minutes.
        m_status->showMessage(
            QCoreApplication::translate("SyncController", "無法同步：%1").arg(e.message()), kStatusMs);
        // A sync the user asked for rethrows to its caller, which skips the watch() below; a quiet
        // one ends with the status line.
        if (!quiet)
            throw;
    }
    // The watch list is rebuilt after each sync, so it follows subfolders as they are now.
    watch();
}

void SyncController::setPlace(const SyncFolder::Place &place)
{
    if (place.isSet()) {
        // Changes made by setUpSync are not echoed as a later sync.
        QScopedValueRollback busy(m_syncing, true);
        const SyncBook::Outcome outcome = m_document.setUpSync(place);
        // The place is stored only after setUpSync returns; if that throws, neither the stored
        // place nor m_place changes.
        SyncFolder::setPlace(dataDir(), m_ledger, place);
        m_place = place;
        m_last = QDateTime::currentDateTimeUtc();
        m_status->showMessage(SyncSetup::summary(outcome, place.folder), kStatusMs);
    } else {
        // Stopping clears the stored place; watch() then drops every path and stops the periodic
        // check.
        SyncFolder::setPlace(dataDir(), m_ledger, {});
        m_place = {};
        m_status->showMessage(QCoreApplication::translate("SyncController", "這台電腦已停止同步。"), kStatusMs);
    }
    watch();
}

void SyncController::showSettings()
{
    // The dialog calls back into setPlace() on this controller.
    SyncDialog dialog(*this, m_document, m_window);
    dialog.exec();
}

void SyncController::showConflicts()
{
    SyncConflictsDialog dialog(m_document, m_place.folder, m_window);
    dialog.exec();
}
