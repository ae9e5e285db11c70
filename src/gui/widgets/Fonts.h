// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Maps the Windows font names of the window layouts to the fonts installed here,
// and loads the Chinese texts of Qt's standard buttons.
void installFontSubstitutions();
void installTranslations();
