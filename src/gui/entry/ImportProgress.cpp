// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/ImportProgress.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

ImportProgress::ImportProgress(QWidget *dialog, QBoxLayout *layout)
    : m_bar(new QProgressBar(dialog)),
      m_stopButton(new QPushButton(QCoreApplication::translate("ImportProgress", "停止"), dialog))
{
    m_bar->setObjectName(QStringLiteral("progressBar"));
    // The range 0 to 1000 shows progress in tenths of a percent.
    m_bar->setRange(0, 1000);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_stopButton);
    // The row goes before the layout's last item, and both widgets stay hidden until a Busy
    // starts.
    layout->insertLayout(layout->count() - 1, row);
    m_bar->hide();
    m_stopButton->hide();
    QObject::connect(m_stopButton, &QPushButton::clicked, m_stopButton, [this] { stop(); });
}

ImportProgress::Busy::Busy(ImportProgress &progress, const QList<QWidget *> &controls) : m_progress(progress)
{
    // Only controls that were enabled are stilled and later re-enabled, so controls disabled
    // beforehand stay disabled.
    for (QWidget *w : controls)
        if (w->isEnabled()) {
            w->setEnabled(false);
            m_stilled << w;
        }
    progress.m_busy = true;
    // A new run starts with no stop or deferred close pending.
    progress.m_stopped = false;
    progress.m_closeWhenStopped = false;
    progress.m_bar->setValue(0);
    progress.m_bar->show();
    progress.m_stopButton->show();
    progress.m_sinceReport.invalidate();
}

ImportProgress::Busy::~Busy()
{
    for (QWidget *w : m_stilled)
        w->setEnabled(true);
    m_progress.m_bar->hide();
    m_progress.m_stopButton->hide();
    m_progress.m_busy = false;
}

bool ImportProgress::report(qint64 done, qint64 total)
{
    // At the start, the end and every tenth of a second: more would slow the work down.
    if (!m_sinceReport.isValid() || m_sinceReport.elapsed() >= 100 || done == total) {
        // For example, 250 of 1000 done gives 250; a total of 0 shows the bar full. processEvents
        // lets a 停止 click run stop, and the return value then reports it.
        m_bar->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        QCoreApplication::processEvents();
        m_sinceReport.start();
    }
    return !m_stopped;
}

void ImportProgress::stop()
{
    // A click while no work runs leaves the flag false.
    m_stopped = m_busy;
}

bool ImportProgress::deferClose()
{
    if (!m_busy)
        return false;
    // The work stops at its next report, and closeWhenStopped tells the dialog to close once Busy
    // has ended.
    m_stopped = true;
    m_closeWhenStopped = true;
    return true;
}
