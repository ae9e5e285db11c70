#pragma once

#include <QString>

// Writes a ledger of many years into dir: 240 month tables of 300 entries
// ending with currentMonth, which holds bigMonthEntries entries instead.
void makeBenchLedger(const QString &dir, const QString &currentMonth, int bigMonthEntries);
