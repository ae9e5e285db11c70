// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/MainWindow.h"

#include "core/budget/Budgets.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/recurring/Schedule.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/UserText.h"
#include "gui/budget/BudgetDialog.h"
#include "gui/entry/CsvCommands.h"
#include "gui/entry/EInvoiceImportDialog.h"
#include "gui/entry/EntryCommands.h"
#include "gui/entry/RulesDialog.h"
#include "gui/lottery/LotteryDialog.h"
#include "gui/main/About.h"
#include "gui/main/MonthPage.h"
#include "gui/main/RecurringOffers.h"
#include "gui/main/TrayIcon.h"
#include "gui/main/UndoHistory.h"
#include "gui/recurring/RecurringEntriesDialog.h"
#include "gui/recurring/SeriesDialog.h"
#include "gui/reports/SearchDialog.h"
#include "gui/reports/YearReportDialog.h"
#include "gui/settings/CategoryListsDialog.h"
#include "gui/sync/SyncController.h"
#include "gui/widgets/AccessibleNames.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/UserInput.h"
#include "gui/widgets/WindowLayout.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
// The caption rule works on the Chinese caption; the window shows it in the interface language.
QString shownCaption(const QString &caption)
{
    // Runs the main ledger window. The constructor creates the LedgerDocument and a MonthView over
    // it, puts a MonthPage in the central widget, and connects actions, buttons and document
    // signals, most of them through guarded. Search, year report and recurring windows are made
    // once and kept beside the window; other dialogs are modal and built for each use. m_caption
    // keeps the untranslated caption that captionForMonth works on. shownCaption matches the two
    // suffixes below on that caption and puts the part before the suffix into the translated
    // pattern.
    const QString month = QStringLiteral("月份個人記帳簿");
    const QString database = QStringLiteral("的資料庫");
    // chopped removes exactly the suffix's length, and the remainder fills %1. A caption with
    // neither suffix passes through unchanged.
    if (caption.endsWith(month))
        return QCoreApplication::translate("MainWindow", "%1月份個人記帳簿").arg(caption.chopped(month.size()));
    if (caption.endsWith(database))
        return QCoreApplication::translate("MainWindow", "%1的資料庫").arg(caption.chopped(database.size()));
    return caption;
}
}

// m_view is given *m_document in the initializer list. This works only because the members are
// initialized in their declaration order.
MainWindow::MainWindow(QWidget *owner)
    : QMainWindow(owner), ui(std::make_unique<Ui::MainWindow>()), m_document(new LedgerDocument(this)),
      m_view(new MonthView(*m_document, this))
{
    // This registers the compiled-in resources so the :/icon.png path below can be found.
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    // The title set by the form becomes the first caption, before any month is shown.
    m_caption = windowTitle();
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    nameControls(this);

    // Each fixed background brings its own text colour, so a dark desktop palette leaves it readable.
    setBackground(this, { QPalette::Window, QPalette::Base }, kWindowColour);
    // The menu bar writes its items in the button text colour on the window colour.
    setBackground(menuBar(), { QPalette::Window, QPalette::Button }, kWindowColour);
    // Above the tool bar, which shows through where the page has no block.
    m_page = new MonthPage(*m_view, centralWidget());

    // Each totals change rebuilds the title from m_caption and the shown month table.
    connect(m_view, &MonthView::totalsChanged, this, &MainWindow::showMonthCaption);
    connect(m_document, &LedgerDocument::problemAfterWrite, this, [](const QString &message) { showMessage(message); });
    connect(m_document, &LedgerDocument::backupFailed, this,
        [](const QString &message) { Dialogs::instance().showError(message); });

    connect(ui->quitAction, &QAction::triggered, this, guarded([this] { close(); }));
    connect(ui->openDataDirAction, &QAction::triggered, this, guarded([this] { openDataFolder(); }));
    connect(ui->restoreBackupAction, &QAction::triggered, this, guarded([this] { restoreBackup(); }));
    m_sync = new SyncController(*m_document, this, statusBar());
    connect(ui->syncAction, &QAction::triggered, this, guarded([this] { m_sync->showSettings(); }));
    connect(ui->syncConflictsAction, &QAction::triggered, this, guarded([this] { m_sync->showConflicts(); }));
    connect(ui->exitButton, &QToolButton::clicked, this, guarded([this] { close(); }));

    connect(ui->newButton, &QToolButton::clicked, this, guarded([this] { newEntries(); }));
    connect(ui->newAction, &QAction::triggered, this, guarded([this] { newEntries(); }));
    connect(ui->editButton, &QToolButton::clicked, this, guarded([this] { editEntry(); }));
    connect(ui->editAction, &QAction::triggered, this, guarded([this] { editEntry(); }));
    connect(ui->deleteButton, &QToolButton::clicked, this, guarded([this] { deleteEntry(); }));
    connect(ui->deleteAction, &QAction::triggered, this, guarded([this] { deleteEntry(); }));
    QTableView *grid = m_page->entryGrid();
    // The grid's own keys run the same delete and edit commands, each wrapped in guarded like the
    // menu actions.
    EntryCommands::installGridKeys(grid, guarded([this] { deleteEntry(); }), guarded([this] { editEntry(); }));
    connect(ui->searchAction, &QAction::triggered, this, guarded([this] { searchEntries(); }));
    connect(ui->searchButton, &QToolButton::clicked, this, guarded([this] { searchEntries(); }));
    connect(ui->yearReportAction, &QAction::triggered, this, guarded([this] { showYearReport(); }));
    connect(ui->exportMonthAction, &QAction::triggered, this, guarded([this] { exportMonth(); }));
    connect(ui->exportYearAction, &QAction::triggered, this, guarded([this] { exportYear(); }));
    connect(ui->exportAllAction, &QAction::triggered, this, guarded([this] { exportAll(); }));
    connect(ui->importAction, &QAction::triggered, this, guarded([this] { importCsv(); }));
    connect(ui->importInvoicesAction, &QAction::triggered, this, guarded([this] { importInvoices(); }));
    connect(ui->rulesAction, &QAction::triggered, this, guarded([this] { editRules(); }));
    // The undo history follows the document. Its changed signal keeps the undo and redo texts
    // current through showUndoState.
    m_history = new UndoHistory(*m_document, this);
    // Ctrl+Y as well, as many programs redo with it; in the notes editor these keys stay the editor's.
    ui->redoAction->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    connect(ui->undoAction, &QAction::triggered, this, guarded([this] { undo(); }));
    connect(ui->redoAction, &QAction::triggered, this, guarded([this] { redo(); }));
    connect(m_history, &UndoHistory::changed, this, &MainWindow::showUndoState);
    connect(ui->settingsAction, &QAction::triggered, this, guarded([this] { editCategoryLists(); }));
    connect(ui->aboutAction, &QAction::triggered, this, guarded([] { showAbout(); }));
    // What another window or copy wrote shows when the user comes back here.
    onShownOrActivated(this, guarded([this] { m_document->lookForOutsideChanges(); }));
    // Delete deletes only where the entries are, never out of a text field.
    grid->addAction(ui->deleteAction);
    connect(ui->makeRecurringAction, &QAction::triggered, this, guarded([this] { makeRecurring(); }));
    connect(ui->recurringAction, &QAction::triggered, this, guarded([this] { showRecurringEntries(); }));
    connect(ui->budgetAction, &QAction::triggered, this, guarded([this] { editBudgets(); }));
    connect(ui->lotteryAction, &QAction::triggered, this, guarded([this] { checkLottery(); }));
    // The grid's context menu is built from the actions added to it, in the order given: edit,
    // change date, delete, a separator, then make recurring.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *gridSeparator = new QAction(this);
    gridSeparator->setSeparator(true);
    connect(ui->changeDateAction, &QAction::triggered, this, guarded([this] { changeDate(); }));
    grid->addActions(
        { ui->editAction, ui->changeDateAction, ui->deleteAction, gridSeparator, ui->makeRecurringAction });

    m_budgetLeft = new QLabel(this);
    m_budgetLeft->setObjectName(QStringLiteral("budgetLeftLabel"));
    statusBar()->setObjectName(QStringLiteral("statusLine"));
    // A permanent widget stays at the right of the status bar while showMessage texts come and go
    // beside it.
    statusBar()->addPermanentWidget(m_budgetLeft);
    connect(m_view, &MonthView::totalsChanged, this, guarded([this] { showBudgetLeft(); }));
    connect(m_document, &LedgerDocument::budgetsChanged, this, guarded([this] { showBudgetLeft(); }));
    // The overrun is shown as a status message, which the next message replaces.
    connect(m_document, &LedgerDocument::overBudget, this, [this](const QString &item, qint64 by) {
        statusBar()->showMessage(tr("%1已超出本月預算 %2 元。").arg(quoteInput(item)).arg(by));
    });
    // RecurringOffers reports through the status bar by way of the callback it is given.
    m_offers = new RecurringOffers(*m_document, this, [this](const QString &text) { statusBar()->showMessage(text); });

    createTrayIcon();
    // The window starts at the design client size plus the menu and status bar heights, and is
    // then fitted to the screen's available area.
    resize(kDesignClientSize + chrome());
    fitInto(screen()->availableGeometry().size());
}

void MainWindow::fitInto(const QSize &available)
{
    // What the window system adds around the window, once it is known. At a
    // fractional scale each side was rounded to whole pixels: round the sum up.
    QSize frame = frameGeometry().size() - size();
    // At a scale of 1.5 the frame grows by one pixel each way; at 1 or 2 it does not.
    if (!frame.isNull() && devicePixelRatioF() != std::floor(devicePixelRatioF()))
        frame += QSize(1, 1);
    const QSize room = available - frame;
    const QSize menu = chrome();
    // The minimum client size is asked for the room left after the frame and the bars, and the
    // bars are then added back.
    setMinimumSize(minimumClientSize(room - menu) + menu);
    // The window shrinks only when it exceeds the room, and never below the minimum just set. For
    // example, a window 1200 wide with 1000 of room becomes 1000 wide unless the minimum is wider.
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room).expandedTo(minimumSize()));
}

QSize MainWindow::chrome() const
{
    // Only height is added, since the menu bar and status bar take rows, not width.
    return QSize(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window is fitted again once shown, when the frame is known and the window may be on a
    // different screen.
    runGuarded([this] { fitInto(screen()->availableGeometry().size()); });
    // Repeating entries due are offered once the window is on screen.
    if (!m_shownOnce) {
        // Setting the flag first keeps a later show, for example a restore from the tray, from
        // offering entries or backing up again.
        m_shownOnce = true;
        // A zero-delay timer runs after this show event returns, once the event loop is free.
        QTimer::singleShot(0, m_offers, &RecurringOffers::offerWhenFree);
        // The day's backup once the window is painted; one that fails is
        // reported and the ledger stays open.
        QTimer::singleShot(0, this, &MainWindow::startDailyBackup);
    }
}

void MainWindow::createTrayIcon()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayShowHide = m_trayMenu->addAction(tr("隱藏(&H)"));
    m_trayShowHide->setObjectName(QStringLiteral("trayShowHideAction"));
    m_trayQuit = m_trayMenu->addAction(tr("離開"));
    m_trayQuit->setObjectName(QStringLiteral("trayQuitAction"));
    m_tray = new TrayIcon(this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    m_tray->setHint(tr("個人記帳簿"));
    m_tray->setPopupMenu(m_trayMenu);
    m_tray->setHideWhenMinimized(true);
    m_tray->setRestoreOn(TrayIcon::DoubleClick);
    m_tray->setPopupMenuOn(TrayIcon::RightClickUp);
    connect(m_tray, &TrayIcon::minimized, this, guarded([this] { minimizedToTray(); }));
    connect(m_tray, &TrayIcon::restored, this, guarded([this] { restoredFromTray(); }));
    connect(m_trayShowHide, &QAction::triggered, this, guarded([this] { hideOrShowFromTray(); }));
    connect(m_trayQuit, &QAction::triggered, this, guarded([this] { quitFromTray(); }));
    m_tray->setVisible(true);
}

MainWindow::~MainWindow()
{
    // The tray icon is hidden before the window's children are destroyed.
    m_tray->setVisible(false);
    // The windows that follow the document go before it; the search closes its connection.
    delete m_search;
    delete m_yearReport;
}

void MainWindow::openLedger()
{
    IniFile ini(settingsPath());
    // The view is set to today's month before the setup starts the ledger with that table.
    m_view->setMonthTable(LedgerDatabase::monthTableName(today()));
    LedgerSetup setup(ini, *this, m_document->file());
    QString ledger;
    try {
        ledger = setup.start(m_view->monthTable());
        m_page->showLedger();
    } catch (const Exception &e) {
        // The window shows the failure itself, then rethrows so the caller still sees the
        // exception.
        showNoLedger(e.message());
        throw;
    }
    // The flag is set only after a successful start, so startDailyBackup backs up only an opened
    // ledger.
    m_opened = true;
    m_sync->setLedger(ledger);
}

void MainWindow::showNoLedger(const QString &why)
{
    m_page->showNoLedger();
    setWindowTitle(QCoreApplication::translate("Application", "個人記帳簿"));
    // Said in the window as well: the box that tells it is gone once answered.
    auto *problem = new QLabel(tr("帳簿沒有開啟：%1").arg(why.section(u'\n', 0, 0)), this);
    problem->setObjectName(QStringLiteral("ledgerProblemLabel"));
    // Only the reason's first line is shown in the label; the whole text is in the tooltip.
    problem->setToolTip(why);
    statusBar()->addWidget(problem, 1);
}

void MainWindow::startDailyBackup()
{
    // If no ledger was opened, the timer that calls this does nothing.
    if (m_opened)
        m_document->backUpInBackground();
}

void MainWindow::createDialogs()
{
    // The entry dialog is not among them: each entry command builds its own when used.
    m_categoryLists = new CategoryListsDialog(*m_document, this);
    // A list it cannot read is reported and the dialog still opens.
    runGuarded([this] { m_categoryLists->loadLists(); });
}

void MainWindow::showDatabaseName(const QString &name)
{
    m_page->showDatabaseName(name);
}

void MainWindow::setCaption(const QString &caption)
{
    m_caption = caption;
    // The untranslated caption is kept for captionForMonth; only the window title is translated.
    setWindowTitle(shownCaption(m_caption));
}

QString MainWindow::askText(const QString &caption, const QString &prompt, const QString &suggested)
{
    return Dialogs::instance().inputBox(caption, prompt, suggested);
}

bool MainWindow::confirm(const QString &text, const QString &title)
{
    // Only an explicit OK counts as consent; Cancel or closing the box returns false.
    return Dialogs::instance().messageBox(text, title, Dialogs::OkCancel, Dialogs::Warning) == Dialogs::IdOk;
}

void MainWindow::tell(const QString &text, const QString &title, Notice notice)
{
    // Any notice other than Warning is shown as information.
    Dialogs::instance().messageBox(
        text, title, Dialogs::Ok, notice == Notice::Warning ? Dialogs::Warning : Dialogs::Information);
}

void MainWindow::showMonthCaption()
{
    // The caption is rebuilt from the kept caption, not from the translated title.
    setCaption(captionForMonth(m_caption, m_view->monthTable()));
}

void MainWindow::openDataFolder()
{
    // When openUrl fails, the exception names the folder so the user can open it by hand.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(dataDir())))
        throw Exception(tr("無法開啟檔案管理員。帳簿與設定檔存放在 %1")
                            .arg(QDir::toNativeSeparators(QDir(dataDir()).absolutePath())));
}

void MainWindow::showNotice(const QString &text)
{
    // A line beside the tool buttons, not a box to answer: the series of entries goes on.
    if (!m_notice) {
        // The label is made once and reused; later calls only move it and change its text.
        m_notice = new QLabel(ui->toolBar);
        m_notice->setObjectName(QStringLiteral("entryNotice"));
    }
    // The label starts 8 pixels right of the rightmost tool button. For example, a button ending
    // at x=300 puts the label at 308, with a width of the toolbar width minus 316.
    int left = 0;
    for (const QWidget *button : ui->toolBar->findChildren<QToolButton *>())
        left = std::max(left, button->geometry().right() + 8);
    // std::max keeps the width at zero when the toolbar is too narrow for the label.
    m_notice->setGeometry(left, 0, std::max(0, ui->toolBar->width() - left - 8), ui->toolBar->height());
    m_notice->setText(text);
    m_notice->setToolTip(text);
    m_notice->show();
}

void MainWindow::newEntries()
{
    // The callback runs for entries written outside the shown month. It names their date and the
    // table's year and month.
    EntryCommands::newEntries(*m_view, this, [this](const QString &table, const QString &date) {
        showNotice(tr("%1 的帳已記入 %2 年 %3 月，不在目前顯示的月份。")
                       .arg(Listing::shortDate(QDate::fromString(date, Qt::ISODate)), table.left(4), table.mid(4)));
    });
}

void MainWindow::deleteEntry()
{
    // The rows chosen on the page are deleted through the view.
    EntryCommands::deleteEntries(*m_view, m_page->chosenRows());
}

void MainWindow::changeDate()
{
    EntryCommands::changeDate(*m_view, m_page->chosenRows(), this);
}

void MainWindow::editEntry()
{
    EntryCommands::editEntry(*m_view, this);
}

void MainWindow::restoreBackup()
{
    // By the name shown: a database that could not be opened is restored too.
    const QString name = m_page->databaseName();
    // An empty name, or one that nameError rejects, ends the command before any file path is
    // built.
    if (name.isEmpty() || !LedgerDatabase::nameError(name).isEmpty()) {
        showMessage(tr("沒有可以還原的資料庫。"));
        return;
    }
    const QString databasePath = LedgerDatabase::filePath(name);
    // Today's copy may still be in the making.
    m_document->waitForBackground();
    // The backups are listed only after background work has finished, so today's copy can appear
    // in the list.
    const QList<Backups::Backup> backups = Backups::list(databasePath);
    if (backups.isEmpty()) {
        showMessage(tr("資料庫 %1 還沒有備份。").arg(name));
        return;
    }
    QStringList labels;
    for (const Backups::Backup &b : backups)
        labels << Backups::describe(b);
    const int chosen = Dialogs::instance().chooseItem(tr("還原備份"), tr("請選擇要還原的備份："), labels);
    // A negative index from chooseItem means nothing was chosen, and the command ends.
    if (chosen < 0)
        return;
    if (Dialogs::instance().messageBox(
            tr("確定要以 %1 的備份取代目前的資料庫嗎?\r\n目前的資料庫會先另存一份備份。").arg(labels[chosen]),
            tr("還原備份"), Dialogs::OkCancel, Dialogs::Warning)
        != Dialogs::IdOk)
        return;
    const QString month = LedgerDatabase::monthTableName(today());
    // restoreBackup returns the path where the replaced database was kept. The view then moves to
    // today's month, and the period boxes are refilled to match the restored data.
    const QString kept = m_document->restoreBackup(databasePath, backups[chosen].path, month);
    m_view->setMonthTable(month);
    m_page->fillPeriodBoxes();
    m_view->showWholeMonth();
    showMessage(tr("已還原 %1 的備份。還原前的資料庫另存為 %2。")
                    .arg(Backups::label(backups[chosen]), QDir::toNativeSeparators(kept)));
}

void MainWindow::editCategoryLists()
{
    // This does nothing until createDialogs has made the dialog.
    if (m_categoryLists)
        m_categoryLists->exec();
}

namespace {
// A window that stays open beside the main window, in front.
void bringUp(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
}

void MainWindow::searchEntries()
{
    // The dialog is made on first use and kept, so later calls bring the same window up with its
    // state intact.
    if (!m_search)
        m_search = new SearchDialog(*m_view, this);
    bringUp(m_search);
}

void MainWindow::makeRecurring()
{
    const auto row = m_view->currentEntry();
    // showMessage returns void, so returning its result simply ends the command.
    if (!row)
        return showMessage(tr("請先選擇一筆資料"));
    const QDate date = QDate::fromString(row->date, Qt::ISODate);
    RecurringEntries::Series series;
    series.values = { row->name, QString(), row->type, row->method, row->amount, row->quantity, 0, row->summary };
    // An entry date that does not parse gives day 1.
    series.rule.day = date.isValid() ? date.day() : 1;
    // The series starts in the month currently shown.
    series.rule.firstMonth = Schedule::monthIndex(m_view->monthTable());
    SeriesDialog dialog(this);
    dialog.setSeries(series);
    // Source ties the new series to the entry it was made from, by month table and id.
    if (dialog.exec() == QDialog::Accepted)
        m_document->addRecurring(dialog.series(), RecurringEntries::Source { m_view->monthTable(), row->id });
}

void MainWindow::showRecurringEntries()
{
    if (!m_recurring)
        m_recurring = new RecurringEntriesDialog(*m_document, this);
    bringUp(m_recurring);
}

void MainWindow::editBudgets()
{
    BudgetDialog dialog(*m_document, this);
    dialog.showMonth(Schedule::monthIndex(m_view->monthTable()));
    dialog.exec();
}

void MainWindow::checkLottery()
{
    LotteryDialog dialog(*m_document, this);
    dialog.exec();
}

const UndoStep &MainWindow::historyStep(const std::function<const UndoStep &()> &take)
{
    // take runs the undo or redo. A refusal first makes the document reread outside changes, and
    // the exception then goes on to guarded.
    try {
        return take();
    } catch (const Exception &) {
        // Refused because another copy changed the rows: the grid shows what it did.
        m_document->lookForOutsideChanges();
        throw;
    }
}

void MainWindow::undo()
{
    if (!m_history->canUndo())
        return;
    // The text is read before undoing, because after the step undoText would name a different
    // step.
    const QString what = m_history->undoText();
    showStep(historyStep([this]() -> const UndoStep & { return m_history->undo(); }), true);
    statusBar()->showMessage(tr("已復原：%1").arg(what));
}

void MainWindow::redo()
{
    if (!m_history->canRedo())
        return;
    const QString what = m_history->redoText();
    showStep(historyStep([this]() -> const UndoStep & { return m_history->redo(); }), false);
    statusBar()->showMessage(tr("已重做：%1").arg(what));
}

void MainWindow::showStep(const UndoStep &step, bool undone)
{
    // A date change is followed to where its first entry is now, in whichever month.
    if (step.entries.size() != 1 && step.kind != UndoStep::Kind::DateChange)
        return;
    // For an undo, the entry's before value counts; for a redo, its after value. The first entry
    // with a non-negative value is followed. A step with several entries reaches this point only
    // as a date change.
    const auto there = std::find_if(step.entries.cbegin(), step.entries.cend(),
        [undone](const UndoStep::Entry &e) { return (undone ? e.before : e.after) >= 0; });
    // No entry with a position on that side leaves the selection unchanged.
    if (there == step.entries.cend())
        return;
    const UndoStep::Entry &e = *there;
    // Within the shown month the entry is only selected; otherwise the view switches to the
    // entry's month.
    if (e.monthTable == m_view->monthTable())
        m_view->chooseEntry(e.id);
    else
        m_view->showEntry(e.monthTable, e.id);
}

void MainWindow::showUndoState()
{
    // An item's own '&' is no mnemonic.
    const auto menuText = [](QString text) { return text.replace(u'&', QStringLiteral("&&")); };
    // In the menu text, a step text A&B becomes A&&B, which the menu shows as A&B with no
    // mnemonic.
    ui->undoAction->setEnabled(m_history->canUndo());
    ui->undoAction->setText(
        m_history->canUndo() ? tr("復原%1(&U)").arg(menuText(m_history->undoText())) : tr("復原(&U)"));
    ui->redoAction->setEnabled(m_history->canRedo());
    ui->redoAction->setText(
        m_history->canRedo() ? tr("重做%1(&R)").arg(menuText(m_history->redoText())) : tr("重做(&R)"));
}

void MainWindow::showBudgetLeft()
{
    const QString connection = m_document->connectionName();
    const QString month = m_view->monthTable();
    // Spending by item in the shown month is compared with the budgets that apply to that month.
    const Budgets::Summary summary = Budgets::summary(Budgets::spentByItem(connection, month),
        Budgets::forMonth(Budgets::settings(connection), Schedule::monthIndex(month)));
    const auto left = summary.left();
    // No budget gives no remaining amount and an empty label. For example, a budget of 5000 with
    // 5600 spent gives -600, shown as exceeded by 600.
    if (!left)
        m_budgetLeft->clear();
    else if (*left >= 0)
        m_budgetLeft->setText(tr("本月預算 %1，剩餘 %2").arg(*summary.budget).arg(*left));
    else
        m_budgetLeft->setText(tr("本月預算 %1，已超出 %2").arg(*summary.budget).arg(-*left));
}

void MainWindow::showYearReport()
{
    if (!m_yearReport)
        m_yearReport = new YearReportDialog(*m_view, this);
    bringUp(m_yearReport);
}

void MainWindow::exportMonth()
{
    CsvCommands::exportMonth(*m_view);
}

void MainWindow::exportYear()
{
    CsvCommands::exportYear(*m_view);
}

void MainWindow::exportAll()
{
    CsvCommands::exportAll(*m_view);
}

void MainWindow::importCsv()
{
    CsvCommands::importCsv(*m_view, this);
}

void MainWindow::importInvoices()
{
    EInvoiceImportDialog dialog(*m_document, this);
    dialog.exec();
}

void MainWindow::editRules()
{
    RulesDialog dialog(*m_document, this);
    dialog.exec();
}

void MainWindow::minimizedToTray()
{
    m_trayShowHide->setText(tr("顯示(&S)"));
}

void MainWindow::restoredFromTray()
{
    m_trayShowHide->setText(tr("隱藏(&H)"));
}

void MainWindow::hideOrShowFromTray()
{
    // The action's current text stands for the window's state. After a minimize it reads as show,
    // so the click restores the window.
    if (m_trayShowHide->text() == tr("顯示(&S)"))
        m_tray->restore();
    else
        m_tray->minimize();
}

void MainWindow::quitFromTray()
{
    close();
    // Qt ends the program when the last visible window closes; a window hidden
    // in the notification area is not visible, so end it here.
    QCoreApplication::quit();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Layout runs through runGuarded, like the other work started from Qt events.
    runGuarded([this] { layOutPanels(); });
}

void MainWindow::layOutPanels()
{
    // The page is placed over the whole central widget by hand, so each resize must set its
    // geometry again and lay it out.
    m_page->setGeometry(QRect(QPoint(0, 0), centralWidget()->size()));
    m_page->layOut();
}
