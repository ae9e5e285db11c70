// SPDX-License-Identifier: GPL-3.0-or-later
// An e-invoice carrier download of 50,000 invoices: previewed (read, decoded,
// parsed, planned, shown) and imported (backup, one transaction, the month
// listed again) through the real dialog, then the import undone and redone,
// as medians over repeated runs.
#include "BenchData.h"

#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"
#include "gui/entry/EInvoiceImportDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
// Every box is answered without a user. Input boxes return their default, choices return -1, and
// errors go to stderr. Any message box not starting with 已匯入 is printed as unexpected; each one is
// answered IdOk.
class QuietDialogs : public Dialogs {
public:
    QString inputBox(const QString &, const QString &, const QString &d) override { return d; }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        if (!text.startsWith(QStringLiteral("已匯入")))
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return IdOk;
    }
    int chooseItem(const QString &, const QString &, const QStringList &) override { return -1; }
    void showError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

// Builds the whole download in memory. Two header lines name the M and D layouts, then each
// invoice gets one M line and two D lines carrying its number. The two D amounts always add up to
// the M total: 30 + i%1000 plus 30 + i%2000 - i%1000 equals 60 + i%2000. Example: i = 13 gives
// AB00000013, date 20250214, total 73, items 43 and 30, status 開立.
QByteArray invoiceFile(int invoices)
{
    QString text = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\r\n"
                                  "明細=D|發票號碼|小計|品項名稱|\r\n");
    for (int i = 0; i < invoices; ++i) {
        // Zero-padded to eight digits, so every number is distinct and of one width; the last, i =
        // 49999, is AB00049999.
        const QString number = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
        // Two items each, one voided invoice in a hundred, dates over the last two years.
        text += QStringLiteral("M|手機條碼|/ABC+123|2025%1%2|12345678|全聯福利中心第%3分店|%4|%5|%6|\r\n"
                               "D|%4|%7|鮮奶|\r\nD|%4|%8|吐司（全麥）|\r\n")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i % 500)
                    .arg(number)
                    .arg(QString::number(60 + i % 2000))
                    .arg(i % 100 == 0 ? QStringLiteral("作廢") : QStringLiteral("開立"))
                    .arg(30 + i % 1000)
                    .arg(30 + i % 2000 - i % 1000);
    }
    // Encoded once; the same bytes are written into each run's fresh directory.
    return text.toUtf8();
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initApplication(app);
    // No argument gives 3 runs. Zero, a negative or a non-number gives 1, since atoi yields 0 for
    // text, so every median has at least one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QByteArray file = invoiceFile(50000);
    QuietDialogs dialogs;
    Dialogs::install(&dialogs);
    std::vector<double> preview, import, undo, redo;
    int written = 0;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        // A new ledger each run, so no run imports into rows left by an earlier one.
        makeBenchLedger(dir.path(), QStringLiteral("202612"), 300, 24, 300);
        const QString path = dir.filePath(QStringLiteral("載具消費明細.csv"));
        QFile out(path);
        // A failed open or short write ends the benchmark with status 1 rather than timing a
        // partial file.
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return 1;
        out.close();
        setDataDir(dir.path());
        std::unique_ptr<MainWindow> form(createWindows());
        form->show();
        // Pending start-up events are handled before the clock starts, so they do not count
        // towards the preview.
        QCoreApplication::processEvents();
        EInvoiceImportDialog dialog(form->document(), form.get());
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        dialog.loadFile(path);
        dialog.findChild<QTableView *>(QStringLiteral("previewGrid"))->viewport()->repaint();
        preview.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        dialog.confirm();
        // Events queued by confirm run before the clock is read, so their work counts towards the
        // import.
        QCoreApplication::processEvents();
        import.push_back(clock.nsecsElapsed() / 1e6);
        // Only the last run's count is kept; every run imports the same file into an equally
        // generated ledger.
        written = dialog.plan().count(CsvImport::Outcome::Add);
        // The whole import taken back and made again, each in one checked transaction.
        clock.restart();
        form->undo();
        QCoreApplication::processEvents();
        undo.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        form->redo();
        QCoreApplication::processEvents();
        redo.push_back(clock.nsecsElapsed() / 1e6);
    }
    Dialogs::install(nullptr);
    std::printf("e-invoice file of 50000 invoices (%.1f MiB, %d to add): preview %.0f ms, import %.0f ms, "
                "together %.0f ms (goal < 5000 ms)\n",
        file.size() / 1048576.0, written, median(preview), median(import), median(preview) + median(import));
    std::printf("undo of that import %.0f ms, redo %.0f ms\n", median(undo), median(redo));
    return 0;
}
