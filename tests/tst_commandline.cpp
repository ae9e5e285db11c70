/*
 * Tests command-line handling in two ways. parse() feeds argument lists to the parser and checks
 * the action, the data folder, and that every result other than Run carries text to print.
 * answersWithoutDisplay() starts the built executable with no display variables set. It then
 * checks that help, version and an unknown option each print their text and exit with the expected
 * code.
 */
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("dataDir");
        using A = CommandLine::Action;
        QTest::addRow("nothing") << QStringList {} << int(A::Run) << QString();
        QTest::addRow("help") << QStringList { "--help" } << int(A::Help) << QString();
        QTest::addRow("short help") << QStringList { "-h" } << int(A::Help) << QString();
        QTest::addRow("version") << QStringList { "--version" } << int(A::Version) << QString();
        // Both the separate-value form and the '=' form give the folder exactly as written,
        // including a path that is not ASCII.
        QTest::addRow("data dir") << QStringList { "--data-dir", "/tmp/帳簿" } << int(A::Run) << "/tmp/帳簿";
        QTest::addRow("data dir with =") << QStringList { "--data-dir=/srv/x" } << int(A::Run) << "/srv/x";
        // A missing or empty folder value is an error, and so is any option or bare argument the
        // parser does not accept.
        QTest::addRow("data dir without value") << QStringList { "--data-dir" } << int(A::Error) << QString();
        QTest::addRow("empty data dir") << QStringList { "--data-dir=" } << int(A::Error) << QString();
        QTest::addRow("unknown option") << QStringList { "--bogus" } << int(A::Error) << QString();
        QTest::addRow("stray argument") << QStringList { "file.db" } << int(A::Error) << QString();
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, dataDir);
        // The list starts with a program name, just as the real argument list does.
        const CommandLine c = parseCommandLine(QStringList { "ledger" } + arguments);
        QCOMPARE(int(c.action), action);
        QCOMPARE(c.dataDir, dataDir);
        if (c.action != CommandLine::Action::Run)
            QVERIFY(!c.text.isEmpty());
    }

    // The real program with no display at all: it answers and ends, never opening a window.
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::addRow("help") << QStringList { "--help" } << 0 << "--data-dir";
        QTest::addRow("version") << QStringList { "--version" } << 0 << LEDGER_VERSION;
        QTest::addRow("unknown") << QStringList { "--no-such-option" } << kUsageExitCode << "no-such-option";
    }

    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these three variables removed, Qt has no display to use, so the test passes only if
        // the program answers before it needs any window.
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LEDGER_EXECUTABLE), arguments);
        // Twenty seconds is the limit for a process that hangs; a crash fails the exit-status
        // check that follows.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        // Standard output and standard error are searched together, so the expected text may
        // arrive on either.
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(out.contains(expected), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
