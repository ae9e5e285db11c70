// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class MonthPage;
}
class LedgerDocument;
class MonthView;
class ListingModel;
class QButtonGroup;
class QRadioButton;
class QTableView;
class ChartPage;
class CalendarPage;

// What the main window shows of one month: the pages with the entry grid, the
// chart and the calendar, the period and sort panel and the totals strip. It
// follows the window's month view and the ledger document by their signals;
// the window around it keeps the menus, the tool bar and the commands.
class MonthPage : public QWidget {
    Q_OBJECT
public:
    MonthPage(MonthView &view, QWidget *parent = nullptr);
    ~MonthPage() override;

    // Lists the view's month once the ledger is open, sorted as the buttons show.
    void showLedger();
    void showDatabaseName(const QString &name);
    // The ledger could not be opened: no figures, no entries.
    void showNoLedger();
    // The database name the totals strip shows, whole.
    QString databaseName() const;
    QTableView *entryGrid() const;
    void fillPeriodBoxes();
    // Makes a page active without running the page handler.
    void setActivePage(QWidget *page);
    // Places the blocks for the page's size, which is the window's client area.
    void layOut();
    // The grid's chosen rows, top first; the current row when none is chosen.
    QList<int> chosenRows() const;
    // Chooses a listed entry of the month shown, when it is listed.
    void chooseListedEntry(qint64 id);

    void pageChosen();
    void chooseSortColumn();
    void chooseSortOrder();
    void chooseYear();
    void chooseMonth();
    void pickDay();
    void pickStatistic();
    // Draws the statistic selected in the statistics list for the month shown.
    void drawStatistic();

private:
    void setUpGrid();
    void moveGridTo(QWidget *page);
    // The months of one year's tables, the last one chosen.
    void fillMonthBox(const QStringList &tables, const QString &year);
    void fillDayList(const QString &year, const QString &month);
    // Builds the chart or calendar page when it is the one shown and not built yet.
    void buildShownPage();
    // The period panel's controls for its height (see periodPanelLayout).
    void layOutPeriodPanel(int height);
    void enterChartPage();
    void showTotals();
    void showLedgerPage(int page);
    // The sort the period panel's buttons show goes to the view.
    void applySort();
    // Lists the month sorted and narrowed to the day picked in the day list.
    void refreshPickedDay();
    // The view shows another month with one entry to choose.
    void entryShown(qint64 id);
    // The document wrote entries of a month: the month shown is listed whole again.
    void followEntries(const QString &monthTable);
    // The file was replaced (or a restore failed): everything is read anew.
    void followReplaced();
    // Another copy wrote: everything is read anew, the chosen entry kept
    // while it is listed, whichever window of this copy looked.
    void followOutsideChange();

    std::unique_ptr<Ui::MonthPage> ui;
    MonthView *m_view;
    LedgerDocument *m_document;
    QList<QRadioButton *> m_sortItemOrder;
    ListingModel *m_model;
    QButtonGroup *m_sortColumns = nullptr;
    ChartPage *m_chartPage = nullptr;
    CalendarPage *m_calendarPage = nullptr;
};
