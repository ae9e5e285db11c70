// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/StatisticsListDelegate.h"

#include "gui/widgets/Colours.h"

#include <QListWidget>
#include <QPainter>

void StatisticsListDelegate::install(QListWidget *list)
{
    QFont font(QStringLiteral("標楷體"));
    font.setPixelSize(17);
    font.setBold(true);
    list->setFont(font);
    setColour(list, { QPalette::Base }, kWindowColour);
    setColour(list, { QPalette::Text }, kTextColour);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new StatisticsListDelegate(list));
}

void StatisticsListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : kTextColour);
    painter->drawText(
        option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize StatisticsListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}
