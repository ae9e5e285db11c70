// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/skin/SkinManager.h"

#include "gui/widgets/Controls.h"
#include "gui/skin/SkinnedButtonPainter.h"

#include <QWidget>

namespace {
// A control of a window inside this one (a dialog parented to it) belongs to
// that window, not to this one.
bool inOwnWindow(const QWidget *form, const QWidget *w)
{
    for (const QWidget *p = w; p && p != form; p = p->parentWidget())
        if (p->isWindow())
            return false;
    return true;
}
}

SkinManager::SkinManager(QWidget *window) : m_window(window) { }

void SkinManager::apply()
{
    // The window's components in creation order; the subclassers created
    // below are no widgets and never come up in this list.
    const QList<QWidget *> components = m_window->findChildren<QWidget *>();
    for (QWidget *component : components) {
        if (!inOwnWindow(m_window, component))
            continue;
        const QLatin1String name(component->metaObject()->className());
        WindowProcedure *windowProc = nullptr;
        auto attach = [&](const char *kind) {
            auto *sub = new SkinnedButtonPainter(m_window);
            // Past the last slot a control is still skinned, only not recorded.
            if (m_count < Capacity)
                m_painters[std::size_t(m_count)] = sub;
            sub->setControlClass(QString::fromLatin1(kind));
            return sub;
        };
        SkinnedButtonPainter *sub = nullptr;
        if (name == QLatin1String("SkinnablePushButton")) {
            auto *control = static_cast<SkinnablePushButton *>(component);
            sub = attach("SkinnablePushButton");
            sub->attach(control);
            windowProc = &control->windowProc();
        } else if (name == QLatin1String("SkinnableRadioButton")) {
            auto *control = static_cast<SkinnableRadioButton *>(component);
            sub = attach("SkinnableRadioButton");
            sub->attach(control);
            windowProc = &control->windowProc();
        } else if (name == QLatin1String("SkinnableCheckBox")) {
            auto *control = static_cast<SkinnableCheckBox *>(component);
            sub = attach("SkinnableCheckBox");
            sub->attach(control);
            windowProc = &control->windowProc();
        } else {
            continue;
        }
        sub->setup();
        sub->hookWindowProc(*windowProc);
        // Qt widgets are always drawn double-buffered; the request is recorded.
        component->setProperty("doubleBuffered", true);
        component->repaint();
        if (m_count < Capacity)
            ++m_count;
    }
}
