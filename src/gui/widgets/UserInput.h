// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QButtonGroup;
class QListWidget;
class QTabWidget;
class QWidget;

// Handlers run on the user's choices only; a change made by code runs nothing.

// An item of a list picked by a click, or reached with the keyboard.
void onUserPick(QListWidget *list, std::function<void()> handler);
// Another page chosen on its tab, with the keyboard or the mouse wheel.
void onUserPageChange(QTabWidget *tabs, std::function<void()> handler);
// Another button of a group chosen; a click on the one already chosen is no choice.
void onUserChoice(QButtonGroup *group, std::function<void()> handler);
// The window shown, or made the active window again (the user came back to it).
void onShownOrActivated(QWidget *window, std::function<void()> handler);
