// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleWindow.h"

#include "core/store/DatabaseLock.h"
#include "core/util/Exception.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
// The protocol is one line each way. A later start sends this request, and only a reply that
// begins with kAnswer counts as handed over. The newline lets the holder wait for a whole line
// with canReadLine before it acts.
const QByteArray kRequest = "show\n";
const QByteArray kAnswer = "shown\n";
// Asked for by a window opening beside the holder's; the answer is "place X Y
// WIDTH HEIGHT OPENED".
const QByteArray kPlaceRequest = "place\n";
// The trailing space matters. askPlace drops exactly this prefix and splits the rest on single
// spaces into the five numbers.
const QByteArray kPlaceAnswer = "place ";
// A window that does not answer this soon is busy or gone: open where the folder's window was left.
constexpr int kPlaceMs = 2000;
// Long enough for a first window that is still opening its ledger.
constexpr int kReachMs = 10000;
}

SingleWindow::SingleWindow(QObject *parent) : QObject(parent) { }

SingleWindow::~SingleWindow()
{
    // The socket goes before the lock, so the next holder never finds ours.
    delete m_server;
    m_server = nullptr;
}

// An existing folder is reduced to its canonical path, so a relative spelling and the real path
// give one name. A folder that does not exist yet falls back to its absolute path. Only the first
// 16 hex digits of the SHA-1 are kept.
QString SingleWindow::baseName(const QString &dataFolder)
{
    const QDir dir(dataFolder);
    const QString path = dir.exists() ? dir.canonicalPath() : dir.absolutePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/")
        + QStringLiteral(LEDGER_APP_ID) + QStringLiteral("-") + QString::fromLatin1(hash);
}

SingleWindow::Claim SingleWindow::claim(const QString &dataFolder)
{
    const QString base = baseName(dataFolder);
    const QString socketPath = base + QStringLiteral(".socket");
    // Each round tries the lock first, so a holder that dies while this start waits lets this
    // process take the folder in the next round. The loop ends when the lock is taken, the holder
    // answers, or kReachMs passes.
    const QDeadlineTimer deadline(kReachMs);
    do {
        try {
            // A null lock means another process holds the folder. An Exception means no lock could
            // be made at all, and the caller opens a window without coordinating.
            m_lock = DatabaseLock::tryLock(base + QStringLiteral(".window"), DatabaseLock::Exclusive);
        } catch (const Exception &) {
            return Claim::Unreachable;
        }
        if (m_lock) {
            // Whatever socket is there belonged to a holder that has died.
            QLocalServer::removeServer(socketPath);
            m_server = new QLocalServer;
            // UserAccessOption limits connections to the same user.
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            connect(m_server, &QLocalServer::newConnection, this, &SingleWindow::answer);
            // If listening fails, the lock is still held, but no later start can reach this
            // window.
            if (!m_server->listen(socketPath)) {
                qWarning("Cannot listen on %s: %s", qPrintable(socketPath), qPrintable(m_server->errorString()));
                return Claim::Unreachable;
            }
            return Claim::Taken;
        }
        // The holder may still be on its way to listening.
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        // Each connect attempt gets 500 ms. The read waits until at least kAnswer's size has
        // arrived or the overall deadline runs out, so a slow holder still counts within kReachMs.
        if (socket.waitForConnected(500)) {
            socket.write(kRequest);
            socket.waitForBytesWritten(1000);
            while (socket.bytesAvailable() < kAnswer.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
                ;
            // A wrong reply or a dropped connection falls through to another round after 100 ms.
            if (socket.readAll().startsWith(kAnswer))
                return Claim::HandedOver;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return Claim::Unreachable;
}

// Any failure gives an empty Place (a null rectangle and opened 0). Failures are: no connection
// within kPlaceMs, no line, the wrong prefix, not exactly five integers, a width or height below
// 1, or a count below 1. For example, "place 10 20 800 600 2" gives the rectangle at 10,20 of
// 800×600 and opened 2.
SingleWindow::Place SingleWindow::askPlace(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.connectToServer(baseName(dataFolder) + QStringLiteral(".socket"));
    if (!socket.waitForConnected(kPlaceMs))
        return {};
    socket.write(kPlaceRequest);
    socket.waitForBytesWritten(kPlaceMs);
    // The read gets its own kPlaceMs after the write, so one call can take up to about three times
    // kPlaceMs.
    const QDeadlineTimer deadline(kPlaceMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QByteArray line = socket.readLine().trimmed();
    if (!line.startsWith(kPlaceAnswer))
        return {};
    const QList<QByteArray> numbers = line.mid(kPlaceAnswer.size()).split(' ');
    if (numbers.size() != 5)
        return {};
    int n[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        n[i] = numbers[i].toInt(&ok);
        if (!ok)
            return {};
    }
    const QRect place(n[0], n[1], n[2], n[3]);
    if (!place.isValid() || n[4] < 1)
        return {};
    return { place, n[4] };
}

// The holder calls this callback once per place request. Until it is set, place requests get no
// reply and the asker gets an empty Place.
void SingleWindow::answerPlaceWith(std::function<QRect()> place)
{
    m_place = std::move(place);
}

void SingleWindow::answer()
{
    // Drains every pending connection. Each socket deletes itself once it disconnects.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The handler answers one line and then disconnects, so one connection carries one
        // request. An unknown line gets no reply, only the disconnect.
        const auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request == kRequest) {
                emit bringToFront();
                socket->write(kAnswer);
            } else if (request == kPlaceRequest && m_place) {
                const QRect place = m_place();
                socket->write(kPlaceAnswer + QByteArray::number(place.x()) + ' ' + QByteArray::number(place.y()) + ' '
                    + QByteArray::number(place.width()) + ' ' + QByteArray::number(place.height()) + ' '
                    + QByteArray::number(++m_opened) + '\n');
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // The request may have come with the connection.
        read();
    }
}
