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
