// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one interface face stands for every Windows font name of the window
// layouts but 標楷體, which keeps a Kai face; the application font and the
// windows added beyond the original layouts use the interface face too.
void installInterfaceFonts();
// Draws the text a style would make bold on its own (group-box titles, the
// grid's header) in the regular weight, so that start-up loads no bold face.
void installInterfaceStyle();
