#pragma once

#include <QDate>

// Today's date; tests can fix it to walk through month changes.
QDate today();
void setToday(const QDate &date);
