#pragma once

#include <array>

class QWidget;
class TControlSubClass;

// Finds the push buttons, radio buttons and check boxes of one window and puts
// each under a subclasser. It only finds and attaches: the window owns the
// subclassers, the slots here are references.
class NaturalSkin {
public:
    static constexpr int Capacity = 512;

    explicit NaturalSkin(QWidget *form);

    // Skins every matching control of the window; call once, after the
    // window's controls exist and before it is first shown.
    void Apply();

    std::array<TControlSubClass *, Capacity> SubClasses {};
    QWidget *const Form;
    int Count = 0;
};
