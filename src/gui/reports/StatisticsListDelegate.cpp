// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/StatisticsListDelegate.h"

#include "gui/widgets/Colours.h"

#include <QListWidget>
#include <QPainter>

#include <algorithm>

void StatisticsListDelegate::install(QListWidget *list)
{
    QFont font(QStringLiteral("標楷體"));
    font.setPixelSize(17);
    font.setBold(true);
    list->setFont(font);
    setColour(list, { QPalette::Base }, kWindowColour);
    setColour(list, { QPalette::Text }, kTextColour);
    // A long name (English ones are) takes a second line rather than being cut.
    list->setWordWrap(true);
    // Without a horizontal scroll bar, the viewport width is the width that sizeHint wraps text
    // to.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate's parent is the list; sizeHint finds the viewport width through it.
    list->setItemDelegate(new StatisticsListDelegate(list));
}

void StatisticsListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    painter->save();
    // The clip keeps text that wraps taller than the row from spilling onto its neighbour.
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : kTextColour);
    painter->drawText(
        option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize StatisticsListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *list = qobject_cast<const QListWidget *>(parent());
    // The default size hint's width serves when the delegate is not on a QListWidget.
    const int width = list ? list->viewport()->width() : QStyledItemDelegate::sizeHint(option, index).width();
    const QFontMetrics metrics(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    // One line keeps the designed row; each further line adds its own height.
    const int lines = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height()
        / std::max(1, metrics.lineSpacing());
    return QSize(width, kRowHeight + std::max(0, lines - 1) * metrics.lineSpacing());
}
