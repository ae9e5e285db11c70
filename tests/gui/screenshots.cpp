// SPDX-License-Identifier: GPL-3.0-or-later
// Grabs the main window with an example month, for the AppStream data:
// screenshots OUTPUT_DIR writes month.png and chart.png there.
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <cstdio>

namespace {
void addExampleMonth(Fixture &f)
{
    const QString t = QStringLiteral("202503");
    f.makeLedger(QStringLiteral("Default"), { t }, t);
    f.addEntry(t, "2025-03-05", "收入", "薪水", "匯款", 42000);
    f.addEntry(t, "2025-03-21", "收入", "存款利息", "匯款", 350);
    f.addEntry(t, "2025-03-01", "支出", "早餐", "現金", 55, 1, "蛋餅、豆漿");
    f.addEntry(t, "2025-03-01", "支出", "加油", "信用卡", 1200);
    f.addEntry(t, "2025-03-03", "支出", "中餐", "現金", 120, 1, "便當");
    f.addEntry(t, "2025-03-04", "支出", "書籍", "信用卡", 450, 1, "小說");
    f.addEntry(t, "2025-03-07", "支出", "晚餐", "現金", 260, 2, "牛肉麵");
    f.addEntry(t, "2025-03-08", "支出", "日用品", "現金", 189);
    f.addEntry(t, "2025-03-10", "支出", "行動通訊", "信用卡", 599, 1, "月租費");
    f.addEntry(t, "2025-03-12", "支出", "下午茶", "現金", 85);
    f.addEntry(t, "2025-03-15", "支出", "服飾", "信用卡", 1280, 1, "外套");
    f.addEntry(t, "2025-03-18", "支出", "交通支出", "現金", 30, 12, "公車");
}

bool save(QWidget *form, const QString &file)
{
    QTest::qWait(50); // charts lay out their titles on the event loop
    const QImage image = form->grab().toImage();
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    initApplication(app);
    Fixture f(QDate(2025, 3, 21));
    addExampleMonth(f);
    MainWindow *form = f.startShown();
    if (!save(form, out.filePath(QStringLiteral("month.png"))))
        return 1;
    clickTab(form, QStringLiteral("chartPage"));
    clickRow(child<QListWidget>(form, "statisticsList"), 4);
    if (!save(form, out.filePath(QStringLiteral("chart.png"))))
        return 1;
    // Anything shown through the dialog seam means the example did not come up as it should.
    return f.dialogs.shown.isEmpty() ? 0 : 1;
}
