// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs a handler; an error it raises is shown by the default error display and
// goes no further, so no exception ever reaches Qt.
void runGuarded(const std::function<void()> &handler);

// Wraps a handler for connect(): the slot runs it through runGuarded. The
// handler takes no arguments; it reads what it needs from its controls.
template <class F>
auto guarded(F handler)
{
    return [handler]() { runGuarded(handler); };
}
