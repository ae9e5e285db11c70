// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/TrayIcon.h"

#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {
std::optional<bool> g_availableForTesting;
// A panel that starts with the session shows up within seconds; later the
// look is rare, so an idle program is not woken for it.
constexpr int kFirstLookMs = 1000;
constexpr int kLastLookMs = 30000;
constexpr int kLookSlowdown = 4;
}

TrayIcon::TrayIcon(QWidget *window)
    : QObject(window), m_window(window), m_icon(new QSystemTrayIcon(window->windowIcon(), this)),
      m_watch(new QTimer(this))
{
    m_window->installEventFilter(this);
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::iconActivated);
    // A panel may start after the program or go away; Qt reports neither, so
    // look now and then, less and less often while nothing changes.
    m_watch->setSingleShot(true);
    connect(m_watch, &QTimer::timeout, this, [this] {
        const bool before = m_icon->isVisible();
        followNotificationArea();
        const int next = m_icon->isVisible() != before ? kFirstLookMs
                                                        : std::min(m_watch->interval() * kLookSlowdown, kLastLookMs);
        m_watch->start(next);
    });
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
}

bool TrayIcon::available()
{
    return g_availableForTesting ? *g_availableForTesting : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setAvailableForTesting(std::optional<bool> available)
{
    g_availableForTesting = available;
}

bool TrayIcon::isVisible() const
{
    return m_visible;
}

void TrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    if (visible)
        m_watch->start(kFirstLookMs);
    else
        m_watch->stop();
    followNotificationArea();
}

bool TrayIcon::isShown() const
{
    return m_icon->isVisible();
}

void TrayIcon::followNotificationArea()
{
    // Without a notification area there is nowhere to show the icon.
    const bool show = m_visible && available();
    if (show != m_icon->isVisible())
        m_icon->setVisible(show);
    // A window hidden by its icon would be lost with the icon: back on the task bar.
    if (!show && m_minimized && !m_window->isVisible())
        m_window->showMinimized();
}

QString TrayIcon::hint() const
{
    return m_icon->toolTip();
}

void TrayIcon::setHint(const QString &hint)
{
    m_icon->setToolTip(hint);
}

void TrayIcon::setPopupMenu(QMenu *menu)
{
    m_popup = menu;
    setPopupMenuOn(m_popupOn);
}

void TrayIcon::setPopupMenuOn(TrayMouse on)
{
    m_popupOn = on;
    // The shell opens a context menu itself on a right click.
    m_icon->setContextMenu(on == RightClickUp ? m_popup : nullptr);
}

void TrayIcon::minimize()
{
    m_minimized = true;
    {
        const QScopedValueRollback busy(m_changingState, true);
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
    }
    if (m_hideWhenMinimized && isShown()) {
        // Hiding while the window system is still minimising the window confuses
        // some window managers; hide once the state change has gone through.
        QTimer::singleShot(0, this, [this] {
            if (m_minimized && isShown())
                m_window->hide();
        });
    }
    emit minimized();
}

void TrayIcon::restore()
{
    m_minimized = false;
    {
        const QScopedValueRollback busy(m_changingState, true);
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    emit restored();
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    // The user is at the window, when the notification area matters most: look again soon.
    if (watched == m_window && m_visible && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show)
        && m_watch->interval() > kFirstLookMs)
        m_watch->start(kFirstLookMs);
    if (watched == m_window && event->type() == QEvent::WindowStateChange && !m_changingState) {
        // The window's own minimise button and the system's restore.
        if (m_window->isMinimized() && !m_minimized)
            minimize();
        else if (!m_window->isMinimized() && m_minimized && m_window->isVisible())
            restore();
    }
    return QObject::eventFilter(watched, event);
}

TrayIcon::TrayMouse TrayIcon::mouseOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return Click;
    case QSystemTrayIcon::DoubleClick:
        return DoubleClick;
    case QSystemTrayIcon::Context:
        return RightClickUp;
    default:
        return NoAction;
    }
}

void TrayIcon::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    const TrayMouse mouse = mouseOf(reason);
    if (mouse == NoAction)
        return;
    // D-Bus notification areas report every click as one activation and never a
    // double click, so a single click brings a hidden or minimised window back too.
    if (mouse == m_restoreOn || (mouse == Click && m_minimized))
        restore();
    else if (mouse == m_popupOn && m_popup && mouse != RightClickUp)
        m_popup->popup(QCursor::pos());
}
