// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <csignal>
#include <memory>
#include <sys/stat.h>

// The real program on a real X server with a real window manager (Xvfb and
// openbox, started here): frames, focus and a second start are the window
// manager's business, which no offscreen test sees.
namespace {

QString tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qFatal("%s is not installed; scripts/setup installs it", name);
    return path;
}

// The standard output of a command that has to succeed.
QString output(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// An X server of a given size with openbox on it; both end with the object.
class XServer {
public:
    explicit XServer(QSize size)
    {
        for (int number = 71; number < 100 && m_name.isEmpty(); ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_server.start(tool("Xvfb"),
                { QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp") });
            if (!m_server.waitForStarted())
                continue;
            m_env = QProcessEnvironment::systemEnvironment();
            m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
            m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            // Ready once a client gets through; a display taken meanwhile ends the server at once.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 10000 && !m_server.waitForFinished(50) && !answers({ "-root", "-len", "1" }))
                ;
            if (m_server.state() == QProcess::Running && answers({ "-root", "-len", "1" })) {
                m_name = m_env.value(QStringLiteral("DISPLAY"));
            } else {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        if (m_name.isEmpty())
            qFatal("no X server could be started");
        m_wm.setProcessEnvironment(m_env);
        // The window manager is there once it has named itself on the root window;
        // one that gave up at the start is started again.
        QElapsedTimer t;
        t.start();
        while (!output(tool("xprop"), { "-root", "_NET_SUPPORTING_WM_CHECK" }, m_env).contains("window id")) {
            if (t.elapsed() > 20000)
                qFatal("openbox did not start");
            if (m_wm.state() == QProcess::NotRunning || m_wm.waitForFinished(0)) {
                m_wm.start(tool("openbox"), { QStringLiteral("--sm-disable") });
                m_wm.waitForStarted();
            }
            QThread::msleep(50);
        }
    }
    bool answers(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(tool("xprop"), arguments);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~XServer()
    {
        for (QProcess *p : { &m_wm, &m_server }) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished();
        }
    }
    const QProcessEnvironment &environment() const { return m_env; }

    QString xdotool(const QStringList &arguments) const { return output(tool("xdotool"), arguments, m_env); }
    QString activeWindow() const { return xdotool({ "getactivewindow" }); }
    // The visible window of a process, once it is there. A search by pid also
    // lists the windows of other copies of the program: each one's own pid decides.
    QString windowOf(qint64 pid) const
    {
        QElapsedTimer t;
        t.start();
        do {
            const QString found = xdotool({ "search", "--onlyvisible", "--pid", QString::number(pid) });
            for (const QString &id : found.split(u'\n', Qt::SkipEmptyParts))
                if (xdotool({ "getwindowpid", id }) == QString::number(pid))
                    return id;
            QThread::msleep(100);
        } while (t.elapsed() < 30000);
        return QString();
    }
    // Left, right, top and bottom of the frame round a window.
    QList<int> frameExtents(const QString &window) const
    {
        const QString line = output(tool("xprop"), { "-id", window, "_NET_FRAME_EXTENTS" }, m_env);
        QList<int> extents;
        for (const QString &n : line.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
            extents << n.trimmed().toInt();
        return extents;
    }
    // Position and size of a window's client area on the screen.
    QRect geometry(const QString &window) const
    {
        const QString text = output(tool("xwininfo"), { "-id", window }, m_env);
        const auto number = [&text](const char *label) {
            return QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"))
                .match(text)
                .captured(1)
                .toInt();
        };
        return QRect(
            number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
    }
    // The smallest client area the program allows.
    QSize minimumSize(const QString &window) const
    {
        const QString hints = output(tool("xprop"), { "-id", window, "WM_NORMAL_HINTS" }, m_env);
        const auto m = QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(hints);
        return QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }

private:
    QString m_name;
    QProcess m_server;
    QProcess m_wm;
    QProcessEnvironment m_env;
};

// Copies of the program on one display, with the user's folders of their own.
class Programs {
public:
    Programs(const XServer &display, const QString &scale = QStringLiteral("1")) : m_env(display.environment())
    {
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
    }
    ~Programs()
    {
        for (auto &p : m_started) {
            p->kill();
            p->waitForFinished();
        }
    }
    QProcess *start(const QStringList &arguments)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(m_env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(LEDGER_EXECUTABLE), arguments);
        if (!p->waitForStarted())
            qFatal("the program did not start");
        m_started.push_back(std::move(p));
        return m_started.back().get();
    }
    QString configFolder() const { return m_home.path() + QStringLiteral("/config"); }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_started;
};

// The main thread's sleeps so far: each one follows a wake-up of the event loop.
qint64 mainThreadSwitches(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("voluntary_ctxt_switches:\\s*(\\d+)"))
                       .match(QString::fromLatin1(status.readAll()));
    return m.captured(1).toLongLong();
}

bool ended(QProcess *p, int ms)
{
    return p->state() == QProcess::NotRunning || p->waitForFinished(ms);
}

// A ledger ready to open, so no first-run question stands in the way.
std::unique_ptr<DataFixture> ledgerFolder()
{
    auto f = std::make_unique<DataFixture>();
    f->makeLedger(QStringLiteral("Default"), { QStringLiteral("200510") }, QStringLiteral("200510"));
    return f;
}
}

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    // A second start on the same folder brings the first window to the front
    // and ends; --new-instance opens another window all the same; another
    // folder has a window of its own.
    void oneWindowPerFolder()
    {
        XServer display(QSize(1366, 768));
        Programs programs(display);
        const auto ledger = ledgerFolder();
        const auto other = ledgerFolder();
        QProcess *first = programs.start({ "--data-dir", ledger->dir() });
        const QString firstWindow = display.windowOf(first->processId());
        QVERIFY(!firstWindow.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(display.activeWindow(), firstWindow, 10000);

        // Another folder: a second window, which takes the focus.
        QProcess *elsewhere = programs.start({ "--data-dir", other->dir() });
        const QString otherWindow = display.windowOf(elsewhere->processId());
        QVERIFY(!otherWindow.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(display.activeWindow(), otherWindow, 10000);

        QProcess *second = programs.start({ "--data-dir", ledger->dir() });
        QVERIFY2(ended(second, 20000), "the second start kept running");
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(display.activeWindow(), firstWindow, 10000);
        QCOMPARE(first->state(), QProcess::Running);

        // Asked for, a second window on the same folder.
        QProcess *again = programs.start({ "--data-dir", ledger->dir(), "--new-instance" });
        const QString againWindow = display.windowOf(again->processId());
        QVERIFY(!againWindow.isEmpty());
        QVERIFY(againWindow != firstWindow);
        QVERIFY(!ended(again, 1000));
        QCOMPARE(first->state(), QProcess::Running);

        // The command-line export runs beside the windows.
        QProcess *exporter
            = programs.start({ "--data-dir", ledger->dir(), "--export-csv", ledger->outsidePath("out.csv") });
        QVERIFY(ended(exporter, 20000));
        QCOMPARE(exporter->exitCode(), 0);
        QVERIFY(QFile::exists(ledger->outsidePath("out.csv")));
    }

    // Two starts at the same moment: the one that takes the folder's lock keeps
    // its window, the other hands over and ends.
    void raceDecidedByTheLock()
    {
        XServer display(QSize(1366, 768));
        Programs programs(display);
        const auto ledger = ledgerFolder();
        QProcess *a = programs.start({ "--data-dir", ledger->dir() });
        QProcess *b = programs.start({ "--data-dir", ledger->dir() });
        QTRY_VERIFY_WITH_TIMEOUT(a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning, 30000);
        QProcess *loser = a->state() == QProcess::NotRunning ? a : b;
        QProcess *winner = loser == a ? b : a;
        QCOMPARE(loser->exitCode(), 0);
        QVERIFY(!display.windowOf(winner->processId()).isEmpty());
        QVERIFY(!ended(winner, 1000));
    }

    // With its frame the window fits the screen, and is no smaller than the
    // program allows (below that the totals strip is cut); where even that is
    // too tall, the title bar and the menu bar stay on the screen.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<bool>("roomForAll");
        QTest::addRow("1366x768 at 150 percent") << QSize(1366, 768) << "1.5" << true;
        QTest::addRow("1280x800 at 200 percent") << QSize(1280, 800) << "2" << false;
        QTest::addRow("1024x768 at 100 percent") << QSize(1024, 768) << "1" << true;
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QFETCH(bool, roomForAll);
        XServer display(screen);
        Programs programs(display, scale);
        const auto ledger = ledgerFolder();
        QProcess *p = programs.start({ "--data-dir", ledger->dir() });
        const QString window = display.windowOf(p->processId());
        QVERIFY(!window.isEmpty());
        // Settled: the frame is there and the window has stopped moving.
        QRect client;
        QList<int> frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = display.frameExtents(window)).size() == 4 && frame[2] > 0, 10000);
        for (QRect before; (client = display.geometry(window)) != before; before = client)
            QTest::qWait(500);
        const QRect outer = client.adjusted(-frame[0], -frame[2], frame[1], frame[3]);
        const QString where = QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                  .arg(outer.x())
                                  .arg(outer.y())
                                  .arg(outer.width())
                                  .arg(outer.height())
                                  .arg(screen.width())
                                  .arg(screen.height());
        QVERIFY2(outer.top() >= 0 && outer.left() >= 0, qPrintable(where));
        QVERIFY2(outer.right() < screen.width(), qPrintable(where));
        if (roomForAll) {
            QVERIFY2(outer.bottom() < screen.height(), qPrintable(where));
            const QSize smallest = display.minimumSize(window);
            QVERIFY(!smallest.isEmpty());
            // At a fractional scale the hint and the size may round a half pixel apart.
            QVERIFY2(client.width() >= smallest.width() - 1 && client.height() >= smallest.height() - 1,
                qPrintable(
                    where + QStringLiteral(", smallest client %1x%2").arg(smallest.width()).arg(smallest.height())));
        }
    }

    // Where the window was left is where it comes back, for its folder only.
    void geometryRemembered()
    {
        XServer display(QSize(1366, 768));
        Programs programs(display);
        const auto ledger = ledgerFolder();
        QProcess *p = programs.start({ "--data-dir", ledger->dir() });
        QString window = display.windowOf(p->processId());
        QVERIFY(!window.isEmpty());
        QTest::qWait(500);
        display.xdotool({ "windowsize", window, "800", "600" });
        display.xdotool({ "windowmove", window, "40", "60" });
        QTRY_COMPARE_WITH_TIMEOUT(display.geometry(window).size(), QSize(800, 600), 5000);
        QTest::qWait(300);
        const QRect left = display.geometry(window);
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(ended(p, 10000));
        QVERIFY(QFile::exists(programs.configFolder() + "/io.github.jizhangbu.Jizhangbu/window.ini"));
        QVERIFY(!QFile::exists(ledger->path("window.ini")));

        p = programs.start({ "--data-dir", ledger->dir() });
        window = display.windowOf(p->processId());
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(display.geometry(window), left, 5000);
    }

    // Started from a shell whose umask lets everyone read, the first run makes
    // the data folder, the ledger, the lists, the settings and the day's copy
    // for its user alone, and Qt's file of the window's place too.
    void firstRunMakesPrivateFiles()
    {
        const mode_t umask = ::umask(022);
        const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
        XServer display(QSize(1366, 768));
        Programs programs(display);
        QTemporaryDir base;
        const QString data = base.path() + QStringLiteral("/ledger/");
        QProcess *p = programs.start({ "--data-dir", data });
        // The first run asks for the ledger's name; its suggestion is taken.
        const QString prompt = display.windowOf(p->processId());
        QVERIFY(!prompt.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(display.activeWindow(), prompt, 10000);
        display.xdotool({ "key", "Return" });
        // The day's copy follows once the main window is on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(data + "backups").entryList({ "*.db" }).isEmpty(), 30000);
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(ended(p, 10000));

        const QString config = programs.configFolder() + QStringLiteral("/io.github.jizhangbu.Jizhangbu");
        QStringList made = { data, data + "backups", config };
        for (const QString &folder : { data, data + "backups/", config + u'/' })
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                made << folder + name;
        for (const char *name : { "Default.db", "ledger.ini", "NameIn", "NameOut", "MethIn", "MethOut" })
            QVERIFY2(made.contains(data + QLatin1String(name)), name);
        QVERIFY(made.contains(config + QStringLiteral("/window.ini")));
        QStringList open;
        for (const QString &path : made) {
            const int mode = int(QFileInfo(path).isDir() ? 0700 : 0600);
            struct stat st { };
            if (::stat(QFile::encodeName(path).constData(), &st) != 0 || int(st.st_mode & 07777) != mode)
                open << QStringLiteral("%1 0%2").arg(path).arg(st.st_mode & 07777, 0, 8);
        }
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }

    // A second and a third window on the same folder open down and to the
    // right of the first, wherever the first stands now, each a step further,
    // with its size: none hides another exactly.
    void newWindowsBesideTheFirst()
    {
        XServer display(QSize(1366, 768));
        Programs programs(display);
        const auto ledger = ledgerFolder();
        QProcess *first = programs.start({ "--data-dir", ledger->dir() });
        const QString firstWindow = display.windowOf(first->processId());
        QVERIFY(!firstWindow.isEmpty());
        QTest::qWait(500);
        display.xdotool({ "windowsize", firstWindow, "800", "600" });
        display.xdotool({ "windowmove", firstWindow, "60", "30" });
        QTRY_COMPARE_WITH_TIMEOUT(display.geometry(firstWindow).size(), QSize(800, 600), 5000);
        QRect firstPlace;
        for (QRect before; (firstPlace = display.geometry(firstWindow)) != before; before = firstPlace)
            QTest::qWait(300);

        QList<QRect> places;
        for (int n = 1; n <= 2; ++n) {
            QProcess *p = programs.start({ "--data-dir", ledger->dir(), "--new-instance" });
            const QString window = display.windowOf(p->processId());
            QVERIFY(!window.isEmpty());
            QRect place;
            QTest::qWait(300);
            for (QRect before; (place = display.geometry(window)) != before; before = place)
                QTest::qWait(300);
            places << place;
        }
        const QPoint step = places[0].topLeft() - firstPlace.topLeft();
        const QString where = QStringLiteral("first at %1,%2; the next at %3,%4 and %5,%6")
                                  .arg(firstPlace.x())
                                  .arg(firstPlace.y())
                                  .arg(places[0].x())
                                  .arg(places[0].y())
                                  .arg(places[1].x())
                                  .arg(places[1].y());
        QVERIFY2(step.x() > 0 && step.y() > 0, qPrintable(where));
        QVERIFY2(places[1].topLeft() - places[0].topLeft() == step, qPrintable(where));
        QCOMPARE(places[0].size(), firstPlace.size());
        QCOMPARE(places[1].size(), firstPlace.size());
    }

    // Idle on the screen, the program is not woken by its own timers: the
    // notification-area check slows down to once in many seconds.
    void idleWakeUps()
    {
        XServer display(QSize(1366, 768));
        Programs programs(display);
        const auto ledger = ledgerFolder();
        QProcess *p = programs.start({ "--data-dir", ledger->dir() });
        QVERIFY(!display.windowOf(p->processId()).isEmpty());
        QTest::qWait(6000);
        const qint64 before = mainThreadSwitches(p->processId());
        QTest::qWait(10000);
        const qint64 after = mainThreadSwitches(p->processId());
        QVERIFY(before >= 0);
        qInfo("main-thread wake-ups in 10 s: %lld", after - before);
        QVERIFY2(after - before <= 1, qPrintable(QStringLiteral("%1 wake-ups in 10 s").arg(after - before)));
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
