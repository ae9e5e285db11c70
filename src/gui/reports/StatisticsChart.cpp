// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/StatisticsChart.h"

#include "gui/widgets/Colours.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QScopedValueRollback>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
// Space between a label and its bar, its neighbour or the plot's edge.
constexpr qreal kGap = 4;
// Labels shrink this far before value labels are left out.
constexpr qreal kSmallestPoints = 6;
// A value label never takes more of the plot's height than this.
constexpr double kMostLabelShare = 0.4;

// The widest text in the font, and its height.
QSizeF extent(const QStringList &texts, const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, metrics.horizontalAdvance(t));
    return { widest, metrics.height() };
}

// How far the ink of upright texts reaches across: the rows their glyphs cover.
qreal inkAcross(const QStringList &texts, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QRectF ink;
    for (const QString &t : texts)
        ink |= metrics.tightBoundingRect(t);
    return ink.height();
}

QFont smallest(QFont font)
{
    font.setPointSizeF(kSmallestPoints);
    return font;
}

// The font shrunk until upright texts fit across room; nullopt when even the
// smallest does not. The ink counts, not the line: a face with tall lines
// (the interface face) would otherwise give up long before its glyphs touch.
std::optional<QFont> fontAcross(QFont font, const QStringList &texts, qreal room)
{
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    while (inkAcross(texts, font) > room) {
        if (font.pointSizeF() <= kSmallestPoints)
            return std::nullopt;
        font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() - 0.5));
    }
    return font;
}

void keep(QList<QGraphicsSimpleTextItem *> &marks, qsizetype count, QGraphicsItem *parent)
{
    while (marks.size() > count)
        delete marks.takeLast();
    while (marks.size() < count)
        marks << new QGraphicsSimpleTextItem(parent);
}

// A label of the given text whose ink runs from anchor away from the bar:
// upwards for up, downwards otherwise; upright turns it a quarter to the left.
void place(QGraphicsSimpleTextItem *mark, const QString &text, const QFont &font, const QBrush &brush, qreal centreX,
    qreal anchorY, bool up, bool upright)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const qreal height = metrics.height();
    mark->setText(text);
    mark->setFont(font);
    mark->setBrush(brush);
    mark->setRotation(upright ? -90 : 0);
    // Turned a quarter to the left about its origin, the text runs upwards from it.
    // Its ink, not its line, centred on the bar.
    if (upright)
        mark->setPos(centreX - metrics.ascent() - metrics.tightBoundingRect(text).center().y(),
            up ? anchorY : anchorY + width);
    else
        mark->setPos(centreX - width / 2, up ? anchorY - height : anchorY);
    mark->show();
}
}

StatisticsChart::StatisticsChart(QChartView *view)
    : m_chart(new QChart), m_series(new QBarSeries), m_categories(new QBarCategoryAxis), m_values(new QValueAxis)
{
    m_chart->setTitle(QStringLiteral("TChart"));
    m_chart->setBackgroundBrush(kWindowColour);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->legend()->hide();
    m_chart->legend()->setAlignment(Qt::AlignTop);

    m_chart->addSeries(m_series);
    m_chart->addAxis(m_categories, Qt::AlignBottom);
    m_chart->addAxis(m_values, Qt::AlignLeft);
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    m_categories->setLabelsVisible(false);
    m_series->attachAxis(m_categories);
    m_series->attachAxis(m_values);
    m_values->setRange(0, 1);

    m_margins = m_chart->margins();
    QObject::connect(m_chart, &QChart::plotAreaChanged, m_chart, [this] { fitLabels(); });

    view->setChart(m_chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setBackgroundBrush(kWindowColour);
    setBars({});
}

void StatisticsChart::setTitle(const QString &title)
{
    m_chart->setTitle(title);
}

QString StatisticsChart::title() const
{
    return m_chart->title();
}

void StatisticsChart::setBars(const QList<Statistics::Bar> &bars, const QStringList &setNames)
{
    QStringList labels;
    for (const Statistics::Bar &bar : bars)
        labels << bar.label;
    const QStringList names = setNames.isEmpty() ? QStringList { QString() } : setNames;
    QList<Set> sets;
    for (qsizetype s = 0; s < names.size(); ++s) {
        Set set { names[s],
            setNames.isEmpty() ? kBarColour
                : s == 0       ? kIncomeColour
                : s == 1       ? kExpenseColour
                               : kBarColour.darker(100 + 30 * int(s)),
            {}, {} };
        for (const Statistics::Bar &bar : bars)
            set.values << bar.values.value(s);
        sets << set;
    }
    setGroups(labels, sets);
}

void StatisticsChart::setBudgetLines(const QList<Budgets::Line> &lines)
{
    QStringList labels;
    Set spent { QCoreApplication::translate("StatisticsChart", "已支出"), kBarColour, {}, {} };
    Set budget { QCoreApplication::translate("StatisticsChart", "預算"), kBudgetColour, {}, {} };
    for (const Budgets::Line &line : lines) {
        if (line.over()) {
            spent.over << int(labels.size());
            labels << QCoreApplication::translate("StatisticsChart", "%1（超出 %2）").arg(line.item).arg(-line.left());
        } else {
            labels << line.item;
        }
        spent.values << line.spent;
        budget.values << line.budget;
    }
    setGroups(labels, { spent, budget }, true);
}

void StatisticsChart::setGroups(const QStringList &groupLabels, const QList<Set> &sets, bool legend)
{
    // The category axis drops null and repeated labels, which would shift every
    // later bar onto the wrong label; an empty or NULL group still gets its own.
    QStringList labels;
    for (const QString &text : groupLabels) {
        QString label = text.isNull() ? QStringLiteral("") : text;
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    m_low = 0;
    m_high = 0;
    m_series->clear();
    m_sets.clear();
    for (const Set &s : sets) {
        auto *set = new QBarSet(s.name);
        set->setColor(s.colour);
        set->setBorderColor(s.colour.darker(150));
        set->setSelectedColor(kOverColour);
        for (qint64 v : s.values) {
            set->append(qreal(v));
            m_low = std::min(m_low, v);
            m_high = std::max(m_high, v);
        }
        set->selectBars(s.over);
        m_sets << set;
    }
    m_series->append(m_sets);
    // Side by side, the bars of a group take more of its slot.
    m_series->setBarWidth(m_sets.size() > 1 ? 0.8 : 0.5);
    m_chart->legend()->setVisible(legend || m_sets.size() > 1);
    m_categories->clear();
    m_categories->append(labels);
    fitLabels();
}

void StatisticsChart::fitLabels()
{
    if (m_fitting)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    const int groups = int(m_categories->count());
    const int sets = int(m_sets.size());
    const QRectF plot = m_chart->plotArea();
    const qreal slot = groups > 0 ? plot.width() / groups : 0;
    const QBrush textBrush = m_categories->labelsBrush();

    // Group labels below the plot: level when they fit their slot, else upright, smaller if need be.
    QStringList groupTexts;
    for (int i = 0; i < groups; ++i)
        groupTexts << m_categories->at(i);
    QFont groupFont = m_categories->labelsFont();
    const bool groupsUpright = groups > 0 && extent(groupTexts, groupFont).width() + kGap > slot;
    if (groupsUpright)
        groupFont = fontAcross(groupFont, groupTexts, slot - 1).value_or(smallest(groupFont));
    const QSizeF groupSize = extent(groupTexts, groupFont);
    const int below = groups == 0 ? 0 : int(std::ceil((groupsUpright ? groupSize.width() : groupSize.height()) + kGap));
    const QMargins margins = m_margins + QMargins(0, 0, 0, below);
    if (m_chart->margins() != margins)
        m_chart->setMargins(margins);

    // Value labels: on each bar's end, away from the bar; a value of 0 in a
    // group of several bars says nothing and is left out.
    QStringList valueTexts;
    for (const QBarSet *set : m_sets)
        for (int i = 0; i < set->count(); ++i)
            valueTexts << QString::number(qint64(set->at(i)));
    const qreal barRoom = sets > 0 ? slot * m_series->barWidth() / sets : 0;
    const qreal valueRoom = sets > 1 ? barRoom : slot;
    QFont valueFont = m_categories->labelsFont();
    const bool valuesUpright = extent(valueTexts, valueFont).width() + kGap > valueRoom;
    std::optional<QFont> fitted = valuesUpright ? fontAcross(valueFont, valueTexts, valueRoom - 1) : valueFont;
    const bool valuesShown = fitted.has_value() && groups > 0;
    if (fitted)
        valueFont = *fitted;
    const QSizeF valueSize = extent(valueTexts, valueFont);
    const qreal need = valuesShown ? (valuesUpright ? valueSize.width() : valueSize.height()) + kGap : 0;
    setValueRange(plot.height() > 0 ? need / plot.height() : kMostLabelShare);

    keep(m_groupMarks, groups, m_chart);
    keep(m_valueMarks, valuesShown ? qsizetype(groups) * sets : 0, m_chart);
    for (int i = 0; i < groups; ++i) {
        const QPointF zero = m_chart->mapToPosition(QPointF(i, 0), m_series);
        place(m_groupMarks[i], groupTexts[i], groupFont, textBrush, zero.x(), plot.bottom() + kGap, false, groupsUpright);
        if (!valuesShown)
            continue;
        for (int s = 0; s < sets; ++s) {
            QGraphicsSimpleTextItem *mark = m_valueMarks[i * sets + s];
            const qint64 value = qint64(m_sets[s]->at(i));
            if (sets > 1 && value == 0) {
                mark->hide();
                continue;
            }
            const qreal x = zero.x() - slot * m_series->barWidth() / 2 + (s + 0.5) * barRoom;
            const qreal end = m_chart->mapToPosition(QPointF(i, qreal(value)), m_series).y();
            const bool up = value >= 0;
            place(mark, valueTexts[s * groups + i], valueFont, QBrush(Qt::black), x, up ? end - kGap : end + kGap, up,
                valuesUpright);
        }
    }
}

void StatisticsChart::setValueRange(double need)
{
    // The value labels get their room beyond the longest bars; then round steps
    // (1, 2, 2.5 or 5 times a power of ten) so that every tick reads as a whole amount.
    const double share = std::clamp(need, 0.05, kMostLabelShare);
    const double high = double(std::max<qint64>(m_high, 0));
    const double low = double(std::min<qint64>(m_low, 0));
    const int sides = low < 0 ? 2 : 1;
    const double span = std::max(1.0, (high - low) / (1 - sides * share));
    const double top = std::max(1.0, high + share * span);
    const double bottom = low < 0 ? low - share * span : 0.0;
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
    if (m_values->min() != min || m_values->max() != max) {
        m_values->setRange(min, max);
        m_values->setTickCount(int(std::lround((max - min) / step)) + 1);
    }
}
