/*
 * Builds and drives the main window. The constructor wires each control to its handler, and
 * FormCreate then sets up the ledger and fills the year and month boxes. Most handlers end in
 * RefreshTotals, which recomputes the totals for MonthTable and reopens Query with a listing or
 * statistic statement. Query is the one cursor that the grid model DS shows and that the chart
 * reads, so it is closed before its SQL changes. Resizes place the panels through the WindowLayout
 * functions, and a tray icon with a two-entry popup hides and restores the window.
 */
#include "app/Unit1.h"

#include "entry/EntryCommands.h"

#include "app/TrayIcon.h"
#include "app/WindowLayout.h"
#include "platform/Clock.h"
#include "platform/Colours.h"
#include "platform/DataDir.h"
#include "platform/DataSource.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/IniFile.h"
#include "platform/SqlQuery.h"
#include "platform/UserInput.h"
#include "reports/FuncBoxDelegate.h"
#include "reports/Statistics.h"
#include "reports/StatisticsChart.h"
#include "reports/NotesPage.h"
#include "settings/Unit3.h"
#include "skin/NaturalSkin.h"
#include "store/LedgerDatabase.h"
#include "store/Totals.h"
#include "ui_Unit1.h"
#include "view/Listing.h"
#include "view/Period.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>

// The destructor clears it only when it points to the window being destroyed, so destroying
// another TForm1 leaves it alone.
TForm1 *Form1 = nullptr;

namespace {
const QStringList kGridColumns = {QStringLiteral("日期"),     QStringLiteral("帳目名稱"), QStringLiteral("帳目類型"),
                                  QStringLiteral("結帳方式"), QStringLiteral("金額"),     QStringLiteral("數量"),
                                  QStringLiteral("總計"),     QStringLiteral("摘要")};
// One width per entry of kGridColumns, in the same order; FormCreate indexes both with one loop,
// so the two lists must keep the same length.
const int kGridWidths[] = {65, 75, 60, 60, 60, 40, 60, 140};

// Only ever incremented, so each window gets its own connection name (ledger1, ledger2, ...), even
// after earlier windows are destroyed.
int g_connections = 0;
// The main window's skin manager; it holds references only, the window owns the subclassers.
std::unique_ptr<NaturalSkin> g_skin;
}

TForm1::TForm1(QWidget *owner)
    : QMainWindow(owner), ui(std::make_unique<Ui::TForm1>()),
      m_connection(QStringLiteral("ledger%1").arg(++g_connections))
{
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    setColour(this, {QPalette::Window, QPalette::Base}, kWindowColour);
    setColour(ui->Panel8, {QPalette::Window}, ui->Panel8->palette().color(QPalette::Highlight));
    setColour(ui->Panel8, {QPalette::WindowText}, Qt::white);

    Query = new SqlQuery(this);
    Query->setConnectionName(m_connection);
    DS = new DataSource(Query, kGridColumns, this);
    ui->DBGrid1->setModel(DS);
    // Moving the grid's current row moves Query's record number, so commands on the current entry
    // read the row the user picked; with no current row Query falls back to record 0.
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Query->setRecNo(current.isValid() ? current.row() : 0); });
    // After each reload the first row becomes current, which through the connection above also
    // puts Query on record 0.
    connect(DS, &QAbstractItemModel::modelReset, this, [this] {
        if (DS->rowCount() > 0)
            ui->DBGrid1->setCurrentIndex(DS->index(0, 0));
    });

    m_sortField = new QButtonGroup(this);
    const auto fieldButtons = ui->RdSortField->findChildren<QRadioButton *>();
    for (int i = 0; i < fieldButtons.size(); ++i)
        m_sortField->addButton(fieldButtons[i], i);
    auto *sortMode = new QButtonGroup(this);
    sortMode->addButton(ui->RdSortMode0, 0);
    sortMode->addButton(ui->RdSortMode1, 1);

    connect(ui->Q1, &QAction::triggered, this, guarded([this] { Q1Click(); }));
    connect(ui->ToolButton5, &QToolButton::clicked, this, guarded([this] { ToolButton5Click(); }));
    onUserPageChange(ui->Pages, guarded([this] { PagesChange(); }));
    onUserChoice(m_sortField, guarded([this] { RdSortFieldClick(); }));
    onUserChoice(sortMode, guarded([this] { RdSortModeClick(); }));

    m_chart = std::make_unique<StatisticsChart>(ui->Chart);
    FuncBoxDelegate::install(ui->FuncBox);
    ui->FuncBox->setCurrentRow(0);
    connect(ui->ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(ui->ComboBox2, &QComboBox::activated, this, guarded([this] { ComboBox2Change(); }));
    onUserPick(ui->DateBox, guarded([this] { DateBoxClick(); }));
    onUserPick(ui->FuncBox, guarded([this] { FuncBoxClick(); }));
    connect(ui->ToolButton1, &QToolButton::clicked, this, guarded([this] { ToolButton1Click(); }));
    connect(ui->N1, &QAction::triggered, this, guarded([this] { ToolButton1Click(); }));
    connect(ui->ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    connect(ui->N2, &QAction::triggered, this, guarded([this] { ToolButton3Click(); }));
    connect(ui->ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    connect(ui->D1, &QAction::triggered, this, guarded([this] { ToolButton2Click(); }));
    // Keys pressed in the grid reach the same delete and edit handlers as the buttons and menu
    // entries.
    EntryCommands::installGridKeys(ui->DBGrid1, guarded([this] { ToolButton2Click(); }),
                                   guarded([this] { ToolButton3Click(); }));
    // Settings dialog, tray icon, window layout and calendar page.
    connect(ui->P1, &QAction::triggered, this, guarded([this] { P1Click(); }));
    m_notes = new NotesPage(ui->MonthCalendar1, ui->FontName, ui->FontSize, ui->RichEdit, this);
    m_notes->showToday();
    // currentPageChanged fires only on a change, so the month shown at start is handled by calling
    // the handler once here.
    MonthCalendar1GetMonthInfo(ui->MonthCalendar1->yearShown(), ui->MonthCalendar1->monthShown());
    connect(ui->MonthCalendar1, &QCalendarWidget::currentPageChanged, this,
        [this](int year, int month) { runGuarded([=, this] { MonthCalendar1GetMonthInfo(year, month); }); });
    // A picked item and a text typed into a box both count.
    connect(ui->FontName, &QComboBox::activated, this, guarded([this] { FontNameChange(); }));
    connect(ui->FontName->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { FontNameChange(); }));
    connect(ui->FontSize, &QComboBox::activated, this, guarded([this] { FontSizeChange(); }));
    connect(ui->FontSize->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { FontSizeChange(); }));
    createTrayIcon();
    ui->YearMonth->installEventFilter(this);
    ui->PgReport->installEventFilter(this);
    // The window may grow; below its designed size the panels would overlap.
    const QSize frame(0, menuBar()->sizeHint().height());
    // The frame adds only the menu bar's height, so the area below the menu bar starts at the
    // designed client size.
    setMinimumSize(kDesignClientSize + frame);
    resize(kDesignClientSize + frame);
    // Last, so every control of the window exists when the skin looks for them.
    g_skin = std::make_unique<NaturalSkin>(this);
    g_skin->Apply();
}

void TForm1::createTrayIcon()
{
    Popup = new QMenu(this);
    Popup->setObjectName(QStringLiteral("Popup"));
    // N4's caption doubles as the tray state: TrayIconMinimize and TrayIconRestore swap it, and
    // N4Click reads it to choose between restoring and minimising.
    N4 = Popup->addAction(QStringLiteral("隱藏(&H)"));
    N4->setObjectName(QStringLiteral("N4"));
    N5 = Popup->addAction(QStringLiteral("離開"));
    N5->setObjectName(QStringLiteral("N5"));
    TrayIcon = new TTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setHint(QStringLiteral("個人記帳簿"));
    TrayIcon->setPopupMenu(Popup);
    TrayIcon->Hide = true;
    TrayIcon->RestoreOn = TTrayIcon::imDoubleClick;
    TrayIcon->setPopupMenuOn(TTrayIcon::imRightClickUp);
    connect(TrayIcon, &TTrayIcon::OnMinimize, this, guarded([this] { TrayIconMinimize(); }));
    connect(TrayIcon, &TTrayIcon::OnRestore, this, guarded([this] { TrayIconRestore(); }));
    connect(N4, &QAction::triggered, this, guarded([this] { N4Click(); }));
    connect(N5, &QAction::triggered, this, guarded([this] { N5Click(); }));
    TrayIcon->setVisible(true);
}

TForm1::~TForm1()
{
    // The icon is hidden and Query closed before the connection Query runs on is removed.
    FormDestroy();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    IniFile ini(settingsPath());
    const QStringList sections = ini.ReadSections();
    MonthTable = LedgerDatabase::monthTableName(today());
    FontNameChange();
    FontSizeChange();
    LedgerSetup setup(ini, *this, m_connection);
    // An ini file without sections counts as a first run; otherwise only its first section is
    // used.
    if (sections.isEmpty())
        setup.firstRun(MonthTable);
    else
        setup.laterRun(sections.first(), MonthTable);
    fillPeriodBoxes();
    // false: no day filter, so the whole month is listed.
    RefreshTotals(SortedListing(false));
    for (int i = 0; i < kGridColumns.size(); ++i)
        ui->DBGrid1->setColumnWidth(i, kGridWidths[i]);
}

void TForm1::fillPeriodBoxes()
{
    const QStringList tables = LedgerDatabase::tableList(m_connection);
    QStringList years;
    // A table name starts with the four-digit year and then the two-digit month, as left(4) and
    // mid(4, 2) read it. Tables 202311, 202401 and 202402 give the years 2023 and 2024, in the
    // order of tableList.
    for (const QString &t : tables)
        if (!years.contains(t.left(4)))
            years << t.left(4);
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(years);
    // If MonthTable's year is among no tables, indexOf gives -1 and no year is selected.
    ui->ComboBox1->setCurrentIndex(int(years.indexOf(MonthTable.left(4))));
    fillMonthBox(tables, MonthTable.left(4));
}

void TForm1::fillMonthBox(const QStringList &tables, const QString &year)
{
    ui->ComboBox2->clear();
    for (const QString &t : tables)
        if (t.left(4) == year)
            ui->ComboBox2->addItem(t.mid(4, 2));
    // The last month added is chosen; with no months the count is 0 and index -1 leaves the box
    // without a choice.
    ui->ComboBox2->setCurrentIndex(ui->ComboBox2->count() - 1);
}

void TForm1::FormDestroy()
{
    TrayIcon->setVisible(false);
    Query->Close();
    LedgerDatabase::close(m_connection);
}

void TForm1::showDatabaseName(const QString &name)
{
    ui->DBName->setText(name);
}

void TForm1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TForm1::RefreshTotals(const QString &statement)
{
    // Query is closed before the totals are read and reopened with the new statement at the end,
    // so the grid shows that statement's rows.
    Query->Close();
    const MonthTotals t = computeTotals(m_connection, MonthTable);
    ui->InCome->setText(QString::number(t.income));
    ui->OutGoing->setText(QString::number(t.expense));
    ui->Cash->setText(QString::number(t.cash));
    ui->CreditCard->setText(QString::number(t.creditCard));
    ui->Surplus->setText(QString::number(t.surplus()));
    // The caption is rebuilt each time from the current title and MonthTable.
    setWindowTitle(captionForMonth(windowTitle(), MonthTable));
    Query->setSql(statement);
    Query->Open();
}

QString TForm1::SortedListing(bool useDay) const
{
    const QAbstractButton *field = m_sortField->checkedButton();
    const QList<QListWidgetItem *> picked = ui->DateBox->selectedItems();
    // 0 both when useDay is false and when nothing is picked; otherwise the row of the first
    // picked day item.
    const int day = useDay && !picked.isEmpty() ? ui->DateBox->row(picked.first()) : 0;
    // The sort field is the checked button's caption, falling back to 日期 when none is checked.
    return Listing::sorted(MonthTable, day, field ? field->text() : QStringLiteral("日期"),
                           ui->RdSortMode1->isChecked());
}

void TForm1::setActivePage(QWidget *page)
{
    ui->Pages->setCurrentWidget(page);
    // Only the three listing pages hold the grid; it is one widget moved between them.
    if (page == ui->ThisMonth || page == ui->PgImCome || page == ui->PgOutGoing)
        moveGridTo(page);
}

void TForm1::moveGridTo(QWidget *page)
{
    // addWidget reparents the grid and takes it off its former page; the check skips re-adding it
    // to the page it already sits on.
    if (ui->DBGrid1->parentWidget() != page)
        page->layout()->addWidget(ui->DBGrid1);
}

void TForm1::Q1Click()
{
    Form1->close();
}

void TForm1::ToolButton5Click()
{
    close();
}

void TForm1::PagesChange()
{
    QWidget *page = ui->Pages->currentWidget();
    Listing::Page filter;
    // Pages other than the three listings and the chart page return with Query left as it is.
    if (page == ui->ThisMonth)
        filter = Listing::Page::All;
    else if (page == ui->PgImCome)
        filter = Listing::Page::Income;
    else if (page == ui->PgOutGoing)
        filter = Listing::Page::Expense;
    else if (page == ui->PgReport)
        return enterChartPage();
    else
        return;
    Query->Close();
    // A page switch lists the page's filter directly, unlike the sort and day handlers, so the
    // totals are not recomputed and the chosen sort is not applied here.
    Query->setSql(Listing::page(MonthTable, filter));
    Query->Open();
    moveGridTo(page);
}

void TForm1::RdSortFieldClick()
{
    RefreshTotals(SortedListing(true));
}

void TForm1::RdSortModeClick()
{
    RefreshTotals(SortedListing(true));
}

void TForm1::ComboBox1Change()
{
    // Only the month box is refilled; MonthTable and the listing change when a month is picked in
    // ComboBox2.
    fillMonthBox(LedgerDatabase::tableList(m_connection), ui->ComboBox1->currentText());
}

void TForm1::ComboBox2Change()
{
    const QString year = ui->ComboBox1->currentText();
    const QString month = ui->ComboBox2->currentText();
    // Checked before anything changes, so a bad choice keeps the month that is listed.
    if (const QString problem = Period::monthTableError(year, month); !problem.isEmpty()) {
        ShowMessage(problem);
        return;
    }
    // The day list is rebuilt for the new month, so a day picked in the old month does not carry
    // over.
    ui->DateBox->clear();
    MonthTable = year + month;
    RefreshTotals(SortedListing(false));
    // DrawChart reopens Query with the statistic statement, replacing the listing just opened;
    // this happens only while the chart page is showing.
    if (ui->Pages->currentWidget() == ui->PgReport)
        DrawChart();
    const int days = Period::daysInMonth(year.toInt(), month.toInt());
    // A month that daysInMonth gives no days for leaves DateBox disabled.
    ui->DateBox->setEnabled(days > 0);
    ui->DateBox->addItems(Period::dayItems(days));
    ui->DateBox->setCurrentRow(0);
}

void TForm1::DateBoxClick()
{
    RefreshTotals(SortedListing(true));
}

void TForm1::FuncBoxClick()
{
    DrawChart();
}

void TForm1::DrawChart()
{
    const QListWidgetItem *item = ui->FuncBox->currentItem();
    // A current item that is not selected counts as none (-1); when Statistics::exists rejects the
    // index, nothing is drawn.
    const int index = item && item->isSelected() ? ui->FuncBox->row(item) : -1;
    if (!Statistics::exists(index))
        return;
    m_chart->setTitle(Statistics::title(index));
    RefreshTotals(Statistics::statement(index, MonthTable));
    // bars reads the rows RefreshTotals has just opened in Query.
    m_chart->setBars(Statistics::bars(*Query, index));
}

void TForm1::enterChartPage()
{
    // Entering the chart page always starts at statistic 0 and, unlike DrawChart, does not
    // recompute the totals.
    Query->Close();
    Query->setSql(Statistics::statement(0, MonthTable));
    ui->FuncBox->setCurrentRow(0);
    m_chart->setTitle(Statistics::title(0));
    Query->Open();
    m_chart->setBars(Statistics::bars(*Query, 0));
}

void TForm1::ToolButton1Click()
{
    EntryCommands::newEntries(*this);
}

void TForm1::ToolButton2Click()
{
    EntryCommands::deleteEntry(*this);
}

void TForm1::ToolButton3Click()
{
    EntryCommands::editEntry(*this);
}

void TForm1::P1Click()
{
    // With Form3 null the menu entry does nothing.
    if (Form3)
        Form3->exec();
}

void TForm1::TrayIconMinimize()
{
    N4->setText(QStringLiteral("顯示(&S)"));
}

void TForm1::TrayIconRestore()
{
    N4->setText(QStringLiteral("隱藏(&H)"));
}

void TForm1::N4Click()
{
    if (N4->text() == QStringLiteral("顯示(&S)"))
        TrayIcon->Restore();
    else
        TrayIcon->Minimize();
}

void TForm1::N5Click()
{
    close();
    // Qt ends the program when the last visible window closes; a window hidden
    // in the notification area is not visible, so end it here.
    QCoreApplication::quit();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    runGuarded([this] { FormResize(); });
}

void TForm1::FormResize()
{
    // The layout counts the designed frame around the client area, so at the
    // designed size every block stays where it was placed.
    const WindowLayout l = windowLayout(outerSize(centralWidget()->size()), ui->Panel8->width());
    // Each block keeps its position on one axis and takes the other from the layout; Pages only
    // changes size.
    ui->Panel1->setGeometry(ui->Panel1->x(), l.panel1Top, l.panel1Width, ui->Panel1->height());
    ui->Panel8->setGeometry(l.panel8Left, ui->Panel8->y(), ui->Panel8->width(), l.panel8Height);
    ui->Pages->resize(l.pagesWidth, l.pagesHeight);
    // Covers the page that is showing; pages behind it are aligned by eventFilter once they are
    // resized.
    alignPagePanels();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A page hidden behind another learns its new size only when it is shown.
    if ((watched == ui->YearMonth || watched == ui->PgReport) && event->type() == QEvent::Resize)
        alignPagePanels();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::alignPagePanels()
{
    const QSize notes = ui->YearMonth->size();
    const int notesWidth = notesPanelWidth(notes.width());
    // Right-aligned panel: an 800-wide page gives notesWidth 800 - 280 = 520, so Panel12 sits at x
    // 280.
    ui->Panel12->setGeometry(notes.width() - notesWidth, 0, notesWidth, notes.height());
    const QSize chart = ui->PgReport->size();
    const int chartWidth = chartPanelWidth(chart.width());
    // A 600-wide chart page gives Panel10 a width of 456 at x 144; Panel9 keeps its width and
    // takes the page's full height.
    ui->Panel10->setGeometry(chart.width() - chartWidth, 0, chartWidth, chart.height());
    ui->Panel9->resize(ui->Panel9->width(), chart.height());
}

void TForm1::FontNameChange()
{
    m_notes->applyFontName();
}

void TForm1::FontSizeChange()
{
    m_notes->applyFontSize();
}

void TForm1::MonthCalendar1GetMonthInfo(int year, int month)
{
    // Runs once from the constructor and then on every page change of the calendar.
    m_notes->clearBoldDays(year, month);
}
