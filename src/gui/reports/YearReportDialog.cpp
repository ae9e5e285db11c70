// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/YearReportDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/store/ExportTarget.h"
#include "core/util/Exception.h"
#include "core/util/ShownText.h"
#include "core/util/TextCodec.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/UserInput.h"
#include "ui_YearReportDialog.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QValueAxis>

namespace {

QTableWidgetItem *cell(const QString &text, bool number)
{
    // The table that setItem is called on takes the new item. Numbers are right-aligned and text
    // is centred.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    return item;
}

QStringList monthColumns()
{
    // The order must match fillRow: the label, then the five figures in columns 1 to 5. fillBudget
    // uses this list's size to place the budget columns after them.
    return { QCoreApplication::translate("YearReportDialog", "月份"), shownText(QStringLiteral("收入")),
        shownText(QStringLiteral("支出")), QCoreApplication::translate("YearReportDialog", "現金支出"),
        QCoreApplication::translate("YearReportDialog", "信用卡支出"),
        QCoreApplication::translate("YearReportDialog", "結餘") };
}

QStringList budgetColumns()
{
    return { QCoreApplication::translate("YearReportDialog", "預算"),
        QCoreApplication::translate("YearReportDialog", "預算餘額") };
}

void fillRow(QTableWidget *table, int row, const QString &label, const MonthTotals &t)
{
    table->setItem(row, 0, cell(label, false));
    const qint64 figures[] = { t.income, t.expense, t.cash, t.creditCard, t.surplus() };
    // The five figures fill columns 1 to 5, one for each month column after the label.
    for (int i = 0; i < 5; ++i)
        table->setItem(row, i + 1, cell(QString::number(figures[i]), true));
}

// Budget and what is left of it beside the month's figures; blank without a budget.
void fillBudget(QTableWidget *table, int row, const std::optional<qint64> &budget, qint64 spent)
{
    // The budget columns start right after the month columns, at index 6.
    const int column = int(monthColumns().size());
    table->setItem(row, column, cell(budget ? QString::number(*budget) : QString(), true));
    // Negative when overspent: a budget of 5000 with 6200 spent shows -1200, in red.
    auto *left = cell(budget ? QString::number(*budget - spent) : QString(), true);
    // Only spending strictly over the budget is red; spending exactly the budget shows 0 in the
    // normal colour.
    if (budget && spent > *budget)
        left->setForeground(QColor(215, 48, 39));
    table->setItem(row, column + 1, left);
}
}

YearReportDialog::YearReportDialog(const MonthView &view, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::YearReportDialog>()), m_view(view), m_chart(new QChart),
      m_income(new QBarSet(shownText(QStringLiteral("收入")))),
      m_expense(new QBarSet(shownText(QStringLiteral("支出")))), m_months(new QBarCategoryAxis),
      m_values(new QValueAxis)
{
    ui->setupUi(this);
    const QStringList itemColumns
        = { shownText(QStringLiteral("帳目名稱")), shownText(QStringLiteral("支出")), tr("占全年支出") };
    ui->monthTable->setColumnCount(int(monthColumns().size()));
    ui->monthTable->setHorizontalHeaderLabels(monthColumns());
    ui->itemTable->setColumnCount(int(itemColumns.size()));
    ui->itemTable->setHorizontalHeaderLabels(itemColumns);
    // The names take the room; the figures as wide as they are.
    QHeaderView *items = ui->itemTable->horizontalHeader();
    items->setStretchLastSection(false);
    items->setSectionResizeMode(0, QHeaderView::Stretch);
    items->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    items->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    m_income->setColor(QColor(70, 150, 90));
    m_expense->setColor(QColor(200, 80, 70));
    // Bars are placed by position, so the i-th entry of m_report.months falls under the i-th month
    // label.
    auto *series = new QBarSeries;
    series->append(m_income);
    series->append(m_expense);
    m_chart->addSeries(series);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << tr("%1月").arg(m);
    m_months->append(months);
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_months, Qt::AlignBottom);
    m_chart->addAxis(m_values, Qt::AlignLeft);
    series->attachAxis(m_months);
    series->attachAxis(m_values);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    ui->yearChart->setChart(m_chart);
    ui->yearChart->setRenderHint(QPainter::Antialiasing);

    // activated fires only on the user's choice, so fillYears setting the index does not call
    // showYear twice.
    connect(ui->yearBox, &QComboBox::activated, this, guarded([this] { showYear(); }));
    connect(ui->saveChartButton, &QPushButton::clicked, this, guarded([this] { saveChart(); }));
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::close);

    const LedgerDocument &document = view.document();
    connect(&document, &LedgerDocument::entriesChanged, this, &YearReportDialog::followDocument);
    connect(&document, &LedgerDocument::monthTablesChanged, this, &YearReportDialog::followDocument);
    connect(&document, &LedgerDocument::replaced, this, &YearReportDialog::followDocument);
    connect(&document, &LedgerDocument::changedOutside, this, &YearReportDialog::followDocument);
    // The budget columns.
    connect(&document, &LedgerDocument::budgetsChanged, this, &YearReportDialog::followDocument);
    // What another copy wrote shows when the user comes back to this window too.
    onShownOrActivated(this, guarded([this] { m_view.document().lookForOutsideChanges(); }));
}

void YearReportDialog::followDocument()
{
    if (!isVisible())
        return;
    // The years are read again first, since a change may add or remove a year.
    runGuarded([this] {
        fillYears();
        showYear();
    });
}

YearReportDialog::~YearReportDialog() = default;

void YearReportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Entries may have changed since the dialog was last up.
    runGuarded([this] {
        fillYears();
        showYear();
    });
}

void YearReportDialog::fillYears()
{
    const QString chosen = ui->yearBox->currentText();
    ui->yearBox->clear();
    ui->yearBox->addItems(YearReport::years(m_view.monthTables()));
    // The year already chosen is kept if it is still listed. The first time, the year is the first
    // four characters of the view's month table. If neither is found the last year is taken, and
    // an empty box gives index -1.
    const int shown = ui->yearBox->findText(chosen.isEmpty() ? m_view.monthTable().left(4) : chosen);
    ui->yearBox->setCurrentIndex(shown >= 0 ? shown : ui->yearBox->count() - 1);
}

void YearReportDialog::showYear()
{
    // With no years there is nothing to report.
    if (ui->yearBox->currentIndex() < 0)
        return;
    m_report = YearReport::compute(m_view.document().connectionName(), ui->yearBox->currentText().toInt());
    setWindowTitle(tr("%1 年度報表").arg(m_report.year));
    fillMonthTable();
    fillItemTable();
    fillChart();
}

void YearReportDialog::fillMonthTable()
{
    QTableWidget *table = ui->monthTable;
    // Rows 0 to 11 hold the months and row 12 holds the year.
    table->setRowCount(13);
    // Budget columns only for a year that has budgets.
    const bool budgets = m_report.hasBudgets();
    // The column count and headings are set again on each call, since one year may have budgets
    // and the next may not.
    table->setColumnCount(int(monthColumns().size() + (budgets ? budgetColumns().size() : 0)));
    table->setHorizontalHeaderLabels(budgets ? monthColumns() + budgetColumns() : monthColumns());
    std::optional<qint64> yearBudget;
    qint64 spentWithBudget = 0;
    for (const YearReport::Month &m : m_report.months) {
        fillRow(table, m.month - 1, tr("%1月").arg(m.month), m.totals);
        if (budgets)
            fillBudget(table, m.month - 1, m.budget, m.totals.expense);
        // Only months that have a budget count: January with 1000 budgeted and 800 spent, plus
        // February with no budget and 500 spent, gives a year budget of 1000 against 800 spent,
        // with 200 left. With no budget in any month, yearBudget stays empty and the year's cells
        // are blank.
        if (m.budget) {
            yearBudget = yearBudget.value_or(0) + *m.budget;
            spentWithBudget += m.totals.expense;
        }
    }
    fillRow(table, 12, tr("全年"), m_report.yearTotals);
    // The year's budget covers the months that had one, against what they spent.
    if (budgets)
        fillBudget(table, 12, yearBudget, spentWithBudget);
    QFont bold = table->font();
    bold.setBold(true);
    // Every cell of row 12 has an item: fillRow sets columns 0 to 5 and fillBudget sets the two
    // budget columns when they are shown.
    for (int c = 0; c < table->columnCount(); ++c)
        table->item(12, c)->setFont(bold);
    table->resizeRowsToContents();
    // Headings whole (English ones are longer than the figures).
    table->resizeColumnsToContents();
    showAllMonths();
}

void YearReportDialog::showAllMonths()
{
    // Every month and the year's row in sight, where the screen has the room:
    // the chart gives way down to its own minimum.
    QTableWidget *table = ui->monthTable;
    // The height needed to show every row: the header, both frame edges and each row.
    int rows = table->horizontalHeader()->height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r)
        rows += table->rowHeight(r);
    // The height the rest of the dialog needs beside the table.
    const int others = minimumSizeHint().height() - table->minimumSizeHint().height();
    // The screen's usable height less the window's frame decorations.
    const int room = screen()->availableGeometry().height() - (frameGeometry().height() - height());
    // The table asks for all its rows, but never more than the room left after the rest of the
    // dialog, and never less than zero.
    table->setMinimumHeight(std::min(rows, std::max(0, room - others)));
    const QSize screenRoom = screen()->availableGeometry().size() - (frameGeometry().size() - size());
    // The dialog grows to its new minimum but no larger than the screen allows.
    resize(size().expandedTo(minimumSizeHint()).boundedTo(screenRoom));
}

void YearReportDialog::fillItemTable()
{
    QTableWidget *table = ui->itemTable;
    table->setRowCount(int(m_report.expenseByName.size()));
    const qint64 year = m_report.yearTotals.expense;
    for (int row = 0; row < m_report.expenseByName.size(); ++row) {
        const YearReport::ItemTotal &item = m_report.expenseByName[row];
        table->setItem(row, 0, cell(item.name, false));
        table->setItem(row, 1, cell(QString::number(item.total), true));
        // Each item's share of the year's expense to one decimal place: 1250 of 5000 shows 25.0%.
        // When the year's expense is 0 the cell is blank, which also avoids dividing by zero.
        table->setItem(
            row, 2, cell(year ? QStringLiteral("%1%").arg(100.0 * item.total / year, 0, 'f', 1) : QString(), true));
    }
}

void YearReportDialog::fillChart()
{
    // The values of the previous year are removed before the new ones go in.
    m_income->remove(0, m_income->count());
    m_expense->remove(0, m_expense->count());
    // Starting at 0 keeps zero on the axis; negative totals push the bottom lower.
    qreal low = 0;
    qreal high = 0;
    for (const YearReport::Month &m : m_report.months) {
        m_income->append(qreal(m.totals.income));
        m_expense->append(qreal(m.totals.expense));
        low = std::min({ low, qreal(m.totals.income), qreal(m.totals.expense) });
        high = std::max({ high, qreal(m.totals.income), qreal(m.totals.expense) });
    }
    // A high of at least 1 gives a year of all zeros a range of 0 to 1 instead of an empty one.
    m_values->setRange(low, std::max(high, qreal(1)));
    m_values->applyNiceNumbers();
    m_chart->setTitle(tr("%1 年每月收入與支出").arg(m_report.year));
}

void YearReportDialog::saveChart()
{
    const QString suggested = QDir::home().filePath(tr("年度報表-%1.png").arg(m_report.year));
    const QString path = askFileToWrite(tr("圖表存成 PNG"), suggested, tr("PNG 圖片 (*.png)"), QStringLiteral("png"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    ExportTarget::check(m_view.document().connectionName(), path);
    ui->reportTabs->setCurrentWidget(ui->monthsPage);
    // The PNG is made in memory first, so a failed conversion throws before the file is touched.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!ui->yearChart->grab().save(&png, "PNG"))
        throw FileCreateError(tr("無法把圖表轉成 PNG 圖片，沒有寫入 %1。").arg(path));
    writeFileAtomically(path, png.data());
}
