// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Names every control of a window for screen readers by what the user sees
// beside it: the label whose buddy it is, or, for a tool button without text,
// its tooltip. A name already given stays.
void nameControls(QWidget *window);
