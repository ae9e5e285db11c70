// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program that the reliability tests start, kill and restart.
// It brings up the real windows on the data directory it is given and does one
// kind of work over and over, printing a line once each step has returned:
//
//   reliability_child start   <dir> <yyyy-MM-dd>
//   reliability_child entries <dir> <yyyy-MM-dd> <tag> <count>
//   reliability_child lists   <dir> <yyyy-MM-dd> <count>
//   reliability_child journal <dir> <yyyy-MM-dd>
//   reliability_child serve   <dir> <yyyy-MM-dd> <count> [notes]
//   reliability_child offer   <dir> <yyyy-MM-dd>
//   reliability_child commit  <dir> <yyyy-MM-dd> <summary>
//   reliability_child edit    <dir> <yyyy-MM-dd> <summary> <new summary> [undo]
//   reliability_child budget  <dir> <yyyy-MM-dd> <item> <amount>
//
// "commit" starts nothing either: it commits one entry with that summary into
// the month table of the date, prints "committed" and waits to be killed, so
// the entry lives only in the database's log.
//
// "edit" is a second copy started beside a running one, as --new-instance
// starts it: it changes the summary of the entry of the month whose summary
// is <summary> through the entry dialog ("edited"), and with "undo" takes the
// change back through its own undo ("undone").
//
// "budget" sets the item's budget from the month of the date on, as its
// budget window would from what it read ("budgeted").
//
// "serve" confirms count entries, types the notes into the calendar page (the
// pause that saves them has not passed when "ready" comes), prints "ready" and
// runs the event loop until something ends it; "closed" follows once the
// windows are gone.
//
// "offer" shows the main window, confirms the repeating entries it offers
// ("offered <rows>") and prints the status line ("status: <text>").
//
// "journal" starts nothing: it opens Default.db, changes it inside a
// transaction big enough to reach the file, prints "holding" and waits to be
// killed, which leaves the database's log behind as a crash does.
//
// Every box the program shows is answered with its default (OK, or the default
// text); an error display prints "error: <text>" and ends the process with 2.

#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/recurring/Schedule.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/SqlQuery.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/recurring/OfferDialog.h"
#include "gui/settings/CategoryListsDialog.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class AnsweringDialogs : public Dialogs {
public:
    QString inputBox(const QString &, const QString &, const QString &defaultText) override { return defaultText; }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        say(QStringLiteral("message: ") + text);
        return IdOk;
    }
    int chooseItem(const QString &, const QString &, const QStringList &) override { return -1; }
    void showError(const QString &message) override
    {
        say(QStringLiteral("error: ") + message);
        std::_Exit(2);
    }
};

template <class T> T *child(QObject *parent, const char *name)
{
    auto *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        say(QStringLiteral("error: no control ") + QString::fromLatin1(name));
        std::_Exit(3);
    }
    return w;
}

// What the new command does for one entry: a fresh dialog owned by the main
// window, the fields typed, 確認, and the listing opened again.
void confirmEntries(MainWindow &form, const QString &tag, int count)
{
    for (int n = 1; n <= count; ++n) {
        std::unique_ptr<EntryDialog> dialog(new EntryDialog(form.monthView(), &form));
        dialog->prepareNew(today());
        child<QLineEdit>(dialog.get(), "unitPriceEdit")->setText(QString::number(n));
        child<QLineEdit>(dialog.get(), "summaryEdit")->setText(QStringLiteral("%1 n=%2").arg(tag).arg(n));
        runGuarded([&] { dialog->confirm(); });
        if (dialog->result() != QDialog::Accepted) {
            say(QStringLiteral("error: entry %1 was not confirmed").arg(n));
            std::_Exit(2);
        }
        dialog.reset();
        runGuarded([&] { form.monthView().listWholeMonth(); });
        say(QStringLiteral("confirmed %1 n=%2").arg(tag).arg(n));
    }
}

// Odd rounds add "項目<n>" to every list, even rounds take it off again; each
// round ends with 套用, so the files alternate between two contents.
void saveLists(MainWindow &form, int count)
{
    CategoryListsDialog *dialog = form.categoryListsDialog();
    auto *edit1 = child<QLineEdit>(dialog, "newNameEdit");
    auto *edit2 = child<QLineEdit>(dialog, "newMethodEdit");
    for (int n = 1; n <= count; ++n) {
        if (n % 2 == 1) {
            // A method fits its column of three characters; a longer one is refused.
            edit1->setText(QStringLiteral("項目%1").arg(n));
            edit2->setText(QString::number(n % 1000));
            runGuarded([&] {
                dialog->addIncomeName();
                dialog->addExpenseName();
                dialog->addExpenseMethod();
                dialog->addIncomeMethod();
            });
        } else {
            for (const char *name : { "expenseNameList", "incomeNameList", "expenseMethodList", "incomeMethodList" }) {
                auto *box = child<QListWidget>(dialog, name);
                box->setCurrentRow(box->count() - 1);
            }
            runGuarded([&] {
                dialog->removeExpenseName();
                dialog->removeIncomeName();
                dialog->removeExpenseMethod();
                dialog->removeIncomeMethod();
            });
        }
        runGuarded([&] { dialog->applyLists(); });
        say(QStringLiteral("saved %1").arg(n));
    }
}

void editEntry(MainWindow &form, const QString &summary, const QString &replacement, bool undo)
{
    MonthView &view = form.monthView();
    std::optional<Entry> row;
    for (int r = 0; r < view.listing().rowCount() && !row; ++r) {
        view.setCurrentRow(r);
        if (const auto current = view.currentEntry(); current && current->summary == summary)
            row = current;
    }
    if (!row) {
        say(QStringLiteral("error: no entry ") + summary);
        std::_Exit(2);
    }
    EntryDialog dialog(view, &form);
    dialog.prepareEdit(*row);
    child<QLineEdit>(&dialog, "summaryEdit")->setText(replacement);
    runGuarded([&] { dialog.confirm(); });
    say(QStringLiteral("edited"));
    if (undo) {
        runGuarded([&] { form.undo(); });
        say(QStringLiteral("undone"));
    }
}

void setBudget(MainWindow &form, const QString &item, qint64 amount)
{
    LedgerDocument &document = form.document();
    const QList<Budgets::Setting> read = Budgets::settings(document.connectionName());
    const Budgets::Setting setting { false, item, Schedule::monthIndex(today()), false, amount };
    runGuarded([&] {
        if (!document.setBudgets({ setting }, read).isEmpty())
            say(QStringLiteral("error: the budget met another change"));
    });
    say(QStringLiteral("budgeted"));
}

[[noreturn]] void commitAndWait(const QString &dir, const QDate &date, const QString &summary)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("committer"));
    db.setDatabaseName(dir + QStringLiteral("/Default.db"));
    QSqlQuery q(db);
    if (!db.open() || !q.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        || !q.prepare(QStringLiteral("INSERT INTO \"%1\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                                     "VALUES ('早餐', ?, '支出', '現金', 50, 1, 50, ?)")
                          .arg(date.toString(QStringLiteral("yyyyMM")))))
        std::_Exit(2);
    q.addBindValue(date.toString(Qt::ISODate));
    q.addBindValue(summary);
    if (!q.exec()) {
        say(QStringLiteral("error: ") + q.lastError().text());
        std::_Exit(2);
    }
    say(QStringLiteral("committed"));
    for (;;)
        QThread::sleep(1);
}

[[noreturn]] void holdTransaction(const QString &dir)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(dir + QStringLiteral("/Default.db"));
    if (!db.open()) {
        say(QStringLiteral("error: cannot open the database"));
        std::_Exit(2);
    }
    QSqlQuery q(db);
    for (const char *sql : { "PRAGMA cache_size=10", "BEGIN", "CREATE TABLE filler (x TEXT)" })
        q.exec(QString::fromLatin1(sql));
    const QString row(2000, u'x');
    for (int i = 0; i < 2000; ++i) {
        q.prepare(QStringLiteral("INSERT INTO filler VALUES (?)"));
        q.addBindValue(row);
        q.exec();
    }
    say(QStringLiteral("holding"));
    for (;;)
        QThread::sleep(1);
}
}

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        say(QStringLiteral("error: usage: start|entries|lists <dir> <yyyy-MM-dd> ..."));
        return 1;
    }
    const QString mode = args[1];
    if (mode == QStringLiteral("journal"))
        holdTransaction(args[2]);
    if (mode == QStringLiteral("commit") && args.size() >= 5)
        commitAndWait(args[2], QDate::fromString(args[3], Qt::ISODate), args[4]);
    AnsweringDialogs dialogs;
    Dialogs::install(&dialogs);
    setDataDir(args[2]);
    setToday(QDate::fromString(args[3], Qt::ISODate));
    initApplication(app);

    // When start-up begins and ends, from the start of main: where a kill hits start-up.
    say(QStringLiteral("creating at %1").arg(clock.elapsed()));
    std::unique_ptr<MainWindow> form(createWindows());
    say(QStringLiteral("started at %1").arg(clock.elapsed()));
    if (mode == QStringLiteral("entries") && args.size() >= 6)
        confirmEntries(*form, args[4], args[5].toInt());
    else if (mode == QStringLiteral("edit") && args.size() >= 6)
        editEntry(*form, args[4], args[5], args.size() >= 7 && args[6] == QStringLiteral("undo"));
    else if (mode == QStringLiteral("budget") && args.size() >= 6)
        setBudget(*form, args[4], args[5].toLongLong());
    else if (mode == QStringLiteral("lists") && args.size() >= 5)
        saveLists(*form, args[4].toInt());
    else if (mode == QStringLiteral("serve") && args.size() >= 5) {
        confirmEntries(*form, QStringLiteral("S"), args[4].toInt());
        if (args.size() >= 6) {
            // The calendar page is built when it is first shown.
            child<QTabWidget>(form.get(), "pages")->setCurrentWidget(child<QWidget>(form.get(), "calendarPage"));
            child<QTextEdit>(form.get(), "notesEdit")->insertPlainText(args[5]);
        }
        say(QStringLiteral("ready"));
        QApplication::exec();
        form.reset();
        say(QStringLiteral("closed"));
        return 0;
    } else if (mode == QStringLiteral("offer")) {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [] {
            if (auto *offer = qobject_cast<OfferDialog *>(QApplication::activeModalWidget())) {
                say(QStringLiteral("offered %1").arg(child<QTableWidget>(offer, "offerTable")->rowCount()));
                child<QPushButton>(offer, "writeButton")->click();
            }
        });
        poll.start();
        form->show();
        QElapsedTimer wait;
        wait.start();
        while (form->statusBar()->currentMessage().isEmpty() && wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        say(QStringLiteral("status: ") + form->statusBar()->currentMessage());
    } else if (mode != QStringLiteral("start")) {
        say(QStringLiteral("error: unknown mode ") + mode);
        return 1;
    }
    say(QStringLiteral("done"));
    return 0;
}
