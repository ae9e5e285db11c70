#include "core/reports/SearchWorker.h"

#include "core/util/Exception.h"
#include "core/store/LedgerDatabase.h"

#include <QAtomicInt>
#include <QSqlDatabase>

namespace {
QAtomicInt g_workers;
}

SearchWorker::SearchWorker(QString databasePath, QObject *receiver, Found found, Failed failed)
    : m_path(std::move(databasePath)), m_connection(QStringLiteral("search%1").arg(g_workers.fetchAndAddRelaxed(1))),
      m_receiver(receiver), m_found(std::move(found)), m_failed(std::move(failed))
{
}

SearchWorker::~SearchWorker()
{
    LedgerDatabase::close(m_connection);
}

void SearchWorker::run(quint64 request, const Search::Criteria &criteria)
{
    try {
        if (!QSqlDatabase::contains(m_connection))
            LedgerDatabase::open(m_connection, m_path, false);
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
        QMetaObject::invokeMethod(
            m_receiver, [failed = m_failed, request, message = e.message()] { failed(request, message); },
            Qt::QueuedConnection);
    }
}
