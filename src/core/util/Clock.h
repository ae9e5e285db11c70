// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// Today's date; tests can fix it to walk through month changes.
QDate today();
void setToday(const QDate &date);
