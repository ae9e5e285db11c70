// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/WindowPlacement.h"

#include "gui/main/MainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QSettings>
#include <QStandardPaths>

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
    const QRect place = settings.value(QStringLiteral("place")).toRect();
    const QScreen *screen = place.isValid() ? QGuiApplication::screenAt(place.topLeft()) : nullptr;
    if (screen) {
        window->resize(place.size().boundedTo(screen->availableGeometry().size()));
        window->move(place.topLeft());
        if (settings.value(QStringLiteral("maximized")).toBool())
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        // Never closed with this folder, or its screen is gone: the middle of this one.
        const QRect area = window->screen()->availableGeometry();
        window->move(area.center() - window->rect().center());
    }
    window->installEventFilter(new FrameWatch(window));
}

void save(const QWidget *window, const QString &dataFolder)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.beginGroup(groupFor(dataFolder));
    // The folder itself, for a reader of the file; the group name is its hash.
    settings.setValue(QStringLiteral("folder"), QDir(dataFolder).absolutePath());
    const bool maximized = window->isMaximized();
    const QRect normal = window->normalGeometry();
    settings.setValue(QStringLiteral("place"),
        maximized && normal.isValid() ? normal : QRect(window->pos(), window->size()));
    settings.setValue(QStringLiteral("maximized"), maximized);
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
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint place = frame.topLeft();
    // Right and bottom first, so a window larger than the area keeps its top-left corner on it.
    place.setX(std::max(std::min(place.x(), area.right() + 1 - frame.width()), area.left()));
    place.setY(std::max(std::min(place.y(), area.bottom() + 1 - frame.height()), area.top()));
    if (place != frame.topLeft())
        window->move(place);
}

}
