// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class MainWindow;
class QWidget;

// Where the main window stands between runs, kept per data folder in the
// user's configuration folder (never in the ledger's own settings file), and
// how it stays on the screen once the window manager has put its frame round it.
namespace WindowPlacement {

// "<config folder>/<application id>/window.ini".
QString settingsPath();
// Puts the window where it was last closed with this data folder, moved onto
// the screen with its size where part of it was off, or in the middle of its
// screen; either way it is kept on the screen, frame counted, from then on.
void restore(MainWindow *window, const QString &dataFolder);
// How far each window opened beside another one on the folder moves on: about
// a title bar, so the one below still shows its own.
constexpr QPoint kCascadeStep(32, 32);
// Puts a window opened while another stands at `other` (as place() gives it) a
// step down and to the right of it, `opened` steps for the opened-th such
// window, with the other's size; kept on the screen like restore().
void restoreBeside(MainWindow *window, const QRect &other, int opened);
// The frame's corner and the client area's size; a maximised window's normal place.
QRect place(const QWidget *window);
// Remembers the window's place and maximised state for the folder.
void save(const QWidget *window, const QString &dataFolder);
// Moves a framed window whose frame sticks out of the screen area back in:
// the title bar and menu bar stay on the screen even when the window is
// taller than the area.
void keepOnScreen(QWidget *window);

}
