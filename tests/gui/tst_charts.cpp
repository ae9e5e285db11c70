// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/ledger/Listing.h"
#include "core/ledger/MonthView.h"
#include "core/reports/Statistics.h"
#include "core/util/SqlQuery.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MonthPage.h"
#include "gui/reports/StatisticsChart.h"
#include "gui/reports/StatisticsListDelegate.h"
#include "gui/widgets/Fonts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QTest>
#include <QValueAxis>
#include <cmath>

namespace {
// The statistics list on the chart page. Its row index is the statistic: the tests click row 0 to
// 5 to draw the matching statement.
QListWidget *funcBox(MainWindow *form)
{
    return child<QListWidget>(form, "statisticsList");
}

// Looked up by name on each call. The chart view only exists once the chart page has been visited,
// so callers must enter that page first.
QChart *chart(MainWindow *form)
{
    return child<QChartView>(form, "chartView")->chart();
}

// Aborts the whole run with qFatal unless the chart holds exactly one bar series with one set.
// Callers can then use the pointer without checks. The side-by-side statistic has two sets and is
// read directly instead.
QBarSet *barSet(MainWindow *form)
{
    const auto series = chart(form)->series();
    if (series.size() != 1)
        qFatal("the chart has %d series", int(series.size()));
    auto *bars = qobject_cast<QBarSeries *>(series[0]);
    if (!bars || bars->barSets().size() != 1)
        qFatal("the chart has no single bar set");
    return bars->barSets()[0];
}

QStringList barLabels(MainWindow *form)
{
    // value(0) gives null when there is no horizontal axis, and qobject_cast passes null through.
    // Either way the marker list comes back, so comparisons fail with readable text instead of
    // crashing.
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart(form)->axes(Qt::Horizontal).value(0));
    return axis ? axis->categories() : QStringList { QStringLiteral("no category axis") };
}

QList<qreal> barValues(MainWindow *form)
{
    // Goes through barSet, so it carries the same one-set requirement. The values come back in
    // category order, matching barLabels.
    QBarSet *set = barSet(form);
    QList<qreal> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

// Income on three days, two of them under one item; expenses on two days.
void addOctober(Fixture &f)
{
    // Income sums to 4800 (3000+1200+500+100). 10/5 collects 3100 and 存款利息 collects 600 (500+100),
    // the per-day and per-item figures the tests expect.
    f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 3000);
    // The expected sums count this entry as 120 (40 with 3). That gives 10/3 expenses of 200
    // (120+80), 早餐 of 170 (120+50) and all expenses of 295 (120+80+45+50).
    f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40, 3);
    f.addEntry("200510", "2005-10-20", "收入", "獎金", "匯款", 1200);
    f.addEntry("200510", "2005-10-01", "收入", "存款利息", "現金", 500);
    f.addEntry("200510", "2005-10-03", "支出", "書籍", "信用卡", 80);
    f.addEntry("200510", "2005-10-09", "支出", "其他支出", "匯款", 45);
    f.addEntry("200510", "2005-10-05", "收入", "存款利息", "現金", 100);
    f.addEntry("200510", "2005-10-09", "支出", "早餐", "現金", 50);
}

// October's ledger with those entries, the window shown.
MainWindow *startOctober(Fixture &f)
{
    // Entries are written before startShown, so they are in place when the window starts; compare
    // chartPageStartsOnTheMonthTotals, which adds them afterwards.
    f.makeLedger("Default", { "200510" }, "200510");
    addOctober(f);
    return f.startShown();
}

// What the chart's scene shows wrong: a label cut to "…" or outside the
// scene, two labels on each other, a label on a bar. Empty when all is well.
QString sceneFaults(QChartView *view, const QList<QColor> &barColours)
{
    // Every label must fit inside this rectangle. The check uses the item's whole bounding box,
    // not just its ink.
    const QRectF scene = view->scene()->sceneRect();
    QList<std::pair<QString, QRectF>> labels;
    QList<QRectF> bars;
    // Collects bars and labels first and compares them after the loop, so each pair is checked
    // whatever order the scene returns its items in.
    for (QGraphicsItem *item : view->scene()->items()) {
        if (!item->isVisible())
            continue;
        // Only rectangles in one of the bar colours with a nonzero size count as bars, so the
        // background and plot area are ignored. Any rectangle ends here either way and never
        // reaches the text checks.
        if (auto *rect = dynamic_cast<QGraphicsRectItem *>(item)) {
            if (barColours.contains(rect->brush().color()) && rect->rect().height() > 0 && rect->rect().width() > 0)
                bars << rect->sceneBoundingRect();
            continue;
        }
        // Stays empty for items that are neither kind of text item; the emptiness check below then
        // skips them.
        QString t;
        QRectF ink;
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item)) {
            t = text->toPlainText();
            // A text item's box has a margin of 4 around the ink.
            ink = item->sceneBoundingRect().adjusted(4, 4, -4, -4);
        } else if (auto *simple = dynamic_cast<QGraphicsSimpleTextItem *>(item)) {
            t = simple->text();
            // tightBoundingRect is measured from the baseline. Shifting it down by the ascent puts
            // it in the item's own coordinates, with the origin at the top left, before it is
            // mapped to the scene.
            const QFontMetricsF metrics(simple->font());
            ink = item->sceneTransform().mapRect(metrics.tightBoundingRect(t).translated(0, metrics.ascent()));
        }
        if (t.isEmpty())
            continue;
        // The checks return on the first fault found, so a cut label is reported before any
        // overlap further on.
        if (t.contains(QChar(0x2026)) || t.contains(QStringLiteral("...")))
            return "cut: " + t;
        if (!scene.contains(item->sceneBoundingRect()))
            return "outside the scene: " + t;
        labels << std::pair { t, ink };
    }
    // Each pair of labels is compared once (j > i). Overlaps use the ink boxes, so the text-item
    // margins themselves may touch.
    for (int i = 0; i < labels.size(); ++i) {
        for (int j = i + 1; j < labels.size(); ++j)
            if (labels[i].second.intersects(labels[j].second))
                return "labels overlap: " + labels[i].first + " / " + labels[j].first;
        for (const QRectF &bar : bars)
            if (labels[i].second.intersects(bar))
                return "label on a bar: " + labels[i].first;
    }
    // An empty string means every visible label passed all three checks.
    return {};
}

QString day(int d)
{
    // The chart labels days as month/day without a leading zero: day(5) gives "10/5", matching the
    // October categories.
    return QStringLiteral("10/%1").arg(d);
}
}

// Each slot builds its own Fixture and window, so no test sees another's ledger.
class TestCharts : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot, so every window and font measurement in the tests uses
    // the installed interface fonts.
    void initTestCase() { installInterfaceFonts(); }

    // The table name is always double-quoted. The per-day statements end in ORDER BY 日期, while the
    // per-type and per-item ones have no ORDER BY. Indexes 6 and -1 exist as no statistic.
    void statementsAreGroupedOverTheQuotedTable()
    {
        QCOMPARE(Statistics::statement(0, "200510"),
            QStringLiteral("SELECT 帳目類型,SUM(總計) AS 總計 FROM \"200510\" GROUP BY 帳目類型"));
        QCOMPARE(Statistics::statement(2, "200510"),
            QStringLiteral("SELECT 日期,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='支出' GROUP BY 日期 "
                           "ORDER BY 日期"));
        QCOMPARE(Statistics::statement(3, "200510"),
            QStringLiteral(
                "SELECT 帳目名稱,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='收入' GROUP BY 帳目名稱"));
        QCOMPARE(Statistics::statement(5, "200510"),
            QStringLiteral("SELECT 日期,SUM(CASE WHEN 帳目類型='收入' THEN 總計 ELSE 0 END) AS 收入,"
                           "SUM(CASE WHEN 帳目類型='支出' THEN 總計 ELSE 0 END) AS 支出 FROM \"200510\" GROUP BY 日期 "
                           "ORDER BY 日期"));
        QVERIFY(!Statistics::exists(6));
        QVERIFY(!Statistics::exists(-1));
    }

    void chartPageStartsOnTheMonthTotals()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        // The page is built on its first visit.
        QVERIFY(!form->findChild<QChartView *>(QStringLiteral("chartView")));

        // Entries written behind the window's back: entering the page must not recompute the totals.
        addOctober(f);
        // Taken before the window could have seen the new entries. These totals must survive the
        // first visit unchanged.
        const QStringList stale = totals(form);
        const QString caption = form->windowTitle();
        // The first visit builds the page and draws statistic 0 from the database as it is now. So
        // the bars already include the new entries (295, 4800) while the totals stay stale.
        clickTab(form, "chartPage");
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收支統計"));
        QCOMPARE(funcBox(form)->currentRow(), 0);
        QCOMPARE(chart(form)->backgroundBrush().color(), QColor(216, 228, 248));
        QCOMPARE(barSet(form)->color(), QColor(128, 128, 255));
        // The value labels sit on the light chart background, so white would not show.
        QVERIFY(barSet(form)->labelColor() != QColor(Qt::white));
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT 帳目類型,SUM(總計) AS 總計 FROM \"200510\" GROUP BY 帳目類型"));
        // The order is the one the grouped query returns.
        QCOMPARE(barLabels(form), (QStringList { "支出", "收入" }));
        QCOMPARE(barValues(form), (QList<qreal> { 295, 4800 }));
        QCOMPARE(totals(form), stale);
        QCOMPARE(form->windowTitle(), caption);

        // A draw on the user's pick does recompute them.
        clickRow(funcBox(form), 0);
        // The first figure is income, the second expenses, and the last their difference, 4800 -
        // 295 = 4505. The middle two match the cash (120+50) and credit card (80) expenses.
        QCOMPARE(totals(form), (QStringList { "4800", "295", "170", "80", "4505" }));
        // Nothing in the test raised a message box.
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void eachStatisticDrawsItsBars_data()
    {
        // Each row gives the list row to click and the title, categories, values and SQL that
        // clicking it must produce.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<qreal>>("values");
        QTest::addColumn<QString>("sql");
        QTest::addRow("totals by type") << 0 << "本月收支統計" << QStringList { "支出", "收入" }
                                        << QList<qreal> { 295, 4800 }
                                        << QStringLiteral(
                                               "SELECT 帳目類型,SUM(總計) AS 總計 FROM \"200510\" GROUP BY 帳目類型");
        // 10/5 is 3000 from 薪水 plus 100 from 存款利息.
        QTest::addRow("income per day")
            << 1 << "本月單日收入" << QStringList { day(1), day(5), day(20) } << QList<qreal> { 500, 3100, 1200 }
            << QStringLiteral(
                   "SELECT 日期,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='收入' GROUP BY 日期 ORDER BY 日期");
        QTest::addRow("expenses per day")
            << 2 << "本月單日支出" << QStringList { day(3), day(9) } << QList<qreal> { 200, 95 }
            << QStringLiteral(
                   "SELECT 日期,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='支出' GROUP BY 日期 ORDER BY 日期");
        QTest::addRow("income per item")
            << 3 << "本月收入類型" << QStringList { "存款利息", "獎金", "薪水" } << QList<qreal> { 600, 1200, 3000 }
            << QStringLiteral(
                   "SELECT 帳目名稱,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='收入' GROUP BY 帳目名稱");
        QTest::addRow("expenses per item")
            << 4 << "本月支出類型" << QStringList { "其他支出", "早餐", "書籍" } << QList<qreal> { 45, 170, 80 }
            << QStringLiteral(
                   "SELECT 帳目名稱,SUM(總計) AS 總計 FROM \"200510\" WHERE 帳目類型='支出' GROUP BY 帳目名稱");
    }
    void eachStatisticDrawsItsBars()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        QFETCH(QList<qreal>, values);
        QFETCH(QString, sql);
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        // A different row is clicked first, so the pick under test always comes from another
        // statistic, including row 0, which is already current on entry.
        clickRow(funcBox(form), row == 0 ? 4 : 0);
        clickRow(funcBox(form), row);
        QCOMPARE(funcBox(form)->item(row)->text(), title);
        QCOMPARE(chart(form)->title(), title);
        QCOMPARE(form->monthView().listing().sql(), sql);
        QCOMPARE(barLabels(form), labels);
        QCOMPARE(barValues(form), values);
        auto *axis = qobject_cast<QValueAxis *>(chart(form)->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        // Room above the tallest bar for its value label.
        QVERIFY(axis->max() > *std::max_element(values.begin(), values.end()) * 1.1);
        // The axis starts at zero even when every bar is tall.
        QCOMPARE(axis->min(), 0.0);
        // Every tick a whole amount.
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        QCOMPARE(step, std::round(step));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // 本月收支查詢: each day's income and expenses side by side, two sets of bars.
    void dailyIncomeAndExpenseSideBySide()
    {
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 5);
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收支查詢"));
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT 日期,SUM(CASE WHEN 帳目類型='收入' THEN 總計 ELSE 0 END) AS 收入,"
                           "SUM(CASE WHEN 帳目類型='支出' THEN 總計 ELSE 0 END) AS 支出 FROM \"200510\" GROUP BY 日期 "
                           "ORDER BY 日期"));
        // The categories are every day with either kind of entry, in date order.
        QCOMPARE(barLabels(form), (QStringList { day(1), day(3), day(5), day(9), day(20) }));
        auto *series = qobject_cast<QBarSeries *>(chart(form)->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->barSets().size(), 2);
        QStringList sets;
        for (QBarSet *set : series->barSets()) {
            QStringList values;
            for (int i = 0; i < set->count(); ++i)
                values << QString::number(set->at(i));
            sets << set->label() + ":" + values.join(u',');
        }
        // A day with no entry of one kind shows 0 in that set, from the CASE ... ELSE 0 in the
        // statement.
        QCOMPARE(sets, (QStringList { "收入:500,0,3100,0,1200", "支出:0,200,0,95,0" }));
        // The legend is shown only while there are two sets to tell apart.
        QVERIFY(chart(form)->legend()->isVisible());

        // Back to a statistic of one set: one set again and no legend.
        clickRow(funcBox(form), 2);
        QCOMPARE(barValues(form), (QList<qreal> { 200, 95 }));
        QVERIFY(!chart(form)->legend()->isVisible());
    }

    void noSelectionChangesNothing()
    {
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 2);
        addOctober(f); // would change both bars and totals if anything were redrawn
        const QStringList sums = totals(form);
        // The current row moves, but with the selection cleared no item is selected.
        funcBox(form)->setCurrentRow(3);
        funcBox(form)->clearSelection();
        // Drawing goes by the selected item, not the current row. With nothing selected the chart,
        // the listing and the totals all stay as they were.
        form->monthPage().drawStatistic();
        QCOMPARE(chart(form)->title(), QStringLiteral("本月單日支出"));
        QCOMPARE(barValues(form), (QList<qreal> { 200, 95 }));
        QCOMPARE(totals(form), sums);
    }

    void reenteringThePageShowsTheFirstStatistic()
    {
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 2);
        // The keyboard picks a statistic as a click does.
        funcBox(form)->setFocus();
        // Moving down from row 2 draws row 3, 本月收入類型, as the title checked after leaving the page
        // shows.
        QTest::keyClick(funcBox(form), Qt::Key_Down);
        QCOMPARE(funcBox(form)->currentRow(), 3);
        clickTab(form, "monthPage");
        // The chart keeps its bars while another page is active.
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收入類型"));
        QCOMPARE(barValues(form).size(), 3);
        clickTab(form, "chartPage");
        // Entering the page again always resets to row 0 with only that item selected, and redraws
        // the totals by type.
        QCOMPARE(funcBox(form)->currentRow(), 0);
        QVERIFY(funcBox(form)->item(0)->isSelected());
        QCOMPARE(funcBox(form)->selectedItems().size(), 1);
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收支統計"));
        QCOMPARE(barLabels(form), (QStringList { "支出", "收入" }));
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral("SELECT 帳目類型,SUM(總計) AS 總計 FROM \"200510\" GROUP BY 帳目類型"));
    }

    void monthsWithoutRowsDrawNoBars()
    {
        Fixture f;
        f.makeLedger("Default", { "200509", "200510" }, "200510");
        f.addEntry("200509", "2005-09-02", "支出", "早餐", "現金", 70);
        MainWindow *form = f.startShown();
        clickTab(form, "chartPage");
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收支統計"));
        // An empty month still yields one bar set, just with no bars; barSet would abort if the
        // set were missing.
        QCOMPARE(barSet(form)->count(), 0);
        QCOMPARE(barLabels(form), QStringList {});

        // Only expenses in September: one bar, and no income bars.
        QVERIFY(pick(child<QComboBox>(form, "monthBox"), "09"));
        QCOMPARE(barLabels(form), QStringList { "支出" });
        QCOMPARE(barValues(form), QList<qreal> { 70 });
        clickRow(funcBox(form), 1);
        QCOMPARE(chart(form)->title(), QStringLiteral("本月單日收入"));
        // September has no income, so the per-day income statistic yields an empty set and no
        // categories.
        QCOMPARE(barSet(form)->count(), 0);
        QCOMPARE(barLabels(form), QStringList {});
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void monthChoiceRedrawsOnlyOnTheChartPage()
    {
        Fixture f;
        f.makeLedger("Default", { "200509", "200510" }, "200510");
        addOctober(f);
        f.addEntry("200509", "2005-09-02", "支出", "午餐", "現金", 70);
        f.addEntry("200509", "2005-09-12", "支出", "午餐", "現金", 30);
        MainWindow *form = f.startShown();
        auto *months = child<QComboBox>(form, "monthBox");
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 4);
        // The chosen statistic, row 4, is kept across the month change and drawn for September: 午餐
        // is 70 + 30 = 100.
        QVERIFY(pick(months, "09"));
        QCOMPARE(funcBox(form)->currentRow(), 4);
        QCOMPARE(chart(form)->title(), QStringLiteral("本月支出類型"));
        QCOMPARE(barLabels(form), QStringList { "午餐" });
        QCOMPARE(barValues(form), QList<qreal> { 100 });
        // Income 0, expenses 100 and a balance of 0 - 100 = -100.
        QCOMPARE(totals(form), (QStringList { "0", "100", "100", "0", "-100" }));
        // The statistic stays in Query: the chart page shows no listing.
        QCOMPARE(form->monthView().listing().sql(),
            QStringLiteral(
                "SELECT 帳目名稱,SUM(總計) AS 總計 FROM \"200509\" WHERE 帳目類型='支出' GROUP BY 帳目名稱"));

        clickTab(form, "monthPage");
        // On the month page a month change leaves the chart alone, still showing September's 午餐
        // bar. The listing goes back to every row of the month by date.
        QVERIFY(pick(months, "10"));
        QCOMPARE(barLabels(form), QStringList { "午餐" });
        QCOMPARE(form->monthView().listing().sql(), QStringLiteral("SELECT * FROM \"200510\" ORDER BY \"日期\""));
    }

    void failedStatementKeepsTheBars()
    {
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        // The month view now names a table the database lacks, so every statistic statement fails.
        form->monthView().setMonthTable(QStringLiteral("209901")); // a month table that does not exist
        clickRow(funcBox(form), 3);
        // The failed statement raises exactly one error, naming the missing table.
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error")[0].contains("209901"));
        // The title follows the pick, while the bars keep the earlier totals by type.
        QCOMPARE(chart(form)->title(), QStringLiteral("本月收入類型"));
        QCOMPARE(barLabels(form), (QStringList { "支出", "收入" }));

        clickTab(form, "monthPage");
        clickTab(form, "chartPage");
        // Leaving the page and entering it again raises two more errors, three in all, and leaves
        // the listing with no active query.
        QCOMPARE(f.dialogs.texts("error").size(), 3);
        QVERIFY(!form->monthView().listing().isActive());
        QCOMPARE(barLabels(form), (QStringList { "支出", "收入" }));
    }

    void changesMadeByCodeDrawNothing()
    {
        Fixture f;
        MainWindow *form = startOctober(f);
        const QString sql = form->monthView().listing().sql();
        // Activating the page and moving the row from code, with no click, draws nothing. The
        // title stays at "TChart", the set stays empty and the listing keeps its SQL.
        form->monthPage().setActivePage(child<QWidget>(form, "chartPage"));
        funcBox(form)->setCurrentRow(2);
        QCOMPARE(chart(form)->title(), QStringLiteral("TChart"));
        QCOMPARE(barSet(form)->count(), 0);
        QCOMPARE(form->monthView().listing().sql(), sql);
    }

    void statisticsListIsDrawnByItsDelegate()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        clickTab(form, "chartPage");
        QListWidget *list = funcBox(form);
        QCOMPARE(list->font().family(), QStringLiteral("標楷體"));
        QCOMPARE(list->font().pixelSize(), 17);
        QVERIFY(list->font().bold());
        // The rows have no spacing: row 1 starts exactly one row height down, so row 0 starts at
        // the top.
        QCOMPARE(list->visualItemRect(list->item(1)).height(), StatisticsListDelegate::kRowHeight);
        QCOMPARE(list->visualItemRect(list->item(1)).top(), StatisticsListDelegate::kRowHeight);

        const QImage image = list->viewport()->grab().toImage();
        const QRect selected = list->visualItemRect(list->item(0));
        const QRect plain = list->visualItemRect(list->item(1));
        // A pixel near the bottom-right corner avoids the text. The selected row 0 is filled with
        // the palette highlight, the others with the chart's background colour.
        QCOMPARE(
            image.pixelColor(selected.right() - 2, selected.bottom() - 2), list->palette().color(QPalette::Highlight));
        QCOMPARE(image.pixelColor(plain.right() - 2, plain.bottom() - 2), QColor(216, 228, 248));
        // The text sits at the top left of its row, in navy.
        auto navyIn = [&](const QRect &r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 90 && c.red() < 60 && c.green() < 60)
                        return true;
                }
            return false;
        };
        // A 20 by 17 box at the row's top left (17 is the font's pixel size) must hold text.
        QVERIFY(navyIn(QRect(plain.left(), plain.top(), 20, 17)));
        // A band 22 to 29 pixels below the row's top must hold none, so the text does not reach
        // the lower part of the row.
        QVERIFY(!navyIn(QRect(plain.left(), plain.top() + 22, plain.width(), 8)));
    }

    // Up to a month of daily bars: every label whole, inside the chart, and
    // value labels that do not run into each other.
    void manyBarsKeepTheirLabels_data()
    {
        QTest::addColumn<int>("days");
        // Seven days and 31 days cover a short week and the longest month.
        QTest::addRow("seven days") << 7;
        QTest::addRow("a whole month") << 31;
    }
    void manyBarsKeepTheirLabels()
    {
        QFETCH(int, days);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // Every day gets a distinct amount, 100000 + d*1111: day 1 is 101111 and day 31 is 134441.
        // Each value label thus matches exactly one bar, and the dates are zero-padded, as in
        // 2005-10-07.
        for (int d = 1; d <= days; ++d)
            f.addEntry("200510", QStringLiteral("2005-10-%1").arg(d, 2, 10, QLatin1Char('0')), "支出", "早餐", "現金",
                100000 + d * 1111);
        MainWindow *form = f.startShown();
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 2);
        QCOMPARE(barLabels(form).size(), days);
        QCOMPARE(barLabels(form).first(), QStringLiteral("10/1"));
        QTest::qWait(50); // the chart lays itself out on the event loop
        auto *view = child<QChartView>(form, "chartView");
        const QRectF scene = view->scene()->sceneRect();
        QStringList texts;
        QList<QRectF> valueBoxes;
        QList<QRectF> labelBoxes;
        // Each visible text is checked for being whole and inside the scene, then sorted into
        // value labels and day labels; other texts such as the title are only checked.
        for (QGraphicsItem *item : view->scene()->items()) {
            QString t;
            // A text item's box has a margin of 4 around the ink; a simple one's ink is measured.
            qreal margin = 0;
            // An item is one kind of text item or the other, so at most one of the two casts sets
            // t.
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item)) {
                t = text->toPlainText();
                margin = 4;
            }
            QRectF inkArea;
            if (auto *simple = dynamic_cast<QGraphicsSimpleTextItem *>(item)) {
                t = simple->text();
                const QFontMetricsF metrics(simple->font());
                inkArea = metrics.tightBoundingRect(t).translated(0, metrics.ascent());
            }
            if (!item->isVisible() || t.isEmpty())
                continue;
            const QRectF box = item->sceneBoundingRect();
            QVERIFY2(!t.contains(QChar(0x2026)) && !t.contains(QStringLiteral("...")), qPrintable(t));
            QVERIFY2(scene.contains(box), qPrintable(t));
            texts << t;
            // An invalid inkArea means the item was not a simple text item. Its box is then shrunk
            // by the margin, which is 4 for a text item.
            const QRectF ink = inkArea.isValid() ? item->sceneTransform().mapRect(inkArea)
                                                 : box.adjusted(margin, margin, -margin, -margin);
            // A text that parses to one of the bar values is a value label; otherwise a 10/ prefix
            // marks a day label.
            if (barValues(form).contains(t.toDouble()))
                valueBoxes << ink;
            else if (t.startsWith(QStringLiteral("10/")))
                labelBoxes << ink;
        }
        QCOMPARE(labelBoxes.size(), days);
        // Overlaps are checked only within each group, not between value labels and day labels.
        for (const QList<QRectF> &boxes : { valueBoxes, labelBoxes })
            for (int i = 0; i < boxes.size(); ++i)
                for (int j = i + 1; j < boxes.size(); ++j)
                    QVERIFY(!boxes[i].intersects(boxes[j]));
        for (int d = 1; d <= days; ++d)
            QVERIFY2(texts.contains(QStringLiteral("10/%1").arg(d)), qPrintable(QString::number(d)));
        QCOMPARE(valueBoxes.size(), days);
    }

    // From one bar to a month of them, at the window's default size and
    // larger, in every statistic that has many bars: each label whole, apart
    // from the others and off the bars.
    void labelsStayWholeAndApart_data()
    {
        QTest::addColumn<int>("statistic");
        QTest::addColumn<double>("scale");
        // Statistics 2, 3 and 5 are the ones whose bar count grows with the days. A scale of 1.4
        // enlarges both sides of the window.
        QTest::addRow("daily expenses, default size") << 2 << 1.0;
        QTest::addRow("daily expenses, larger") << 2 << 1.4;
        QTest::addRow("income types, default size") << 3 << 1.0;
        QTest::addRow("income types, larger") << 3 << 1.4;
        QTest::addRow("income and expenses, default size") << 5 << 1.0;
        QTest::addRow("income and expenses, larger") << 5 << 1.4;
    }
    void labelsStayWholeAndApart()
    {
        QFETCH(int, statistic);
        QFETCH(double, scale);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        const QSize size = form->size();
        // The window is resized before the chart page is first built.
        form->resize(int(size.width() * scale), int(size.height() * scale));
        clickTab(form, "chartPage");
        auto *view = child<QChartView>(form, "chartView");
        const QList<QColor> colours
            = { StatisticsChart::kBarColour, StatisticsChart::kIncomeColour, StatisticsChart::kExpenseColour };
        // Each pass adds one day and redraws, so the checks run for 1 to 31 bars.
        for (int d = 1; d <= 31; ++d) {
            const QString date = QStringLiteral("2005-10-%1").arg(d, 2, 10, QLatin1Char('0'));
            // Amounts of every width, so that value labels turn upright somewhere.
            const int amount = d % 3 == 0 ? 1234567 : d * 37;
            // In statistic 3 every day gets its own item name, so each day adds one category.
            if (statistic == 3)
                f.addEntry("200510", date, "收入", QStringLiteral("收入項目%1").arg(d), "現金", amount);
            else
                f.addEntry("200510", date, "支出", "早餐", "現金", amount);
            // On odd days income at three times the amount joins the expense, so statistic 5 shows
            // both sets.
            if (statistic == 5 && d % 2)
                f.addEntry("200510", date, "收入", "薪水", "匯款", amount * 3);
            // Clicking the current row again redraws it with the day just added; the category
            // count checked next depends on that.
            clickRow(funcBox(form), statistic);
            QTest::qWait(20); // the chart lays itself out on the event loop
            QCOMPARE(barLabels(form).size(), d);
            const QString fault = sceneFaults(view, colours);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 bars: %2").arg(d).arg(fault)));
        }
    }

    void chartPageScreenshot()
    {
        // Set LEDGER_SCREENSHOT to a file name to keep a picture of the page for a look by eye.
        const QString file = qEnvironmentVariable("LEDGER_SCREENSHOT");
        // Without the variable the test is skipped instead of failing.
        if (file.isEmpty())
            QSKIP("LEDGER_SCREENSHOT not set");
        Fixture f;
        MainWindow *form = startOctober(f);
        clickTab(form, "chartPage");
        clickRow(funcBox(form), 4);
        QTest::qWait(50); // the chart lays out its title on the event loop
        // The first picture shows the per-item expenses, statistic 4.
        QVERIFY(form->grab().save(file));
        clickRow(funcBox(form), 1);
        QTest::qWait(50);
        // The per-day income picture, statistic 1, goes beside the first with -days before .png.
        QVERIFY(form->grab().save(QString(file).replace(".png", "-days.png")));
    }
};

// Creates the application object and runs every private slot in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
