// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/Clock.h"

namespace {
// Invalid until set, so today() uses the system date; setting an invalid date returns to it.
QDate g_fixed;
}

QDate today()
{
    return g_fixed.isValid() ? g_fixed : QDate::currentDate();
}

void setToday(const QDate &date)
{
    g_fixed = date;
}
