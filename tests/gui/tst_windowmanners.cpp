// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/ledger/LedgerDocument.h"
#include "core/util/DataDir.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/main/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// What every desktop program does: the about box, the common keys, the place
// of the window, and a window that shows what another window wrote.
class TestWindowManners : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The window's place goes to a configuration folder of the test's own.
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    }

    void aboutOnF1()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_F1);
        QCOMPARE(f.dialogs.texts("message").size(), 1);
        const QString text = f.dialogs.texts("message").first();
        QVERIFY2(text.contains("1.0.0"), qPrintable(text));
        QVERIFY2(text.contains("GPL-3.0-or-later"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(QDir(f.dir()).absolutePath())), qPrintable(text));
        QCOMPARE(form->findChild<QMenu *>("helpMenu")->actions(), { child<QAction>(form, "aboutAction") });
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addRow("new entry") << "newAction" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::addRow("edit entry") << "editAction" << QKeySequence(Qt::Key_F2);
        QTest::addRow("delete entry") << "deleteAction" << QKeySequence(Qt::Key_Delete);
        QTest::addRow("quit") << "quitAction" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::addRow("about") << "aboutAction" << QKeySequence(Qt::Key_F1);
    }

    // Each key does one thing only: no two commands of the window share one.
    void shortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.start();
        QCOMPARE(child<QAction>(form, action)->shortcut(), keys);
        QStringList holders;
        for (QAction *a : form->findChildren<QAction *>())
            if (a->shortcuts().contains(keys))
                holders << a->objectName();
        QCOMPARE(holders, { action });
    }

    // Delete is the grid's key: typed into another control it deletes nothing.
    void deleteOnlyFromTheGrid()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40);
        MainWindow *form = f.startShown();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto *days = child<QWidget>(form, "dayList");
        days->setFocus();
        QTest::keyClick(days, Qt::Key_Delete);
        QVERIFY(f.dialogs.shown.isEmpty());
        auto *grid = child<QTableView>(form, "entryGrid");
        grid->setFocus();
        f.dialogs.messageAnswers = { Dialogs::IdCancel };
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(f.dialogs.texts("message").size(), 1);
        QCOMPARE(f.rows("SELECT COUNT(*) FROM \"200510\""), { "1" });
    }

    // Size and place come back for the same data folder, not for another one,
    // and the ledger's own settings file is not touched.
    void placeRemembered()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        const QByteArray ini = f.readFile("ledger.ini");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect left;
        {
            MainWindow *form = f.start();
            WindowPlacement::restore(form, f.dir());
            form->show();
            form->setGeometry(QRect(area.topLeft() + QPoint(30, 20), form->minimumSize() + QSize(15, 10)));
            left = form->geometry();
            WindowPlacement::save(form, f.dir());
        }
        QCOMPARE(f.readFile("ledger.ini"), ini);
        // The user's configuration folder: the fixture's own, inside its data folder.
        QVERIFY(QFile::exists(userConfigDir() + "/window.ini"));
        QVERIFY(userConfigDir().endsWith("/io.github.jizhangbu.Jizhangbu"));

        std::unique_ptr<MainWindow> again(createWindows());
        WindowPlacement::restore(again.get(), f.dir());
        again->show();
        QCOMPARE(again->geometry(), left);

        QTemporaryDir elsewhere;
        std::unique_ptr<MainWindow> other(createWindows());
        WindowPlacement::restore(other.get(), elsewhere.path());
        other->show();
        QVERIFY(other->geometry() != left);
        QVERIFY(area.contains(other->frameGeometry()));
    }

    // A place saved partly off the screen (the title bar a few pixels above it,
    // an edge past a side) comes back with its size, moved onto the screen;
    // one that no screen shows any more comes back in the middle.
    void partlyOffScreenPlace_data()
    {
        QTest::addColumn<QPoint>("sticksOut");
        QTest::addRow("title bar above") << QPoint(0, -15);
        QTest::addRow("left edge") << QPoint(-40, 0);
        QTest::addRow("top left corner") << QPoint(-40, -15);
        QTest::addRow("right edge") << QPoint(60, 0);
        QTest::addRow("bottom edge") << QPoint(0, 60);
        QTest::addRow("no screen shows it") << QPoint(5000, 0);
    }

    void partlyOffScreenPlace()
    {
        QFETCH(QPoint, sticksOut);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // By how much the saved place sticks out of each side; 0: 30 pixels in.
        const auto corner = [](int out, int near, int far, int length) {
            return out < 0 ? near + out : out > 0 ? far + 1 - length + out : near + 30;
        };
        const auto flush = [](int out, int near, int far, int length) {
            return out < 0 ? near : out > 0 ? far + 1 - length : near + 30;
        };
        QSize size;
        {
            MainWindow *form = f.start();
            size = form->minimumSize() + QSize(15, 10);
            form->resize(size);
            form->move(corner(sticksOut.x(), area.left(), area.right(), size.width()),
                corner(sticksOut.y(), area.top(), area.bottom(), size.height()));
            WindowPlacement::save(form, f.dir());
        }
        std::unique_ptr<MainWindow> again(createWindows());
        WindowPlacement::restore(again.get(), f.dir());
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        if (sticksOut.x() >= 1000) {
            // The middle, give or take the frame.
            const QPoint off = again->frameGeometry().center() - area.center();
            QVERIFY2(off.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 off").arg(off.x()).arg(off.y())));
            return;
        }
        QCOMPARE(again->size(), size);
        // Flush with the side it stuck out of, frame and all.
        const QSize frame = again->frameGeometry().size();
        const QPoint expected(flush(sticksOut.x(), area.left(), area.right(), frame.width()),
            flush(sticksOut.y(), area.top(), area.bottom(), frame.height()));
        QTRY_COMPARE(again->frameGeometry().topLeft(), expected);
    }

    // A window opened beside another on the same folder takes its size and
    // stands a step down and to the right; where that would leave the screen,
    // up and to the left instead. (The n-th window's n steps need a screen
    // larger than the offscreen one: tst_desktop.)
    void besideAnother_data()
    {
        QTest::addColumn<bool>("inTheCorner");
        QTest::addColumn<int>("direction");
        QTest::addRow("room below and right") << false << 1;
        QTest::addRow("other in the bottom right corner") << true << -1;
    }

    void besideAnother()
    {
        QFETCH(bool, inTheCorner);
        QFETCH(int, direction);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        MainWindow *form = f.start();
        const QSize size = form->minimumSize() + QSize(15, 10);
        const QPoint corner
            = inTheCorner ? area.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height()) : area.topLeft();
        WindowPlacement::restoreBeside(form, QRect(corner, size), 1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->size(), size);
        QTRY_COMPARE(form->frameGeometry().topLeft() - corner, direction * WindowPlacement::kCascadeStep);
    }

    // A window whose frame sticks out is moved back in; one taller than the
    // screen area keeps its top (title bar and menu bar) on it.
    void keptOnScreen_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("extra");
        QTest::addColumn<QPoint>("expected");
        QTest::addRow("inside stays") << QPoint(10, 10) << QSize() << QPoint(10, 10);
        QTest::addRow("above and left") << QPoint(-40, -25) << QSize() << QPoint(0, 0);
        QTest::addRow("below and right") << QPoint(5000, 5000) << QSize() << QPoint(-1, -1);
        QTest::addRow("taller than the area") << QPoint(10, -30) << QSize(0, 5000) << QPoint(10, 0);
    }

    void keptOnScreen()
    {
        QFETCH(QPoint, offset);
        QFETCH(QSize, extra);
        QFETCH(QPoint, expected);
        QWidget window;
        const QRect area = window.screen()->availableGeometry();
        window.setMinimumSize(area.width() / 2, area.height() / 2);
        window.resize(window.minimumSize() + extra);
        window.move(area.topLeft() + offset);
        window.show();
        WindowPlacement::keepOnScreen(&window);
        const QRect frame = window.frameGeometry();
        // (-1, -1): flush with the bottom right corner.
        const QPoint place = expected == QPoint(-1, -1)
            ? area.bottomRight() - QPoint(frame.width(), frame.height()) + QPoint(1, 1)
            : area.topLeft() + expected;
        QCOMPARE(frame.topLeft(), place);
    }

    // Two windows on one ledger: what one writes, the other shows when the user
    // comes back to it or to one of its report windows, with its current entry
    // kept; nothing written, nothing read.
    void otherWindowsChangesOnFocus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::addRow("back in the main window") << QString() << QString();
        QTest::addRow("back in its search") << QStringLiteral("searchAction") << QStringLiteral("SearchDialog");
        QTest::addRow("back in its year report")
            << QStringLiteral("yearReportAction") << QStringLiteral("YearReportDialog");
    }
    void otherWindowsChangesOnFocus()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40);
        f.addEntry("200510", "2005-10-04", "支出", "午餐", "現金", 90);
        MainWindow *first = f.startShown();
        auto *grid = child<QTableView>(first, "entryGrid");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QWidget *back = first;
        if (!action.isEmpty()) {
            child<QAction>(first, action)->trigger();
            back = child<QWidget>(first, window);
        }
        std::unique_ptr<MainWindow> second(createWindows());
        second->show();

        QVERIFY(!first->document().lookForOutsideChanges());
        EntryRecord::Values values;
        values.name = "薪水";
        values.date = "2005-10-01";
        values.type = "收入";
        values.method = "匯款";
        values.amount = 3000;
        values.quantity = 1;
        values.total = 3000;
        second->document().addEntry("200510", values);
        QCOMPARE(gridRows(first).size(), 2);

        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(back, &activate);
        QCOMPARE(gridRows(first).size(), 3);
        QCOMPARE(totals(first).first(), "3000");
        QVERIFY2(
            gridRows(first).at(grid->currentIndex().row()).contains("午餐"), qPrintable(gridRows(first).join('\n')));
        // Seen once: the next focus reads nothing again.
        QVERIFY(!first->document().lookForOutsideChanges());
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

QTEST_MAIN(TestWindowManners)
#include "tst_windowmanners.moc"
