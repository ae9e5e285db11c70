// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// Draws the rows of the chart page's statistics list: the item's text in the
// list's font at the top left of a 30-pixel row (taller by a line for each line
// a long text wraps onto), navy on the window colour, or in the highlight
// colours when selected.
class StatisticsListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;
    static inline const QColor kTextColour { 0, 0, 128 };

    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives the list this delegate, its font and its background.
    static void install(QListWidget *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
