// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

// Qt Test cases that either call parseCommandLine directly (parse, exportMonths) or start the
// built program as a child process with no display variables set, through runProgram and
// runWithoutDisplay.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments after the program name, the expected Action as an int and the
    // expected dataDir; an empty dataDir means no folder was given.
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
        QTest::addRow("data dir") << QStringList { "--data-dir", "/tmp/帳簿" } << int(A::Run) << "/tmp/帳簿";
        QTest::addRow("data dir with =") << QStringList { "--data-dir=/srv/x" } << int(A::Run) << "/srv/x";
        QTest::addRow("data dir without value") << QStringList { "--data-dir" } << int(A::Error) << QString();
        // An explicitly empty value is an Error, not the same as leaving --data-dir out.
        QTest::addRow("empty data dir") << QStringList { "--data-dir=" } << int(A::Error) << QString();
        QTest::addRow("unknown option") << QStringList { "--bogus" } << int(A::Error) << QString();
        QTest::addRow("stray argument") << QStringList { "file.db" } << int(A::Error) << QString();
        QTest::addRow("export") << QStringList { "--export-csv", "out.csv" } << int(A::ExportCsv) << QString();
        QTest::addRow("export without file") << QStringList { "--export-csv" } << int(A::Error) << QString();
        // A well-formed month is still an Error when --export-csv is missing.
        QTest::addRow("months without export") << QStringList { "--from", "2025-01" } << int(A::Error) << QString();
        QTest::addRow("month not a month")
            << QStringList { "--export-csv", "x.csv", "--to", "2025-13" } << int(A::Error) << QString();
        QTest::addRow("month in another form")
            << QStringList { "--export-csv", "x.csv", "--from", "01/2025" } << int(A::Error) << QString();
        // A from month after the to month is refused; equal months are accepted, as the one-month
        // row of exportMonths_data shows.
        QTest::addRow("months reversed") << QStringList { "--export-csv", "x.csv", "--from", "2025-02", "--to",
            "2025-01" } << int(A::Error) << QString();
    }

    // Rows are appended to a fixed "--export-csv a.csv" prefix. Expected months come back as six
    // digits yyyymm with the month padded, so "2025-3" gives "202503"; an empty expectation means
    // that bound is left open.
    void exportMonths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addRow("everything") << QStringList {} << QString() << QString();
        QTest::addRow("from") << QStringList { "--from", "2025-3" } << "202503" << QString();
        QTest::addRow("to") << QStringList { "--to=2025-12" } << QString() << "202512";
        QTest::addRow("one month") << QStringList { "--from", "2025-02", "--to", "2025-02" } << "202502"
                                   << "202502";
    }

    void exportMonths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The list starts with a program name, as argv does, before the options under test.
        const CommandLine c = parseCommandLine(QStringList { "ledger", "--export-csv", "a.csv" } + arguments);
        QCOMPARE(int(c.action), int(CommandLine::Action::ExportCsv));
        QCOMPARE(c.exportPath, "a.csv");
        QCOMPARE(c.fromMonth, from);
        QCOMPARE(c.toMonth, to);
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, dataDir);
        const CommandLine c = parseCommandLine(QStringList { "ledger" } + arguments);
        QCOMPARE(int(c.action), action);
        QCOMPARE(c.dataDir, dataDir);
        // Help, Version and Error must carry text to print; Run and ExportCsv are not checked for
        // it.
        if (c.action != CommandLine::Action::Run && c.action != CommandLine::Action::ExportCsv)
            QVERIFY(!c.text.isEmpty());
    }

    // The real program with no display at all: it answers and ends, never opening a window.
    void answersWithoutDisplay_data()
    {
        // Each row gives the arguments, the exit code the run must end with and a piece of text
        // that must appear in stdout and stderr together; kUsageExitCode is the code expected for
        // usage mistakes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::addRow("help") << QStringList { "--help" } << 0 << "--data-dir";
        QTest::addRow("version") << QStringList { "--version" } << 0 << LEDGER_VERSION;
        QTest::addRow("unknown") << QStringList { "--no-such-option" } << kUsageExitCode << "no-such-option";
        // The message names the option, repeats the given text and shows the expected form with an
        // example.
        QTest::addRow("no such month") << QStringList { "--export-csv", "x.csv", "--to", "2025-13" } << kUsageExitCode
                                       << "--to 的月份「2025-13」不是 yyyy-mm 的格式（例如 2025-01）。";
    }

    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        // runWithoutDisplay aborts the whole run with qFatal on a different exit code, so reaching
        // the next check means the code matched.
        const QString out = runWithoutDisplay(arguments, exitCode);
        QVERIFY2(out.contains(expected), qPrintable(out));
    }

    // The export runs the real program on a ledger, with no display.
    void exportsWithoutDisplay()
    {
        DataFixture f;
        // Three month tables with one entry each; only February's is inside the requested range,
        // and its name holds a comma and its summary a newline, to check the CSV quoting.
        f.makeLedger("Default", { "202501", "202502", "202503" }, "202503");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        f.addEntry("202502", "2025-02-05", "支出", "午餐, 便當", "現金", 90, 1, "同事\n請客");
        f.addEntry("202503", "2025-03-05", "收入", "薪水", "匯款", 30000);
        const QString feb = f.outsidePath("feb.csv");
        const QString out = runWithoutDisplay(
            { "--data-dir", f.dir(), "--export-csv", feb, "--from", "2025-02", "--to", "2025-02" }, 0);
        // Stdout reports the number of exported entries and the target path, ending with a full
        // stop and a newline.
        QCOMPARE(out, "已匯出 1 筆資料到 " + feb + "。\n");
        QFile written(feb);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte-order mark and ends each record with CRLF. Fields
        // that hold a comma or a newline are quoted, and the newline inside the summary stays a
        // bare LF; the total 90 is amount 90 times quantity 1.
        QCOMPARE(written.readAll(),
            "\xEF\xBB\xBF"
                + QStringLiteral("日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n"
                                 "2025-02-05,\"午餐, 便當\",支出,現金,90,1,90,\"同事\n請客\"\r\n")
                      .toUtf8());

        // No ledger in the folder: said, and nothing written.
        DataFixture empty;
        // A fixture with no ledger: exit code 1, the not-found message, and no target file made.
        const QString missing
            = runWithoutDisplay({ "--data-dir", empty.dir(), "--export-csv", empty.path("x.csv") }, 1);
        QVERIFY2(missing.contains("找不到帳簿"), qPrintable(missing));
        QVERIFY(!QFile::exists(empty.path("x.csv")));
    }

    // The export only reads the ledger: a target that is the book, reached by
    // name or by another name of the same file, is refused on stderr with
    // nothing written; a folder that is not there is named as missing.
    void exportRefusesTheLedger_data()
    {
        // In these strings {data} stands for the cleaned data folder, {dataname} for its last path
        // component and {out} for the folder of outsidePath. A non-empty hardLinkTo is hard-linked
        // to the target before the run.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("hardLinkTo");
        QTest::addColumn<QString>("said");
        QTest::addRow("the database") << "{data}/Default.db"
                                      << ""
                                      << "那是帳簿的檔案 {data}/Default.db";
        QTest::addRow("a hard link to it") << "{out}/book.db"
                                           << "{data}/Default.db"
                                           << "那是帳簿的檔案 {data}/Default.db";
        // This path only leads back into the data folder if {out} and the data folder share a
        // parent, which the fixture's layout is expected to give.
        QTest::addRow("back into the data folder by ..") << "{out}/../{dataname}/new.csv"
                                                         << ""
                                                         << "這會寫進帳簿的資料夾 {data}。";
        QTest::addRow("a folder that is not there") << "{out}/沒有/out.csv"
                                                    << ""
                                                    << "資料夾 {out}/沒有 不存在";
    }

    void exportRefusesTheLedger()
    {
        QFETCH(QString, target);
        QFETCH(QString, hardLinkTo);
        QFETCH(QString, said);
        DataFixture f;
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        const QString data = QDir::cleanPath(f.dir());
        const QString outside = QFileInfo(f.outsidePath("x")).absolutePath();
        // The text is taken by value, so the chained replace calls change a copy and leave the
        // row's data untouched.
        const auto place = [&](QString text) {
            return text.replace("{dataname}", QFileInfo(data).fileName())
                .replace("{data}", data)
                .replace("{out}", outside);
        };
        target = place(target);
        // link returns 0 on success. The target then becomes a second name for Default.db, so the
        // program has to see that it is the same file even though the path differs.
        if (!hardLinkTo.isEmpty())
            QCOMPARE(
                ::link(QFile::encodeName(place(hardLinkTo)).constData(), QFile::encodeName(target).constData()), 0);
        // The book's bytes and whether the target exists are taken before the run, so the checks
        // afterwards can show that nothing was written.
        const QByteArray book = f.readFile("Default.db");
        const bool existed = QFileInfo::exists(target);

        // runProgram rather than runWithoutDisplay, because stdout and stderr must be checked
        // separately: all output has to go to stderr.
        const Run run = runProgram({ "--data-dir", f.dir(), "--export-csv", target });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // Stderr must name the target and give the expected message, with its placeholders filled
        // in the same way as the target.
        QVERIFY2(run.err.contains(target) && run.err.contains(place(said)), qPrintable(run.err));
        QVERIFY2(!run.err.contains("原來的檔案"), qPrintable(run.err));
        QCOMPARE(f.readFile("Default.db"), book);
        QCOMPARE(QFileInfo::exists(target), existed);
        // When the target already existed (the database itself or its hard link), its content must
        // still equal the book's bytes.
        if (existed)
            QCOMPARE(f.readFile(target), book);
    }

    // The command line speaks the interface language, Qt's "Usage:" too; no
    // generated locale is needed for it.
    void answersInTheInterfaceLanguage_data()
    {
        // Each row gives the LANG value, the arguments, the exit code and a list of lines that
        // must all appear in the output.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("expected");
        const QStringList chineseHelp = { "用法：", "jizhangbu [選項]", "個人記帳簿：按月記錄每天的收入與支出。",
            "顯示這段說明後結束。", "--data-dir <DIR>", "帳簿與設定檔所在的資料夾。" };
        QTest::addRow("English help") << "en_US.UTF-8" << QStringList { "--help" } << 0
                                      << QStringList { "Usage: ", "jizhangbu [options]",
                                             "Personal Ledger: keeps your daily income and expenses month by month.",
                                             "Options:", "Show this help and exit.", "--data-dir <DIR>" };
        QTest::addRow("Taiwan help") << "zh_TW.UTF-8" << QStringList { "--help" } << 0 << chineseHelp;
        // Under LANG=C the help comes out in Chinese, with the same lines as zh_TW.
        QTest::addRow("C help") << "C" << QStringList { "--help" } << 0 << chineseHelp;
        QTest::addRow("English version") << "en_GB.UTF-8" << QStringList { "--version" } << 0
                                         << QStringList { "Personal Ledger " LEDGER_VERSION };
        QTest::addRow("Chinese version") << "zh_TW.UTF-8" << QStringList { "--version" } << 0
                                         << QStringList { "個人記帳簿 " LEDGER_VERSION };
        QTest::addRow("English mistake") << "en_US.UTF-8" << QStringList { "--from", "2025-01" } << kUsageExitCode
                                         << QStringList { "--from and --to can only be used with --export-csv.",
                                                "Use --help to see the available options." };
        QTest::addRow("Qt's own mistake in English") << "en_US.UTF-8" << QStringList { "--data-dir" } << kUsageExitCode
                                                     << QStringList { "Missing value after '--data-dir'." };
        // Qt's own parser message is checked too: in English under en_US and in Chinese under
        // C.UTF-8.
        QTest::addRow("Qt's own mistake in Chinese") << "C.UTF-8" << QStringList { "--data-dir" } << kUsageExitCode
                                                     << QStringList { "缺少「--data-dir」後的值。" };
    }

    void answersInTheInterfaceLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        const QString out = runWithoutDisplay(arguments, exitCode, lang);
        for (const QString &line : expected)
            QVERIFY2(out.contains(line), qPrintable(out));
        // For an English locale, any character in the CJK symbols and ideographs range or in the
        // halfwidth and fullwidth forms range fails the test. The pattern is static, so it is
        // compiled once for all rows.
        if (lang.startsWith(u"en")) {
            static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
            QVERIFY2(!out.contains(chinese), qPrintable(out));
        }
    }

    // The export only reads: a ledger in a folder no one may write (a
    // read-only mount) is exported, and nothing is made beside it.
    void exportsFromReadOnlyFolder()
    {
        DataFixture f;
        f.makeLedger("Default", { "202501" }, "202501");
        f.addEntry("202501", "2025-01-05", "支出", "早餐", "現金", 60);
        // An 8 MiB filesystem from the fixture; if it cannot be mounted, the test is skipped and
        // why() gives the reason.
        SmallFilesystem mount(8 * 1024 * 1024);
        if (!mount.mounted())
            QSKIP(qPrintable(mount.why()));
        // The ledger's files are copied in and the listing is taken (hidden files included) before
        // the remount. The remount itself must succeed, or the test fails.
        for (const QString &name : QDir(f.dir()).entryList(QDir::Files))
            QVERIFY(QFile::copy(f.path(name), mount.path() + name));
        const QStringList before = QDir(mount.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(::mount(nullptr, QFile::encodeName(mount.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
            == 0);
        const QString out = runWithoutDisplay({ "--data-dir", mount.path(), "--export-csv", f.path("out.csv") }, 0);
        QCOMPARE(out, "已匯出 1 筆資料到 " + f.path("out.csv") + "。\n");
        // mid(3) drops the three byte-order-mark bytes before the text is compared; the empty
        // summary leaves a trailing comma.
        QCOMPARE(QString::fromUtf8(f.readFile("out.csv").mid(3)),
            QStringLiteral(
                "日期,帳目名稱,帳目類型,結帳方式,金額,數量,總計,摘要\r\n2025-01-05,早餐,支出,現金,60,1,60,\r\n"));
        // The listing includes hidden files, so no lock, journal or temporary file may be left
        // beside the ledger.
        QCOMPARE(QDir(mount.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // SIGTERM while a start-up box waits (the name prompt of a first run, the
    // error about a damaged settings file) ends the program; nothing is made.
    void terminationDuringStartupBox_data()
    {
        // An empty settings value writes no ledger.ini, so the program stops at the first-run name
        // prompt; a file holding only a line break brings up the error box about a damaged
        // settings file instead.
        QTest::addColumn<QByteArray>("settings");
        QTest::addRow("name prompt") << QByteArray();
        QTest::addRow("error box") << QByteArray("\r\n");
    }
    void terminationDuringStartupBox()
    {
        QFETCH(QByteArray, settings);
        // Too early, before the program handles the signal, it dies of it: wait longer then.
        for (const int waitMs : { 1500, 4000, 10000 }) {
            DataFixture f;
            if (!settings.isEmpty())
                f.writeFile("ledger.ini", settings);
            const QStringList before = QDir(f.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The offscreen platform lets the prompt or the box be shown with no display.
            env.insert("QT_QPA_PLATFORM", "offscreen");
            // The window's lock and socket go to a runtime folder of the test's own.
            QTemporaryDir runtime;
            env.insert("XDG_RUNTIME_DIR", runtime.path());
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(LEDGER_EXECUTABLE), { "--data-dir", f.dir() });
            QVERIFY(p.waitForStarted());
            QTest::qWait(waitMs);
            ::kill(pid_t(p.processId()), SIGTERM);
            // A program still running after 10 s is killed so that no process outlives the test,
            // and then the test fails.
            const bool ended = p.waitForFinished(10000);
            if (!ended) {
                p.kill();
                p.waitForFinished();
            }
            QVERIFY2(ended, "the program went on after SIGTERM");
            if (p.exitStatus() == QProcess::CrashExit)
                continue;
            // After SIGTERM the program must exit with code 0, leave the folder listing unchanged
            // and keep ledger.ini byte for byte.
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(QDir(f.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
            if (!settings.isEmpty())
                QCOMPARE(f.readFile("ledger.ini"), settings);
            return;
        }
        QFAIL("the program never got as far as its start-up box");
    }

private:
    // Outcome of one child run; exitCode stays -1 until it is filled in from the finished process.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // lang: LANG for the program, with LC_ALL and LANGUAGE unset; empty keeps the test's own locale.
    static QString runWithoutDisplay(const QStringList &arguments, int exitCode, const QString &lang = QString())
    {
        const Run run = runProgram(arguments, lang);
        // Stdout comes first and stderr follows, so callers search both at once.
        const QString out = run.out + run.err;
        if (run.exitCode != exitCode)
            qFatal("exit code %d, expected %d: %s", run.exitCode, exitCode, qPrintable(out));
        return out;
    }

    // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from the environment, leaving the
    // child no display to connect to.
    static Run runProgram(const QStringList &arguments, const QString &lang = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(QString::fromLatin1(name));
        // LC_ALL, LC_MESSAGES and LANGUAGE are removed so that LANG alone chooses the language of
        // the messages.
        if (!lang.isEmpty()) {
            for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
                env.remove(QString::fromLatin1(name));
            env.insert(QStringLiteral("LANG"), lang);
            // A stray time locale changes nothing.
            env.insert(QStringLiteral("LC_TIME"), QStringLiteral("de_DE.UTF-8"));
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LEDGER_EXECUTABLE), arguments);
        // A run longer than 20 s, or one that does not end normally, aborts the whole test binary
        // through qFatal rather than failing a single case.
        if (!p.waitForFinished(20000))
            qFatal("the program did not end");
        // Output is decoded with the test process's own local 8-bit codec, not the child's LANG.
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        if (p.exitStatus() != QProcess::NormalExit)
            qFatal("the program crashed: %s", qPrintable(out + err));
        return { p.exitCode(), out, err };
    }
};

// The test binary itself needs no GUI; the windows and boxes it checks belong only to the child
// programs.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
