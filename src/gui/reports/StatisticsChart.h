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

// The chart page's bar chart: a title and bars, each group labelled below and
// each bar carrying its value. The chart's own labels are not used: the axis
// cuts a label wider than its slot to "…", and a turned value label runs into
// its bar; these labels are laid out here so that neither happens.
class StatisticsChart {
public:
    static inline const QColor kBarColour { 128, 128, 255 };
    static inline const QColor kIncomeColour { 64, 160, 96 };
    static inline const QColor kExpenseColour { 224, 96, 96 };
    static inline const QColor kBudgetColour { 170, 200, 170 };
    // An item's spending over its budget.
    static inline const QColor kOverColour { 215, 48, 39 };

    // Builds the chart inside the view; the view owns it.
    explicit StatisticsChart(QChartView *view);

    void setTitle(const QString &title);
    QString title() const;
    // Replaces every bar. With set names, each group shows one bar per set side
    // by side, coloured as the legend says; without, one bar per group.
    void setBars(const QList<Statistics::Bar> &bars, const QStringList &setNames = {});
    // Each item's spending beside its budget; spending over budget in the
    // warning colour, its label saying by how much.
    void setBudgetLines(const QList<Budgets::Line> &lines);

private:
    struct Set {
        QString name;
        QColor colour;
        QList<qint64> values;
        // Bars drawn in the warning colour.
        QList<int> over;
    };
    // Replaces every bar: one group per label, one bar of each set in it.
    void setGroups(const QStringList &labels, const QList<Set> &sets, bool legend = false);
    // need: the share of the plot's height that a value label takes beyond its bar.
    void setValueRange(double need);
    // Places the group and value labels where they fit whole and apart.
    void fitLabels();

    QChart *m_chart;
    QBarSeries *m_series;
    QList<QBarSet *> m_sets;
    QBarCategoryAxis *m_categories;
    QValueAxis *m_values;
    QMargins m_margins;
    qint64 m_low = 0;
    qint64 m_high = 0;
    bool m_fitting = false;
    QList<QGraphicsSimpleTextItem *> m_groupMarks;
    QList<QGraphicsSimpleTextItem *> m_valueMarks;
};
