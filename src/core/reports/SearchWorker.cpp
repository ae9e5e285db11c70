// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/SearchWorker.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/util/Exception.h"

// Only a reference to the file is kept, so the file must outlive the worker: the destructor closes
// the connection through it.
SearchWorker::SearchWorker(LedgerFile &file, QObject *receiver, Found found, Failed failed)
    : m_file(file), m_receiver(receiver), m_found(std::move(found)), m_failed(std::move(failed))
{
}

SearchWorker::~SearchWorker()
{
    closeConnection();
}

// Clearing the name is what makes the next run open a fresh connection.
void SearchWorker::closeConnection()
{
    if (m_connection.isEmpty())
        return;
    m_file.closeConnection(m_connection);
    m_connection.clear();
}

void SearchWorker::run(quint64 request, const Search::Criteria &criteria)
{
    try {
        // The connection is opened lazily on the first run and then reused by later searches.
        if (m_connection.isEmpty())
            m_connection = m_file.openConnection();
        QStringList skipped;
        QList<Search::Hit> hits = Search::run(m_connection, criteria, &skipped);
        // The receiver drops the call when it is gone by then.
        QMetaObject::invokeMethod(
            m_receiver,
            [found = m_found, request, hits = std::move(hits), note = LedgerDatabase::skippedTablesMessage(skipped)] {
                found(request, hits, note);
            },
            Qt::QueuedConnection);
    } catch (const Exception &e) {
        // An Exception is handed back as its message, in the same queued way, with the same
        // request number.
        QMetaObject::invokeMethod(
            m_receiver, [failed = m_failed, request, message = e.message()] { failed(request, message); },
            Qt::QueuedConnection);
    }
}
