// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The platform's style, with the text it would embolden on its own (a group
// box's title, the header sections of a selected row or column) drawn in the
// widget's own weight: a bold face is then loaded only where a layout asks for it.
class InterfaceStyle : public QProxyStyle {
    Q_OBJECT
public:
    InterfaceStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget = nullptr) const override;
};
