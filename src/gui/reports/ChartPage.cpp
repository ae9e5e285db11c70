// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/ChartPage.h"

#include "gui/widgets/WindowLayout.h"
#include "gui/reports/StatisticsChart.h"
#include "gui/reports/StatisticsListDelegate.h"
#include "ui_ChartPage.h"

#include <QLayout>
#include <QListWidget>
#include <QResizeEvent>

#include <algorithm>

namespace {
// Between the statistics list and the chart, as designed.
constexpr int kListGap = 12;
}

ChartPage::ChartPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ChartPage>())
{
    ui->setupUi(this);
    m_designListWidth = ui->statisticsPanel->width();
    // Neither has a label of its own: each is named by what it shows.
    ui->statisticsList->setAccessibleName(tr("統計項目"));
    ui->chartView->setAccessibleName(tr("統計圖表"));
    m_chart = std::make_unique<StatisticsChart>(ui->chartView);
    StatisticsListDelegate::install(ui->statisticsList);
    ui->statisticsList->setCurrentRow(0);
}

ChartPage::~ChartPage() = default;

QListWidget *ChartPage::statisticsList() const
{
    return ui->statisticsList;
}

void ChartPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize page = size();
    // The list as designed, or wider for longer names, up to a third of the
    // page; what is still too long wraps. The chart keeps its gap beside it.
    const QListWidget *list = ui->statisticsList;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    const QMargins margins = ui->statisticsPanel->layout()->contentsMargins();
    const int around = margins.left() + margins.right() + 2 * list->frameWidth();
    const int listWidth = std::clamp(widest + around + 2, m_designListWidth, std::max(m_designListWidth, page.width() / 3));
    const int chartWidth = std::min(chartPanelWidth(page.width()), page.width() - listWidth - kListGap);
    ui->chartPanel->setGeometry(page.width() - chartWidth, 0, chartWidth, page.height());
    ui->statisticsPanel->resize(listWidth, page.height());
}
