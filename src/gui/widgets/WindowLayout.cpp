// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/WindowLayout.h"

#include <algorithm>
#include <numeric>

QSize outerSize(const QSize &client)
{
    return client + (kDesignOuterSize - kDesignClientSize);
}

QSize minimumClientSize(const QSize &room)
{
    return kDesignClientSize.boundedTo(room).expandedTo(kSmallestClientSize);
}

PeriodPanelLayout periodPanelLayout(int panelHeight, int dayRow, int sortOrderHeight)
{
    // As designed: a 473-pixel panel, the day list at 128 and 116 high, the
    // sort column group 6 below it and 170 high (items 18 apart), the sort
    // order group 4 below that, 7 free at the foot.
    const auto below = [&](int listTop, int gap, int columnHeight) {
        return panelHeight - 7 - (listTop + gap + columnHeight + 4 + sortOrderHeight);
    };
    const int sixDays = 6 * dayRow + 4;
    PeriodPanelLayout l { false, 110, 128, 0, 0, 18, 170, 0 };
    l.dayListHeight = std::min(116, below(l.dayListTop, 6, l.sortColumnHeight));
    if (l.dayListHeight < sixDays) {
        l = { true, 50, 66, 0, 0, 16, 154, 0 };
        l.dayListHeight = std::clamp(below(l.dayListTop, 4, l.sortColumnHeight), 40, 116);
    }
    l.sortColumnTop = l.dayListTop + l.dayListHeight + (l.compact ? 4 : 6);
    l.sortOrderTop = l.sortColumnTop + l.sortColumnHeight + 4;
    return l;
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

QList<int> totalsBoxWidths(int room, int designWidth, const QList<int> &needed)
{
    QList<int> widths;
    for (int need : needed)
        widths << std::max(designWidth, need);
    const auto sum = [](const QList<int> &l, qsizetype from) { return std::accumulate(l.begin() + from, l.end(), 0); };
    if (needed.isEmpty() || sum(widths, 0) <= room)
        return widths;
    // The figures give up the designed room they do not use before the name
    // is cut; the name keeps at least its designed width.
    const int figuresNeed = sum(needed, 1);
    widths[0] = std::max(designWidth, std::min(widths[0], room - figuresNeed));
    const int figuresRoom = std::max(0, room - widths[0]);
    if (figuresNeed <= figuresRoom) {
        // Short figures give up the room they do not use; what is left is shared out.
        const int share = (figuresRoom - figuresNeed) / int(needed.size() - 1);
        for (qsizetype i = 1; i < needed.size(); ++i)
            widths[i] = needed[i] + share;
        return widths;
    }
    for (qsizetype i = 1; i < needed.size(); ++i)
        widths[i] = int(qint64(needed[i]) * figuresRoom / figuresNeed);
    return widths;
}
