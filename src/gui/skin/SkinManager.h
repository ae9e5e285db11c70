// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class QWidget;
class SkinnedButtonPainter;

// Finds the push buttons, radio buttons and check boxes of one window and puts
// each under a painter. It only finds and attaches: the window owns the
// painters, the slots here are references.
class SkinManager {
public:
    static constexpr int Capacity = 512;

    explicit SkinManager(QWidget *window);

    // Skins every matching control of the window; call once, after the
    // window's controls exist and before it is first shown.
    void apply();

    const std::array<SkinnedButtonPainter *, Capacity> &painters() const { return m_painters; }
    int count() const { return m_count; }

private:
    std::array<SkinnedButtonPainter *, Capacity> m_painters {};
    QWidget *const m_window;
    int m_count = 0;
};
