#pragma once

#include "store/LedgerSetup.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class TForm1;
}
class SqlQuery;
class DataSource;
class QWidget;
class QButtonGroup;
class StatisticsChart;
class QMenu;
class QAction;
class TTrayIcon;
class NotesPage;

// The main window: the month's entries, totals and pages.
class TForm1 : public QMainWindow, public SetupView {
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner = nullptr);
    ~TForm1() override;

    // Brings up the ledger; runs once, after construction.
    void FormCreate();
    // Recomputes the month's totals and caption, then opens the statement in Query.
    void RefreshTotals(const QString &statement);
    // The month's listing in the chosen sort; narrowed to the chosen day when useDay.
    QString SortedListing(bool useDay) const;
    // Makes a page active without running the page handler.
    void setActivePage(QWidget *page);

    bool LeaveRequested = false;
    QString MonthTable;
    SqlQuery *Query = nullptr;
    DataSource *DS = nullptr;
    QString connectionName() const { return m_connection; }

    // SetupView
    void showDatabaseName(const QString &name) override;
    void setCaption(const QString &caption) override;

    void Q1Click();
    void ToolButton5Click();
    void PagesChange();
    void RdSortFieldClick();
    void RdSortModeClick();

    // Period selection and the chart page.
    void ComboBox1Change();
    void ComboBox2Change();
    void DateBoxClick();
    void FuncBoxClick();
    // Draws the statistic selected in FuncBox for MonthTable.
    void DrawChart();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    // Settings dialog, tray icon, window layout and calendar page.
    void P1Click();
    void TrayIconMinimize();
    void TrayIconRestore();
    void N4Click();
    void N5Click();
    void FormResize();
    void FontNameChange();
    void FontSizeChange();
    void MonthCalendar1GetMonthInfo(int year, int month);
    TTrayIcon *TrayIcon = nullptr;
    QMenu *Popup = nullptr;
    QAction *N4 = nullptr;
    QAction *N5 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormDestroy();
    void moveGridTo(QWidget *page);
    void fillPeriodBoxes();
    // The months of one year's tables, the last one chosen.
    void fillMonthBox(const QStringList &tables, const QString &year);
    void createTrayIcon();
    void alignPagePanels();

    std::unique_ptr<Ui::TForm1> ui;
    QString m_connection;
    QButtonGroup *m_sortField = nullptr;

    void enterChartPage();
    std::unique_ptr<StatisticsChart> m_chart;
    NotesPage *m_notes = nullptr;
};

// The application's main window.
extern TForm1 *Form1;
