// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sync/SyncFolder.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class LedgerDocument;
class QFileSystemWatcher;
class QStatusBar;
class QTimer;
class QWidget;

// Keeps the open book in step with its synced folder while the window runs:
// at start, when the window comes to the front, when files arrive in the
// folder (a watcher, not a poll) and a little after a change made here, plus
// a check every few minutes for folders a watcher cannot see (a USB stick).
// What came in is said in the status bar; the window follows the document.
class SyncController : public QObject {
    Q_OBJECT
public:
    SyncController(LedgerDocument &document, QWidget *window, QStatusBar *status);

    // The ledger is open (or opened again): its place is read and synced once.
    void setLedger(const QString &name);
    const SyncFolder::Place &place() const { return m_place; }
    QString ledger() const { return m_ledger; }
    // Syncs now; quiet (automatic) syncs say problems in the status bar only.
    void syncNow(bool quiet);
    // The place chosen in the dialog: set up and synced, or none to stop.
    void setPlace(const SyncFolder::Place &place);

    void showSettings();
    void showConflicts();

private:
    void watch();
    void later(int ms);

    LedgerDocument &m_document;
    QWidget *m_window;
    QStatusBar *m_status;
    QString m_ledger;
    SyncFolder::Place m_place;
    QFileSystemWatcher *m_watcher;
    QTimer *m_soon;
    QTimer *m_every;
    QDateTime m_last;
    bool m_syncing = false;
};
