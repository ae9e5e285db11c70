// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <vector>

// Writes a ledger of many years into dir: months month tables of
// entriesPerMonth entries ending with currentMonth, which holds
// bigMonthEntries entries instead.
void makeBenchLedger(
    const QString &dir, const QString &currentMonth, int bigMonthEntries, int months = 240, int entriesPerMonth = 300);

double median(std::vector<double> values);
// The median time in milliseconds of running work the given number of times.
double medianTime(int runs, const std::function<void()> &work);
