#pragma once

#include <functional>

class QButtonGroup;
class QListWidget;

// Handlers run on the user's choices only; a change made by code runs nothing.

// An item of a list picked by a click, or reached with the keyboard.
void onUserPick(QListWidget *list, std::function<void()> handler);
// Another button of a group chosen; a click on the one already chosen is no choice.
void onUserChoice(QButtonGroup *group, std::function<void()> handler);
