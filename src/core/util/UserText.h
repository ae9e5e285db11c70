// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A text the user typed, or a file gave, as a message repeats it: in 「」,
// set apart so its own writing direction cannot turn the sentence around, and
// cut short with "…" past maxLength characters.
QString quoteInput(const QString &text, int maxLength = 40);
// The same text on one line and cut short, without the quotes, for a text
// that is shown where a long one would not fit (a cell, a tooltip).
QString shortInput(const QString &text, int maxLength = 40);
