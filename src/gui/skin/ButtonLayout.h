// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the 12-pixel cells of a 36x36 button face go on a button: the copies
// in the order they are drawn, later ones over earlier ones. Nothing is scaled;
// a tile that reaches past the button is cut off by the buffer.
struct TileCopy {
    QRect source;
    QPoint target;

    bool operator==(const TileCopy &) const = default;
};

constexpr int kCell = 12;

QList<TileCopy> buttonTiles(int width, int height);

// Top-left of the caption text; a pressed face moves it one pixel down and right.
QPoint captionOrigin(QSize button, QSize text, int face);
