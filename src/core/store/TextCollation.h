// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSqlDatabase;

// Text columns sort as a Taiwan reader expects: by stroke count, as ICU's
// zh_TW collation orders them, not by code point.
namespace TextCollation {

// The collation's name in statements: ORDER BY 帳目名稱 COLLATE <name>.
inline constexpr char kName[] = "zh_TW_stroke";

// Registers the collation on an open connection; throws when it cannot.
void install(const QSqlDatabase &db);

}
