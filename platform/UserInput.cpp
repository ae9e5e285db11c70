/*
 * Connects handlers that run on user actions only: a list click, a row change during a key press,
 * or a group click landing on a button other than the one checked at press. Changes made by code
 * run nothing.
 */
#include "platform/UserInput.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <memory>

namespace {
// Marks the moment a key is being handled by the list, so that a row change
// then comes from the user.
class KeyWatch : public QObject {
public:
    using QObject::QObject;
    bool active = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            active = true;
            // Cleared on the next event-loop pass, after the list has handled the key and emitted
            // its row change.
            QTimer::singleShot(0, this, [this] { active = false; });
        }
        return QObject::eventFilter(watched, event);
    }
};
}

void onUserPick(QListWidget *list, std::function<void()> handler)
{
    // Parented to the list, so it is deleted with it.
    auto *keys = new KeyWatch(list);
    list->installEventFilter(keys);
    QObject::connect(list, &QListWidget::itemClicked, list, [handler](QListWidgetItem *) { handler(); });
    QObject::connect(list, &QListWidget::currentRowChanged, list, [keys, handler](int) {
        if (keys->active)
            handler();
    });
}

void onUserChoice(QButtonGroup *group, std::function<void()> handler)
{
    // Shared by both lambdas. It is taken at press, before the click changes the checked button.
    auto before = std::make_shared<int>(group->checkedId());
    QObject::connect(group, &QButtonGroup::idPressed, group, [group, before](int) { *before = group->checkedId(); });
    QObject::connect(group, &QButtonGroup::idClicked, group, [before, handler](int id) {
        if (id != *before)
            handler();
    });
}
