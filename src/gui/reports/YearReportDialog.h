// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reports/YearReport.h"

#include <QDialog>
#include <memory>

namespace Ui {
class YearReportDialog;
}
class MonthView;
class QBarCategoryAxis;
class QBarSet;
class QChart;
class QValueAxis;

// A year at a glance: the twelve months' totals with a bar chart of income and
// expense, and the year's expenses by item name. While open it follows the
// ledger document: a write, a budget, a restore or another copy's change
// reports the year again.
class YearReportDialog : public QDialog {
    Q_OBJECT
public:
    YearReportDialog(const MonthView &view, QWidget *owner = nullptr);
    ~YearReportDialog() override;

    // Reports the year chosen in the year box.
    void showYear();
    // Saves the chart as a PNG file the user names.
    void saveChart();
    const YearReport::Report &report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The years with month tables, the shown month's year chosen.
    void fillYears();
    void followDocument();
    void fillMonthTable();
    void showAllMonths();
    void fillItemTable();
    void fillChart();

    std::unique_ptr<Ui::YearReportDialog> ui;
    const MonthView &m_view;
    YearReport::Report m_report;
    QChart *m_chart;
    QBarSet *m_income;
    QBarSet *m_expense;
    QBarCategoryAxis *m_months;
    QValueAxis *m_values;
};
