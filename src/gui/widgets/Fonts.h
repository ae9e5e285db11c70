// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Maps the Windows font names of the window layouts to the fonts installed here.
void installFontSubstitutions();

class QWidget;
// The main window's interface face (its layout names "MS Sans Serif"), for the
// windows added beside the designed ones; their sizes stay as they are.
void useInterfaceFace(QWidget *window);
