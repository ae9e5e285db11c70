/*
 * Adds the designed frame to a client size and derives each block's place by fixed offsets from
 * the outer size. At the designed 745×582 the totals strip top is 582 - 86 = 496, and the panel
 * widths are the page width less a fixed strip.
 */
#include "app/WindowLayout.h"

QSize outerSize(const QSize &client)
{
    return client + (kDesignOuterSize - kDesignClientSize);
}

int notesPanelWidth(int pageWidth)
{
    return pageWidth - 280;
}

int chartPanelWidth(int pageWidth)
{
    return pageWidth - 144;
}

WindowLayout windowLayout(const QSize &outer, int periodPanelWidth)
{
    const int w = outer.width();
    const int h = outer.height();
    WindowLayout l {};
    l.totalsStripTop = h - 86;
    l.totalsStripWidth = w;
    l.periodPanelHeight = h - 109;
    l.periodPanelLeft = w - periodPanelWidth;
    l.pagesWidth = w - periodPanelWidth;
    l.pagesHeight = l.periodPanelHeight - 7;
    return l;
}
