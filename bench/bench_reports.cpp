// SPDX-License-Identifier: GPL-3.0-or-later
// Search, year report, CSV export and import: the program's figures beside
// the same work done straight on SQLite, as medians over repeated runs.
#include "BenchData.h"
#include "Fixture.h"

#include "gui/entry/CsvImportDialog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "core/util/TextCodec.h"
#include "core/reports/Search.h"
#include "gui/reports/SearchDialog.h"
#include "core/reports/SearchResultsModel.h"
#include "gui/reports/YearReportDialog.h"
#include "core/csv/CsvExport.h"
#include "core/store/LedgerDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {
// Boxes are answered quietly; an error is a fault and is printed.
class QuietDialogs : public Dialogs {
public:
    QString inputBox(const QString &, const QString &, const QString &d) override { return d; }
    // Messages are accepted silently.
    Result messageBox(const QString &, const QString &, Buttons, Icon) override { return IdOk; }
    int chooseItem(const QString &, const QString &, const QStringList &) override { return -1; }
    void showError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

// A second connection to the same file, used only for the references; the result of the open is
// not checked.
sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

// Prepares, binds and steps a statement to its end, reading every column.
long long runRaw(sqlite3 *db, const QString &sql, const QVariantList &binds = {})
{
    sqlite3_stmt *st = nullptr;
    // A statement that fails to prepare ends the benchmark with its SQLite error.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // Parameters count from 1 in SQLite. A QString is bound as UTF-8 text and anything else as a
    // 64-bit integer; SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone after each
    // pass.
    for (int i = 0; i < binds.size(); ++i) {
        if (binds[i].typeId() == QMetaType::QString) {
            const QByteArray text = binds[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, binds[i].toLongLong());
        }
    }
    long long sink = 0;
    // Every column of every row is read as text, so the reference pays for the conversion the
    // program needs.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
    sqlite3_finalize(st);
    // Returning the sum keeps the reads from being dropped as unused.
    return sink;
}

void printFigure(const char *what, double ms, const char *reference, double referenceMs, const char *goal)
{
    // The ratio is the program's time over the reference: 30 ms against 10 ms prints 3.00.
    std::printf("%s: %.1f ms; %s %.1f ms; ratio %.2f (%s)\n", what, ms, reference, referenceMs, ms / referenceMs, goal);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    QuietDialogs dialogs;
    Dialogs::install(&dialogs);
    const QString month = LedgerDatabase::monthTableName(QDate::currentDate());

    QTemporaryDir many;
    std::printf("generating 240 month tables of 300 entries...\n");
    // 240 month tables of 300 entries, the current month among them.
    makeBenchLedger(many.path(), month, 300);
    const QString manyPath = LedgerDatabase::filePath(QStringLiteral("Default"));
    {
        LedgerDocument ledgerDocument;
        ledgerDocument.file().open(manyPath, false);
        MonthView ledger(ledgerDocument);
        ledger.setMonthTable(month);
        sqlite3 *raw = openRaw(manyPath);
        // The month tables feed both the search statement and the export reference.
        const QStringList tables = LedgerDatabase::monthTables(LedgerDatabase::tableList(ledgerDocument.connectionName()));

        // 1. Search as typed: the dialog runs the query and the grid paints its first rows.
        SearchDialog dialog(ledger);
        dialog.resize(900, 600);
        dialog.show();
        QCoreApplication::processEvents();
        auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("textEdit"));
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("resultGrid"));
        // The window's own share: starting the search, then showing what the worker found.
        double windowMs = 0;
        // The loop is connected before searching, so the wait ends on the dialog's resultsShown.
        // windowMs covers only the synchronous part of search(); the repaint after the wait puts
        // the first painted rows inside the time.
        const auto searchAndShow = [&] {
            QEventLoop wait;
            QObject::connect(&dialog, &SearchDialog::resultsShown, &wait, &QEventLoop::quit);
            QElapsedTimer start;
            start.start();
            dialog.search();
            // Overwritten on each call, so only the last run's value is printed below.
            windowMs = start.nsecsElapsed() / 1e6;
            wait.exec();
            grid->viewport()->repaint();
        };
        for (const QString &typed : { QStringLiteral("早餐"), QStringLiteral("週") }) {
            text->setText(typed);
            const double shown = medianTime(runs, searchAndShow);
            Search::Criteria c;
            c.text = typed;
            // The statement the search builds for the same text, run straight on the raw
            // connection.
            const Search::Statement s = Search::statement(tables, c);
            const double direct = medianTime(runs, [&] { runRaw(raw, s.sql, s.binds); });
            std::printf("1. search for \"%s\" over %lld month tables (%d results):\n   ", qPrintable(typed),
                qlonglong(tables.size()), dialog.results().rowCount());
            printFigure("first results shown", shown, "the same statement straight on SQLite", direct,
                "goal < 100 ms and ratio <= 3");
        }
        text->clear();
        // With the text cleared, only the type box narrows the search, to its choice at index 2.
        dialog.findChild<QComboBox *>(QStringLiteral("typeBox"))->setCurrentIndex(2);
        const double broad = medianTime(runs, searchAndShow);
        std::printf(
            "   every expense (%d results): shown after %.1f ms; the window's thread was busy %.2f ms starting it\n",
            dialog.results().rowCount(), broad, windowMs);
        dialog.hide();

        // 3. Export of every entry.
        QTemporaryDir out;
        int exported = 0;
        const double exportMs = medianTime(runs, [&] {
            // The count returned by the last run is the one printed.
            exported = CsvExport::toFile(ledgerDocument.connectionName(), out.filePath(QStringLiteral("all.csv")), {}, {});
        });
        QStringList selects;
        for (const QString &t : tables)
            selects << QStringLiteral("SELECT 日期, 帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM %1")
                           .arg(LedgerDatabase::quoted(t));
        // The reference reads the same eight columns from every month table in one UNION ALL.
        const double readAll = medianTime(runs, [&] { runRaw(raw, selects.join(QStringLiteral(" UNION ALL "))); });
        std::printf(
            "3. export of %d entries to CSV: %.1f ms (goal < 1000 ms); reading them straight from SQLite %.1f ms\n",
            exported, exportMs, readAll);
        sqlite3_close(raw);
    }

    // 2. A year of 12 × 1,000 entries.
    QTemporaryDir year;
    // The December table of the current year, so the year report has twelve months behind it.
    const QString december = QString::number(QDate::currentDate().year()) + QStringLiteral("12");
    // Twelve month tables of 1000 entries, ending in that December.
    makeBenchLedger(year.path(), december, 1000, 12, 1000);
    {
        LedgerDocument ledgerDocument;
        ledgerDocument.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
        MonthView ledger(ledgerDocument);
        ledger.setMonthTable(december);
        YearReportDialog dialog(ledger);
        dialog.show();
        QCoreApplication::processEvents();
        const double report = medianTime(runs, [&] {
            // Each timed call recomputes the year and repaints the whole dialog.
            dialog.showYear();
            dialog.repaint();
        });
        sqlite3 *raw = openRaw(LedgerDatabase::filePath(QStringLiteral("Default")));
        const double direct = medianTime(runs, [&] {
            // For each table, one statement gives the four sums with CASE and counts the expense
            // item groups with GROUP BY.
            for (const QString &t : LedgerDatabase::tableList(ledgerDocument.connectionName()))
                runRaw(raw,
                    QStringLiteral("SELECT SUM(CASE WHEN 帳目類型='收入' THEN 總計 END), SUM(CASE WHEN 帳目類型='支出' "
                                   "THEN 總計 END), SUM(CASE WHEN 帳目類型='支出' AND 結帳方式='現金' THEN 總計 END), "
                                   "SUM(CASE WHEN 帳目類型='支出' AND 結帳方式='信用卡' THEN 總計 END), "
                                   "(SELECT count(*) FROM (SELECT 帳目名稱 FROM %1 WHERE 帳目類型='支出' GROUP BY "
                                   "帳目名稱)) FROM %1")
                        .arg(LedgerDatabase::quoted(t)));
        });
        sqlite3_close(raw);
        std::printf("2. year %d: %lld entries' expenses summed to %lld\n   ", dialog.report().year,
            qlonglong(dialog.report().months.size() * 1000), qlonglong(dialog.report().yearTotals.expense));
        printFigure("year report of 12 x 1000 entries (figures, chart, item table drawn)", report,
            "its totals and item groups straight on SQLite", direct, "goal < 50 ms");
    }

    // 4. Import of 10,000 lines: read, plan with a preview, then write, into an empty ledger.
    QTemporaryDir import;
    QString csvPath;
    {
        // The export below reads the big ledger again, after the year benchmark pointed elsewhere.
        setDataDir(many.path());
        LedgerDocument sourceDocument;
        sourceDocument.file().open(manyPath, false);
        const QStringList lines
            = CsvExport::text(sourceDocument.connectionName(), LedgerDatabase::tableList(sourceDocument.connectionName()))
                  .split(QStringLiteral("\r\n"));
        csvPath = import.filePath(QStringLiteral("in.csv"));
        // mid(0, 10001) keeps the header and the first 10000 entries. The bytes EF BB BF put a
        // UTF-8 byte-order mark at the start.
        writeFileAtomically(csvPath, ("\xEF\xBB\xBF" + lines.mid(0, 10001).join(QStringLiteral("\r\n"))).toUtf8());
    }
    std::vector<double> previewMs, writeMs, rawMs;
    // A third of runs, but at least 3 rounds: 15 gives 5, 6 gives 3.
    for (int i = 0; i < std::max(3, runs / 3); ++i) {
        QTemporaryDir empty;
        // Each round starts from an empty directory, so every line is planned as new.
        setDataDir(empty.path());
        LedgerDocument ledgerDocument;
        ledgerDocument.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), true);
        MonthView ledger(ledgerDocument);
        // The current month's table is created before it is selected, so the dialog has a month to
        // import into.
        writeDirectly(ledgerDocument.connectionName(), [&](WriteTransaction &tx) {
            return LedgerDatabase::ensureMonthTable(tx, month, LedgerDatabase::kFirstSummaryWidth);
        });
        ledger.setMonthTable(month);
        CsvImportDialog dialog(ledgerDocument);
        dialog.show();
        QElapsedTimer t;
        t.start();
        dialog.loadFile(csvPath);
        dialog.findChild<QTableView *>(QStringLiteral("previewGrid"))->viewport()->repaint();
        previewMs.push_back(t.nsecsElapsed() / 1e6);
        // Any line not planned as Add is reported, since the write time would then be for fewer
        // rows.
        if (dialog.plan().count(CsvImport::Outcome::Add) != 10000)
            std::fprintf(stderr, "planned %d lines to add\n", dialog.plan().count(CsvImport::Outcome::Add));
        t.restart();
        dialog.confirm();
        writeMs.push_back(t.nsecsElapsed() / 1e6);

        // The reference: the same rows inserted straight into SQLite in one transaction.
        sqlite3 *raw = openRaw(empty.filePath(QStringLiteral("raw.db")));
        // The reference table has the same eight columns; its creation falls outside the timing.
        runRaw(raw,
            QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, 帳目名稱 TEXT, 日期 TEXT, 帳目類型 "
                           "TEXT, 結帳方式 TEXT, 金額 INTEGER, 數量 INTEGER, 總計 INTEGER, 摘要 TEXT)"));
        t.restart();
        // BEGIN and COMMIT wrap every insert in one transaction, as the import does.
        runRaw(raw, QStringLiteral("BEGIN"));
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw,
            "INSERT INTO t (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) VALUES (?,?,?,?,?,?,?,?)", -1,
            &st, nullptr);
        // Every line of the plan is inserted, whatever its outcome; all 10000 are expected to be
        // Add.
        for (const CsvImport::Line &line : dialog.plan().lines) {
            const EntryRecord::Values &v = line.values;
            int n = 0;
            // Parameters follow the column list: four texts at 1 to 4, three integers at 5 to 7,
            // the summary at 8.
            for (const QString &s : { v.name, v.date, v.type, v.method }) {
                const QByteArray b = s.toUtf8();
                sqlite3_bind_text(st, ++n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            for (int number : { v.amount, v.quantity, v.total })
                sqlite3_bind_int(st, ++n, number);
            const QByteArray summary = v.summary.toUtf8();
            sqlite3_bind_text(st, ++n, summary.constData(), int(summary.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            // Reset lets the one prepared statement serve the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        runRaw(raw, QStringLiteral("COMMIT"));
        rawMs.push_back(t.nsecsElapsed() / 1e6);
        sqlite3_close(raw);
    }
    const double preview = median(previewMs), write = median(writeMs);
    std::printf("4. import of 10000 lines: preview %.1f ms + write %.1f ms = %.1f ms (goal < 2000 ms); "
                "the same rows inserted straight into SQLite in one transaction %.1f ms\n",
        preview, write, preview + write, median(rawMs));
    // The quiet dialogs are uninstalled before main returns and they go out of scope.
    Dialogs::install(nullptr);
    return 0;
}
