#include "skin/NaturalSkin.h"

#include "platform/Controls.h"
#include "skin/TControlSubClass.h"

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

NaturalSkin::NaturalSkin(QWidget *form) : Form(form) { }

void NaturalSkin::Apply()
{
    // The window's components in creation order; the subclassers created
    // below are no widgets and never come up in this list.
    const QList<QWidget *> components = Form->findChildren<QWidget *>();
    for (QWidget *component : components) {
        if (!inOwnWindow(Form, component))
            continue;
        const QLatin1String name(component->metaObject()->className());
        TWndMethod *windowProc = nullptr;
        auto attach = [&](const char *kind) {
            auto *sub = new TControlSubClass(Form);
            // Past the last slot a control is still skinned, only not recorded.
            if (Count < Capacity)
                SubClasses[std::size_t(Count)] = sub;
            sub->ControlClass = QString::fromLatin1(kind);
            return sub;
        };
        TControlSubClass *sub = nullptr;
        if (name == QLatin1String("TButton")) {
            auto *control = static_cast<TButton *>(component);
            sub = attach("TButton");
            sub->Button = control;
            windowProc = &control->WindowProc;
        } else if (name == QLatin1String("TRadioButton")) {
            auto *control = static_cast<TRadioButton *>(component);
            sub = attach("TRadioButton");
            sub->RadioButton = control;
            windowProc = &control->WindowProc;
        } else if (name == QLatin1String("TCheckBox")) {
            auto *control = static_cast<TCheckBox *>(component);
            sub = attach("TCheckBox");
            sub->CheckBox = control;
            windowProc = &control->WindowProc;
        } else {
            continue;
        }
        sub->Setup();
        sub->HookWindowProc(*windowProc);
        // Qt widgets are always drawn double-buffered; the request is recorded.
        component->setProperty("doubleBuffered", true);
        component->repaint();
        if (Count < Capacity)
            ++Count;
    }
}
