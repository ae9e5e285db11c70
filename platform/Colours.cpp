/*
 * Writes one colour into several roles of a widget's palette with a single copy, change and set.
 */
#include "platform/Colours.h"

#include <QWidget>

void setColour(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    QPalette pal = widget->palette();
    for (QPalette::ColorRole role : roles)
        pal.setColor(role, colour);
    widget->setPalette(pal);
}
