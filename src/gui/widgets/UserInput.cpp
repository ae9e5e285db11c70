// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/UserInput.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <memory>

namespace {
// Marks the moment the user's input is being handled by the watched widgets,
// so that a change then comes from the user.
class InputWatch : public QObject {
public:
    InputWatch(QObject *parent, QList<QEvent::Type> types) : QObject(parent), m_types(std::move(types)) { }
    bool active = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Active from the watched event until the event loop next runs the zero-delay timer, so a
        // change signal sent while that event is handled sees true and one sent later by code sees
        // false.
        if (m_types.contains(event->type())) {
            active = true;
            QTimer::singleShot(0, this, [this] { active = false; });
        }
        // The event is never consumed; the widget handles it as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QEvent::Type> m_types;
};

class EventHook : public QObject {
public:
    EventHook(QObject *parent, QList<QEvent::Type> types, std::function<void()> handler)
        : QObject(parent), m_types(std::move(types)), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only events of the parent run the handler, although the hook is itself a filter.
        if (watched == parent() && m_types.contains(event->type()))
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QEvent::Type> m_types;
    std::function<void()> m_handler;
};
}

void onUserPick(QListWidget *list, std::function<void()> handler)
{
    // A click is reported by itemClicked; the keyboard moves the current row.
    auto *keys = new InputWatch(list, { QEvent::KeyPress });
    list->installEventFilter(keys);
    // A click runs the handler even on the row already current; a click moves the row without a
    // key press, so the handler does not run twice.
    QObject::connect(list, &QListWidget::itemClicked, list, [handler](QListWidgetItem *) { handler(); });
    QObject::connect(list, &QListWidget::currentRowChanged, list, [keys, handler](int) {
        if (keys->active)
            handler();
    });
}

void onUserPageChange(QTabWidget *tabs, std::function<void()> handler)
{
    // The tab bar receives the mouse and wheel events itself, so both it and the tab widget are
    // watched by the same flag.
    auto *input = new InputWatch(tabs, { QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::Wheel });
    tabs->installEventFilter(input);
    tabs->tabBar()->installEventFilter(input);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [input, handler](int) {
        if (input->active)
            handler();
    });
}

void onUserChoice(QButtonGroup *group, std::function<void()> handler)
{
    // Shared by both lambdas: the press records the id checked before the click changes it, e.g.
    // with 2 checked, clicking 2 runs nothing and clicking 3 runs the handler.
    auto before = std::make_shared<int>(group->checkedId());
    QObject::connect(group, &QButtonGroup::idPressed, group, [group, before](int) { *before = group->checkedId(); });
    QObject::connect(group, &QButtonGroup::idClicked, group, [before, handler](int id) {
        if (id != *before)
            handler();
    });
}

void onShownOrActivated(QWidget *window, std::function<void()> handler)
{
    // The hook is a child of the window and is deleted with it; first showing a window may send
    // both events and run the handler twice.
    window->installEventFilter(new EventHook(window, { QEvent::Show, QEvent::WindowActivate }, std::move(handler)));
}
