// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/skin/ButtonLayout.h"

namespace {
// A 12-pixel square of the 36x36 face, with columns and rows 0 to 2; cell(2, 1) is QRect(24, 12,
// 12, 12).
QRect cell(int column, int row)
{
    return QRect(column * kCell, row * kCell, kCell, kCell);
}
}

// The centre tile fills the whole button first, then come the top, bottom, left and right edges,
// then the four corners last so they cover the edge tiles. The loops run up to w inclusive: for w
// = 30 the tiles start at x = 0, 12 and 24, and the last one overhangs by six pixels.
QList<TileCopy> buttonTiles(int w, int h)
{
    QList<TileCopy> out;
    for (int x = 0; x <= w; x += kCell)
        for (int y = 0; y <= h; y += kCell)
            out << TileCopy { cell(1, 1), QPoint(x, y) };
    for (int x = 0; x <= w; x += kCell)
        out << TileCopy { cell(1, 0), QPoint(x, 0) };
    for (int x = 0; x <= w; x += kCell)
        out << TileCopy { cell(1, 2), QPoint(x, h - kCell) };
    for (int y = 0; y <= h; y += kCell)
        out << TileCopy { cell(0, 1), QPoint(0, y) };
    for (int y = 0; y <= h; y += kCell)
        out << TileCopy { cell(2, 1), QPoint(w - kCell, y) };
    out << TileCopy { cell(0, 0), QPoint(0, 0) } << TileCopy { cell(0, 2), QPoint(0, h - kCell) }
        << TileCopy { cell(2, 0), QPoint(w - kCell, 0) } << TileCopy { cell(2, 2), QPoint(w - kCell, h - kCell) };
    return out;
}

QPoint captionOrigin(QSize button, QSize text, int face)
{
    // C++ division truncates toward zero, as the layout wants for a caption wider than the button.
    QPoint p((button.width() - text.width()) / 2, (button.height() - text.height()) / 2);
    if (face == 2)
        p += QPoint(1, 1);
    return p;
}
