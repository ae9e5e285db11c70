// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a laptop screen (1366 x 768) at 150 % with a 30-pixel
// panel at its foot: on a real X server (Xvfb) with a window manager (openbox)
// and a panel (tint2) that reserves its strip, all started here before the
// application. The window keeps to the work area the window manager reports.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/util/InterfaceLanguage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/WindowPlacement.h"
#include "gui/widgets/Translations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

namespace {
// The panel height feeds both the tint2 configuration and the work area expected back from the
// window manager: on the 768-pixel screen that is 768 - 30 = 738, checked as "0, 0, 1366, 738".
constexpr int kPanelHeight = 30;

// The display, its window manager and its panel; they end with the object.
class Desktop {
public:
    // Brings the desktop up in order: the tools are found, then a free display, then the window
    // manager, then the panel. Each step waits until the X server reports it ready, and a failed
    // step returns false with the reason in m_problem.
    bool start()
    {
        // xprop is needed as well, since every readiness check reads properties of the root window
        // through it.
        for (const char *tool : { "Xvfb", "openbox", "tint2", "xprop" })
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                m_problem = QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool));
                return false;
            }
        // Displays 80 to 99 are tried, and the loop ends at the first one that answers.
        for (int number = 80; number < 100 && m_display.isEmpty(); ++number) {
            // An existing lock file means another X server holds that display number.
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QString name = QStringLiteral(":%1").arg(number);
            // A single 1366 x 768 screen at 24-bit depth, not listening on TCP.
            m_server.start(QStringLiteral("Xvfb"),
                { name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp") });
            if (!m_server.waitForStarted())
                continue;
            // DISPLAY goes into m_env before any xprop call so that xprop talks to this server; a
            // later pass of the loop overwrites it.
            m_env.insert(QStringLiteral("DISPLAY"), name);
            // Any output from the root window means the server accepts clients; otherwise it is
            // stopped and the next number is tried.
            if (waitFor([this] { return !xprop({ "-root", "-len", "1" }).isEmpty(); }))
                m_display = name;
            else
                stop(m_server);
        }
        if (m_display.isEmpty()) {
            m_problem = QStringLiteral("no X server could be started");
            return false;
        }
        m_wm.setProcessEnvironment(m_env);
        m_wm.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        // The window manager is taken as running once the root window names its check window.
        if (!waitFor([this] { return xprop({ "-root", "_NET_SUPPORTING_WM_CHECK" }).contains("window id"); })) {
            m_problem = QStringLiteral("openbox did not start");
            return false;
        }
        QFile config(m_folder.filePath(QStringLiteral("tint2rc")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // A full-width bottom panel kPanelHeight high, never hidden; follow_size makes the strip
        // it reserves as tall as the panel itself.
        config.write("panel_items = T\n"
                     "panel_size = 100% "
            + QByteArray::number(kPanelHeight)
            + "\n"
              "panel_position = bottom center horizontal\n"
              "panel_margin = 0 0\n"
              "strut_policy = follow_size\n"
              "autohide = 0\n");
        config.close();
        m_panel.setProcessEnvironment(m_env);
        m_panel.start(QStringLiteral("tint2"), { QStringLiteral("-c"), config.fileName() });
        // Checked with contains because xprop prints the property name before the values.
        const QString workArea = QStringLiteral("0, 0, 1366, %1").arg(768 - kPanelHeight);
        if (!waitFor([&] { return xprop({ "-root", "_NET_WORKAREA" }).contains(workArea); })) {
            m_problem = QStringLiteral("the panel reserved no strip: %1").arg(xprop({ "-root", "_NET_WORKAREA" }));
            return false;
        }
        return true;
    }
    // The panel and the window manager are stopped before the server they are clients of.
    ~Desktop()
    {
        for (QProcess *p : { &m_panel, &m_wm, &m_server })
            stop(*p);
    }
    QString display() const { return m_display; }
    QString problem() const { return m_problem; }

private:
    // Timeouts and failures come back as an empty string, which the waitFor conditions read as not
    // ready yet.
    QString xprop(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("xprop"), arguments);
        if (!p.waitForFinished(5000) || p.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // Polls every 100 ms and gives up after 20 seconds.
    template <typename Ready> static bool waitFor(Ready ready)
    {
        QElapsedTimer t;
        t.start();
        while (!ready()) {
            if (t.elapsed() > 20000)
                return false;
            QThread::msleep(100);
        }
        return true;
    }
    // Asks the process to end, kills it if it is still running after 5 seconds, then waits for it
    // to exit.
    static void stop(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished();
    }

    // Holds tint2rc for as long as the panel runs.
    QTemporaryDir m_folder;
    // The system environment with DISPLAY added, passed to every child process.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QProcess m_server;
    QProcess m_wm;
    QProcess m_panel;
    QString m_display;
    QString m_problem;
};

// Set by main only when the desktop started; otherwise whyNot holds the reason and every test is
// skipped.
Desktop *desktop = nullptr;
QString whyNot;

// Rows of a list shown whole in its viewport.
int wholeRows(const QListWidget *list)
{
    // Counts only items whose whole rectangle lies inside the viewport, so a row cut off at the
    // bottom does not count.
    int rows = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->viewport()->rect().contains(list->visualItemRect(list->item(i))))
            ++rows;
    return rows;
}
}

class TestWorkArea : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!desktop)
            QSKIP(qPrintable(QStringLiteral("cannot run without a desktop: ") + whyNot));
        // Confirms that the scale factor main sets has taken effect.
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.5);
    }

    // The window with its frame inside the work area, the totals strip whole,
    // six days or more of the day list in sight.
    void mainWindowFitsTheWorkArea_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addRow("Chinese") << chineseLocale();
        QTest::addRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void mainWindowFitsTheWorkArea()
    {
        QFETCH(QLocale, locale);
        installTranslations(locale);
        // Restores the Chinese translations after each row, whichever language the row installed.
        const auto chinese = qScopeGuard([] { installTranslations(chineseLocale()); });
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // Twenty days give the day list more rows than it can show, so the count measures its
        // height and not the number of entries.
        for (int day = 1; day <= 20; ++day)
            f.addEntry(
                "200510", QStringLiteral("2005-10-%1").arg(day, 2, 10, QLatin1Char('0')), "支出", "早餐", "現金", day);
        // Placed and shown as the program does it.
        MainWindow *form = f.start();
        WindowPlacement::restore(form, f.dir());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Settled: framed by the window manager and no longer moving.
        QTRY_VERIFY_WITH_TIMEOUT(form->frameGeometry().height() > form->height(), 10000);
        QRect frame;
        // Reads the frame every 300 ms until two reads in a row agree.
        for (QRect before; (frame = form->frameGeometry()) != before; before = frame)
            QTest::qWait(300);
        const QRect area = form->screen()->availableGeometry();
        const QString where = QStringLiteral("frame %1,%2 %3x%4 in the work area %5,%6 %7x%8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        // A work area shorter than the screen shows that the panel's strip is really reserved, so
        // the next check tests something.
        QVERIFY2(area.height() < form->screen()->geometry().height(), qPrintable(where));
        QVERIFY2(area.contains(frame), qPrintable(where));

        auto *strip = child<QWidget>(form, "totalsStrip");
        const QRect stripInWindow(strip->mapTo(form, QPoint(0, 0)), strip->size());
        // The right edge may stick out by up to 4 pixels; the top and bottom must both be inside.
        QVERIFY2(form->rect().contains(stripInWindow.adjusted(0, 0, -4, 0)),
            qPrintable(QStringLiteral("totals strip %1..%2 in a window %3 high")
                           .arg(stripInWindow.top())
                           .arg(stripInWindow.bottom())
                           .arg(form->height())));
        for (const char *name : { "incomeTotal", "expenseTotal", "cashTotal", "creditCardTotal", "balanceTotal" }) {
            auto *box = child<QWidget>(form, name);
            // Each total box must end inside the strip's width and height.
            QVERIFY2(box->geometry().bottom() < strip->height() && box->geometry().right() < strip->width(), name);
        }
        const int rows = wholeRows(child<QListWidget>(form, "dayList"));
        QVERIFY2(rows >= 6, qPrintable(QStringLiteral("%1 rows of the day list in sight").arg(rows)));
        for (const char *name : { "sortColumnGroup", "sortOrderGroup" }) {
            auto *group = child<QWidget>(form, name);
            // The sort groups must end above the foot of the period panel.
            QVERIFY2(group->geometry().bottom() < child<QWidget>(form, "periodPanel")->height(), name);
        }
    }
};

int main(int argc, char **argv)
{
    // The window's place is kept in the user's configuration: here, a folder of the test's own.
    QTemporaryDir config;
    // The environment is set before QApplication is built, because the platform plugin and scale
    // factor are read at its construction.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Lives until main returns, so the X processes outlast every test and stop afterwards.
    Desktop screen;
    if (screen.start()) {
        desktop = &screen;
        qputenv("DISPLAY", screen.display().toLocal8Bit());
        // xcb makes Qt draw on the Xvfb server that was started here.
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_SCALE_FACTOR", "1.5");
    } else {
        // Without a desktop, the application starts on the unchanged environment and initTestCase
        // skips.
        whyNot = screen.problem();
    }
    QApplication app(argc, argv);
    TestWorkArea test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workarea.moc"
