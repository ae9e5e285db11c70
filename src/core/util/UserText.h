#pragma once

#include <QString>

// A text the user typed, or a file gave, as a message repeats it: in 「」,
// set apart so its own writing direction cannot turn the sentence around, and
// cut short with "…" past maxLength characters.
QString quoteInput(const QString &text, int maxLength = 40);
