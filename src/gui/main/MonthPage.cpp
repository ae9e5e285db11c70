// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/MonthPage.h"

#include "core/budget/Budgets.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/ListingModel.h"
#include "core/ledger/MonthView.h"
#include "core/ledger/Period.h"
#include "core/recurring/Schedule.h"
#include "core/reports/Statistics.h"
#include "core/store/MonthTable.h"
#include "core/util/ShownText.h"
#include "gui/main/TotalsStrip.h"
#include "gui/reports/CalendarPage.h"
#include "gui/reports/ChartPage.h"
#include "gui/reports/StatisticsChart.h"
#include "gui/widgets/AccessibleNames.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/UserInput.h"
#include "gui/widgets/WindowLayout.h"
#include "ui_MonthPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

namespace {
// Built once, when the program's statics are set up. applySort and showLedger index it by column,
// and showLedger reads kGridWidths[i] for each of its entries.
const QStringList kGridColumns = MonthTable::names(MonthTable::shown());
// Designed widths in pixels, one per grid column in column order. showLedger only ever widens a
// column past these, never narrows it.
const int kGridWidths[] = { 65, 75, 60, 60, 60, 40, 60, 140 };
}

// m_document is taken from view.document(), so the page follows the same document the view lists.
MonthPage::MonthPage(MonthView &view, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MonthPage>()), m_view(&view), m_document(&view.document())
{
    // setupUi has to run first, because nameControls and setMask work on the children it creates.
    ui->setupUi(this);
    nameControls(this);
    // The tool bar lies beneath the page's top edge: the page takes paint and
    // clicks only where its blocks are.
    setMask(childrenRegion());

    // The period panel gets white text on the palette's highlight colour.
    setColour(ui->periodPanel, { QPalette::WindowText }, Qt::white);
    setBackground(ui->periodPanel, { QPalette::Window }, ui->periodPanel->palette().color(QPalette::Highlight));

    // The model reads the view's listing with the grid's column names, and this page owns it as
    // its QObject parent.
    m_model = new ListingModel(&m_view->listing(), kGridColumns, this);
    ui->entryGrid->setModel(m_model);
    setUpGrid();
    // The current row goes two ways: the view learns it (0 when there is none) and the model marks
    // it (-1 clears the mark). Choosing row 3, for example, sets view row 3 and marks row 3.
    connect(ui->entryGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            m_view->setCurrentRow(current.isValid() ? current.row() : 0);
            m_model->setMarkedRow(current.isValid() ? current.row() : -1);
        });
    // After each reset of a listing that is not empty, the first row becomes current. That fires
    // the currentRowChanged handler above, so the view hears of it too.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model->rowCount() > 0)
            ui->entryGrid->setCurrentIndex(m_model->index(0, 0));
    });
    connect(m_view, &MonthView::totalsChanged, this, &MonthPage::showTotals);
    connect(m_view, &MonthView::pageChanged, this, [this](Listing::Page page) { showLedgerPage(int(page)); });
    // entryShown refills the period boxes before choosing the entry, so the boxes follow the month
    // the view moved to.
    connect(m_view, &MonthView::entryShown, this, [this](qint64 id) { runGuarded([=, this] { entryShown(id); }); });
    connect(m_view, &MonthView::entryChosen, this, &MonthPage::chooseListedEntry);
    // Only writes to the month table being shown lead to a relist (see followEntries).
    connect(m_document, &LedgerDocument::entriesChanged, this,
        [this](const QString &monthTable) { runGuarded([&] { followEntries(monthTable); }); });
    connect(m_document, &LedgerDocument::monthTablesChanged, this, guarded([this] { fillPeriodBoxes(); }));
    connect(m_document, &LedgerDocument::replaced, this, guarded([this] { followReplaced(); }));
    connect(m_document, &LedgerDocument::changedOutside, this, guarded([this] { followOutsideChange(); }));

    // The column buttons are grouped so that the checked id indexes kGridColumns directly.
    m_sortColumns = new QButtonGroup(this);
    // In the order of the grid's columns: a button's id names its column.
    QRadioButton *const fieldButtons[] = { ui->sortByDate, ui->sortByName, ui->sortByType, ui->sortByMethod,
        ui->sortByUnitPrice, ui->sortByQuantity, ui->sortByTotal, ui->sortBySummary };
    // m_sortItemOrder keeps the buttons in column order, and layOutPeriodPanel places each button
    // by its position in this list.
    m_sortItemOrder = { std::begin(fieldButtons), std::end(fieldButtons) };
    for (int i = 0; i < int(std::size(fieldButtons)); ++i)
        m_sortColumns->addButton(fieldButtons[i], i);
    // Ascending has id 0 and descending id 1. applySort reads only descendingButton's checked
    // state, not these ids.
    auto *sortMode = new QButtonGroup(this);
    sortMode->addButton(ui->ascendingButton, 0);
    sortMode->addButton(ui->descendingButton, 1);
    // The ledger sorts as the buttons show, however they were set; a refresh comes from the handlers.
    connect(m_sortColumns, &QButtonGroup::idToggled, this, &MonthPage::applySort);
    connect(sortMode, &QButtonGroup::idToggled, this, &MonthPage::applySort);
    // After a sort change, chooseSortColumn and chooseSortOrder both relist through
    // refreshPickedDay.
    onUserPageChange(ui->pages, guarded([this] { pageChosen(); }));
    onUserChoice(m_sortColumns, guarded([this] { chooseSortColumn(); }));
    onUserChoice(sortMode, guarded([this] { chooseSortOrder(); }));

    // The bars come from the view's listing and the legend from the set names passed through
    // shownText. Nothing is drawn before the chart page has been built.
    connect(m_view, &MonthView::statisticShown, this, [this](int index) {
        if (m_chartPage) {
            QStringList legend;
            for (const QString &name : Statistics::setNames(index))
                legend << shownText(name);
            m_chartPage->chart().setBars(Statistics::bars(m_view->listing(), index), legend);
        }
    });
    // The chart and calendar pages are built when first shown, however they come up.
    connect(ui->pages, &QTabWidget::currentChanged, this, &MonthPage::buildShownPage);
    // QComboBox emits activated only on user interaction, so fillPeriodBoxes refilling the boxes
    // does not start chooseYear or chooseMonth.
    connect(ui->yearBox, &QComboBox::activated, this, guarded([this] { chooseYear(); }));
    connect(ui->monthBox, &QComboBox::activated, this, guarded([this] { chooseMonth(); }));
    onUserPick(ui->dayList, guarded([this] { pickDay(); }));
    // A budget change is redrawn only while the chart page is current. Otherwise the drawing waits
    // until that page is entered.
    connect(m_document, &LedgerDocument::budgetsChanged, this, guarded([this] {
        if (ui->pages->currentWidget() == ui->chartPage)
            drawStatistic();
    }));
}

MonthPage::~MonthPage() = default;

void MonthPage::setUpGrid()
{
    // The row indicator column marks the current row; rows as high as the font needs.
    QHeaderView *rows = ui->entryGrid->verticalHeader();
    rows->setVisible(true);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(0);
    // Rows have a fixed height of font height plus 4, so a 16 px font gives 20 px rows. The header
    // is as wide as the row marker plus 6 px.
    rows->setDefaultSectionSize(ui->entryGrid->fontMetrics().height() + 4);
    rows->setFixedWidth(rows->fontMetrics().horizontalAdvance(ListingModel::kRowMarker) + 6);
    rows->setDefaultAlignment(Qt::AlignCenter);
    ui->entryGrid->setAccessibleName(tr("帳目明細"));
}

void MonthPage::showLedger()
{
    // The boxes are filled and the sort applied before listing, so the first listing already
    // follows the buttons.
    fillPeriodBoxes();
    applySort();
    m_view->listWholeMonth();
    // The designed widths, or a heading's own where it needs more (English ones do).
    const QHeaderView *header = ui->entryGrid->horizontalHeader();
    // The margin is twice the style's header margin plus 2. A margin metric of 4 gives 10 px, so
    // an 80 px heading widens a 65 px column to 90.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    for (int i = 0; i < kGridColumns.size(); ++i) {
        const QString heading = m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        ui->entryGrid->setColumnWidth(
            i, std::max(kGridWidths[i], header->fontMetrics().horizontalAdvance(heading) + margin));
    }
}

QList<int> MonthPage::chosenRows() const
{
    // selectedRows lists only fully selected rows, in selection order. The sort below puts them
    // top first.
    QList<int> rows;
    for (const QModelIndex &index : ui->entryGrid->selectionModel()->selectedRows())
        rows << index.row();
    // The list is empty only when nothing is selected and the grid has no current index.
    if (rows.isEmpty() && ui->entryGrid->currentIndex().isValid())
        rows << ui->entryGrid->currentIndex().row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QTableView *MonthPage::entryGrid() const
{
    return ui->entryGrid;
}

void MonthPage::fillPeriodBoxes()
{
    const QStringList tables = m_view->monthTables();
    const QString month = m_view->monthTable();
    // Years are the first four characters of each table name, without repeats, in table order.
    // Months are the two characters after them, so a table "202403" gives "2024" and "03".
    QStringList years;
    for (const QString &t : tables)
        if (!years.contains(t.left(4)))
            years << t.left(4);
    ui->yearBox->clear();
    ui->yearBox->addItems(years);
    // indexOf returns -1 when the shown month's year is not among the tables, which leaves the
    // year box with no current item.
    ui->yearBox->setCurrentIndex(int(years.indexOf(month.left(4))));
    // fillMonthBox chooses the year's last month; the lines below move the choice to the listed
    // month when the box has it.
    fillMonthBox(tables, month.left(4));
    // The month listed, also when later months have tables.
    if (const int shown = ui->monthBox->findText(month.mid(4, 2)); shown >= 0)
        ui->monthBox->setCurrentIndex(shown);
}

void MonthPage::fillMonthBox(const QStringList &tables, const QString &year)
{
    ui->monthBox->clear();
    for (const QString &t : tables)
        if (t.left(4) == year)
            ui->monthBox->addItem(t.mid(4, 2));
    // count() - 1 is -1 for an empty box, which leaves nothing chosen.
    ui->monthBox->setCurrentIndex(ui->monthBox->count() - 1);
}

void MonthPage::showDatabaseName(const QString &name)
{
    ui->totalsStrip->setDatabaseName(name);
}

void MonthPage::showNoLedger()
{
    ui->totalsStrip->showNoLedger();
}

QString MonthPage::databaseName() const
{
    return ui->totalsStrip->databaseName();
}

void MonthPage::followEntries(const QString &monthTable)
{
    // Writes to any other month's table leave the grid alone.
    if (monthTable != m_view->monthTable())
        return;
    m_view->showWholeMonth();
}

void MonthPage::followReplaced()
{
    // The period boxes are refilled only while the file is open, but the view relists either way.
    if (m_document->file().isOpen())
        fillPeriodBoxes();
    m_view->relist();
}

void MonthPage::followOutsideChange()
{
    // The current entry is remembered before the relist, which may move or clear the current row.
    // It is chosen again only if it is still listed, since chooseListedEntry checks that.
    const auto current = m_view->currentEntry();
    followReplaced();
    if (current)
        chooseListedEntry(current->id);
}

void MonthPage::showTotals()
{
    ui->totalsStrip->setTotals(m_view->totals());
}

void MonthPage::applySort()
{
    // By the button, not its text: the text is in the interface language, the statement names the column in Chinese.
    const int column = m_sortColumns->checkedId();
    // checkedId is -1 when no column button is checked; value() then gives the fixed default name.
    m_view->setSort(kGridColumns.value(column, QStringLiteral("日期")), ui->descendingButton->isChecked());
}

void MonthPage::refreshPickedDay()
{
    const QList<QListWidgetItem *> picked = ui->dayList->selectedItems();
    // The picked item's row goes to the view as the day, and 0 when nothing is picked, so row 0
    // and no pick give the same day.
    m_view->setDay(picked.isEmpty() ? 0 : ui->dayList->row(picked.first()));
    m_view->refresh();
}

void MonthPage::showLedgerPage(int page)
{
    // Only the three listing pages have a case; any other value does nothing.
    switch (Listing::Page(page)) {
    case Listing::Page::All:
        return setActivePage(ui->monthPage);
    case Listing::Page::Income:
        return setActivePage(ui->incomePage);
    case Listing::Page::Expense:
        return setActivePage(ui->expensePage);
    }
}

void MonthPage::setActivePage(QWidget *page)
{
    ui->pages->setCurrentWidget(page);
    // A single grid widget moves between the listing pages; the chart and calendar pages never
    // host it.
    if (page == ui->monthPage || page == ui->incomePage || page == ui->expensePage)
        moveGridTo(page);
}

void MonthPage::moveGridTo(QWidget *page)
{
    // addWidget reparents the grid into the page's layout. It is skipped when the grid is already
    // there.
    if (ui->entryGrid->parentWidget() != page)
        page->layout()->addWidget(ui->entryGrid);
}

void MonthPage::pageChosen()
{
    QWidget *page = ui->pages->currentWidget();
    // The chart page takes its own path and returns before showPage. The calendar and any other
    // page return without touching the view.
    Listing::Page filter;
    if (page == ui->monthPage)
        filter = Listing::Page::All;
    else if (page == ui->incomePage)
        filter = Listing::Page::Income;
    else if (page == ui->expensePage)
        filter = Listing::Page::Expense;
    else if (page == ui->chartPage)
        return enterChartPage();
    else
        return;
    m_view->showPage(filter);
    moveGridTo(page);
}

void MonthPage::chooseSortColumn()
{
    refreshPickedDay();
}

void MonthPage::chooseSortOrder()
{
    refreshPickedDay();
}

void MonthPage::chooseYear()
{
    // The boxes always name what the grid shows: the chosen year's month of
    // the one shown when it has one, else its last month, is listed.
    const QString shownMonth = m_view->monthTable().mid(4, 2);
    fillMonthBox(m_view->monthTables(), ui->yearBox->currentText());
    if (const int same = ui->monthBox->findText(shownMonth); same >= 0)
        ui->monthBox->setCurrentIndex(same);
    // chooseMonth runs only when the chosen year has a month in the box.
    if (ui->monthBox->currentIndex() >= 0)
        chooseMonth();
}

void MonthPage::chooseMonth()
{
    const QString year = ui->yearBox->currentText();
    const QString month = ui->monthBox->currentText();
    // Checked before anything changes, so a bad choice keeps the month that is listed.
    if (const QString problem = Period::monthTableError(year, month); !problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    // The day list is emptied before the view changes month and refilled last, for the month that
    // was actually set.
    ui->dayList->clear();
    m_view->setMonthTable(year + month);
    m_view->listWholeMonth();
    if (ui->pages->currentWidget() == ui->chartPage)
        drawStatistic();
    fillDayList(year, month);
}

void MonthPage::fillDayList(const QString &year, const QString &month)
{
    ui->dayList->clear();
    const int days = Period::daysInMonth(year.toInt(), month.toInt());
    // When daysInMonth gives 0 the list is disabled. setCurrentRow(0) then picks the first item,
    // if there is one.
    ui->dayList->setEnabled(days > 0);
    ui->dayList->addItems(Period::dayItems(days));
    ui->dayList->setCurrentRow(0);
}

void MonthPage::pickDay()
{
    refreshPickedDay();
}

void MonthPage::pickStatistic()
{
    drawStatistic();
}

void MonthPage::drawStatistic()
{
    if (!m_chartPage)
        return;
    const QListWidget *list = m_chartPage->statisticsList();
    const QListWidgetItem *item = list->currentItem();
    // index is -1 when no item is current or the current one is not selected. Statistics::exists
    // then decides whether anything is drawn.
    const int index = item && item->isSelected() ? list->row(item) : -1;
    // The budget row draws budget lines, titled by the item's text: the month's spending per item
    // against the month's budgets, read through the document's connection.
    if (index == ChartPage::kBudgetRow) {
        const QString connection = m_document->connectionName();
        const QString month = m_view->monthTable();
        m_chartPage->chart().setTitle(item->text());
        m_chartPage->chart().setBudgetLines(Budgets::lines(Budgets::spentByItem(connection, month),
            Budgets::forMonth(Budgets::settings(connection), Schedule::monthIndex(month))));
        return;
    }
    if (!Statistics::exists(index))
        return;
    m_chartPage->chart().setTitle(Statistics::title(index));
    m_view->showStatistic(index, true);
}

void MonthPage::enterChartPage()
{
    // pageChosen calls this only while the chart page is current, so buildShownPage makes sure
    // m_chartPage exists before it is used below.
    buildShownPage();
    m_chartPage->statisticsList()->setCurrentRow(0);
    m_chartPage->chart().setTitle(Statistics::title(0));
    m_view->showStatistic(0, false);
}

void MonthPage::entryShown(qint64 id)
{
    // fillPeriodBoxes has to come first, because fillDayList reads the boxes' current text.
    fillPeriodBoxes();
    fillDayList(ui->yearBox->currentText(), ui->monthBox->currentText());
    chooseListedEntry(id);
    // The top-level window is raised and activated so the chosen entry can be seen.
    window()->raise();
    window()->activateWindow();
}

void MonthPage::chooseListedEntry(qint64 id)
{
    // listedRow is negative when the entry is not listed; the grid then keeps its current row.
    const int row = m_view->listedRow(id);
    if (row >= 0) {
        ui->entryGrid->setCurrentIndex(m_model->index(row, 0));
        ui->entryGrid->scrollTo(m_model->index(row, 0));
    }
}

void MonthPage::layOut()
{
    // The layout counts the designed frame around the client area, so at the
    // designed size every block stays where it was placed.
    const WindowLayout l = windowLayout(outerSize(size()), ui->periodPanel->width());
    ui->totalsStrip->setGeometry(ui->totalsStrip->x(), l.totalsStripTop, l.totalsStripWidth, ui->totalsStrip->height());
    ui->totalsStrip->layOut();
    ui->periodPanel->setGeometry(
        l.periodPanelLeft, ui->periodPanel->y(), ui->periodPanel->width(), l.periodPanelHeight);
    layOutPeriodPanel(l.periodPanelHeight);
    ui->pages->resize(l.pagesWidth, l.pagesHeight);
    // The mask is recomputed after the blocks move, as in the constructor, so paint and clicks
    // still fall only on the blocks.
    setMask(childrenRegion());
}

void MonthPage::layOutPeriodPanel(int height)
{
    // Side by side, as designed, where both sort orders fit; else one above the other.
    QRadioButton *const orders[] = { ui->ascendingButton, ui->descendingButton };
    // half is each button's width when they sit side by side: the group's width less 10, split in
    // two. A 130 px group gives 60. If either button's size hint is wider, they are stacked.
    const int half = (ui->sortOrderGroup->width() - 10) / 2;
    const bool stacked = std::any_of(
        std::begin(orders), std::end(orders), [half](const QRadioButton *b) { return b->sizeHint().width() > half; });
    for (int i = 0; i < 2; ++i) {
        if (stacked)
            orders[i]->setGeometry(6, 18 + 18 * i, ui->sortOrderGroup->width() - 12, 17);
        else
            orders[i]->setGeometry(6 + (half + 2) * i, 18, half, 17);
    }
    // The group is 60 px high when stacked and 42 side by side. The height goes to
    // periodPanelLayout, which places the other blocks around it.
    const int orderHeight = stacked ? 60 : 42;
    ui->sortOrderGroup->resize(ui->sortOrderGroup->width(), orderHeight);

    // A day row is at least the font's height, even when the list has no row to size from.
    const int dayRow = std::max(ui->dayList->sizeHintForRow(0), ui->dayList->fontMetrics().height());
    const PeriodPanelLayout p = periodPanelLayout(height, dayRow, orderHeight);
    const int panelWidth = ui->periodPanel->width();
    const struct {
        QLabel *label;
        QComboBox *box;
    } boxes[] = { { ui->yearLabel, ui->yearBox }, { ui->monthLabel, ui->monthBox } };
    // Both labels take the widest label's width, so the two boxes line up.
    int labelWidth = 0;
    for (const auto &b : boxes)
        labelWidth = std::max(labelWidth, b.label->sizeHint().width());
    for (int i = 0; i < 2; ++i) {
        // Compact places the label and its box on one row, 24 px apart; otherwise a centred label
        // sits above a 121 px box, 48 px apart.
        if (p.compact) {
            const int top = 2 + 24 * i;
            boxes[i].label->setGeometry(4, top, labelWidth, 22);
            boxes[i].label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The box takes the rest of the panel. A 137 px panel with 30 px labels gives 137 - 8
            // - 6 - 30 = 93 px.
            boxes[i].box->setGeometry(6 + labelWidth, top, panelWidth - 8 - 6 - labelWidth, 22);
        } else {
            boxes[i].label->setGeometry(0, 14 + 48 * i, panelWidth, 16);
            boxes[i].label->setAlignment(Qt::AlignCenter);
            boxes[i].box->setGeometry(8, 32 + 48 * i, 121, 22);
        }
    }
    ui->dayLabel->move(ui->dayLabel->x(), p.dayLabelTop);
    ui->dayList->setGeometry(ui->dayList->x(), p.dayListTop, ui->dayList->width(), p.dayListHeight);
    ui->sortColumnGroup->setGeometry(
        ui->sortColumnGroup->x(), p.sortColumnTop, ui->sortColumnGroup->width(), p.sortColumnHeight);
    const QList<QRadioButton *> items = ui->sortColumnGroup->findChildren<QRadioButton *>();
    for (QRadioButton *item : items) {
        const int index = m_sortItemOrder.indexOf(item);
        item->move(item->x(), 18 + p.sortItemPitch * index);
    }
    ui->sortOrderGroup->move(ui->sortOrderGroup->x(), p.sortOrderTop);
}

void MonthPage::buildShownPage()
{
    QWidget *page = ui->pages->currentWidget();
    // The null checks build each page at most once. Picks in the statistics list go to
    // pickStatistic.
    if (page == ui->chartPage && !m_chartPage) {
        m_chartPage = new ChartPage(page);
        page->layout()->addWidget(m_chartPage);
        // activate makes the layout size the new child right away rather than at a later layout
        // pass.
        page->layout()->activate();
        m_chartPage->show();
        onUserPick(m_chartPage->statisticsList(), guarded([this] { pickStatistic(); }));
    } else if (page == ui->calendarPage && !m_calendarPage) {
        m_calendarPage = new CalendarPage(page);
        page->layout()->addWidget(m_calendarPage);
        page->layout()->activate();
        m_calendarPage->show();
    }
}
