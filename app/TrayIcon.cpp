#include "app/TrayIcon.h"

#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {
std::optional<bool> g_availableForTesting;
}

TTrayIcon::TTrayIcon(QWidget *window)
    : QObject(window), m_window(window), m_icon(new QSystemTrayIcon(window->windowIcon(), this))
{
    m_window->installEventFilter(this);
    connect(m_icon, &QSystemTrayIcon::activated, this, &TTrayIcon::iconActivated);
}

TTrayIcon::~TTrayIcon()
{
    m_icon->hide();
}

bool TTrayIcon::available()
{
    return g_availableForTesting ? *g_availableForTesting : QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::setAvailableForTesting(std::optional<bool> available)
{
    g_availableForTesting = available;
}

bool TTrayIcon::Visible() const
{
    return m_visible;
}

void TTrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    // Without a notification area there is nowhere to show the icon.
    m_icon->setVisible(visible && QSystemTrayIcon::isSystemTrayAvailable());
}

QString TTrayIcon::Hint() const
{
    return m_icon->toolTip();
}

void TTrayIcon::setHint(const QString &hint)
{
    m_icon->setToolTip(hint);
}

void TTrayIcon::setPopupMenu(QMenu *menu)
{
    m_popup = menu;
    setPopupMenuOn(m_popupOn);
}

void TTrayIcon::setPopupMenuOn(TrayMouse on)
{
    m_popupOn = on;
    // The shell opens a context menu itself on a right click.
    m_icon->setContextMenu(on == imRightClickUp ? m_popup : nullptr);
}

void TTrayIcon::Minimize()
{
    m_minimized = true;
    {
        const QScopedValueRollback busy(m_changingState, true);
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
    }
    if (Hide && available()) {
        // Hiding while the window system is still minimising the window confuses
        // some window managers; hide once the state change has gone through.
        QTimer::singleShot(0, this, [this] {
            if (m_minimized)
                m_window->hide();
        });
    }
    emit OnMinimize();
}

void TTrayIcon::Restore()
{
    m_minimized = false;
    {
        const QScopedValueRollback busy(m_changingState, true);
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    emit OnRestore();
}

bool TTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange && !m_changingState) {
        // The window's own minimise button and the system's restore.
        if (m_window->isMinimized() && !m_minimized)
            Minimize();
        else if (!m_window->isMinimized() && m_minimized && m_window->isVisible())
            Restore();
    }
    return QObject::eventFilter(watched, event);
}

TTrayIcon::TrayMouse TTrayIcon::mouseOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return imClick;
    case QSystemTrayIcon::DoubleClick:
        return imDoubleClick;
    case QSystemTrayIcon::Context:
        return imRightClickUp;
    default:
        return imNone;
    }
}

void TTrayIcon::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    const TrayMouse mouse = mouseOf(reason);
    if (mouse == imNone)
        return;
    if (mouse == RestoreOn)
        Restore();
    else if (mouse == m_popupOn && m_popup && mouse != imRightClickUp)
        m_popup->popup(QCursor::pos());
}
