// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// 說明 → 關於: the version, the licence and the data folder in use.
QString aboutText();
void showAbout();
