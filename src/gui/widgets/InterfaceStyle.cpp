// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/InterfaceStyle.h"

#include <QPainter>
#include <QWidget>
#include <QStyleOption>

InterfaceStyle::InterfaceStyle() : QProxyStyle() { }

void InterfaceStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // A header section of the selection is marked "on", which the common style shows in bold.
    if (element == CE_HeaderLabel) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            QStyleOptionHeader plain = *header;
            plain.state &= ~State_On;
            return QProxyStyle::drawControl(element, &plain, painter, widget);
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize InterfaceStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    // A header measures each section in a bold copy of its font, so that a
    // section of the selection would not grow; measured by what is drawn
    // here, no bold face is loaded for it.
    if (type == CT_HeaderSection && widget) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            QStyleOptionHeader plain = *header;
            plain.fontMetrics = widget->fontMetrics();
            return QProxyStyle::sizeFromContents(type, &plain, size, widget);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void InterfaceStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *group = control == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox *>(option) : nullptr;
    if (!group || !(group->subControls & SC_GroupBoxLabel) || group->text.isEmpty())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // The frame and check box as the style draws them, the title in the box's own font.
    QStyleOptionGroupBox untitled = *group;
    untitled.subControls &= ~SC_GroupBoxLabel;
    QProxyStyle::drawComplexControl(control, &untitled, painter, widget);
    const QRect title = subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, widget);
    int flags = Qt::TextShowMnemonic | int(group->textAlignment);
    if (!styleHint(SH_UnderlineShortcut, group, widget))
        flags |= Qt::TextHideMnemonic;
    painter->save();
    if (widget)
        painter->setFont(widget->font());
    painter->setPen(group->palette.color(QPalette::WindowText));
    drawItemText(painter, title, flags, group->palette, group->state & State_Enabled, group->text,
        QPalette::WindowText);
    painter->restore();
}
