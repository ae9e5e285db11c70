// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/budget/Budgets.h"
#include "core/reports/Statistics.h"

#include <QColor>
#include <QList>
#include <QFont>
#include <QMargins>
#include <QString>

class QChart;
class QChartView;
class QBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QValueAxis;
class QGraphicsSimpleTextItem;

// The chart page's bar chart: a title and one series of bars, each labelled on
// the category axis and carrying its value above it.
class StatisticsChart {
public:
    static inline const QColor kBarColour { 128, 128, 255 };
    static inline const QColor kBudgetColour { 170, 200, 170 };
    // An item's spending over its budget.
    static inline const QColor kOverColour { 215, 48, 39 };

    // Builds the chart inside the view; the view owns it.
    explicit StatisticsChart(QChartView *view);

    void setTitle(const QString &title);
    QString title() const;
    // Replaces every bar.
    void setBars(const QList<Statistics::Bar> &bars);
    // Each item's spending beside its budget; spending over budget in the
    // warning colour, its label saying by how much.
    void setBudgetLines(const QList<Budgets::Line> &lines);

private:
    void setValueRange(qint64 low, qint64 high);
    // One label per bar slot; the category axis would merge repeated ones.
    void setLabels(QStringList labels);
    // Labels wider than a bar's slot turn upright, so each bar keeps its own.
    void fitLabels();

    QChart *m_chart;
    QBarSeries *m_series;
    QBarSet *m_set;
    // Shown beside m_set for the budget statistic only.
    QBarSet *m_budgetSet;
    QBarCategoryAxis *m_categories;
    QValueAxis *m_values;
    QMargins m_margins;
    // The value labels' own font; turned upright over narrow bars they may use a smaller size.
    QFont m_valueFont;
    // Upright labels below the bars, where the axis has no room for them.
    QList<QGraphicsSimpleTextItem *> m_marks;
};
