#pragma once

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

// The outer size that goes with a client area.
QSize outerSize(const QSize &client);

WindowLayout windowLayout(const QSize &outer, int periodPanelWidth);

// Widths of the right-aligned panels for a page's width: they leave the
// calendar's and the statistics list's strips to their left.
int notesPanelWidth(int pageWidth);
int chartPanelWidth(int pageWidth);
