// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/skin/ButtonReaction.h"

#include "gui/widgets/Messages.h"

namespace {
// The six messages a disabled button ignores completely.
bool isMouseMessage(unsigned msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}
}

bool buttonHandles(unsigned msg)
{
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_KEYDOWN:
    case WM_KEYUP:
        return true;
    default:
        return isMouseMessage(msg);
    }
}

bool glyphHandles(unsigned msg)
{
    // Losing the focus changes nothing on a glyph; the check messages do.
    if (msg == WM_KILLFOCUS)
        return false;
    return msg == BM_GETCHECK || msg == BM_SETCHECK || buttonHandles(msg);
}

ButtonReaction buttonReaction(unsigned msg, bool hot, bool down, bool focused, bool enabled)
{
    // Clearing both flags first means every reaction of a disabled button, painted or not, leaves
    // it neither hot nor down.
    if (!enabled) {
        hot = false;
        down = false;
        if (isMouseMessage(msg))
            return ButtonReaction { false, 0, false, false, false };
    }
    // The lambda captures hot and down by reference, so it reports the flags as cleared above.
    const auto paint = [&](int face, bool frame) { return ButtonReaction { true, face, frame, hot, down }; };
    ButtonReaction r;
    switch (msg) {
    case WM_SETFOCUS:
        return paint(1, true);
    case WM_KILLFOCUS:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        return paint(0, false);
    // Pressed wins over a visible focus, which wins over hot. A button that is hot and focused but
    // not down paints face 1 with the frame.
    case WM_PAINT:
        if (down)
            return paint(2, true);
        if (focused)
            return paint(1, true);
        return hot ? paint(1, false) : paint(0, false);
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
        r = paint(2, true);
        r.down = true;
        return r;
    case WM_KEYUP:
        r = paint(1, true);
        r.down = false;
        return r;
    case WM_LBUTTONUP:
        r = paint(1, false);
        r.down = false;
        return r;
    case WM_LBUTTONDBLCLK:
        return paint(1, true);
    // A move marks the button hot without painting, keeping down as it was.
    case WM_MOUSEMOVE:
        return ButtonReaction { false, 0, false, true, down };
    case CM_MOUSEENTER:
        r = paint(1, false);
        r.hot = true;
        return r;
    // Leaving paints the normal face and clears both flags, so a button left while held no longer
    // counts as down.
    case CM_MOUSELEAVE:
        return ButtonReaction { true, 0, false, false, false };
    // Any other message keeps both flags as they were.
    default:
        return ButtonReaction { false, 0, false, hot, down };
    }
}
