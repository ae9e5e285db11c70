// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;
class QTimer;
class QWidget;

// The notification-area icon of the main window: minimises the application
// into the notification area and brings it back.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Mouse actions on the icon that can restore the window or open the menu.
    enum TrayMouse { NoAction, Click, DoubleClick, RightClickUp };

    // Watches window for the system's minimise and restore.
    explicit TrayIcon(QWidget *window);
    ~TrayIcon() override;

    // Whether the icon is wanted; it shows whenever a notification area is there.
    bool isVisible() const;
    void setVisible(bool visible);
    // Whether the icon is in a notification area now.
    bool isShown() const;
    QString hint() const;
    void setHint(const QString &hint);
    QMenu *popupMenu() const { return m_popup; }
    void setPopupMenu(QMenu *menu);
    TrayMouse popupMenuOn() const { return m_popupOn; }
    void setPopupMenuOn(TrayMouse on);

    // Hide the window while minimised, leaving only the icon.
    void setHideWhenMinimized(bool hide) { m_hideWhenMinimized = hide; }
    void setRestoreOn(TrayMouse on) { m_restoreOn = on; }
    TrayMouse restoreOn() const { return m_restoreOn; }

    // Minimises the window (hidden when so set and the icon is shown), then
    // raises minimized.
    void minimize();
    // Shows the window again in front, then raises restored.
    void restore();

    QSystemTrayIcon *icon() const { return m_icon; }

    // Whether icons can be shown; without a notification area a hidden
    // window could never be brought back, so it is only minimised.
    static bool available();
    // Tests choose the answer of available(); nullopt asks the system again.
    static void setAvailableForTesting(std::optional<bool> available);

signals:
    void minimized();
    void restored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the icon when a notification area has come, hides it when it has gone.
    void followNotificationArea();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    static TrayMouse mouseOf(QSystemTrayIcon::ActivationReason reason);

    QWidget *m_window;
    QSystemTrayIcon *m_icon;
    QTimer *m_watch;
    bool m_visible = false;
    QMenu *m_popup = nullptr;
    TrayMouse m_popupOn = RightClickUp;
    bool m_minimized = false;
    bool m_changingState = false;
    bool m_hideWhenMinimized = true;
    TrayMouse m_restoreOn = DoubleClick;
};
