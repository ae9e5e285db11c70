// SPDX-License-Identifier: GPL-3.0-or-later
// Fault injection on every write path, as SQLite tests its own I/O errors and
// crashes: a copy of the program runs one path with a library in front of libc
// that fails its n-th call changing a file in the data folder (EIO, ENOSPC) or
// kills it there, for n = 1, 2, ... up to the calls the path makes. After each
// run every part of the data folder (the database as the next start reads it,
// each list, the settings, the export, the backups) is as before or as after,
// never a mix; a change that did not happen was reported; what the program
// showed agrees with what is on disk; and the next start opens normally.
//
// The test run takes a sample of n for each path; FAULT_SWEEP=full (the
// scripts/fault-sweep command) takes every n.

#include "Fixture.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kDate = QStringLiteral("2005-10-15");

struct Run {
    QStringList lines;
    bool crashed = false;

    QStringList with(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

Run runPath(const QStringList &args, const QMap<QString, QString> &faults = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!faults.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULT_SHIM));
        for (auto it = faults.begin(); it != faults.end(); ++it)
            env.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(FAULT_PATH), args);
    Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.lines << QStringLiteral("hung");
    }
    run.crashed = p.exitStatus() == QProcess::CrashExit;
    run.lines << QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (QFileInfo(path).isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The state of a data folder, part by part: "db", "settings", "export",
// "backups", "lists <name>"; "stray" lists leftovers that are no part.
using State = QMap<QString, QString>;

State stateOf(const Run &dump)
{
    State s;
    for (const QString &line : dump.lines) {
        const QString kind = line.section(u' ', 0, 0);
        if (kind == QStringLiteral("db") || kind == QStringLiteral("backup") || kind == QStringLiteral("stray")) {
            const QString key = kind == QStringLiteral("backup") ? QStringLiteral("backups") : kind;
            s[key] += line + u'\n';
        } else if (kind == QStringLiteral("lists")) {
            s[QStringLiteral("lists ") + line.section(u' ', 1, 1)] = line.section(u' ', 2);
        } else if (kind == QStringLiteral("settings") || kind == QStringLiteral("export")) {
            s[kind] = line.section(u' ', 1);
        }
    }
    return s;
}

struct PathCase {
    QString path;
    QString date;
    // The part the path changes, whose state must agree with what the user was shown.
    QString part;
};

struct Figures {
    int calls = 0;
    int runs = 0;
    int failedCalls = 0;
    int killed = 0;
    int statesChecked = 0;
    QStringList problems;
};
}

class TestFaultInjection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWritePath_data();
    void everyWritePath();
    void catchesAPlantedUncheckedWrite();
    void cleanupTestCase();

    void callsTheSweepFound_data();
    void callsTheSweepFound();

private:
    QString makeTemplate(const PathCase &c, const QString &base);
    // Every call (full), a spread sample, or, with pick, the last call whose
    // line in the call log ("<n> <call> <path>") matches it, with mode.
    Figures sweep(const PathCase &c, bool full, const QString &mode = {}, const QRegularExpression &pick = {});

    QTemporaryDir m_work;
    int m_sweeps = 0;
    QStringList m_report;
};

void TestFaultInjection::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY2(QFileInfo::exists(QStringLiteral(FAULT_SHIM)), FAULT_SHIM);
}

// A ledger of two months with entries, the four lists, a settings file and a
// daily backup made by a start of the program; then one more entry, so a
// restore changes something. The first run starts from an empty folder.
QString TestFaultInjection::makeTemplate(const PathCase &c, const QString &base)
{
    const QString dir = base + QStringLiteral("/") + c.path + QStringLiteral("-template");
    QDir().mkpath(dir);
    if (c.path == QStringLiteral("firstrun"))
        return dir;
    DataFixture f(QDate::fromString(kDate, Qt::ISODate));
    f.makeLedger(
        QStringLiteral("Default"), { QStringLiteral("200509"), QStringLiteral("200510") }, QStringLiteral("200510"));
    f.addEntry(QStringLiteral("200509"), QStringLiteral("2005-09-30"), QStringLiteral("支出"), QStringLiteral("晚餐"),
        QStringLiteral("現金"), 180, 1, QStringLiteral("麵"));
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-01"), QStringLiteral("收入"), QStringLiteral("薪水"),
        QStringLiteral("匯款"), 32000);
    const Run started = runPath({ QStringLiteral("dump"), f.dir(), kDate });
    if (!started.lines.contains(QStringLiteral("opened")))
        qWarning() << started.lines;
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-02"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 60, 2, QStringLiteral("-蛋餅"));
    if (c.path == QStringLiteral("import")) {
        const QString csv = Csv::record(CsvExport::columns())
            + Csv::record({ "2005-10-03", "午餐", "支出", "現金", "90", "1", "90", "便當" })
            + Csv::record({ "2005-11-04", "書籍", "支出", "信用卡", "450", "1", "450", "'=SUM(A1)" })
            + Csv::record({ "2005-10-05", "紅包", "收入", "現金", "600", "1", "600", "" });
        f.writeFile(QStringLiteral("import.csv"), Csv::encode(csv));
    }
    if (c.path == QStringLiteral("leftover")) {
        // The log of another copy of the file, which has gone its own way since.
        const QByteArray log = f.logOfAnotherCopy(
            { QStringLiteral("INSERT INTO \"200510\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                             "VALUES ('午餐', '2005-10-03', '支出', '現金', 80, 1, 80, '另一份')") });
        if (log.isEmpty())
            qWarning("no log of another copy");
        f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-04"), QStringLiteral("支出"),
            QStringLiteral("晚餐"), QStringLiteral("現金"), 120, 1, QStringLiteral("這一份"));
        f.writeFile(QStringLiteral("Default.db-wal"), log);
    }
    copyFolder(f.dir(), dir);
    return dir;
}

Figures TestFaultInjection::sweep(const PathCase &c, bool full, const QString &pickMode, const QRegularExpression &pick)
{
    Figures fig;
    // A folder of its own: a path may be swept more than once in a run.
    const QString base = m_work.filePath(QString::number(++m_sweeps));
    QDir().mkpath(base);
    const QString source = makeTemplate(c, base);
    int serial = 0;
    // Each run has a folder of its own, with the data folder and the export
    // beside it inside: an export never goes into the data folder.
    const auto fresh = [&] {
        const QString dir = base + QStringLiteral("/%1-%2/data").arg(c.path).arg(++serial);
        copyFolder(source, dir);
        return dir;
    };
    const auto runFolder = [](const QString &dir) { return QFileInfo(dir).path(); };
    const auto dumpOf = [&](const QString &dir) {
        QStringList args = { QStringLiteral("dump"), dir, c.date };
        if (c.path == QStringLiteral("leftover"))
            args << c.path;
        return runPath(args);
    };

    State before = stateOf(dumpOf(fresh()));
    before.remove(QStringLiteral("stray"));

    // Counted once without a fault: the calls there are to fail, and the state after.
    const QString counted = fresh();
    const QString log = runFolder(counted) + QStringLiteral(".calls");
    const Run clean = runPath({ c.path, counted, c.date },
        { { QStringLiteral("FAULT_DIR"), runFolder(counted) }, { QStringLiteral("FAULT_AT"), QStringLiteral("0") },
            { QStringLiteral("FAULT_LOG"), log } });
    QFile calls(log);
    QStringList callLines;
    if (calls.open(QIODevice::ReadOnly))
        callLines = QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
    fig.calls = int(callLines.size());
    if (!clean.lines.contains(QStringLiteral("outcome: done")))
        fig.problems << QStringLiteral("%1: fails without a fault: %2").arg(c.path, clean.lines.join(u'/'));
    const Run afterDump = dumpOf(counted);
    State after = stateOf(afterDump);
    after.remove(QStringLiteral("stray"));
    if (after == before)
        fig.problems << QStringLiteral("%1: the path changed nothing").arg(c.path);

    // Every call with every fault, or a spread sample of them that keeps the test run short.
    QList<QPair<QString, int>> plan;
    const QStringList modes = { QStringLiteral("eio"), QStringLiteral("enospc"), QStringLiteral("kill") };
    if (!pickMode.isEmpty()) {
        for (qsizetype i = callLines.size() - 1; i >= 0 && plan.isEmpty(); --i)
            if (pick.match(callLines[i]).hasMatch())
                plan.append({ pickMode, int(i) + 1 });
        if (plan.isEmpty())
            fig.problems << QStringLiteral("%1: no call matches %2").arg(c.path, pick.pattern());
    } else if (full) {
        for (const QString &mode : modes)
            for (int n = 1; n <= fig.calls; ++n)
                plan.append({ mode, n });
    } else if (fig.calls > 0) {
        const int n = fig.calls;
        plan = { { modes[0], 1 }, { modes[0], (n + 1) / 2 }, { modes[0], n }, { modes[1], (n + 2) / 3 },
            { modes[2], std::max(1, n / 3) }, { modes[2], n } };
    }
    for (const auto &[mode, n] : plan) {
        {
            const QString dir = fresh();
            const Run run = runPath({ c.path, dir, c.date },
                { { QStringLiteral("FAULT_DIR"), runFolder(dir) }, { QStringLiteral("FAULT_AT"), QString::number(n) },
                    { QStringLiteral("FAULT_MODE"), mode } });
            ++fig.runs;
            ++fig.failedCalls;
            const QString where = QStringLiteral("%1 %2 call %3").arg(c.path, mode).arg(n);
            if (run.lines.contains(QStringLiteral("hung")))
                fig.problems << where + QStringLiteral(": hung");
            const bool killed = mode == QStringLiteral("kill");
            if (killed)
                ++fig.killed;
            else if (run.crashed || !run.lines.contains(QStringLiteral("closed")))
                fig.problems << where + QStringLiteral(": the program did not end normally: ") + run.lines.join(u'/');

            const Run next = dumpOf(dir);
            State now = stateOf(next);
            const QString stray = now.take(QStringLiteral("stray"));
            ++fig.statesChecked;
            if (!next.lines.contains(QStringLiteral("opened")))
                fig.problems << where + QStringLiteral(": the next start did not open: ")
                        + next.with("error").join(u'/');
            QSet<QString> parts;
            for (const QString &k : before.keys() + after.keys() + now.keys())
                parts << k;
            for (const QString &part : parts)
                if (now.value(part) != before.value(part) && now.value(part) != after.value(part))
                    fig.problems << QStringLiteral("%1: %2 is neither as before nor as after: %3 (before %4, after %5)")
                                        .arg(where, part, now.value(part), before.value(part), after.value(part));
            if (killed)
                continue;
            const bool told
                = !run.with(QStringLiteral("error: ")).isEmpty() || !run.with(QStringLiteral("message: ")).isEmpty();
            const bool changed = now.value(c.part) == after.value(c.part);
            const bool shownDone = run.lines.contains(QStringLiteral("outcome: done"));
            if (now == before && !told)
                fig.problems << where + QStringLiteral(": nothing was written and the user was not told");
            if (shownDone && !changed)
                fig.problems << where + QStringLiteral(": shown as done, but ") + c.part
                        + QStringLiteral(" is unchanged");
            // A path that writes several files may fail at a later one (the lists, a first run).
            const bool oneFile = !c.part.startsWith(QStringLiteral("lists")) && c.path != QStringLiteral("firstrun")
                && c.path != QStringLiteral("leftover");
            if (oneFile && !shownDone && changed && before.value(c.part) != after.value(c.part))
                fig.problems << where + QStringLiteral(": shown as failed, but ") + c.part
                        + QStringLiteral(" was changed");
            Q_UNUSED(stray);
        }
    }
    return fig;
}

void TestFaultInjection::everyWritePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("part");
    QTest::addRow("confirm") << "confirm" << kDate << "db";
    QTest::addRow("edit") << "edit" << kDate << "db";
    QTest::addRow("delete") << "delete" << kDate << "db";
    QTest::addRow("category lists") << "lists" << kDate << "lists NameOut";
    // A start in a new month records it in the settings file.
    QTest::addRow("settings") << "settings"
                              << "2005-11-01"
                              << "settings";
    QTest::addRow("first run") << "firstrun" << kDate << "db";
    QTest::addRow("import") << "import" << kDate << "db";
    QTest::addRow("export") << "export" << kDate << "export";
    // The next day's start makes that day's copy.
    QTest::addRow("daily backup") << "daily" << "2005-10-16" << "backups";
    // A start that finds the log of another copy of the file beside it copies both first.
    QTest::addRow("leftover log") << "leftover" << kDate << "backups";
    QTest::addRow("restore") << "restore" << kDate << "db";
}

void TestFaultInjection::everyWritePath()
{
    QFETCH(QString, path);
    QFETCH(QString, date);
    QFETCH(QString, part);
    const bool full = qgetenv("FAULT_SWEEP") == "full";
    const Figures fig = sweep({ path, date, part }, full);
    m_report << QStringLiteral(
        "%1: %2 calls, %3 runs with a failed call (%4 of them killed), %5 states checked, %6 problems")
                    .arg(path)
                    .arg(fig.calls)
                    .arg(fig.runs)
                    .arg(fig.killed)
                    .arg(fig.statesChecked)
                    .arg(fig.problems.size());
    qInfo().noquote() << m_report.last();
    QVERIFY2(fig.calls > 0, "the path made no call the library could fail");
    QVERIFY2(fig.problems.isEmpty(), qPrintable(fig.problems.join(u'\n')));
}

// A list file rewritten in place without a check: the sweep must find it.
void TestFaultInjection::catchesAPlantedUncheckedWrite()
{
    const Figures fig = sweep({ QStringLiteral("planted"), kDate, QStringLiteral("lists NameOut") }, true);
    qInfo().noquote() << QStringLiteral("planted: %1 calls, %2 problems found").arg(fig.calls).arg(fig.problems.size());
    QVERIFY(fig.calls > 0);
    QVERIFY2(!fig.problems.isEmpty(), "an unchecked write went unnoticed");
}

// Single calls where the whole sweep found faults of the program, kept in the test run.
void TestFaultInjection::callsTheSweepFound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("call");
    // The backup is in place but cannot be opened again: said as restored, not as failed.
    QTest::addRow("restore, opening again after the swap") << "restore" << kDate << "db"
                                                           << "eio"
                                                           << "open \\S+/Default\\.db\\.lock$";
    // The day's copy could not be synced: said as a backup problem that leaves the ledger as it is.
    QTest::addRow("start in a new month, syncing the day's copy") << "settings"
                                                                  << "2005-11-01"
                                                                  << "settings"
                                                                  << "eio"
                                                                  << "fsync \\S+/backups/\\S+\\.part$";
}

void TestFaultInjection::callsTheSweepFound()
{
    QFETCH(QString, path);
    QFETCH(QString, date);
    QFETCH(QString, part);
    QFETCH(QString, mode);
    QFETCH(QString, call);
    const Figures fig = sweep({ path, date, part }, false, mode, QRegularExpression(call));
    QCOMPARE(fig.runs, 1);
    QVERIFY2(fig.problems.isEmpty(), qPrintable(fig.problems.join(u'\n')));
}

void TestFaultInjection::cleanupTestCase()
{
    if (const QByteArray out = qgetenv("FAULT_REPORT"); !out.isEmpty()) {
        QFile file(QString::fromLocal8Bit(out));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(m_report.join(u'\n').toUtf8() + '\n');
    }
}

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
