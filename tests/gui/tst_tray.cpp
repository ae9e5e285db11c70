// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/TrayIcon.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/WindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
QString n4(MainWindow *form)
{
    return form->trayShowHideAction()->text();
}

// Minimised, the window also hides when it has an icon to come back by; without
// one it stays on the task bar.
void verifyMinimised(MainWindow *form, bool tray)
{
    QVERIFY(form->isMinimized());
    QCOMPARE(n4(form), QStringLiteral("顯示(&S)"));
    if (tray) {
        QTRY_VERIFY(!form->isVisible());
    } else {
        QTest::qWait(50);
        QVERIFY(form->isVisible());
    }
}

void verifyRestored(MainWindow *form)
{
    QVERIFY(form->isVisible());
    QVERIFY(!form->isMinimized());
    QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));
}

// Resizes the window so that its client area has the given size.
void resizeClient(MainWindow *form, QSize client)
{
    form->resize(form->size() + client - form->centralWidget()->size());
    QTRY_COMPARE(form->centralWidget()->size(), client);
}
}

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TrayIcon::setAvailableForTesting(std::nullopt); }

    void iconAndPopup()
    {
        Fixture f;
        MainWindow *form = f.start();
        QVERIFY(form->trayIcon());
        QCOMPARE(form->trayIcon()->hint(), QStringLiteral("個人記帳簿"));
        QVERIFY(!form->trayIcon()->icon()->icon().isNull());
        QCOMPARE(form->trayIcon()->popupMenu(), form->trayMenu());
        QCOMPARE(form->trayIcon()->icon()->contextMenu(), form->trayMenu());
        QStringList captions;
        for (QAction *a : form->trayMenu()->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList { "隱藏(&H)", "離開" }));
    }

    // N4 hides and shows; where the system has no notification area the window
    // is only minimised, since a hidden window could never come back.
    void popupHidesAndShows_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addRow("with a notification area") << true;
        QTest::addRow("without a notification area") << false;
    }
    void popupHidesAndShows()
    {
        QFETCH(bool, tray);
        TrayIcon::setAvailableForTesting(tray);
        Fixture f;
        MainWindow *form = f.startShown();
        QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));

        form->trayShowHideAction()->trigger();
        verifyMinimised(form, tray);

        form->trayShowHideAction()->trigger();
        verifyRestored(form);

        // Shown again before the hide went through: the window stays.
        form->trayShowHideAction()->trigger();
        form->trayShowHideAction()->trigger();
        QTest::qWait(50);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isMinimized());
    }

    void minimiseButtonAndDoubleClick_data() { popupHidesAndShows_data(); }
    void minimiseButtonAndDoubleClick()
    {
        QFETCH(bool, tray);
        TrayIcon::setAvailableForTesting(tray);
        Fixture f;
        MainWindow *form = f.startShown();
        // What the frame's minimise button does.
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
        verifyMinimised(form, tray);

        emit form->trayIcon()->icon()->activated(QSystemTrayIcon::DoubleClick);
        verifyRestored(form);

        // Without an icon the task bar brings the window back, and N4 follows.
        if (!tray) {
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
            QCOMPARE(n4(form), QStringLiteral("顯示(&S)"));
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));
        }
    }

    // D-Bus notification areas send one activation per click and no double click.
    void singleClickRestoresAHiddenWindow()
    {
        TrayIcon::setAvailableForTesting(true);
        Fixture f;
        MainWindow *form = f.startShown();
        // On a shown window a click changes nothing.
        emit form->trayIcon()->icon()->activated(QSystemTrayIcon::Trigger);
        verifyRestored(form);
        form->trayShowHideAction()->trigger();
        QTRY_VERIFY(!form->isVisible());
        emit form->trayIcon()->icon()->activated(QSystemTrayIcon::Trigger);
        verifyRestored(form);
        // A double click where the area reports one as a click and a double click.
        form->trayShowHideAction()->trigger();
        QTRY_VERIFY(!form->isVisible());
        emit form->trayIcon()->icon()->activated(QSystemTrayIcon::Trigger);
        emit form->trayIcon()->icon()->activated(QSystemTrayIcon::DoubleClick);
        verifyRestored(form);
        QTest::qWait(20);
        QVERIFY(form->isVisible());
    }

    // A panel that starts after the program: the icon comes with it, and until
    // then minimising never hides the window.
    void notificationAreaComingAndGoing()
    {
        TrayIcon::setAvailableForTesting(false);
        Fixture f;
        MainWindow *form = f.startShown();
        QVERIFY(form->trayIcon()->isVisible());
        QVERIFY(!form->trayIcon()->isShown());
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
        verifyMinimised(form, false);
        form->trayShowHideAction()->trigger();
        verifyRestored(form);

        TrayIcon::setAvailableForTesting(true);
        QTRY_VERIFY_WITH_TIMEOUT(form->trayIcon()->isShown(), 3000);
        form->trayShowHideAction()->trigger();
        verifyMinimised(form, true);

        // The panel goes away while the window is hidden: it comes back on the task bar.
        TrayIcon::setAvailableForTesting(false);
        QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 3000);
        QVERIFY(!form->trayIcon()->isShown());
        QVERIFY(form->isMinimized());
    }

    void exitWhileHiddenEndsTheApplication()
    {
        TrayIcon::setAvailableForTesting(true);
        Fixture f;
        MainWindow *form = f.startShown();
        // Hidden in the running program, which goes on until "離開"; closing a hidden
        // window alone would leave it running without a window.
        bool hiddenWhileRunning = false;
        QTimer::singleShot(0, form->trayShowHideAction(), &QAction::trigger);
        QTimer::singleShot(200, form, [&] {
            hiddenWhileRunning = !form->isVisible();
            form->trayQuitAction()->trigger();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(hiddenWhileRunning);
        QVERIFY(!form->isVisible());
    }

    void layoutForOuterSize_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QList<int>>("expected"); // totals strip top, width; period panel height, left; pages width, height
        QTest::addRow("design size") << QSize(745, 582) << QList<int> { 496, 745, 473, 608, 608, 466 };
        QTest::addRow("larger") << QSize(1000, 700) << QList<int> { 614, 1000, 591, 863, 863, 584 };
    }
    void layoutForOuterSize()
    {
        QFETCH(QSize, outer);
        QFETCH(QList<int>, expected);
        const WindowLayout l = windowLayout(outer, 137);
        QCOMPARE((QList<int> { l.totalsStripTop, l.totalsStripWidth, l.periodPanelHeight, l.periodPanelLeft, l.pagesWidth, l.pagesHeight }),
            expected);
        QCOMPARE(outerSize(QSize(741, 528)), QSize(745, 582));
    }

    void windowFollowsItsSize()
    {
        Fixture f;
        MainWindow *form = f.startShown();
        // At the designed size every block is where it was designed.
        QCOMPARE(form->centralWidget()->size(), QSize(741, 528));
        QCOMPARE(child<QWidget>(form, "totalsStrip")->geometry(), QRect(0, 496, 745, 33));
        QCOMPARE(child<QWidget>(form, "periodPanel")->geometry(), QRect(608, 24, 137, 473));
        QCOMPARE(child<QWidget>(form, "pages")->geometry(), QRect(0, 32, 608, 466));

        resizeClient(form, QSize(996, 646));
        QCOMPARE(child<QWidget>(form, "totalsStrip")->geometry(), QRect(0, 614, 1000, 33));
        QCOMPARE(child<QWidget>(form, "periodPanel")->geometry(), QRect(863, 24, 137, 591));
        QCOMPARE(child<QWidget>(form, "pages")->geometry(), QRect(0, 32, 863, 584));
        // The right-hand panels of the calendar and chart pages reach the page's right edge.
        for (const char *page : { "calendarPage", "chartPage" }) {
            clickTab(form, page);
            auto *p = child<QWidget>(form, page);
            auto *panel = child<QWidget>(form, page == QByteArray("calendarPage") ? "notesPanel" : "chartPanel");
            QCOMPARE(
                panel->geometry(), QRect(page == QByteArray("calendarPage") ? 280 : 144, 0, panel->width(), p->height()));
            QCOMPARE(panel->geometry().right(), p->width() - 1);
            QVERIFY(p->width() > 800);
        }
        // It does not shrink below the designed size.
        form->resize(300, 200);
        QCOMPARE(form->centralWidget()->size(), QSize(741, 528));
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
