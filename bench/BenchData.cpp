// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchData.h"
#include "Fixture.h"

#include "core/util/DataDir.h"
#include "core/util/IniFile.h"
#include "core/util/SqlQuery.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/ListFiles.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

// Builds a benchmark ledger in dir. It resets the default list files and writes months month
// tables that end at currentMonth. The current month gets bigMonthEntries random rows and every
// other month gets entriesPerMonth. Last, currentMonth is recorded in the settings under Default.
void makeBenchLedger(
    const QString &dir, const QString &currentMonth, int bigMonthEntries, int months, int entriesPerMonth)
{
    setDataDir(dir);
    ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
    const QStringList namesOut = ListFiles::defaults(ListFiles::NameOut);
    const QStringList namesIn = ListFiles::defaults(ListFiles::NameIn);
    const QStringList summaries = { QString(), QStringLiteral("和同事"), QStringLiteral("週末"), QStringLiteral("網購"),
        QStringLiteral("補貨"), QString() };
    // A fixed seed makes each run write the same entries, so timings compare like with like.
    QRandomGenerator rng(20261217);
    LedgerFile file(QStringLiteral("bench"));
    file.open(LedgerDatabase::filePath(QStringLiteral("Default")), true);
    const QString c = file.connection();
    {
        QSqlDatabase db = QSqlDatabase::database(c);
        QDate month
            = QDate::fromString(currentMonth + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).addMonths(1 - months);
        for (int m = 0; m < months; ++m, month = month.addMonths(1)) {
            const QString table = LedgerDatabase::monthTableName(month);
            writeDirectly(c,
                [&](WriteTransaction &tx) { return LedgerDatabase::ensureMonthTable(tx, table, m == 0 ? 40 : 100); });
            // The big month is found by comparing names, so currentMonth must be in the form
            // monthTableName produces.
            const int entries = table == currentMonth ? bigMonthEntries : entriesPerMonth;
            // One transaction per month keeps each insert from committing on its own.
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO %1 (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(LedgerDatabase::quoted(table)));
            for (int i = 0; i < entries; ++i) {
                // About one entry in ten is income, paid by 匯款; an expense is 信用卡 about one time
                // in three, otherwise 現金.
                const bool income = rng.bounded(10) == 0;
                const QString name
                    = income ? namesIn[rng.bounded(int(namesIn.size()))] : namesOut[rng.bounded(int(namesOut.size()))];
                const QString method = income
                    ? QStringLiteral("匯款")
                    : (rng.bounded(3) == 0 ? QStringLiteral("信用卡") : QStringLiteral("現金"));
                const int amount = income ? 1000 + rng.bounded(50000) : 20 + rng.bounded(2000);
                // Quantity is 1 unless a one-in-five draw adds 0 to 3 more, so it ranges from 1 to
                // 4.
                const int quantity = 1 + (rng.bounded(5) == 0 ? rng.bounded(4) : 0);
                // bounded gives 0 to daysInMonth - 1, so the day always exists in that month.
                const QDate date(month.year(), month.month(), 1 + rng.bounded(month.daysInMonth()));
                q.addBindValue(name);
                q.addBindValue(date.toString(Qt::ISODate));
                q.addBindValue(income ? QStringLiteral("收入") : QStringLiteral("支出"));
                q.addBindValue(method);
                q.addBindValue(amount);
                q.addBindValue(quantity);
                // 總計 is stored as amount × quantity, for example 120 × 3 = 360.
                q.addBindValue(amount * quantity);
                q.addBindValue(summaries[rng.bounded(int(summaries.size()))]);
                q.exec();
            }
            db.commit();
        }
    }
    file.close();
    IniFile(settingsPath()).writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), currentMonth);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the two middle values: {1, 2, 4, 9} gives (2 + 4) / 2 = 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianTime(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        // nsecsElapsed / 1e6 gives milliseconds with sub-millisecond precision; taking the median
        // keeps one slow run from skewing the result.
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}
