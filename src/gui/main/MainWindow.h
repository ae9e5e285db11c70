// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/LedgerSetup.h"

#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class LedgerDocument;
class MonthView;
class MonthPage;
class QAction;
class QMenu;
class QLabel;
class TrayIcon;
class CategoryListsDialog;
class SearchDialog;
class YearReportDialog;
class RecurringEntriesDialog;
class RecurringOffers;
class SyncController;
class UndoHistory;
struct UndoStep;

// The main window: menus, tool bar, notification-area icon and the commands
// around the month page. It owns the ledger document and its own view of it.
class MainWindow : public QMainWindow, public SetupView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *owner = nullptr);
    ~MainWindow() override;

    // Brings up the ledger; runs once, after construction.
    void openLedger();
    // The day\'s backup in the background, once the ledger opened whole: a
    // start that failed half-way leaves the backups as they were.
    void startDailyBackup();
    // The dialogs that live as long as the window (the settings dialog, which
    // reads the list files the ledger's first run has written).
    void createDialogs();

    LedgerDocument &document() const { return *m_document; }
    MonthView &monthView() const { return *m_view; }
    MonthPage &monthPage() const { return *m_page; }
    CategoryListsDialog *categoryListsDialog() const { return m_categoryLists; }
    TrayIcon *trayIcon() const { return m_tray; }
    QMenu *trayMenu() const { return m_trayMenu; }
    QAction *trayShowHideAction() const { return m_trayShowHide; }
    QAction *trayQuitAction() const { return m_trayQuit; }

    // SetupView
    void showDatabaseName(const QString &name) override;
    void setCaption(const QString &caption) override;
    QString askText(const QString &caption, const QString &prompt, const QString &suggested) override;
    bool confirm(const QString &text, const QString &title) override;
    void tell(const QString &text, const QString &title, Notice notice) override;

    // Shows the folder of the ledger and its files in the file manager.
    void openDataFolder();
    void newEntries();
    void deleteEntry();
    void editEntry();
    // Another date for the entries chosen in the grid.
    void changeDate();
    void editCategoryLists();
    void searchEntries();
    void showYearReport();
    void exportMonth();
    void exportYear();
    void exportAll();
    void importCsv();
    void importInvoices();
    void editRules();
    // A repeating entry made from the grid's current entry.
    void makeRecurring();
    void showRecurringEntries();
    void editBudgets();
    void checkLottery();
    // Takes back the last change of this run, or makes the last one taken back again.
    void undo();
    void redo();
    UndoHistory &undoHistory() const { return *m_history; }
    // What is left of the month's budget, in the status bar.
    void showBudgetLeft();
    RecurringOffers &recurringOffers() const { return *m_offers; }
    // Lists the database's backups and puts the chosen one in its place once the user agrees.
    void restoreBackup();
    void minimizedToTray();
    void restoredFromTray();
    void hideOrShowFromTray();
    void quitFromTray();
    void layOutPanels();
    // Keeps the window within a screen area of the given size, with a
    // minimum size no larger than the area.
    void fitInto(const QSize &available);
    // Room the window takes beside the client area: the menu bar and the status bar.
    QSize chrome() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createTrayIcon();
    // The ledger could not be opened: empty figures, and why in the window.
    void showNoLedger(const QString &why);
    // The caption names the month shown.
    void showMonthCaption();
    // Says in the window, without a box to answer, where an entry went.
    void showNotice(const QString &text);
    // The edit menu names what undo and redo would do.
    void showUndoState();
    // After an undo or redo, the entry it brought back or changed is chosen.
    void showStep(const UndoStep &step, bool undone);
    // Runs an undo or redo of the history; a refusal shows what the other copy changed, then is passed on.
    const UndoStep &historyStep(const std::function<const UndoStep &()> &take);

    std::unique_ptr<Ui::MainWindow> ui;
    LedgerDocument *m_document;
    MonthView *m_view;
    MonthPage *m_page = nullptr;
    // The caption in Chinese, as the month rule reads and writes it.
    QString m_caption;
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayShowHide = nullptr;
    QAction *m_trayQuit = nullptr;
    CategoryListsDialog *m_categoryLists = nullptr;
    SearchDialog *m_search = nullptr;
    YearReportDialog *m_yearReport = nullptr;
    RecurringEntriesDialog *m_recurring = nullptr;
    RecurringOffers *m_offers = nullptr;
    QLabel *m_budgetLeft = nullptr;
    bool m_shownOnce = false;
    bool m_opened = false;
    QLabel *m_notice = nullptr;
    UndoHistory *m_history = nullptr;
    SyncController *m_sync = nullptr;
};
