// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/ChartPage.h"

#include "gui/widgets/WindowLayout.h"
#include "gui/reports/StatisticsChart.h"
#include "gui/reports/StatisticsListDelegate.h"
#include "ui_ChartPage.h"

#include <QResizeEvent>

ChartPage::ChartPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ChartPage>())
{
    ui->setupUi(this);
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
    const int chartWidth = chartPanelWidth(page.width());
    ui->chartPanel->setGeometry(page.width() - chartWidth, 0, chartWidth, page.height());
    ui->statisticsPanel->resize(ui->statisticsPanel->width(), page.height());
}
