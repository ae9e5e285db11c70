// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

class LedgerDocument;
class QWidget;

// Offers the repeating entries that fell due: after the window first shows,
// and at the first change of day. Never over another modal window (an entry
// series waits until its dialog closes). An offer put off with 稍後 comes
// back at the next start; a later day offers only what is new since.
class RecurringOffers : public QObject {
    Q_OBJECT
public:
    RecurringOffers(LedgerDocument &document, QWidget *owner, std::function<void(const QString &)> tell);

    // Offers what is due as soon as no modal window is open.
    void offerWhenFree();
    // Looks for a new day; run by a timer, and by tests that move the clock.
    void checkDay();

private:
    void offer();

    LedgerDocument &m_document;
    QWidget *m_owner;
    std::function<void(const QString &)> m_tell;
    QTimer m_retry;
    QTimer m_dayTimer;
    QDate m_day;
    bool m_offering = false;
    // Occurrences put off in this run, as series ID and month.
    QSet<QPair<qint64, int>> m_postponed;
};
