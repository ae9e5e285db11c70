// SPDX-License-Identifier: GPL-3.0-or-later
// A bank file of a million lines through the import, into a ledger of twelve
// months. "dialog" (the default) runs the real import dialog as the user does:
// the file is loaded and previewed, the preview grid painted, then imported.
// "core" runs the phases below the dialog one by one: read, decode, plan
// (which parses), write. Prints each phase's time and the peak memory of the process;
// the goal is under 20 s and under 300 MB in all. Measure the peak from
// outside too: /usr/bin/time -v build/bench/bench_csv 1000000 dialog
// "dialog undo" then takes the import back and makes it again, as 編輯 does.
#include "BenchData.h"
#include "Fixture.h"

#include "gui/entry/CsvImportDialog.h"
#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "core/util/TextCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {
long peakKb()
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Boxes are answered quietly; an error is a fault and is printed.
class QuietDialogs : public Dialogs {
public:
    QString inputBox(const QString &, const QString &, const QString &d) override { return d; }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        std::printf("message: %s\n", qPrintable(text));
        return IdOk;
    }
    int chooseItem(const QString &, const QString &, const QStringList &) override { return -1; }
    void showError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

void writeBankFile(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray chunk = Csv::encode(Csv::record(CsvExport::columns()));
    for (int i = 0; i < lines; ++i) {
        const int month = 1 + i % 12;
        chunk += QStringLiteral("2025-%1-%2,早餐,支出,現金,%3,1,%3,第 %4 行\r\n")
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(40 + i % 60)
                     .arg(i)
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const bool dialogMode = argc <= 2 || std::strcmp(argv[2], "core") != 0;
    QTemporaryDir dir;
    setDataDir(dir.path());
    makeBenchLedger(dir.path(), QStringLiteral("202512"), 100, 12, 100);
    const QString bankFile = dir.filePath(QStringLiteral("bank.csv"));
    writeBankFile(bankFile, lines);

    const long before = peakKb();
    QElapsedTimer clock;
    clock.start();
    const auto phase = [&](const char *name) {
        std::printf("%-8s %8lld ms   peak %6ld MB\n", name, clock.restart(), peakKb() / 1024);
        std::fflush(stdout);
    };
    QElapsedTimer total;
    total.start();
    int written = 0;
    if (dialogMode) {
        QuietDialogs quiet;
        Dialogs::install(&quiet);
        LedgerDocument document;
        document.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
        phase("open");
        CsvImportDialog dialog(document);
        dialog.show();
        dialog.loadFile(bankFile);
        dialog.findChild<QTableView *>(QStringLiteral("previewGrid"))->viewport()->repaint();
        phase("preview");
        written = dialog.plan().count(CsvImport::Outcome::Add);
        UndoStep step;
        QObject::connect(&document, &LedgerDocument::stepDone, [&](const UndoStep &done) { step = done; });
        dialog.confirm();
        phase("import");
        if (argc > 3 && std::strcmp(argv[3], "undo") == 0) {
            document.undo(step);
            phase("undo");
            document.redo(step);
            phase("redo");
        }
        Dialogs::install(nullptr);
    } else {
        QString text;
        {
            const QByteArray bytes = readFileBytes(bankFile, qint64(64) << 20);
            phase("read");
            text = Csv::decode(bytes, Csv::Encoding::Automatic);
        }
        phase("decode");
        const QString connection = QStringLiteral("bench");
        LedgerDatabase::open(connection, LedgerDatabase::filePath(QStringLiteral("Default")), false);
        CsvImport::Options o;
        Csv::Record header;
        Csv::Reader(text).next(header);
        o.columns = *CsvImport::ownColumns(header.fields);
        const CsvImport::Plan plan = CsvImport::plan(connection, text, o);
        phase("plan");
        written = writeDirectly(connection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); });
        LedgerDatabase::checkpoint(connection);
        phase("write");
        LedgerDatabase::close(connection);
    }
    std::printf("%d lines, %d written (%s): %lld ms in all, peak %ld MB (%ld MB before)\n", lines, written,
        dialogMode ? "dialog" : "core", total.elapsed(), peakKb() / 1024, before / 1024);
    return 0;
}
