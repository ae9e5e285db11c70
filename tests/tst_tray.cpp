#include "Fixture.h"
#include "Gui.h"

#include "app/TrayIcon.h"
#include "app/Unit1.h"
#include "app/WindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
QString n4(TForm1 *form)
{
    return form->N4->text();
}

// Minimised, the window also hides when it has an icon to come back by; without
// one it stays on the task bar.
void verifyMinimised(TForm1 *form, bool tray)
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

void verifyRestored(TForm1 *form)
{
    QVERIFY(form->isVisible());
    QVERIFY(!form->isMinimized());
    QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));
}

// Resizes the window so that its client area has the given size.
void resizeClient(TForm1 *form, QSize client)
{
    form->resize(form->size() + client - form->centralWidget()->size());
    QTRY_COMPARE(form->centralWidget()->size(), client);
}
}

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTrayIcon::setAvailableForTesting(std::nullopt); }

    void iconAndPopup()
    {
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(form->TrayIcon);
        QCOMPARE(form->TrayIcon->Hint(), QStringLiteral("個人記帳簿"));
        QVERIFY(!form->TrayIcon->icon()->icon().isNull());
        QCOMPARE(form->TrayIcon->PopupMenu(), form->Popup);
        QCOMPARE(form->TrayIcon->icon()->contextMenu(), form->Popup);
        QStringList captions;
        for (QAction *a : form->Popup->actions())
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
        TTrayIcon::setAvailableForTesting(tray);
        Fixture f;
        TForm1 *form = f.startShown();
        QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));

        form->N4->trigger();
        verifyMinimised(form, tray);

        form->N4->trigger();
        verifyRestored(form);

        // Shown again before the hide went through: the window stays.
        form->N4->trigger();
        form->N4->trigger();
        QTest::qWait(50);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isMinimized());
    }

    void minimiseButtonAndDoubleClick_data() { popupHidesAndShows_data(); }
    void minimiseButtonAndDoubleClick()
    {
        QFETCH(bool, tray);
        TTrayIcon::setAvailableForTesting(tray);
        Fixture f;
        TForm1 *form = f.startShown();
        // What the frame's minimise button does.
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
        verifyMinimised(form, tray);

        emit form->TrayIcon->icon()->activated(QSystemTrayIcon::DoubleClick);
        verifyRestored(form);

        // Without an icon the task bar brings the window back, and N4 follows.
        if (!tray) {
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
            QCOMPARE(n4(form), QStringLiteral("顯示(&S)"));
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            QCOMPARE(n4(form), QStringLiteral("隱藏(&H)"));
        }
    }

    void singleClickDoesNotRestore()
    {
        TTrayIcon::setAvailableForTesting(true);
        Fixture f;
        TForm1 *form = f.startShown();
        form->N4->trigger();
        QTRY_VERIFY(!form->isVisible());
        emit form->TrayIcon->icon()->activated(QSystemTrayIcon::Trigger);
        QTest::qWait(20);
        QVERIFY(!form->isVisible());
        QCOMPARE(n4(form), QStringLiteral("顯示(&S)"));
    }

    void exitWhileHiddenEndsTheApplication()
    {
        TTrayIcon::setAvailableForTesting(true);
        Fixture f;
        TForm1 *form = f.startShown();
        // Hidden in the running program, which goes on until "離開"; closing a hidden
        // window alone would leave it running without a window.
        bool hiddenWhileRunning = false;
        QTimer::singleShot(0, form->N4, &QAction::trigger);
        QTimer::singleShot(200, form, [&] {
            hiddenWhileRunning = !form->isVisible();
            form->N5->trigger();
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
        QTest::addColumn<QList<int>>("expected"); // Panel1 top, width; Panel8 height, left; Pages width, height
        QTest::addRow("design size") << QSize(745, 582) << QList<int> { 496, 745, 473, 608, 608, 466 };
        QTest::addRow("larger") << QSize(1000, 700) << QList<int> { 614, 1000, 591, 863, 863, 584 };
    }
    void layoutForOuterSize()
    {
        QFETCH(QSize, outer);
        QFETCH(QList<int>, expected);
        const WindowLayout l = windowLayout(outer, 137);
        QCOMPARE((QList<int> { l.panel1Top, l.panel1Width, l.panel8Height, l.panel8Left, l.pagesWidth, l.pagesHeight }),
            expected);
        QCOMPARE(outerSize(QSize(741, 528)), QSize(745, 582));
    }

    void windowFollowsItsSize()
    {
        Fixture f;
        TForm1 *form = f.startShown();
        // At the designed size every block is where it was designed.
        QCOMPARE(form->centralWidget()->size(), QSize(741, 528));
        QCOMPARE(child<QWidget>(form, "Panel1")->geometry(), QRect(0, 496, 745, 33));
        QCOMPARE(child<QWidget>(form, "Panel8")->geometry(), QRect(608, 24, 137, 473));
        QCOMPARE(child<QWidget>(form, "Pages")->geometry(), QRect(0, 32, 608, 466));

        resizeClient(form, QSize(996, 646));
        QCOMPARE(child<QWidget>(form, "Panel1")->geometry(), QRect(0, 614, 1000, 33));
        QCOMPARE(child<QWidget>(form, "Panel8")->geometry(), QRect(863, 24, 137, 591));
        QCOMPARE(child<QWidget>(form, "Pages")->geometry(), QRect(0, 32, 863, 584));
        // The right-hand panels of the calendar and chart pages reach the page's right edge.
        for (const char *page : { "YearMonth", "PgReport" }) {
            clickTab(form, page);
            auto *p = child<QWidget>(form, page);
            auto *panel = child<QWidget>(form, page == QByteArray("YearMonth") ? "Panel12" : "Panel10");
            QCOMPARE(
                panel->geometry(), QRect(page == QByteArray("YearMonth") ? 280 : 144, 0, panel->width(), p->height()));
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
