// SPDX-License-Identifier: GPL-3.0-or-later
// A book of twenty years (240 months of 300 entries: 72,000) synced to a
// second computer through a folder: the first computer sets it up, the second,
// with an empty book, joins it (goal: under 5 s); then 10,000 entries change
// on the first and the second applies them (goal: under 2 s). Prints the
// median of each over the runs given (default 3).
#include "BenchData.h"

#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/sync/SyncRecord.h"
#include "core/util/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(QDir(to).filePath(name));
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
    }
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    std::vector<double> setUp, join, change, apply;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir a, b, folder;
        makeBenchLedger(a.path(), QStringLiteral("202612"), 300);
        makeBenchLedger(b.path(), QStringLiteral("202612"), 0, 1, 0);
        const SyncFolder::Place pa { folder.filePath(QStringLiteral("A")), QStringLiteral("A"),
            SyncRecord::newComputerId() };
        const SyncFolder::Place pb { folder.filePath(QStringLiteral("B")), QStringLiteral("B"),
            SyncRecord::newComputerId() };
        LedgerDocument first, second;
        setDataDir(a.path());
        first.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
        setUp.push_back(medianTime(1, [&] { first.setUpSync(pa); }));
        copyFolder(QDir(pa.folder).filePath(pa.computerId), QDir(pb.folder).filePath(pa.computerId));
        setDataDir(b.path());
        second.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
        join.push_back(medianTime(1, [&] {
            const SyncBook::Outcome o = second.setUpSync(pb);
            if (o.received.value(pa.computerId) != 72000)
                std::fprintf(stderr, "joined with %d entries\n", o.received.value(pa.computerId));
        }));

        // 10,000 entries changed on the first computer, by another program as an older version would.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
            db.setDatabaseName(first.file().path());
            db.open();
            QSqlQuery q(db);
            for (const QString &t : first.monthTables().mid(0, 34))
                q.exec(QStringLiteral("UPDATE %1 SET 金額 = 金額 + 1, 總計 = (金額 + 1) * 數量 WHERE ID <= 300")
                           .arg(LedgerDatabase::quoted(t)));
            q.exec(QStringLiteral("UPDATE %1 SET 金額 = 金額 + 1, 總計 = (金額 + 1) * 數量 WHERE ID <= 100")
                       .arg(LedgerDatabase::quoted(first.monthTables().at(34))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outside"));
        change.push_back(medianTime(1, [&] { first.setUpSync(pa); }));
        copyFolder(QDir(pa.folder).filePath(pa.computerId), QDir(pb.folder).filePath(pa.computerId));
        apply.push_back(medianTime(1, [&] {
            const SyncBook::Outcome o = second.sync(pb);
            if (o.received.value(pa.computerId) != 10000)
                std::fprintf(stderr, "applied %d changes\n", o.received.value(pa.computerId));
        }));
        first.file().close();
        second.file().close();
    }
    std::printf("set up 72,000 entries: %.0f ms\njoin with 72,000 entries: %.0f ms (goal < 5000)\n"
                "send 10,000 changes: %.0f ms\napply 10,000 changes: %.0f ms (goal < 2000)\n",
        median(setUp), median(join), median(change), median(apply));
    return 0;
}
