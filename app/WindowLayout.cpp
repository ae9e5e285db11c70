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

WindowLayout windowLayout(const QSize &outer, int panel8Width)
{
    const int w = outer.width();
    const int h = outer.height();
    WindowLayout l {};
    l.panel1Top = h - 86;
    l.panel1Width = w;
    l.panel8Height = h - 109;
    l.panel8Left = w - panel8Width;
    l.pagesWidth = w - panel8Width;
    l.pagesHeight = l.panel8Height - 7;
    return l;
}
