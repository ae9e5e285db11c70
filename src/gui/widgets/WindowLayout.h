// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSize>

// Where the main window's blocks go for a given outer window size. The sizes
// follow the window's outer width W and height H (frame, caption and menu
// bar included), as the window was designed.
struct WindowLayout {
    int totalsStripTop; // totals strip
    int totalsStripWidth;
    int periodPanelHeight; // right-hand column
    int periodPanelLeft;
    int pagesWidth;
    int pagesHeight;
};

// Outer size of the designed window and its client area; the difference is
// the frame, caption and menu bar the layout counts in.
inline constexpr QSize kDesignOuterSize(745, 582);
inline constexpr QSize kDesignClientSize(741, 528);

// Below this client area the period panel and the totals strip stop being usable.
inline constexpr QSize kSmallestClientSize(600, 400);
// The window's smallest client area on a screen area whose room for it is
// given: the designed size where it fits, never below the smallest usable one.
QSize minimumClientSize(const QSize &room);

// The outer size that goes with a client area.
QSize outerSize(const QSize &client);

WindowLayout windowLayout(const QSize &outer, int periodPanelWidth);

// The period panel below its designed height: the day list, which scrolls,
// gives up what the panel lacks, and the sort groups below it move up. Where
// that would leave fewer than six days in sight, the panel closes up instead:
// the year and month boxes go beside their labels and the sort items closer
// together; only then does the list shrink further.
struct PeriodPanelLayout {
    bool compact;
    int dayLabelTop;
    int dayListTop;
    int dayListHeight;
    int sortColumnTop;
    int sortItemPitch; // from one sort item to the next
    int sortColumnHeight;
    int sortOrderTop;
};
// dayRow: the height of a row of the day list; sortOrderHeight: of the sort
// order group, taller where its two items stand one above the other.
PeriodPanelLayout periodPanelLayout(int panelHeight, int dayRow, int sortOrderHeight);

// Widths of the right-aligned panels for a page's width: they leave the
// calendar's and the statistics list's strips to their left.
int notesPanelWidth(int pageWidth);
int chartPanelWidth(int pageWidth);

// Widths of the totals strip's value boxes (the database name first, then the
// five figures), each following its caption, within the room the captions
// leave. A box keeps its designed width unless its text needs more; a figure is
// never cut: the database name gives way first (it is elided), then figure
// boxes shrink to their texts, and when even that does not fit every figure
// box shrinks in proportion, its font with it.
QList<int> totalsBoxWidths(int room, int designWidth, const QList<int> &needed);
