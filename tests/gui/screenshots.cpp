// SPDX-License-Identifier: GPL-3.0-or-later
// Grabs the main window with an example month, for the AppStream data, in
// Chinese and in English: screenshots OUTPUT_DIR writes month.png, chart.png,
// month-en.png and chart-en.png there; screenshots --compare DIR draws them
// anew and compares them with the pictures in DIR.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/util/InterfaceLanguage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/widgets/Translations.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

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

// Pixels whose channels differ by more than this count as changed: font
// smoothing may move a few levels between machines.
constexpr int kChannelTolerance = 24;
// Above this share of changed pixels a picture no longer shows the window.
constexpr double kChangedShare = 0.002;

// The share of changed pixels, or 1 where the sizes differ.
double changedShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > kChannelTolerance
                || std::abs(qGreen(p[col]) - qGreen(q[col])) > kChannelTolerance
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > kChannelTolerance)
                ++changed;
    }
    return double(changed) / (double(x.width()) * x.height());
}

// The month page and the chart page of the example month in one language.
QList<QPair<QString, QImage>> draw(const QLocale &locale, const QString &suffix, bool &sound)
{
    installTranslations(locale);
    Fixture f(QDate(2025, 3, 21));
    addExampleMonth(f);
    MainWindow *form = f.startShown();
    QList<QPair<QString, QImage>> pictures;
    QTest::qWait(50); // charts lay out their titles on the event loop
    pictures.append({ QStringLiteral("month%1.png").arg(suffix), form->grab().toImage() });
    clickTab(form, QStringLiteral("chartPage"));
    clickRow(child<QListWidget>(form, "statisticsList"), 4);
    QTest::qWait(50);
    pictures.append({ QStringLiteral("chart%1.png").arg(suffix), form->grab().toImage() });
    // Anything shown through the dialog seam means the example did not come up as it should.
    sound = sound && f.dialogs.shown.isEmpty();
    installTranslations(chineseLocale());
    return pictures;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool compare = argc == 3 && qstrcmp(argv[1], "--compare") == 0;
    if (argc != 2 && !compare) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_DIR | screenshots --compare DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));
    if (!compare && !QDir().mkpath(dir.path()))
        return 1;
    initApplication(app);
    bool sound = true;
    const auto pictures = draw(chineseLocale(), QString(), sound)
        + draw(QLocale(QLocale::English, QLocale::UnitedStates), "-en", sound);
    if (!sound) {
        std::fprintf(stderr, "the example month did not come up as it should\n");
        return 1;
    }
    int failed = 0;
    for (const auto &[name, image] : pictures) {
        const QString file = dir.filePath(name);
        if (!compare) {
            if (!image.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            continue;
        }
        const QImage committed(file);
        const double share = committed.isNull() ? 1 : changedShare(committed, image);
        if (share > kChangedShare) {
            std::fprintf(stderr, "%s differs from what the program draws now (%.2f %% of the pixels%s)\n",
                qPrintable(file), 100 * share,
                committed.size() != image.size()
                    ? qPrintable(QStringLiteral(", %1x%2 drawn").arg(image.width()).arg(image.height()))
                    : "");
            ++failed;
        }
    }
    if (failed)
        std::fprintf(stderr, "Make them anew with scripts/make-screenshots and commit them.\n");
    return failed ? 1 : 0;
}
