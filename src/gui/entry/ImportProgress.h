// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>

class QBoxLayout;
class QProgressBar;
class QPushButton;
class QWidget;

// The progress bar and 停止 button of an import dialog: a long file is
// checked and written with the window still answering, and can be stopped.
class ImportProgress {
public:
    // Puts the row into layout before its last item (the dialog's buttons).
    ImportProgress(QWidget *dialog, QBoxLayout *layout);

    // While one lives: the row shown, the given controls still until it ends.
    class Busy {
    public:
        Busy(ImportProgress &progress, const QList<QWidget *> &controls);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        ImportProgress &m_progress;
        QList<QWidget *> m_stilled;
    };

    // Shows how far the work is and lets the window answer; false once stopped.
    bool report(qint64 done, qint64 total);
    // Stops the work under way; nothing when none is.
    void stop();
    // A close asked for while busy stops the work; true when the dialog is to
    // close once it has ended rather than now.
    bool deferClose();
    bool closeWhenStopped() const { return m_closeWhenStopped; }
    bool isBusy() const { return m_busy; }

private:
    QProgressBar *m_bar;
    QPushButton *m_stopButton;
    QElapsedTimer m_sinceReport;
    bool m_busy = false;
    bool m_stopped = false;
    bool m_closeWhenStopped = false;
};
