// SPDX-License-Identifier: GPL-3.0-or-later
// Repeating entries and budgets: offering the occurrences of 50 repeating
// entries over 12 missed months, and the 本月預算 statistic of a month of
// 10,000 entries, as medians over repeated runs.
#include "BenchData.h"
#include "Fixture.h"

#include "core/budget/Budgets.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "gui/recurring/OfferDialog.h"
#include "gui/reports/StatisticsChart.h"

#include <QApplication>
#include <QChartView>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const QDate today = QDate::currentDate();
    const QString month = LedgerDatabase::monthTableName(today);
    // A month index, so now - 12 is twelve months back, both for the series and the budget
    // settings.
    const int now = Schedule::monthIndex(today);

    QTemporaryDir dir;
    std::printf("generating 24 month tables, the current one of 10000 entries...\n");
    makeBenchLedger(dir.path(), month, 10000, 24, 300);
    // One connection name serves every call below; it is opened once here and closed at the end.
    const QString c = QStringLiteral("planning");
    LedgerDatabase::open(c, LedgerDatabase::filePath(QStringLiteral("Default")), false);

    // 50 repeating entries, each first due 12 months ago and never offered since.
    const QStringList names = ListFiles::defaults(ListFiles::NameOut);
    for (int i = 0; i < 50; ++i) {
        RecurringEntries::Series s;
        // Amount and total are 100 + i with a quantity of 1, so each series has its own amount.
        s.values = { names[i % names.size()], QString(), QStringLiteral("支出"), QStringLiteral("匯款"), 100 + i, 1,
            100 + i, QStringLiteral("每月") };
        // Due days run 1 to 31 and wrap: i = 30 gives 31, i = 31 gives 1.
        s.rule.day = 1 + i % 31;
        s.rule.firstMonth = now - 12;
        writeDirectly(c, [&](WriteTransaction &tx) { return RecurringEntries::add(tx, s); });
    }
    // Months that have no table yet get kLaterSummaryWidth; the offer dialog takes this as its
    // width lookup.
    const auto widths = [&](const QString &table) {
        return LedgerDatabase::tableExists(c, table) ? LedgerDatabase::summaryWidth(c, table)
                                                     : LedgerDatabase::kLaterSummaryWidth;
    };
    qsizetype offered = 0;
    const double dueMs = medianTime(runs, [&] { offered = RecurringEntries::due(c, today).size(); });
    // Reads the due occurrences again and builds the dialog, which is destroyed at the end of each
    // call, so this time includes the read timed just above.
    const double offerMs = medianTime(runs, [&] { OfferDialog dialog(RecurringEntries::due(c, today), widths); });
    std::printf("offer: %lld occurrences of 50 repeating entries over 12 missed months\n", qint64(offered));
    std::printf("  due occurrences read:        %8.2f ms\n", dueMs);
    std::printf("  offer list (read + window):  %8.2f ms\n", offerMs);

    // Budgets for every expense item and the whole month.
    QList<Budgets::Setting> settings { { true, QString(), now - 6, false, 400000 } };
    for (const QString &name : names)
        settings << Budgets::Setting { false, name, now - 3, false, 20000 };
    writeDirectly(c, [&](WriteTransaction &tx) { return Budgets::write(tx, settings); });
    QChartView view;
    // A sized, shown view, so the chart is really drawn when events are processed.
    view.resize(700, 400);
    StatisticsChart chart(&view);
    view.show();
    QCoreApplication::processEvents();
    int lines = 0;
    const double figuresMs = medianTime(runs, [&] {
        lines
            = int(Budgets::lines(Budgets::spentByItem(c, month), Budgets::forMonth(Budgets::settings(c), now)).size());
    });
    // Unlike the figures above, this time includes handing the lines to the chart and drawing it.
    const double statisticMs = medianTime(runs, [&] {
        chart.setBudgetLines(
            Budgets::lines(Budgets::spentByItem(c, month), Budgets::forMonth(Budgets::settings(c), now)));
        QCoreApplication::processEvents();
    });
    std::printf("budget statistic of a month of 10000 entries (%d items):\n", lines);
    std::printf("  figures (sums and budgets):  %8.2f ms\n", figuresMs);
    std::printf("  statistic drawn:             %8.2f ms\n", statisticMs);
    LedgerDatabase::close(c);
    return 0;
}
