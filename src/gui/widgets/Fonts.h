// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Maps the Windows font names of the window layouts to the fonts installed here.
void installFontSubstitutions();
