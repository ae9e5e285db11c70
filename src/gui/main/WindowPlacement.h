// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MainWindow;
class QWidget;

// Where the main window stands between runs, kept per data folder in the
// user's configuration folder (never in the ledger's own settings file), and
// how it stays on the screen once the window manager has put its frame round it.
namespace WindowPlacement {

// "<config folder>/<application id>/window.ini".
QString settingsPath();
// Puts the window where it was last closed with this data folder, or in the
// middle of its screen; either way it is kept on the screen, frame counted,
// from then on.
void restore(MainWindow *window, const QString &dataFolder);
// Remembers the window's size, position and maximised state for the folder.
void save(const QWidget *window, const QString &dataFolder);
// Moves a framed window whose frame sticks out of the screen area back in:
// the title bar and menu bar stay on the screen even when the window is
// taller than the area.
void keepOnScreen(QWidget *window);

}
