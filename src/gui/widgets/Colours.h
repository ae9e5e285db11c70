// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <initializer_list>

class QWidget;

// The light blue behind the program's windows, lists and chart.
inline const QColor kWindowColour(216, 228, 248);

// Sets the given roles of a widget's own palette to colour; the other roles
// stay as the widget had them.
void setColour(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour);

// Sets background roles (Window, Base, Button, Highlight, ...) to a fixed
// colour together with the text role drawn on each, so that the widget reads
// the same on a light or a dark desktop palette.
void setBackground(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour);

// The contrast ratio of two colours, 1 to 21, as accessibility guidelines measure it.
double contrastRatio(const QColor &a, const QColor &b);
// preferred when it reads well on background, else black or white, whichever reads better.
QColor readableOn(const QColor &background, const QColor &preferred = QColor());
