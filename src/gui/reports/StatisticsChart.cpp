// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/StatisticsChart.h"

#include "gui/widgets/Colours.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
// Room above the tallest bar for its value label.
constexpr double kHeadroom = 1.2;
}

StatisticsChart::StatisticsChart(QChartView *view)
    : m_chart(new QChart), m_series(new QBarSeries), m_set(new QBarSet(QString())),
      m_budgetSet(new QBarSet(QCoreApplication::translate("StatisticsChart", "預算"), m_chart)),
      m_categories(new QBarCategoryAxis),
      m_values(new QValueAxis)
{
    m_chart->setTitle(QStringLiteral("TChart"));
    m_chart->setBackgroundBrush(kWindowColour);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->legend()->hide();

    m_set->setColor(kBarColour);
    m_set->setBorderColor(kBarColour.darker(150));
    // Labels are white by default and would vanish on the white back wall.
    m_set->setLabelColor(Qt::black);
    m_valueFont = m_set->labelFont();
    m_set->setSelectedColor(kOverColour);
    m_budgetSet->setColor(kBudgetColour);
    m_budgetSet->setBorderColor(kBudgetColour.darker(150));
    m_budgetSet->setLabelColor(Qt::black);
    m_series->append(m_set);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsFormat(QStringLiteral("@value"));
    // Whole amounts in full, never in exponent form.
    m_series->setLabelsPrecision(15);
    m_chart->addSeries(m_series);

    m_chart->addAxis(m_categories, Qt::AlignBottom);
    m_chart->addAxis(m_values, Qt::AlignLeft);
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    m_series->attachAxis(m_categories);
    m_series->attachAxis(m_values);
    m_values->setRange(0, 1);

    m_margins = m_chart->margins();
    QObject::connect(m_chart, &QChart::plotAreaChanged, m_chart, [this] { fitLabels(); });

    view->setChart(m_chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setBackgroundBrush(kWindowColour);
}

void StatisticsChart::setTitle(const QString &title)
{
    m_chart->setTitle(title);
}

QString StatisticsChart::title() const
{
    return m_chart->title();
}

void StatisticsChart::setLabels(QStringList labels)
{
    // The category axis drops null and repeated labels, which would shift every
    // later bar onto the wrong label; an empty or NULL group still gets its own.
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].isNull())
            labels[i] = QStringLiteral("");
        while (labels.indexOf(labels[i]) < i)
            labels[i] += QChar(0x200B);
    }
    m_categories->clear();
    m_categories->append(labels);
}

void StatisticsChart::setBars(const QList<Statistics::Bar> &bars)
{
    QStringList labels;
    QList<qreal> values;
    qint64 low = 0;
    qint64 high = 0;
    for (const Statistics::Bar &bar : bars) {
        labels << bar.label;
        values << qreal(bar.value);
        low = std::min(low, bar.value);
        high = std::max(high, bar.value);
    }
    if (m_series->barSets().contains(m_budgetSet))
        m_series->take(m_budgetSet);
    m_chart->legend()->hide();
    m_set->deselectAllBars();
    m_set->remove(0, m_set->count());
    setLabels(labels);
    m_set->append(values);
    setValueRange(low, high);
    fitLabels();
}

namespace {
// A face whose text is taller across than the slot of a bar (less a pixel
// between neighbours) at a size that fits, never below six pixels.
QFont fittedAcross(const QFont &font, qreal across, qreal slot)
{
    if (across <= 0 || across + 1 <= slot)
        return font;
    QFont smaller = font;
    smaller.setPixelSize(std::max(6, int(QFontInfo(font).pixelSize() * (slot - 1) / across)));
    return smaller;
}
}

void StatisticsChart::setBudgetLines(const QList<Budgets::Line> &lines)
{
    QStringList labels;
    QList<qreal> spent;
    QList<qreal> budget;
    QList<int> over;
    qint64 low = 0;
    qint64 high = 0;
    for (const Budgets::Line &line : lines) {
        if (line.over()) {
            over << int(labels.size());
            labels << QCoreApplication::translate("StatisticsChart", "%1（超出 %2）").arg(line.item).arg(-line.left());
        } else {
            labels << line.item;
        }
        spent << qreal(line.spent);
        budget << qreal(line.budget);
        low = std::min({ low, line.spent, line.budget });
        high = std::max({ high, line.spent, line.budget });
    }
    m_set->deselectAllBars();
    m_set->remove(0, m_set->count());
    m_budgetSet->remove(0, m_budgetSet->count());
    m_set->setLabel(QCoreApplication::translate("StatisticsChart", "已支出"));
    if (!m_series->barSets().contains(m_budgetSet))
        m_series->append(m_budgetSet);
    m_chart->legend()->show();
    setLabels(labels);
    m_set->append(spent);
    m_budgetSet->append(budget);
    m_set->selectBars(over);
    setValueRange(low, high);
    fitLabels();
}

void StatisticsChart::fitLabels()
{
    const int bars = m_set->count();
    const qreal slot = bars > 0 ? m_chart->plotArea().width() / bars : 0;
    const QFontMetricsF axisFont(m_categories->labelsFont());
    const QFontMetricsF valueFont(m_valueFont);
    qreal widestLabel = 0;
    qreal widestValue = 0;
    for (int i = 0; i < bars; ++i) {
        widestLabel = std::max(widestLabel, axisFont.horizontalAdvance(m_categories->at(i)));
        widestValue = std::max(widestValue, valueFont.horizontalAdvance(QString::number(qint64(m_set->at(i)))));
    }
    // A little space between neighbours; the angle changes only when needed, as each change lays the chart out anew.
    const int valueAngle = bars > 0 && widestValue + 4 > slot ? -90 : 0;
    if (int(m_series->labelsAngle()) != valueAngle)
        m_series->setLabelsAngle(valueAngle);
    // Turned upright, a value takes its line height across.
    const QFont values = valueAngle != 0 ? fittedAcross(m_valueFont, valueFont.height(), slot) : m_valueFont;
    for (QBarSet *set : { m_set, m_budgetSet })
        if (set->labelFont() != values)
            set->setLabelFont(values);
    // The axis cuts labels wider than their slot, even upright ones; then each
    // bar gets its label upright below it instead.
    const bool upright = bars > 0 && widestLabel + 4 > slot;
    m_categories->setLabelsVisible(!upright);
    qreal markInk = 0;
    for (int i = 0; upright && i < bars; ++i)
        markInk = std::max(markInk, axisFont.tightBoundingRect(m_categories->at(i)).height());
    const QFont markFont = fittedAcross(m_categories->labelsFont(), markInk, slot);
    const QMargins margins = upright ? m_margins + QMargins(0, 0, 0, int(std::ceil(widestLabel)) + 4) : m_margins;
    if (m_chart->margins() != margins)
        m_chart->setMargins(margins);
    while (m_marks.size() > (upright ? bars : 0))
        delete m_marks.takeLast();
    for (int i = 0; i < m_marks.size() || (upright && i < bars); ++i) {
        if (i == m_marks.size()) {
            auto *mark = new QGraphicsSimpleTextItem(m_chart);
            mark->setRotation(-90);
            m_marks << mark;
        }
        QGraphicsSimpleTextItem *mark = m_marks[i];
        mark->setFont(markFont);
        mark->setBrush(m_categories->labelsBrush());
        mark->setText(m_categories->at(i));
        const QPointF centre = m_chart->mapToPosition(QPointF(i, 0), m_series);
        const QFontMetricsF markMetrics(markFont);
        const qreal length = markMetrics.horizontalAdvance(mark->text());
        // Turned a quarter to the left about its origin, the text runs upwards from it.
        mark->setPos(centre.x() - markMetrics.height() / 2, m_chart->plotArea().bottom() + 4 + length);
    }
}
void StatisticsChart::setValueRange(qint64 low, qint64 high)
{
    // Round steps (1, 2, 2.5 or 5 times a power of ten) over the range with
    // headroom, so that every tick reads as a whole amount.
    const double top = std::max(1.0, high * kHeadroom);
    const double bottom = std::min(0.0, low * kHeadroom);
    const double rough = (top - bottom) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (double factor : { 1.0, 2.0, 2.5, 5.0 })
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    step = std::max(step, 1.0);
    const double min = std::floor(bottom / step) * step;
    const double max = std::ceil(top / step) * step;
    m_values->setRange(min, max);
    m_values->setTickCount(int(std::lround((max - min) / step)) + 1);
}
