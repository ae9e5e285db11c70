// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/RecurringOffers.h"

#include "core/ledger/LedgerDocument.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "gui/recurring/OfferDialog.h"
#include "gui/widgets/Guard.h"

#include <QApplication>
#include <QWidget>

namespace {
// While a modal or popup window is open, offerWhenFree tries again after this many milliseconds,
// so the offer follows soon after the window closes.
constexpr int kRetryMs = 300;
// The date is compared once a minute, so a new day's offer comes at most about a minute after
// midnight.
constexpr int kDayCheckMs = 60 * 1000;
}

RecurringOffers::RecurringOffers(LedgerDocument &document, QWidget *owner, std::function<void(const QString &)> tell)
    : QObject(owner), m_document(document), m_owner(owner), m_tell(std::move(tell)), m_day(today())
{
    // Single-shot, so each busy check asks for just one later try; a new start only resets the
    // wait.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &RecurringOffers::offerWhenFree);
    m_dayTimer.setInterval(kDayCheckMs);
    connect(&m_dayTimer, &QTimer::timeout, this, &RecurringOffers::checkDay);
    m_dayTimer.start();
}

void RecurringOffers::offerWhenFree()
{
    // An entry series, a message box or any other modal window goes first.
    if (m_offering || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        // A call made while an offer is already running, such as the day timer firing inside the
        // offer dialog's event loop, is dropped without a retry.
        if (!m_offering)
            m_retry.start();
        return;
    }
    m_offering = true;
    runGuarded([this] { offer(); });
    m_offering = false;
}

void RecurringOffers::checkDay()
{
    const QDate now = today();
    // Only a change of date goes on to an offer; every other tick ends here.
    if (now == m_day)
        return;
    m_day = now;
    offerWhenFree();
}

void RecurringOffers::offer()
{
    const QString connection = m_document.connectionName();
    QList<RecurringEntries::Occurrence> due;
    // Occurrences put off with 稍後 are left out by series and month; the set is not kept anywhere,
    // so they come back at the next start.
    for (const RecurringEntries::Occurrence &o : RecurringEntries::due(connection, today()))
        if (!m_postponed.contains({ o.series, o.month }))
            due << o;
    if (due.isEmpty())
        return;
    OfferDialog dialog(
        due,
        [&connection](const QString &table) {
            // A table that does not exist yet gets the fixed later width instead of one read from
            // the database.
            return LedgerDatabase::tableExists(connection, table) ? LedgerDatabase::summaryWidth(connection, table)
                                                                  : LedgerDatabase::kLaterSummaryWidth;
        },
        m_owner);
    // Any result but Accepted puts off every occurrence shown, for the rest of this run.
    if (dialog.exec() != QDialog::Accepted) {
        for (const RecurringEntries::Occurrence &o : due)
            m_postponed.insert({ o.series, o.month });
        return;
    }
    const RecurringEntries::Settled settled = m_document.settleRecurring(dialog.decisions());
    QString text = tr("重複帳目：寫入 %1 筆，略過 %2 筆。").arg(settled.written).arg(settled.skipped);
    // This sentence is added only when another running copy had already written some of the
    // occurrences.
    if (settled.alreadyHandled > 0)
        text += tr("另有 %1 筆已由另一個執行中的個人記帳簿處理，沒有再寫入。").arg(settled.alreadyHandled);
    m_tell(text);
}
