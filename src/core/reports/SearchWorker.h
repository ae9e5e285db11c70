// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reports/Search.h"

#include <QObject>
#include <functional>

class LedgerFile;

// Runs searches away from the window's thread on a connection of its own to
// the ledger file (the write-ahead log lets it read while the window writes),
// given out by the file's owner. Lives in its own thread; the connection is
// opened there on first use and closed there before the file is replaced.
class SearchWorker : public QObject {
    Q_OBJECT
public:
    // found or failed is called in the receiver's thread with what run gave.
    // note names month tables that were left out, or is empty.
    using Found = std::function<void(quint64 request, const QList<Search::Hit> &hits, const QString &note)>;
    using Failed = std::function<void(quint64 request, const QString &message)>;

    SearchWorker(LedgerFile &file, QObject *receiver, Found found, Failed failed);
    ~SearchWorker() override;

    // Call in the worker's thread.
    void run(quint64 request, const Search::Criteria &criteria);
    // Call in the worker's thread; the next run opens a connection again.
    void closeConnection();

private:
    LedgerFile &m_file;
    QString m_connection;
    QObject *m_receiver;
    Found m_found;
    Failed m_failed;
};
