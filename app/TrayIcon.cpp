/*
 * Keeps a window and its notification-area icon in step. minimize and restore change the window
 * state under a busy flag, and the event filter turns state changes made by the window system into
 * the same calls. Icon clicks are mapped to restoring or to the popup menu. m_minimized holds the
 * state the icon believes the window is in, so repeated events do not act twice. A process-wide
 * override fixes the answer of available() for tests.
 */
#include "app/TrayIcon.h"

#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {
std::optional<bool> g_availableForTesting;
}

TrayIcon::TrayIcon(QWidget *window)
    : QObject(window), m_window(window), m_icon(new QSystemTrayIcon(window->windowIcon(), this))
{
    m_window->installEventFilter(this);
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::iconActivated);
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
    // Without a notification area there is nowhere to show the icon.
    m_icon->setVisible(visible && QSystemTrayIcon::isSystemTrayAvailable());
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
    // Re-applied so that a menu set after its trigger still becomes the icon's context menu when
    // the trigger is a right click.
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
        // The rollback sets m_changingState for this block only, so eventFilter ignores the
        // WindowStateChange that setWindowState sends instead of calling minimize again.
        const QScopedValueRollback busy(m_changingState, true);
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
    }
    if (m_hideWhenMinimized && available()) {
        // Hiding while the window system is still minimising the window confuses
        // some window managers; hide once the state change has gone through.
        QTimer::singleShot(0, this, [this] {
            // If restore ran before this queued call, m_minimized is false and the window that was
            // brought back is not hidden.
            if (m_minimized)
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
    // Only state changes the filter did not cause itself are handled; a restore also needs the
    // window visible, so a stray event does not show a hidden window.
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
    // The restore trigger is tested first, so if it equals the popup trigger a click restores;
    // right clicks are left to the context menu set in setPopupMenuOn.
    if (mouse == m_restoreOn)
        restore();
    else if (mouse == m_popupOn && m_popup && mouse != RightClickUp)
        m_popup->popup(QCursor::pos());
}
