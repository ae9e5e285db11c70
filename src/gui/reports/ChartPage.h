// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class ChartPage;
}
class QListWidget;
class StatisticsChart;

// The chart page's contents: the list of statistics and the bar chart. Built
// when the page is first shown, so the charts cost nothing at start-up.
class ChartPage : public QWidget {
    Q_OBJECT
public:
    explicit ChartPage(QWidget *parent = nullptr);
    ~ChartPage() override;

    // The list's row of the budget statistic, drawn from the budgets rather than one statement.
    static constexpr int kBudgetRow = 6;

    QListWidget *statisticsList() const;
    StatisticsChart &chart() const { return *m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::ChartPage> ui;
    std::unique_ptr<StatisticsChart> m_chart;
    int m_designListWidth = 0;
};
