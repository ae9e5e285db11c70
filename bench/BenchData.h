#pragma once

#include <QString>

// Writes a ledger of many years into dir: months month tables of
// entriesPerMonth entries ending with currentMonth, which holds
// bigMonthEntries entries instead.
void makeBenchLedger(const QString &dir, const QString &currentMonth, int bigMonthEntries, int months = 240,
    int entriesPerMonth = 300);
