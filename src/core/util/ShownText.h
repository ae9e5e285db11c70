// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the ledger stores and names in its statements stays Chinese in every
// language: the entry types 收入/支出 and the column names. Where one is shown,
// it goes through here, so an English interface shows "Income" and still stores
// 收入. Any other text (an item name, a method: the user's own words) comes back
// as it is.
QString shownText(const QString &stored);

// A text from a file or the book as it is shown: control characters become
// visible symbols (U+2400 and on for the C0 ones, so a tab shows as a
// symbol), and invisible format characters, a right-to-left override above
// all, their code in angle brackets ("<U+202E>"), so "evil" never shows as
// "live". The stored text is unchanged.
QString visibleControls(const QString &text);
