// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/WindowPlacement.h"

#include "gui/main/MainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

namespace {
// One group per data folder; a folder path cannot be a key itself (QSettings reads '/' as nesting).
QString groupFor(const QString &dataFolder)
{
    const QDir dir(dataFolder);
    const QString path = dir.exists() ? dir.canonicalPath() : dir.absolutePath();
    return QStringLiteral("folder-")
        + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The frame is only known once the window manager has put it round the shown
// window; the fit and the position made before it counted no title bar. The
// frame comes with the window's first exposure, or with a move or resize.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(MainWindow *window) : QObject(window), m_window(window) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (watched == m_window && type == QEvent::Show && m_window->windowHandle() && !m_handleWatched) {
            m_window->windowHandle()->installEventFilter(this);
            m_handleWatched = true;
        }
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Expose)
            && m_window->isVisible()) {
            const QSize frame = m_window->frameGeometry().size() - m_window->size();
            if (frame != m_frame) {
                m_frame = frame;
                // After Qt has finished with the event that brought the frame.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_window->fitInto(m_window->screen()->availableGeometry().size());
                        WindowPlacement::keepOnScreen(m_window);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow *m_window;
    QSize m_frame { -1, -1 };
    bool m_handleWatched = false;
};

// The screen that shows most of a place; none when no screen shows any of it.
QScreen *screenShowing(const QRect &place)
{
    QScreen *best = nullptr;
    qint64 shown = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(place);
        const qint64 size = qint64(common.width()) * common.height();
        if (size > shown) {
            shown = size;
            best = screen;
        }
    }
    return best;
}

// The corner that puts a frame inside an area: right and bottom first, so a
// frame larger than the area keeps its top-left corner on it.
QPoint inside(const QRect &frame, const QRect &area)
{
    return QPoint(std::max(std::min(frame.x(), area.right() + 1 - frame.width()), area.left()),
        std::max(std::min(frame.y(), area.bottom() + 1 - frame.height()), area.top()));
}

// Gives the window the size of a place and moves it onto the screen that shows
// most of it, keeping that size as far as the screen allows; false when no
// screen shows any of it (a screen since unplugged).
bool putOnScreen(QWidget *window, const QRect &place)
{
    const QScreen *screen = screenShowing(place);
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();
    const QSize size = place.size().boundedTo(area.size());
    window->resize(size);
    window->move(inside(QRect(place.topLeft(), size), area));
    return true;
}

void centre(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    window->move(area.center() - window->rect().center());
}

}

namespace WindowPlacement {

QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/")
        + QStringLiteral(LEDGER_APP_ID) + QStringLiteral("/window.ini");
}

void restore(MainWindow *window, const QString &dataFolder)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.beginGroup(groupFor(dataFolder));
    // The frame's corner and the client area's size: the frame of the next run
    // is not known before the window is shown.
    const QRect saved = settings.value(QStringLiteral("place")).toRect();
    if (saved.isValid() && putOnScreen(window, saved)) {
        if (settings.value(QStringLiteral("maximized")).toBool())
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        // Never closed with this folder, or its screen is gone: the middle of this one.
        centre(window);
    }
    window->installEventFilter(new FrameWatch(window));
}

void restoreBeside(MainWindow *window, const QRect &other, int opened)
{
    const QPoint step = kCascadeStep * opened;
    QRect next = other.translated(step);
    // Down and to the right; along a side where that would leave the screen, back the other way.
    if (const QScreen *screen = screenShowing(other)) {
        const QRect area = screen->availableGeometry();
        if (next.right() > area.right() && other.left() - step.x() >= area.left())
            next.moveLeft(other.left() - step.x());
        if (next.bottom() > area.bottom() && other.top() - step.y() >= area.top())
            next.moveTop(other.top() - step.y());
    }
    if (!putOnScreen(window, next))
        centre(window);
    window->installEventFilter(new FrameWatch(window));
}

QRect place(const QWidget *window)
{
    const QRect normal = window->normalGeometry();
    return window->isMaximized() && normal.isValid() ? normal : QRect(window->pos(), window->size());
}

void save(const QWidget *window, const QString &dataFolder)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.beginGroup(groupFor(dataFolder));
    // The folder itself, for a reader of the file; the group name is its hash.
    settings.setValue(QStringLiteral("folder"), QDir(dataFolder).absolutePath());
    settings.setValue(QStringLiteral("place"), place(window));
    settings.setValue(QStringLiteral("maximized"), window->isMaximized());
    settings.endGroup();
    settings.sync();
    // Losing the place of a window is no reason to stop the user at the end.
    if (settings.status() != QSettings::NoError)
        qWarning("Could not write %s", qPrintable(settingsPath()));
}

void keepOnScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QPoint place = inside(frame, window->screen()->availableGeometry());
    if (place != frame.topLeft())
        window->move(place);
}

}
