// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class DatabaseLock;
class QLocalServer;

// One window per data folder. The first start takes the folder's lock and
// listens; a later start finds the lock taken, asks the holder to bring its
// window to the front and ends. The kernel lets go of the lock when its holder
// dies, so a crashed window never blocks the next start.
class SingleWindow : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This process keeps the folder's window and answers later starts.
        Taken,
        // A window already open on the folder was asked to the front.
        HandedOver,
        // The folder's window could not be reached (or no lock could be made):
        // this process opens a window all the same.
        Unreachable,
    };

    explicit SingleWindow(QObject *parent = nullptr);
    ~SingleWindow() override;

    // Decides the race for the folder's window; waits at most a few seconds
    // for a window that is still starting.
    Claim claim(const QString &dataFolder);

    // Where the window that holds the folder stands, for one opened beside it
    // (--new-instance), and how many were opened beside it before, this one
    // counted; no place when no window holds the folder or it does not answer.
    struct Place {
        QRect place;
        int opened = 0;
    };
    static Place askPlace(const QString &dataFolder);
    // How the holder learns its window's place when a window opened beside it asks.
    void answerPlaceWith(std::function<QRect()> place);

    // Where the lock and the socket of a folder live: the user's runtime folder.
    static QString baseName(const QString &dataFolder);

signals:
    // A later start asked for the window.
    void bringToFront();

private:
    void answer();

    std::unique_ptr<DatabaseLock> m_lock;
    QLocalServer *m_server = nullptr;
    std::function<QRect()> m_place;
    int m_opened = 0;
};
