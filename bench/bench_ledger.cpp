// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the program's figures beside their references, as medians over repeated runs.
#include "BenchData.h"

#include "gui/main/Startup.h"
#include "gui/main/MainWindow.h"
#include "core/ledger/MonthView.h"
#include "gui/entry/EntryCommands.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "core/store/LedgerDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Declared for posix_spawn, so each child inherits this process's environment.
extern char **environ;

namespace {
// Any box during a benchmark is a fault: report it and answer OK.
class FailingDialogs : public Dialogs {
public:
    // Prints the prompt and returns the default, so the run goes on instead of waiting for input.
    QString inputBox(const QString &, const QString &prompt, const QString &d) override
    {
        std::fprintf(stderr, "unexpected input box: %s\n", qPrintable(prompt));
        return d;
    }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        // Leaving the last entry dialog of a series says so; anything else is a fault.
        if (text != QStringLiteral("注意!!本筆資料並不會新增!!"))
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return IdOk;
    }
    // Returning -1 chooses nothing.
    int chooseItem(const QString &caption, const QString &, const QStringList &) override
    {
        std::fprintf(stderr, "unexpected choice: %s\n", qPrintable(caption));
        return -1;
    }
    void showError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

// The wall time of one child in milliseconds and its peak resident set as wait4 reports it, which
// is kilobytes on Linux.
struct RunFigures {
    double ms;
    long maxRssKb;
};

// Runs args[0] with args as its argv and times it from spawn to exit, so process start and library
// loading are included. A spawn failure or a non-zero or abnormal exit ends the whole benchmark
// with status 1, so no median is ever built from a failed run.
RunFigures runChild(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // posix_spawn needs the argument list to end in a null pointer.
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage {};
    // wait4 reaps the child and returns its own usage, which getrusage on RUSAGE_SELF would not
    // include.
    wait4(pid, &status, 0, &usage);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {ms, usage.ru_maxrss};
}

// The five statements of a refresh, straight on SQLite: four totals summed row by
// row, then the sorted listing read to its end.
void rawRefresh(sqlite3 *db, const QString &table)
{
    const QString t = LedgerDatabase::quoted(table);
    const QStringList totals = {
        QStringLiteral("SELECT 總計 FROM %1 WHERE 帳目類型='收入'"),
        QStringLiteral("SELECT 總計 FROM %1 WHERE 帳目類型='支出'"),
        QStringLiteral("SELECT 總計 FROM %1 WHERE 帳目類型='支出' AND 結帳方式='現金'"),
        QStringLiteral("SELECT 總計 FROM %1 WHERE 帳目類型='支出' AND 結帳方式='信用卡'"),
    };
    // volatile keeps the compiler from dropping reads whose results are otherwise unused.
    volatile long long sink = 0;
    for (const QString &sql : totals) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.arg(t).toUtf8().constData(), -1, &st, nullptr);
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            sum += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sink = sink + sum;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1 ORDER BY \"日期\"").arg(t).toUtf8().constData(), -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sink = sink + sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
    sqlite3_finalize(st);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The current month's table, so the big month is always the one a start-up opens.
    const QString month = LedgerDatabase::monthTableName(QDate::currentDate());
    // "--make DIR [ENTRIES]" only writes the ledger, for profiling the start-up by hand.
    if (argc > 2 && QByteArray(argv[1]) == "--make") {
        // Without a count the current month gets 10000 entries.
        makeBenchLedger(QString::fromLocal8Bit(argv[2]), month, argc > 3 ? std::atoi(argv[3]) : 10000);
        return 0;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir usual, big;
    std::printf("generating 240 month tables of 300 entries twice, %s with 300 and with 10000 entries...\n",
                qPrintable(month));
    std::fflush(stdout);
    // The two ledgers differ only in the current month: 300 entries against 10000.
    makeBenchLedger(usual.path(), month, 300);
    makeBenchLedger(big.path(), month, 10000);

    // Each round runs the four programs in a rotated order, so a busy moment of
    // the machine falls on each of them alike.
    const std::string binDir = QCoreApplication::applicationDirPath().toStdString();
    // The indexes matter below: 0 is the bare window with text, 1 the empty one, 2 and 3 the
    // start-up with the usual and the big ledger.
    const std::vector<std::vector<std::string>> programs = {
        {binDir + "/bench_bare", "--text"},
        {binDir + "/bench_bare"},
        {binDir + "/bench_startup", usual.path().toStdString()},
        {binDir + "/bench_startup", big.path().toStdString()},
    };
    std::vector<std::vector<double>> ms(programs.size()), rss(programs.size());
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < programs.size(); ++k) {
            // With four programs, round 0 runs 0,1,2,3, round 1 runs 1,2,3,0 and round 2 runs
            // 2,3,0,1.
            const size_t p = (k + size_t(i)) % programs.size();
            const RunFigures f = runChild(programs[p]);
            ms[p].push_back(f.ms);
            // ru_maxrss kilobytes divided by 1024 give MiB.
            rss[p].push_back(f.maxRssKb / 1024.0);
        }
    // The bare window with text is the reference for both ratios, since it pays for the same
    // fonts.
    const double text = median(ms[0]);
    std::printf("   references: bare window with one line of Chinese text %.1f ms, %.1f MiB; empty bare window "
                "%.1f ms, %.1f MiB\n",
                text, median(rss[0]), median(ms[1]), median(rss[1]));
    std::printf("1. start-up to the first painted window, 240 months of 300 entries: %.1f ms, ratio %.2f to the "
                "Chinese bare window (goal <= 1.3)\n",
                median(ms[2]), median(ms[2]) / text);
    std::printf("2. the same with the current month at 10000 entries: %.1f ms, ratio %.2f (goal <= 1.6)\n",
                median(ms[3]), median(ms[3]) / text);
    std::printf("3. peak memory (VmHWM) after the first paint: %.1f MiB and %.1f MiB with the big month, "
                "Chinese bare window + %.1f and + %.1f MiB (goal <= + 15)\n",
                median(rss[2]), median(rss[3]), median(rss[2]) - median(rss[0]), median(rss[3]) - median(rss[0]));

    setDataDir(big.path());
    FailingDialogs dialogs;
    Dialogs::install(&dialogs);
    std::unique_ptr<MainWindow> form(createWindows());
    form->show();
    QCoreApplication::processEvents();
    // Found by object name; a renamed grid leaves this null.
    auto *grid = form->findChild<QTableView *>(QStringLiteral("entryGrid"));
    // Each timed call relists the month, lets queued events run, then repaints at once, so the
    // grid's drawing falls inside the time.
    const double refresh = medianTime(runs, [&] {
        form->monthView().listWholeMonth();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    });
    sqlite3 *db = nullptr;
    // A second, read-only connection to the file the window has open.
    sqlite3_open_v2(LedgerDatabase::filePath(QStringLiteral("Default")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const double raw = medianTime(runs, [&] { rawRefresh(db, month); });
    sqlite3_close(db);
    std::printf("   refresh of the 10000-entry month (totals, sorted listing, grid filled): %.1f ms; "
                "the five statements straight on SQLite %.1f ms; ratio %.2f (goal <= 3, well under 50 ms)\n",
                refresh, raw, refresh / raw);
    // Text columns sort through the Chinese stroke-order collation.
    form->monthView().setSort(QStringLiteral("帳目名稱"), false);
    const double byName = medianTime(runs, [&] {
        form->monthView().listWholeMonth();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    });
    // Sorting goes back to 日期, so the entry series below runs in the same order as the first
    // refresh.
    form->monthView().setSort(QStringLiteral("日期"), false);
    std::printf("   the same refresh sorted by 帳目名稱 in stroke order: %.1f ms\n", byName);

    // A series of new entries: each one typed and confirmed, timed until the
    // grid lists it and the next dialog is up.
    const int before = grid->model()->rowCount();
    std::vector<double> confirmMs;
    QElapsedTimer confirmClock;
    // QPointer turns null when its dialog is deleted, so a new dialog at a reused address is never
    // taken for the old one.
    QPointer<QWidget> seen;
    QTimer poll;
    // The zero-interval timer fires whenever an event loop is idle, including inside the modal
    // loops newEntries starts, which is how it types into each dialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Skips the dialog already handled and any other modal widget, such as a message box.
        if (!dialog || dialog == seen || !dialog->inherits("EntryDialog"))
            return;
        // The confirmed dialog is gone by now: a new one means the entry is listed.
        if (confirmClock.isValid())
            confirmMs.push_back(confirmClock.nsecsElapsed() / 1e6);
        seen = dialog;
        // With runs = 15, fifteen entries are confirmed and timed, and the sixteenth dialog is
        // left with leaveButton, which brings up the message FailingDialogs accepts.
        if (int(confirmMs.size()) < runs) {
            // Only the unit price is typed; every other field keeps what the dialog puts there.
            dialog->findChild<QLineEdit *>(QStringLiteral("unitPriceEdit"))->setText(QStringLiteral("35"));
            confirmClock.start();
            dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        } else {
            dialog->findChild<QPushButton *>(QStringLiteral("leaveButton"))->click();
        }
    });
    poll.start(0);
    // Returns once the series is left; the timer is stopped after it.
    EntryCommands::newEntries(form->monthView(), form.get());
    poll.stop();
    std::printf("4. confirm one new entry in that month until the grid shows it and the next dialog is up: %.1f ms "
                "(goal < 50 ms); "
                "grid rows %d -> %d\n",
                median(confirmMs), before, grid->model()->rowCount());
    // The window is destroyed while FailingDialogs is still installed, so any box raised on
    // closing still reaches it.
    form.reset();
    Dialogs::install(nullptr);
    return 0;
}
