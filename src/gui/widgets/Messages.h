// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

class QEvent;

// Message numbers as the Windows headers define them, for the events a
// window procedure of the controls sees.
enum : unsigned {
    WM_NULL = 0x0000,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_ERASEBKGND = 0x0014,
    WM_NCPAINT = 0x0085,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    CM_MOUSEENTER = 0xB013,
    CM_MOUSELEAVE = 0xB014,
};

// Check states carried by BM_SETCHECK.
enum : unsigned { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// One message of a control. Events without a number of their own come as
// WM_NULL with the Qt event type in WParam; Event is the Qt event behind the
// message, or null when there is none (BM_SETCHECK).
struct WindowMessage {
    unsigned Msg = WM_NULL;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
    QEvent *Event = nullptr;
};

// A control's window procedure; a hook keeps the one it replaces and calls it.
using WindowProcedure = std::function<void(WindowMessage &)>;
