// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a skinned push button answers one message: what it paints, then what
// its two flags become. Kept apart from any window so it can be checked alone.
struct ButtonReaction {
    bool paint = false; // false: nothing is drawn
    int face = 0; // 0 normal, 1 hot, 2 pressed
    bool frame = false; // focus frame over the caption
    bool hot = false; // flags afterwards
    bool down = false;

    bool operator==(const ButtonReaction &) const = default;
};

// Whether a skinned push button reacts to the message at all.
bool buttonHandles(unsigned msg);
// Whether a skinned radio button or check box reacts to the message.
bool glyphHandles(unsigned msg);

// The reaction to a message of the push button's set; a message outside the
// set paints nothing and leaves the flags. A repaint keeps the focus frame of
// a focused button in sight; a disabled button reacts to no mouse message.
ButtonReaction buttonReaction(unsigned msg, bool hot, bool down, bool focused = false, bool enabled = true);
