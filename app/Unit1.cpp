#include "app/Unit1.h"

#include "platform/Clock.h"
#include "platform/DataDir.h"
#include "platform/DataSource.h"
#include "platform/Guard.h"
#include "platform/IniFile.h"
#include "platform/SqlQuery.h"
#include "skin/NaturalSkin.h"
#include "store/LedgerDatabase.h"
#include "store/Totals.h"
#include "ui_Unit1.h"
#include "view/Listing.h"

#include <QButtonGroup>
#include <QSignalBlocker>

TForm1 *Form1 = nullptr;

namespace {
const QStringList kGridColumns = {QStringLiteral("日期"),     QStringLiteral("帳目名稱"), QStringLiteral("帳目類型"),
                                  QStringLiteral("結帳方式"), QStringLiteral("金額"),     QStringLiteral("數量"),
                                  QStringLiteral("總計"),     QStringLiteral("摘要")};
const int kGridWidths[] = {65, 75, 60, 60, 60, 40, 60, 140};
const QColor kWindowColour(216, 228, 248);

int g_connections = 0;
// The main window's skin manager; it holds references only, the window owns the subclassers.
std::unique_ptr<NaturalSkin> g_skin;
}

TForm1::TForm1(QWidget *owner)
    : QMainWindow(owner), ui(std::make_unique<Ui::TForm1>()),
      m_connection(QStringLiteral("ledger%1").arg(++g_connections))
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    pal.setColor(QPalette::Base, kWindowColour);
    setPalette(pal);
    QPalette side = ui->Panel8->palette();
    side.setColor(QPalette::Window, side.color(QPalette::Highlight));
    side.setColor(QPalette::WindowText, Qt::white);
    side.setColor(QPalette::Text, Qt::white);
    ui->Panel8->setPalette(side);
    for (QWidget *box : {static_cast<QWidget *>(ui->ComboBox1), static_cast<QWidget *>(ui->ComboBox2),
                         static_cast<QWidget *>(ui->DateBox)})
        box->setPalette(palette());

    Query = new SqlQuery(this);
    Query->setConnectionName(m_connection);
    DS = new DataSource(Query, kGridColumns, this);
    ui->DBGrid1->setModel(DS);
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Query->setRecNo(current.isValid() ? current.row() : 0); });
    connect(DS, &QAbstractItemModel::modelReset, this, [this] {
        if (DS->rowCount() > 0)
            ui->DBGrid1->setCurrentIndex(DS->index(0, 0));
    });

    auto *sortField = new QButtonGroup(this);
    const auto fieldButtons = ui->RdSortField->findChildren<QRadioButton *>();
    for (int i = 0; i < fieldButtons.size(); ++i)
        sortField->addButton(fieldButtons[i], i);
    auto *sortMode = new QButtonGroup(this);
    sortMode->addButton(ui->RdSortMode0, 0);
    sortMode->addButton(ui->RdSortMode1, 1);

    connect(ui->Q1, &QAction::triggered, this, guarded([this] { Q1Click(); }));
    connect(ui->ToolButton5, &QToolButton::clicked, this, guarded([this] { ToolButton5Click(); }));
    connect(ui->Pages, &QTabWidget::currentChanged, this, guarded([this] { PagesChange(); }));
    connect(sortField, &QButtonGroup::idClicked, this, guarded([this] { RdSortFieldClick(); }));
    connect(sortMode, &QButtonGroup::idClicked, this, guarded([this] { RdSortModeClick(); }));

    g_skin = std::make_unique<NaturalSkin>(this);
    g_skin->Apply();
}

TForm1::~TForm1()
{
    FormDestroy();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    IniFile ini(settingsPath());
    const QStringList sections = ini.ReadSections();
    MonthTable = LedgerDatabase::monthTableName(today());
    LedgerSetup setup(ini, *this, m_connection);
    if (sections.isEmpty())
        setup.firstRun(MonthTable);
    else
        setup.laterRun(sections.first(), MonthTable);
    fillPeriodBoxes();
    RefreshTotals(SortedListing(false));
    for (int i = 0; i < kGridColumns.size(); ++i)
        ui->DBGrid1->setColumnWidth(i, kGridWidths[i]);
}

void TForm1::fillPeriodBoxes()
{
    const QStringList tables = LedgerDatabase::tableList(m_connection);
    QStringList years;
    for (const QString &t : tables)
        if (!years.contains(t.left(4)))
            years << t.left(4);
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(years);
    ui->ComboBox1->setCurrentIndex(int(years.indexOf(MonthTable.left(4))));
    ui->ComboBox2->clear();
    for (const QString &t : tables)
        if (t.left(4) == MonthTable.left(4))
            ui->ComboBox2->addItem(t.mid(4, 2));
    ui->ComboBox2->setCurrentIndex(ui->ComboBox2->count() - 1);
}

void TForm1::FormDestroy()
{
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
    Query->Close();
    const MonthTotals t = computeTotals(m_connection, MonthTable);
    ui->InCome->setText(QString::number(t.income));
    ui->OutGoing->setText(QString::number(t.expense));
    ui->Cash->setText(QString::number(t.cash));
    ui->CreditCard->setText(QString::number(t.creditCard));
    ui->Surplus->setText(QString::number(t.surplus()));
    setWindowTitle(captionForMonth(windowTitle(), MonthTable));
    Query->setSql(statement);
    Query->Open();
}

QString TForm1::SortedListing(bool useDay) const
{
    const QAbstractButton *field = nullptr;
    for (QAbstractButton *b : ui->RdSortField->findChildren<QRadioButton *>())
        if (b->isChecked())
            field = b;
    const int day = useDay ? ui->DateBox->currentRow() : 0;
    return Listing::sorted(MonthTable, day, field ? field->text() : QStringLiteral("日期"),
                           ui->RdSortMode1->isChecked());
}

void TForm1::setActivePage(QWidget *page)
{
    const QSignalBlocker block(ui->Pages);
    ui->Pages->setCurrentWidget(page);
    if (page == ui->ThisMonth || page == ui->PgImCome || page == ui->PgOutGoing)
        moveGridTo(page);
}

void TForm1::moveGridTo(QWidget *page)
{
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
    if (page == ui->ThisMonth)
        filter = Listing::Page::All;
    else if (page == ui->PgImCome)
        filter = Listing::Page::Income;
    else if (page == ui->PgOutGoing)
        filter = Listing::Page::Expense;
    else
        return;
    Query->Close();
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
