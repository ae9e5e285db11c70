#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;
class QWidget;

// The notification-area icon of the main window: minimises the application
// into the notification area and brings it back.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // Mouse actions on the icon that can restore the window or open the menu.
    enum TrayMouse { imNone, imClick, imDoubleClick, imRightClickUp };

    // Watches window for the system's minimise and restore.
    explicit TTrayIcon(QWidget *window);
    ~TTrayIcon() override;

    bool Visible() const;
    void setVisible(bool visible);
    QString Hint() const;
    void setHint(const QString &hint);
    QMenu *PopupMenu() const { return m_popup; }
    void setPopupMenu(QMenu *menu);
    TrayMouse PopupMenuOn() const { return m_popupOn; }
    void setPopupMenuOn(TrayMouse on);

    // Hide the window while minimised, leaving only the icon.
    bool Hide = true;
    TrayMouse RestoreOn = imDoubleClick;

    // Minimises the window (hidden when Hide is set and there is a
    // notification area), then raises OnMinimize.
    void Minimize();
    // Shows the window again in front, then raises OnRestore.
    void Restore();

    QSystemTrayIcon *icon() const { return m_icon; }

    // Whether icons can be shown; without a notification area a hidden
    // window could never be brought back, so it is only minimised.
    static bool available();
    // Tests choose the answer of available(); nullopt asks the system again.
    static void setAvailableForTesting(std::optional<bool> available);

signals:
    void OnMinimize();
    void OnRestore();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    static TrayMouse mouseOf(QSystemTrayIcon::ActivationReason reason);

    QWidget *m_window;
    QSystemTrayIcon *m_icon;
    bool m_visible = false;
    QMenu *m_popup = nullptr;
    TrayMouse m_popupOn = imRightClickUp;
    bool m_minimized = false;
    bool m_changingState = false;
};
