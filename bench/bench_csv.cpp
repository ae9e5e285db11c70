// SPDX-License-Identifier: GPL-3.0-or-later
// A bank file of a million lines through the import as the dialog runs it:
// read, decode, parse, plan, write. Prints each phase's time and the peak
// memory of the process; the goal is under 20 s and under 300 MB in all.
#include "BenchData.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/DataDir.h"
#include "core/util/TextCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
long peakKb()
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    setDataDir(dir.path());
    makeBenchLedger(dir.path(), QStringLiteral("202512"), 100, 12, 100);
    {
        QFile file(dir.filePath(QStringLiteral("bank.csv")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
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
    const long before = peakKb();
    QElapsedTimer clock;
    clock.start();
    const auto phase = [&](const char *name) {
        std::printf("%-8s %8lld ms   peak %6ld MB\n", name, clock.restart(), peakKb() / 1024);
        std::fflush(stdout);
    };
    QElapsedTimer total;
    total.start();
    const QByteArray bytes = readFileBytes(dir.filePath(QStringLiteral("bank.csv")), qint64(64) << 20);
    phase("read");
    QString text = Csv::decode(bytes, Csv::Encoding::Automatic);
    phase("decode");
    const QList<Csv::Record> records = Csv::parse(text);
    text.clear();
    phase("parse");
    const QString connection = QStringLiteral("bench");
    LedgerDatabase::open(connection, LedgerDatabase::filePath(QStringLiteral("Default")), false);
    CsvImport::Options o;
    o.columns = *CsvImport::ownColumns(records.first().fields);
    const CsvImport::Plan plan = CsvImport::plan(connection, records, o);
    phase("plan");
    const int written = CsvImport::apply(connection, plan, false);
    LedgerDatabase::checkpoint(connection);
    phase("write");
    LedgerDatabase::close(connection);
    std::printf("%d lines, %d written: %lld ms in all, peak %ld MB (%ld MB before)\n", lines, written,
        total.elapsed(), peakKb() / 1024, before / 1024);
    return 0;
}
