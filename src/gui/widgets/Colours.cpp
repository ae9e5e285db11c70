// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Colours.h"

#include <QWidget>
#include <cmath>

namespace {
// Contrast asked of normal text.
constexpr double kReadable = 4.5;

double luminance(const QColor &c)
{
    // Each sRGB channel is made linear (values up to 0.03928 scale down by 12.92, the rest use the
    // 2.4 power curve), then weighted by how bright each channel looks.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QPalette::ColorRole textRoleOn(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Window:
        return QPalette::WindowText;
    case QPalette::Button:
        return QPalette::ButtonText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    default:
        return QPalette::Text;
    }
}
}

void setColour(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    QPalette pal = widget->palette();
    for (QPalette::ColorRole role : roles)
        pal.setColor(role, colour);
    widget->setPalette(pal);
}

void setBackground(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    QPalette pal = widget->palette();
    for (QPalette::ColorRole role : roles) {
        const QPalette::ColorRole textRole = textRoleOn(role);
        // The active text colour is kept when it reaches 4.5:1 on the new background; otherwise
        // black or white is used.
        const QColor text = readableOn(colour, pal.color(QPalette::Active, textRole));
        pal.setColor(role, colour);
        pal.setColor(textRole, text);
        // Greyed text halfway to the background still tells itself apart.
        const QColor greyed = QColor::fromRgbF((text.redF() + colour.redF()) / 2, (text.greenF() + colour.greenF()) / 2,
            (text.blueF() + colour.blueF()) / 2);
        // Disabled text takes the midpoint: black text on white becomes mid grey.
        pal.setColor(QPalette::Disabled, textRole, greyed);
        // Placeholder text is greyed the same way, but only where the role is Text, the text drawn
        // on Base and the default case.
        if (textRole == QPalette::Text)
            pal.setColor(QPalette::PlaceholderText, greyed);
    }
    widget->setPalette(pal);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 to both bounds the ratio: black on white gives 1.05 / 0.05 = 21, and a colour
    // against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred)
{
    if (preferred.isValid() && contrastRatio(background, preferred) >= kReadable)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // On a tie black is chosen; on the light window blue black has the larger ratio.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}
