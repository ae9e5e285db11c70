// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "gui/entry/EntryDialog.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Guard.h"
#include "core/util/SqlQuery.h"
#include "core/util/TextCodec.h"
#include "gui/settings/CategoryListsDialog.h"
#include "gui/reports/SearchDialog.h"
#include "core/reports/SearchResultsModel.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/ListFiles.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/DatabaseLock.h"
#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <QAction>
#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace {
const QString kDate = QStringLiteral("2005-10-15");
const QString kTable = QStringLiteral("200510");
// The four list files in one fixed order. The loops below check each of them or reset each of
// them.
const QStringList kListFiles = { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut };

// The seed is printed, and RELIABILITY_SEED repeats a run.
QRandomGenerator &rng()
{
    // The generator is made once, on the first call. Its seed comes from RELIABILITY_SEED when
    // that variable parses as an integer, and from a fixed default otherwise, so every run can be
    // repeated. The seed is logged when it is chosen.
    static QRandomGenerator generator = [] {
        bool ok = false;
        quint32 seed = qEnvironmentVariableIntValue("RELIABILITY_SEED", &ok);
        if (!ok)
            seed = 20051015;
        qInfo("random seed %u", seed);
        return QRandomGenerator(seed);
    }();
    return generator;
}

// Holds what one child process left behind: its complete stdout lines, whether it was killed or
// crashed, its exit code, and the time from its launch to its end.
struct ChildRun {
    QStringList lines;
    bool killed = false;
    int exitCode = -1;
    qint64 elapsedMs = 0;

    // Returns the lines that start with prefix, in output order. For example, with("error") is
    // empty when the child reported no error.
    QStringList with(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

QProcess *startChild(const QStringList &args)
{
    // The offscreen platform lets the child build windows without a display. Stderr passes
    // straight through to this process, while stdout stays captured so it can be parsed.
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // RELIABILITY_CHILD must be a string-literal macro naming the child program. If the child has
    // not started within 10 seconds, the whole test run aborts.
    p->start(QStringLiteral(RELIABILITY_CHILD), args);
    if (!p->waitForStarted(10000))
        qFatal("the child program did not start");
    return p;
}

ChildRun finish(QProcess *p, QElapsedTimer clock, int killAfterMs)
{
    // The unique_ptr owns the process, so it is deleted on every return path.
    std::unique_ptr<QProcess> owner(p);
    ChildRun run;
    // QProcess::kill() is SIGKILL: no handler of the child runs.
    if (killAfterMs >= 0 && !p->waitForFinished(killAfterMs)) {
        // A child still running after killAfterMs is killed. One that finished earlier leaves
        // killed false, which callers check so that a round proves something.
        p->kill();
        run.killed = true;
    }
    // Whether or not it was killed, the child gets up to a minute more to end. A child that hangs
    // past that is killed and counted as killed.
    if (!p->waitForFinished(60000)) {
        p->kill();
        p->waitForFinished(5000);
        run.killed = true;
    }
    // The clock was started before the launch, so elapsedMs includes the child's start-up.
    run.elapsedMs = clock.elapsed();
    run.exitCode = p->exitCode();
    // A crash exit also counts as killed; this is how a SIGKILLed child shows up.
    if (p->exitStatus() == QProcess::CrashExit)
        run.killed = true;
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    // A line cut off by the kill was not printed after its step returned.
    const qsizetype lastEnd = out.lastIndexOf(u'\n');
    // Everything after the last newline is dropped. For example, "confirmed k1 n=3\ncon" keeps
    // only the first line; output with no newline keeps nothing, and empty lines are skipped.
    run.lines = out.left(lastEnd < 0 ? 0 : lastEnd).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// Runs the child; with killAfterMs >= 0 it is killed with SIGKILL after that long.
ChildRun runChild(const QStringList &args, int killAfterMs = -1)
{
    // The clock starts before the process does, so finish measures from the launch.
    QElapsedTimer clock;
    clock.start();
    return finish(startChild(args), clock, killAfterMs);
}

QStringList dbRows(Fixture &f, const QString &sql)
{
    return f.rows(sql);
}

QString integrity(Fixture &f)
{
    // integrity_check returns the single row "ok" for a sound database. Any problem rows are
    // joined with commas, so a failing comparison shows them all.
    return dbRows(f, QStringLiteral("PRAGMA integrity_check")).join(u',');
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The default lists as the first run writes them: Big5, CR LF after each item.
QByteArray defaultListBytes(const QString &file)
{
    // Fixed byte images keyed by list file name, compared byte for byte with what the program
    // writes. An unknown name gives empty bytes.
    static const QMap<QString, QByteArray> bytes = { { ListFiles::NameIn, QByteArray("\xC1\x7E\xA4\xF4\x0D\x0A\xA6\x73\xB4\xDA\xA7\x51\xAE\xA7\x0D\x0A\xA4\x57\xB7\x7C\xA7\x51\xAE\xA7\x0D\x0A\xB2\xCE\xA4\x40\xB5\x6F\xB2\xBC\x0D\x0A\xBC\xD6\xB3\x7A\xB1\x6D\xA8\xE9\x0D\x0A\xA8\xE4\xA5\x4C\xA6\xAC\xA4\x4A\x0D\x0A") },
        { ListFiles::NameOut,
            QByteArray("\xA6\xAD\xC0\x5C\x0D\x0A\xA4\xA4\xC0\x5C\x0D\x0A\xB1\xDF\xC0\x5C\x0D\x0A\xA4\x55\xA4\xC8\xAF\xF9\x0D\x0A\xAE\x64\xA9\x5D\x0D\x0A\xA8\xE4\xA5\x4C\xAD\xB9\xAA\xAB\xA4\xE4\xA5\x58\x0D\x0A\xA4\xC6\xA7\xA9\xAB\x7E\x0D\x0A\xAA\x41\xB9\xA2\x0D\x0A"
    "\xB6\xBC\xAE\xC6\x0D\x0A\xA5\x5B\xAA\x6F\x0D\x0A\xA4\xE5\xA8\xE3\xA5\xCE\xAB\x7E\x0D\x0A\xA4\xE9\xA5\xCE\xAB\x7E\x0D\x0A\xAE\xD1\xC4\x79\x0D\x0A\xA5\xE6\xB3\x71\xA4\xE4\xA5\x58\x0D\x0A\xA6\xE6\xB0\xCA\xB3\x71\xB0\x54\x0D\x0A\xB9\x71\xB8\xA3"
    "\xB2\xA3\xAB\x7E\x0D\x0A\xC2\xE5\xC0\xF8\xA4\xE4\xA5\x58\x0D\x0A\xB6\x55\xB4\xDA\xC0\x76\xC1\xD9\x0D\x0A\xA8\xE4\xA5\x4C\xA4\xE4\xA5\x58\x0D\x0A") },
        { ListFiles::MethIn, QByteArray("\xB2\x7B\xAA\xF7\x0D\x0A\xB6\xD7\xB4\xDA\x0D\x0A\xA4\xE4\xB2\xBC\x0D\x0A") }, { ListFiles::MethOut, QByteArray("\xB2\x7B\xAA\xF7\x0D\x0A\xAB\x48\xA5\xCE\xA5\x64\x0D\x0A") } };
    return bytes.value(file);
}

QByteArray listBytes(const QStringList &items)
{
    // Built through the program's own joinLines and encodeText, so the expected bytes follow
    // whatever line endings and encoding those functions produce.
    return encodeText(joinLines(items));
}

// Every file under a directory with its bytes; directories are listed as "<dir>".
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // The walk includes hidden files and every subdirectory, but skips "." and "..".
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // SQLite's log and shared-memory index, and the lock of the running
        // copies, live beside an open database.
        if (path.endsWith(QStringLiteral("-wal")) || path.endsWith(QStringLiteral("-shm"))
            || path.endsWith(QStringLiteral(".db.lock")))
            continue;
        // Keys are paths relative to dir. Directories get the "<dir>" marker, so a directory and a
        // file at the same path compare unequal.
        files[QDir(dir).relativeFilePath(path)] = it.fileInfo().isDir() ? QByteArray("<dir>") : fileBytes(path);
    }
    return files;
}

// Every file that was there before is still there, byte for byte.
void compareKept(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    // Only paths present before are checked. Files that appear later, such as backups, do not fail
    // the comparison.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QVERIFY2(after.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is gone")));
        QVERIFY2(after[it.key()] == it.value(), qPrintable(it.key() + QStringLiteral(" was changed")));
    }
}

bool hasChinese(const QString &text)
{
    // Only the CJK Unified Ideographs block, U+4E00 to U+9FFF, counts; CJK punctuation alone does
    // not.
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// Starts a serving child and waits for its "ready"; returns what it said up to then.
QByteArray waitReady(QProcess *p)
{
    QByteArray said;
    // Reading stops when "ready\n" has arrived, or when 30 seconds pass with no new output. The
    // caller can tell a timeout by the missing "ready".
    while (!said.contains("ready\n") && p->waitForReadyRead(30000))
        said += p->readAllStandardOutput();
    return said;
}

// Ends a child that serves with a signal and returns what it said after.
QByteArray endChild(QProcess *p, int signal)
{
    std::unique_ptr<QProcess> owner(p);
    ::kill(pid_t(p->processId()), signal);
    // A child that does not exit within 30 seconds is killed.
    if (!p->waitForFinished(30000)) {
        p->kill();
        p->waitForFinished(5000);
    }
    // Output read earlier by waitReady is no longer buffered, so this is only what the child
    // printed after that point.
    return p->readAllStandardOutput();
}

// A first run of the program in the fixture's directory: database "Default", table 200510.
MainWindow *firstRun(Fixture &f)
{
    // std::nullopt is queued as the answer to the first run's input box. The record of shown boxes
    // is then cleared, so later checks see only the boxes caused by the test itself.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    MainWindow *form = f.start();
    f.dialogs.shown.clear();
    return form;
}
}

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void killedWhileConfirmingEntries();
    void killedWhileSavingLists();
    void killedDuringFirstRun();
    void twoProcessesConfirmIntoOneMonth();
    void twoProcessesOfferRepeatingEntriesOnce();
    void twoWindowsInOneProcess();
    void copiesKeepEveryEntryAfterASearch();
    void replacingADatabaseLeftByACrash();
    void terminationSignalsCloseTheLedger_data();
    void terminationSignalsCloseTheLedger();
    void databaseFileAloneHoldsEveryEntry();
    void secondCopyNeverReplacesAnOpenDatabase();
    void entryOnlyInTheLogOfAKilledCopy_data();
    void entryOnlyInTheLogOfAKilledCopy();
    void databaseFileAloneHoldsAnImport();
    void openingWaitsOutAShortExclusiveHold();
    void fullDiskIsReportedAndLosesNothing();

    void badFileAtStart_data();
    void badFileAtStart();

    void entryDialogInput_data();
    void entryDialogInput();
    void settingsDialogInput_data();
    void settingsDialogInput();
    void settingsKeepListFilesTheyCouldNotRead();
};

void TestReliability::killedWhileConfirmingEntries()
{
    Fixture f;
    // An uninterrupted start sets up the folder and measures how long a start takes on this
    // machine; that time sets the kill delays below.
    const ChildRun setup = runChild({ QStringLiteral("start"), f.dir(), kDate });
    QCOMPARE(setup.with(QStringLiteral("error")), QStringList());
    QCOMPARE(setup.exitCode, 0);

    int confirmedSoFar = 0;
    for (int round = 1; round <= 6; ++round) {
        // Each round tags its summaries k1 to k6, so LIKE 'k<round> %' picks out one round's rows.
        const QString tag = QStringLiteral("k%1").arg(round);
        // From halfway through start-up (measured on this machine) to well into the work.
        const int startUp = int(setup.elapsedMs);
        // The delay is half the start-up time plus a random 0 to startUp+699 ms. For example, a
        // 1000 ms start-up gives kills between 500 and 2199 ms.
        const int delay = startUp / 2 + int(rng().bounded(startUp + 700));
        const ChildRun run
            = runChild({ QStringLiteral("entries"), f.dir(), kDate, tag, QStringLiteral("100000") }, delay);
        // A child that finished on its own was never interrupted, so the round would prove
        // nothing.
        QVERIFY2(run.killed, "the child finished before it was killed");
        QCOMPARE(run.with(QStringLiteral("error")), QStringList());

        // Every kill must leave a database that passes integrity_check.
        QCOMPARE(integrity(f), QStringLiteral("ok"));
        const QStringList confirmed
            = run.with(QStringLiteral("confirmed ")).replaceInStrings(QStringLiteral("confirmed "), QString());
        const QStringList stored
            = dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" WHERE 摘要 LIKE '%1 %' ORDER BY ID").arg(tag));
        // Every confirmed entry is there once, in order; at most the one in flight follows.
        QCOMPARE(stored.mid(0, confirmed.size()), confirmed);
        QVERIFY2(stored.size() <= confirmed.size() + 1, qPrintable(stored.join(u',')));
        if (stored.size() > confirmed.size())
            QCOMPARE(stored.last(), QStringLiteral("%1 n=%2").arg(tag).arg(confirmed.size() + 1));
        qInfo("round %d: killed after %lld ms, %d confirmed", round, run.elapsedMs, int(confirmed.size()));
        // Stored rows are counted, including an in-flight entry that reached the table.
        confirmedSoFar += int(stored.size());
    }
    // The table holds exactly the rows of all rounds: no kill left extra rows, and none removed
    // rows from an earlier round.
    QCOMPARE(
        dbRows(f, QStringLiteral("SELECT count(*) FROM \"200510\"")), QStringList { QString::number(confirmedSoFar) });
    QVERIFY2(confirmedSoFar > 0, "no entry was confirmed before the kills");
}

void TestReliability::killedWhileSavingLists()
{
    Fixture f;
    const ChildRun setup = runChild({ QStringLiteral("start"), f.dir(), kDate });
    QCOMPARE(setup.exitCode, 0);

    // Contents after round n: the defaults, with "項目n" (a method: n below 1000) added on odd rounds.
    auto version = [](const QString &file, int n) {
        QStringList items = ListFiles::defaults(file);
        const bool method = file == ListFiles::MethIn || file == ListFiles::MethOut;
        // Only odd rounds add an item, so the saved contents alternate. For example, n=3 adds
        // "項目3" to the name lists and "3" to the method lists, while n=4 is the defaults again.
        if (n % 2 == 1)
            items << (method ? QString::number(n % 1000) : QStringLiteral("項目%1").arg(n));
        return listBytes(items);
    };
    for (int round = 1; round <= 6; ++round) {
        const int startUp = int(setup.elapsedMs);
        // The same timing as the entries test, with a random spread of up to startUp+599 ms.
        const int delay = startUp / 2 + int(rng().bounded(startUp + 600));
        const ChildRun run = runChild({ QStringLiteral("lists"), f.dir(), kDate, QStringLiteral("1000000") }, delay);
        QVERIFY2(run.killed, "the child finished before it was killed");
        QCOMPARE(run.with(QStringLiteral("error")), QStringList());
        const QStringList saved = run.with(QStringLiteral("saved "));
        // mid(6) skips "saved " and leaves the save number. With no such line, last is 0, which is
        // the state before any save.
        const int last = saved.isEmpty() ? 0 : saved.last().mid(6).toInt();
        qInfo("round %d: killed after %lld ms, %d saves", round, run.elapsedMs, last);
        for (const QString &file : kListFiles) {
            const QByteArray bytes = f.readFile(file);
            // Each file must hold either the last reported version or the next one, so a kill
            // during a save leaves one whole version and never a mix.
            QVERIFY2(bytes == version(file, last) || bytes == version(file, last + 1),
                qPrintable(QStringLiteral("%1 after round %2: %3").arg(file).arg(last).arg(decodeText(bytes))));
        }
        // Each file is reset to its defaults, which is version(file, 0), so the next round starts
        // from a known state.
        for (const QString &file : kListFiles)
            ListFiles::save(file, ListFiles::defaults(file));
    }
}

void TestReliability::killedDuringFirstRun()
{
    Fixture f;
    // One undisturbed first run tells how long a first run takes here.
    const QString whole = f.dir() + QStringLiteral("whole");
    QVERIFY(QDir().mkpath(whole));
    const ChildRun undisturbed = runChild({ QStringLiteral("start"), whole, kDate });
    QCOMPARE(undisturbed.exitCode, 0);
    // The settings file that an uninterrupted first run writes; every round is compared with it.
    const QString wholeIni = QString::fromUtf8(fileBytes(whole + QStringLiteral("/ledger.ini")));
    auto at = [&](const QString &what) {
        const QStringList l = undisturbed.with(what + QStringLiteral(" at "));
        // Reads "<what> at N" and returns N, the last space-separated field, as the child's own
        // millisecond clock. A missing line gives 0.
        return l.isEmpty() ? 0 : l.first().section(u' ', -1).toInt();
    };
    const int from = at(QStringLiteral("creating"));
    const int to = at(QStringLiteral("started"));
    QVERIFY(to > from);
    // Half of the time the run took after its "started" mark. For example, 1500 ms in total with
    // started at 1200 gives 150.
    const int startOverhead = qMax(0, int(undisturbed.elapsedMs) - to) / 2;

    for (int round = 1; round <= 10; ++round) {
        const QString dir = f.dir() + QStringLiteral("run%1").arg(round);
        QVERIFY(QDir().mkpath(dir));
        // In the later half of start-up (the windows are built first, the files written
        // last) as the child's clock saw it, plus the time the process needs to reach main.
        const int delay = int(rng().bounded((from + to) / 2, to + 1)) + startOverhead;
        const ChildRun run = runChild({ QStringLiteral("start"), dir, kDate }, delay);
        qInfo("round %d: killed after %lld ms of %lld; left %s", round, run.elapsedMs, undisturbed.elapsedMs,
            qPrintable(QDir(dir).entryList(QDir::Files).join(u' ')));
        QCOMPARE(run.with(QStringLiteral("error")), QStringList());

        // A file that is missing after the kill is allowed, but any file that exists must be
        // complete.
        for (const QString &file : kListFiles)
            if (QFile::exists(dir + u'/' + file))
                QCOMPARE(fileBytes(dir + u'/' + file), defaultListBytes(file));
        if (QFile::exists(dir + QStringLiteral("/ledger.ini")))
            QCOMPARE(QString::fromUtf8(fileBytes(dir + QStringLiteral("/ledger.ini"))), wholeIni);

        // The next start finishes the first run, or is an ordinary later run.
        const ChildRun again = runChild({ QStringLiteral("start"), dir, kDate });
        QCOMPARE(again.with(QStringLiteral("error")), QStringList());
        QCOMPARE(again.exitCode, 0);
        // After the second start, the settings file and all four lists match the uninterrupted run
        // exactly.
        QCOMPARE(QString::fromUtf8(fileBytes(dir + QStringLiteral("/ledger.ini"))), wholeIni);
        for (const QString &file : kListFiles)
            QCOMPARE(fileBytes(dir + u'/' + file), defaultListBytes(file));
        // The database checks run with the data directory set to this round's folder, and it is
        // set back afterwards for the next round.
        setDataDir(dir);
        QCOMPARE(integrity(f), QStringLiteral("ok"));
        // The month table exists but holds no entries.
        QCOMPARE(dbRows(f, QStringLiteral("SELECT count(*) FROM \"200510\"")), QStringList { QStringLiteral("0") });
        setDataDir(f.dir());
    }
}

void TestReliability::twoProcessesConfirmIntoOneMonth()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    const int count = 40;
    QElapsedTimer clock;
    clock.start();
    // Both children are started before either is waited on, so their writes overlap. One clock
    // times both.
    QProcess *a
        = startChild({ QStringLiteral("entries"), f.dir(), kDate, QStringLiteral("A"), QString::number(count) });
    QProcess *b
        = startChild({ QStringLiteral("entries"), f.dir(), kDate, QStringLiteral("B"), QString::number(count) });
    // -1 means neither child is killed early; each has up to a minute to end.
    const ChildRun runA = finish(a, clock, -1);
    const ChildRun runB = finish(b, clock, -1);
    for (const ChildRun *run : { &runA, &runB }) {
        const QStringList errors = run->with(QStringLiteral("error"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(run->exitCode, 0);
        // Each child must report all 40 entries as confirmed.
        QCOMPARE(run->with(QStringLiteral("confirmed ")).size(), count);
    }
    QCOMPARE(integrity(f), QStringLiteral("ok"));
    for (const QString &tag : { QStringLiteral("A"), QStringLiteral("B") }) {
        QStringList expected;
        for (int n = 1; n <= count; ++n)
            expected << QStringLiteral("%1 n=%2|%2").arg(tag).arg(n);
        // In ID order, each tag's rows keep their own order even when the two processes
        // interleaved.
        QCOMPARE(
            dbRows(f, QStringLiteral("SELECT 摘要, 金額 FROM \"200510\" WHERE 摘要 LIKE '%1 %' ORDER BY ID").arg(tag)),
            expected);
    }
}

// Two copies started at once both find the same occurrences due; each is
// written once, whichever copy confirms first.
void TestReliability::twoProcessesOfferRepeatingEntriesOnce()
{
    Fixture f(QDate(2005, 12, 20));
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    // A separate connection named "setup" adds both series directly. It is closed before the
    // children start.
    LedgerDatabase::open(QStringLiteral("setup"), LedgerDatabase::filePath(QStringLiteral("Default")), false);
    for (const char *name : { "房租", "電話費" }) {
        RecurringEntries::Series s;
        s.values = { QString::fromUtf8(name), QString(), QStringLiteral("支出"), QStringLiteral("匯款"), 100, 1, 100, {} };
        // Each series is due on the 10th of every month from kTable's month on. With the fixture's
        // date, that makes three months: 2 series × 3 months = 6 occurrences.
        s.rule.day = 10;
        s.rule.firstMonth = Schedule::monthIndex(kTable);
        writeDirectly(QStringLiteral("setup"), [&](WriteTransaction &tx) { return RecurringEntries::add(tx, s); });
    }
    LedgerDatabase::close(QStringLiteral("setup"));
    QElapsedTimer clock;
    clock.start();
    const QString today = QStringLiteral("2005-12-20");
    QProcess *a = startChild({ QStringLiteral("offer"), f.dir(), today });
    QProcess *b = startChild({ QStringLiteral("offer"), f.dir(), today });
    const ChildRun runA = finish(a, clock, -1);
    const ChildRun runB = finish(b, clock, -1);
    int written = 0;
    for (const ChildRun *run : { &runA, &runB }) {
        const QStringList errors = run->with(QStringLiteral("error"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(run->exitCode, 0);
        const QString status = run->with(QStringLiteral("status: ")).value(0);
        // The count is captured from the status line. A missing status or a missing match gives 0.
        static const QRegularExpression count(QStringLiteral("寫入 (\\d+) 筆"));
        written += count.match(status).captured(1).toInt();
    }
    // The two copies' counts must sum to six, so each occurrence was written by exactly one of
    // them.
    QCOMPARE(written, 6);
    QCOMPARE(integrity(f), QStringLiteral("ok"));
    // The record table agrees: six occurrences marked 寫入.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT count(*) FROM 重複帳目紀錄 WHERE 處理 = '寫入'")), QStringList { "6" });
    for (const char *table : { "200510", "200511", "200512" })
        QCOMPARE(dbRows(f, QStringLiteral("SELECT group_concat(帳目名稱, ',') FROM (SELECT 帳目名稱 FROM \"%1\" ORDER BY 1)")
                               .arg(QString::fromLatin1(table))),
            QStringList { "房租,電話費" });
}

void TestReliability::twoWindowsInOneProcess()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    // first is held by a unique_ptr so it can be destroyed partway through while second stays
    // open.
    auto first = std::make_unique<MainWindow>();
    first->openLedger();
    MainWindow second;
    second.openLedger();
    // Each window must open its own connection name.
    QVERIFY(first->document().connectionName() != second.document().connectionName());

    {
        EntryDialog dialog(first->monthView(), first.get());
        dialog.prepareNew(QDate(2005, 10, 3));
        child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("88"));
        dialog.confirm();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The second window lists the month again and sees the entry confirmed through the first
    // window's connection.
    second.monthView().listWholeMonth();
    QCOMPARE(gridRows(&second).size(), 1);
    QCOMPARE(child<QLabel>(&second, "expenseTotal")->text(), QStringLiteral("88"));

    // Closing one window's connection leaves the other one working.
    first.reset();
    {
        // With first destroyed, the second window still writes, and the total becomes 88 + 12 =
        // 100.
        EntryDialog dialog(second.monthView(), &second);
        dialog.prepareNew(QDate(2005, 10, 4));
        child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("12"));
        dialog.confirm();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    second.monthView().listWholeMonth();
    QCOMPARE(child<QLabel>(&second, "expenseTotal")->text(), QStringLiteral("100"));
    // Nothing in the whole sequence showed a box.
    QCOMPARE(f.dialogs.shown.size(), 0);
}

// The search opens a connection of its own; nothing about that may cost the
// process its hold on the file, or another copy that quits takes the log away
// and the copies write past each other.
void TestReliability::copiesKeepEveryEntryAfterASearch()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    MainWindow *form = f.start();
    form->searchEntries();
    auto *search = child<SearchDialog>(form, "SearchDialog");
    child<QLineEdit>(search, "textEdit")->setText(QStringLiteral("n="));
    search->search();
    // QTRY_VERIFY retries until the search has finished with no rows and its summary label shows
    // the 共 line, or until it times out.
    QTRY_VERIFY(search->results().rowCount() == 0 && child<QLabel>(search, "summaryLabel")->text().startsWith(QStringLiteral("共")));

    auto confirmHere = [&](const QString &summary) {
        EntryDialog dialog(form->monthView(), form);
        dialog.prepareNew(QDate(2005, 10, 15));
        child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("7"));
        child<QLineEdit>(&dialog, "summaryEdit")->setText(summary);
        runGuarded([&] { dialog.confirm(); });
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        form->monthView().listWholeMonth();
    };
    // Another copy starts and quits, then copies confirm in turn.
    QCOMPARE(runChild({ QStringLiteral("start"), f.dir(), kDate }).exitCode, 0);
    // B confirms two entries after the short-lived start has quit, and A confirms next.
    const ChildRun b = runChild({ QStringLiteral("entries"), f.dir(), kDate, QStringLiteral("B"), QStringLiteral("2") });
    QCOMPARE(b.with(QStringLiteral("confirmed ")).size(), 2);
    confirmHere(QStringLiteral("A n=1"));
    const ChildRun c = runChild({ QStringLiteral("entries"), f.dir(), kDate, QStringLiteral("C"), QStringLiteral("2") });
    QCOMPARE(c.with(QStringLiteral("confirmed ")).size(), 2);
    confirmHere(QStringLiteral("A n=2"));
    // The grid must hold six rows: A's two plus the two each from B and C.
    QCOMPARE(gridRows(form).size(), 6);
    f.start();
    QCOMPARE(integrity(f), QStringLiteral("ok"));
    // Sorted by summary, all six entries are there exactly once; none was lost to the copies
    // writing past each other.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY 摘要")),
        (QStringList { QStringLiteral("A n=1"), QStringLiteral("A n=2"), QStringLiteral("B n=1"),
            QStringLiteral("B n=2"), QStringLiteral("C n=1"), QStringLiteral("C n=2") }));
}

void TestReliability::replacingADatabaseLeftByACrash()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    f.addEntry(kTable, QStringLiteral("2005-10-01"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 45, 1, QStringLiteral("舊資料"));
    // A copy of the program dies in the middle of a change: its log stays beside the file.
    QElapsedTimer clock;
    clock.start();
    // The journal child prints "holding" once its change is under way. The loop waits up to 20
    // seconds between reads.
    QProcess *holder = startChild({ QStringLiteral("journal"), f.dir(), kDate });
    QByteArray said;
    while (!said.contains("holding\n") && holder->waitForReadyRead(20000))
        said += holder->readAllStandardOutput();
    QVERIFY2(said.contains("holding\n"), said.constData());
    // A 0 ms limit kills the child at once if it is still running, so its log stays beside the
    // database.
    finish(holder, clock, 0);
    // The log file must still be there for the replacement below to mean anything.
    QVERIFY(QFile::exists(f.path(QStringLiteral("Default.db-wal"))));

    // Without the settings file the next start is a first run; the user lets it replace the database.
    QVERIFY(QFile::remove(f.path(QStringLiteral("ledger.ini"))));
    // The queued answers are nullopt for the first-run input and OK for the message asking to
    // replace the database.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
    MainWindow *form = f.start();
    // Replacing the database must not raise an error box.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    {
        EntryDialog dialog(form->monthView(), form);
        dialog.prepareNew(QDate(2005, 10, 15));
        child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("60"));
        child<QLineEdit>(&dialog, "summaryEdit")->setText(QStringLiteral("新資料"));
        runGuarded([&] { dialog.confirm(); });
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    f.start();
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    QCOMPARE(integrity(f), QStringLiteral("ok"));
    // The new database holds the new entry only: nothing of the old file comes back into it.
    QCOMPARE(
        dbRows(f, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT IN ('sqlite_sequence', "
                                 "'變更紀錄', '列識別')")),
        QStringList { kTable });
    QCOMPARE(
        dbRows(f, QStringLiteral("SELECT 摘要, 金額 FROM \"200510\"")), QStringList { QStringLiteral("新資料|60") });
}

void TestReliability::terminationSignalsCloseTheLedger_data()
{
    QTest::addColumn<int>("signal");
    // Each row sends one signal to a serving child.
    QTest::addRow("SIGTERM") << SIGTERM;
    QTest::addRow("SIGHUP") << SIGHUP;
    // Ctrl+C in the terminal the program was started from.
    QTest::addRow("SIGINT") << SIGINT;
}

void TestReliability::terminationSignalsCloseTheLedger()
{
    QFETCH(int, signal);
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    // Notes typed just before the signal, within the pause that would save them.
    QProcess *child
        = startChild({ QStringLiteral("serve"), f.dir(), kDate, QStringLiteral("3"), QStringLiteral("剛打的記事") });
    // The child serves with 3 entries and the given notes text, and prints "ready" once it is
    // open.
    const QByteArray said = waitReady(child);
    QVERIFY2(said.contains("ready\n"), said.constData());
    // The lock file exists while the child has the ledger open.
    QVERIFY(QFile::exists(f.path(QStringLiteral("Default.db.lock"))));
    const QByteArray after = endChild(child, signal);
    // "closed" is printed after the signal, so the child ran its shutdown path.
    QVERIFY2(after.contains("closed\n"), after.constData());
    // As a normal exit leaves it: no log, no lock beside the database.
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Default.db-wal"))));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Default.db.lock"))));
    // All three entries are in the table after the shutdown.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT count(*) FROM \"200510\"")), QStringList { QStringLiteral("3") });
    // notes.txt holds the typed notes as UTF-8 behind the EF BB BF byte-order mark.
    QCOMPARE(
        f.readFile(QStringLiteral("notes.txt")), QByteArray("\xEF\xBB\xBF") + QStringLiteral("剛打的記事").toUtf8());
}

void TestReliability::databaseFileAloneHoldsEveryEntry()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    // The child serves with five entries.
    QProcess *child = startChild({ QStringLiteral("serve"), f.dir(), kDate, QStringLiteral("5") });
    const QByteArray said = waitReady(child);
    QVERIFY2(said.contains("ready\n"), said.constData());
    // What a user backs up while the program runs: the one file.
    const QString copy = f.dir() + QStringLiteral("copy");
    QVERIFY(QDir().mkpath(copy));
    // Only the .db file is copied while the child runs, without its log or lock.
    QVERIFY(QFile::copy(f.path(QStringLiteral("Default.db")), copy + QStringLiteral("/Default.db")));
    // SIGKILL runs no handler. The copy was already made, so it shows the file's state as of
    // ready.
    endChild(child, SIGKILL);
    setDataDir(copy);
    // The lone copy holds all five entries in order, so none was left only in the log when the
    // child reported ready.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")),
        (QStringList { "S n=1", "S n=2", "S n=3", "S n=4", "S n=5" }));
}

void TestReliability::entryOnlyInTheLogOfAKilledCopy_data()
{
    QTest::addColumn<QString>("copy");
    // The row value is the word the program puts in the backup file name; "daily" is matched by
    // its own pattern below.
    QTest::addRow("daily backup") << "daily";
    QTest::addRow("overwrite at a first run") << "replaced";
    QTest::addRow("restore") << "before-restore";
}

// Another copy committed an entry and was killed before its checkpoint: the
// entry lives only in the log. Every copy the program makes or sets aside
// holds it all the same (a plain file copy, or the .db moved without its log,
// would lose it).
void TestReliability::entryOnlyInTheLogOfAKilledCopy()
{
    QFETCH(QString, copy);
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    f.addEntry(kTable, QStringLiteral("2005-10-01"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 45, 1, QStringLiteral("舊資料"));
    QElapsedTimer clock;
    clock.start();
    // The commit child prints "committed" once its entry is committed.
    QProcess *committer = startChild({ QStringLiteral("commit"), f.dir(), kDate, QStringLiteral("只在記錄檔") });
    QByteArray said;
    while (!said.contains("committed\n") && committer->waitForReadyRead(20000))
        said += committer->readAllStandardOutput();
    QVERIFY2(said.contains("committed\n"), said.constData());
    // A 0 ms limit kills the child at once, before it can move its log into the file.
    finish(committer, clock, 0);
    QVERIFY(QFile::exists(f.path(QStringLiteral("Default.db-wal"))));
    // The file alone does not hold it yet.
    {
        const QString alone = f.dir() + QStringLiteral("alone");
        QVERIFY(QDir().mkpath(alone));
        QVERIFY(QFile::copy(f.path(QStringLiteral("Default.db")), alone + QStringLiteral("/Default.db")));
        setDataDir(alone);
        // A plain copy of the .db file lacks the entry, which proves it lives only in the log.
        QCOMPARE(dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")), QStringList { "舊資料" });
        setDataDir(f.dir());
    }

    MainWindow *form = nullptr;
    // For "replaced", the settings file is removed so the start is a first run, and the user
    // answers OK to overwriting.
    if (copy == QStringLiteral("replaced")) {
        QVERIFY(QFile::remove(f.path(QStringLiteral("ledger.ini"))));
        f.dialogs.inputAnswers.push_back(std::nullopt);
        f.dialogs.messageAnswers.push_back(Dialogs::IdOk);
        form = f.start();
    } else {
        form = f.start();
    }
    // For "before-restore", the first backup is chosen and OK is given to both messages.
    if (copy == QStringLiteral("before-restore")) {
        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
    }
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    const QStringList made = QDir(f.path(QStringLiteral("backups")))
                                 .entryList({ copy == QStringLiteral("daily") ? QStringLiteral("Default-???????\?-??????.db")
                                                                              : QStringLiteral("*-%1.db").arg(copy) });
    // Exactly one copy of the requested kind must exist.
    QCOMPARE(made.size(), 1);
    // chopped(3) drops ".db" to name the backup for f.rows. The backup must hold both the old
    // entry and the one from the log.
    QCOMPARE(f.rows(QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID"), QStringLiteral("backups/") + made[0].chopped(3)),
        (QStringList { "舊資料", "只在記錄檔" }));
}

// After an import returns, the .db file alone holds the imported entries.
void TestReliability::databaseFileAloneHoldsAnImport()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    // Today's backup then holds an entry, so no new one (and its checkpoint) follows the import.
    f.addEntry(kTable, QStringLiteral("2005-10-01"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 45, 1, QStringLiteral("舊資料"));
    MainWindow *form = f.start();
    const QString file = f.path(QStringLiteral("Default.db"));
    CsvImport::Options o;
    // The columns follow the program's own export layout, and the data has no header line.
    o.columns = *CsvImport::ownColumns(CsvExport::columns());
    o.hasHeader = false;
    // The plan is built from two CSV lines, read through the window's own connection.
    const CsvImport::Plan plan = CsvImport::plan(form->document().connectionName(),
        Csv::parse(QStringLiteral("2005-10-03,午餐,支出,現金,90,1,90,匯入一\n2005-10-04,晚餐,支出,現金,120,1,120,匯入二\n")), o);
    // importEntries returns the number of rows written, here 2.
    QCOMPARE(form->document().importEntries(plan, false), 2);
    const QString alone = f.dir() + QStringLiteral("alone");
    QVERIFY(QDir().mkpath(alone));
    // Only the .db file is copied, right after the import returns.
    QVERIFY(QFile::copy(file, alone + QStringLiteral("/Default.db")));
    setDataDir(alone);
    // The lone copy holds the old entry and both imported ones, in ID order.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")),
        (QStringList { "舊資料", "匯入一", "匯入二" }));
    setDataDir(f.dir());
}

// A copy restoring or overwriting holds the lock alone for a moment; another
// copy opening then waits for it instead of refusing at once.
void TestReliability::openingWaitsOutAShortExclusiveHold()
{
    Fixture f;
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    const QString path = LedgerDatabase::filePath(QStringLiteral("Default"));
    // This test takes the exclusive lock on the database path itself and holds it.
    auto hold = DatabaseLock::tryLock(path, DatabaseLock::Exclusive);
    QVERIFY(hold);
    QElapsedTimer clock;
    clock.start();
    // hold is captured by reference and released after 800 ms, while open below is still waiting.
    std::thread release([&hold] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        hold.reset();
    });
    // open must block until the lock is released, not fail at once.
    LedgerDatabase::open(QStringLiteral("waiting"), path, false);
    const qint64 waited = clock.elapsed();
    // The thread is joined before hold leaves scope, because it refers to hold.
    release.join();
    LedgerDatabase::close(QStringLiteral("waiting"));
    // The wait must be at least 700 ms. A release at 800 ms gives about 800, and the margin allows
    // for timer slack.
    QVERIFY2(waited >= 700, qPrintable(QString::number(waited)));
}

void TestReliability::secondCopyNeverReplacesAnOpenDatabase()
{
    Fixture f;
    // The first copy makes the database in an empty folder and confirms entries.
    QProcess *first = startChild({ QStringLiteral("serve"), f.dir(), kDate, QStringLiteral("3") });
    // The first copy makes the database in the empty folder and serves with 3 entries.
    const QByteArray said = waitReady(first);
    QVERIFY2(said.contains("ready\n"), said.constData());
    // The second one started before the settings file was there: a first run
    // too, and its user answers OK to the overwrite.
    QVERIFY(QFile::remove(f.path(QStringLiteral("ledger.ini"))));
    // The second start is a first run: nullopt for its input and OK to both message boxes.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
    MainWindow *second = f.start();
    const QStringList messages = f.dialogs.texts(QStringLiteral("message"));
    // Two message boxes are shown, and the second must contain the quoted in-use text.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].contains(QStringLiteral("另一個執行中的個人記帳簿正在使用")), qPrintable(messages[1]));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    // Both copies work on the one database, which holds the first one's entries.
    QCOMPARE(gridRows(second).size(), 3);
    // No "-replaced" backup exists, because the open database was never replaced.
    QVERIFY(!QDir(f.path(QStringLiteral("backups"))).exists()
        || QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*-replaced.db") }).isEmpty());
    // SIGTERM lets the first copy close normally, and it prints "closed".
    const QByteArray after = endChild(first, SIGTERM);
    QVERIFY2(after.contains("closed\n"), after.constData());
    // Exactly the first copy's three entries remain, in order.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")),
        (QStringList { "S n=1", "S n=2", "S n=3" }));
}

void TestReliability::fullDiskIsReportedAndLosesNothing()
{
    // A 1 MiB filesystem is used. The test is skipped, with the reason from why(), when it cannot
    // be mounted.
    SmallFilesystem disk(1024 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    Fixture f;
    setDataDir(disk.path());
    // The first run takes place on the small disk.
    MainWindow *form = firstRun(f);
    auto confirm = [&](const QString &price) {
        EntryDialog dialog(form->monthView(), form);
        dialog.prepareNew(QDate(2005, 10, 15));
        child<QLineEdit>(&dialog, "unitPriceEdit")->setText(price);
        // A 40-character summary makes each entry take more room.
        child<QLineEdit>(&dialog, "summaryEdit")->setText(QStringLiteral("摘要").repeated(20));
        runGuarded([&] { dialog.confirm(); });
        return dialog.result() == QDialog::Accepted;
    };
    // The first entry is written while there is still room.
    QVERIFY(confirm(QStringLiteral("35")));
    const auto before = snapshot(disk.path());
    // The snapshot is taken before the disk is filled, so it holds the one entry and the first-run
    // files.
    disk.fill();

    // An entry and the lists: each refused with a sentence that says what to do.
    QVERIFY(!confirm(QStringLiteral("36")));
    // An expense name is added and the lists applied, so list saving also meets the full disk.
    CategoryListsDialog *lists = form->categoryListsDialog();
    child<QLineEdit>(lists, "newNameEdit")->setText(QStringLiteral("房租"));
    runGuarded([&] {
        lists->addExpenseName();
        lists->applyLists();
    });
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    // Exactly two errors, one for the entry and one for the lists.
    QCOMPARE(errors.size(), 2);
    for (const QString &e : errors)
        QVERIFY2(e.contains(QStringLiteral("磁碟空間已滿")) && !e.contains(QStringLiteral("無法抓取列")), qPrintable(e));
    auto after = snapshot(disk.path());
    // The filler and Default.db are left out of the comparison; every other file must be unchanged
    // byte for byte.
    after.remove(QStringLiteral("filler"));
    after.remove(QStringLiteral("Default.db"));
    QMap<QString, QByteArray> kept = before;
    kept.remove(QStringLiteral("Default.db"));
    compareKept(kept, after);

    // Room again: the next start is a later run with the one entry.
    QVERIFY(QFile::remove(disk.path() + QStringLiteral("filler")));
    // Removing the filler makes room again, and the record of boxes is cleared for the restart.
    f.dialogs.shown.clear();
    form = f.start();
    // The restart shows no box at all.
    QCOMPARE(f.dialogs.shown.size(), 0);
    // The table holds only the entry written before the disk was filled.
    QCOMPARE(dbRows(f, QStringLiteral("SELECT 金額 FROM \"200510\"")), QStringList { QStringLiteral("35") });
}

namespace {
// Each value names one broken file or path that prepareBad sets up.
enum class Bad {
    IniGarbageLines,
    IniEmptySectionName,
    DatabaseNotSqlite,
    DatabaseMissing,
    DatabaseEmpty,
    DatabaseTruncated,
    MonthTableMissingColumn,
    ListUtf16,
    ListUndecodable,
    DataDirUnderFile,
    DirectoryForList,
    DirectoryForIni,
    DirectoryForDatabase,
};

// Writes a bad file into a ledger that is otherwise a later run's; returns the
// data directory to start in.
QString prepareBad(Fixture &f, Bad bad)
{
    const QString name = QStringLiteral("Default");
    // Builds a normal ledger with one old entry; most cases break one file of it afterwards.
    auto ledger = [&] {
        f.makeLedger(name, { kTable }, kTable);
        f.addEntry(kTable, QStringLiteral("2005-10-01"), QStringLiteral("支出"), QStringLiteral("早餐"),
            QStringLiteral("現金"), 45, 1, QStringLiteral("舊資料"));
    };
    switch (bad) {
    case Bad::IniGarbageLines:
        ledger();
        // Malformed lines surround a valid [Default] section, which is the only part that can be
        // read.
        f.writeFile(QStringLiteral("ledger.ini"),
            QByteArray("garbage without equals\r\n=no key\r\n[Default\r\n"
                       "\x01\x02\x7f\r\n[Default]\r\nMajorTable=200510\r\n"
                       "junk = after\r\n;comment\r\n"));
        break;
    case Bad::IniEmptySectionName:
        ledger();
        // A section with an empty name comes before the valid one.
        f.writeFile(
            QStringLiteral("ledger.ini"), QByteArray("[]\r\nMajorTable=200510\r\n[Default]\r\nMajorTable=200510\r\n"));
        break;
    case Bad::DatabaseNotSqlite:
        ledger();
        // The explicit length of 30 keeps the embedded NUL bytes, which a plain C-string
        // constructor would stop at.
        f.writeFile(QStringLiteral("Default.db"), QByteArray("Standard Jet DB\0\0\0 not ours", 30));
        break;
    case Bad::DatabaseMissing:
        ledger();
        QFile::remove(f.path(QStringLiteral("Default.db")));
        break;
    case Bad::DatabaseEmpty:
        ledger();
        f.writeFile(QStringLiteral("Default.db"), QByteArray());
        break;
    case Bad::DatabaseTruncated:
        ledger();
        // Only the first 1500 bytes of the database are kept.
        f.writeFile(QStringLiteral("Default.db"), f.readFile(QStringLiteral("Default.db")).left(1500));
        break;
    case Bad::MonthTableMissingColumn: {
        // The ledger is made with no month tables. kTable is then created by hand without its 摘要
        // column and given one row.
        f.makeLedger(name, {}, kTable);
        LedgerFile file(QStringLiteral("bad"));
        file.open(LedgerDatabase::filePath(name), true);
        const QString c = file.connection();
        execStatement(c,
            QStringLiteral("CREATE TABLE \"200510\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, 帳目名稱 TEXT, "
                           "日期 TEXT, 帳目類型 TEXT, 結帳方式 TEXT, 金額 INTEGER, 數量 INTEGER, 總計 INTEGER)"));
        execStatement(c,
            QStringLiteral("INSERT INTO \"200510\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計) "
                           "VALUES ('早餐', '2005-10-01', '支出', '現金', 45, 1, 45)"));
        file.close();
        break;
    }
    case Bad::ListUtf16: {
        ledger();
        // FF FE marks UTF-16 little-endian, and the raw UTF-16 code units follow it.
        QByteArray utf16("\xFF\xFE", 2);
        const QString text = QStringLiteral("早餐\r\n宵夜\r\n");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        f.writeFile(ListFiles::NameOut, utf16);
        break;
    }
    case Bad::ListUndecodable:
        ledger();
        // Neither UTF-8 nor Big5: 0x80 and 0xFF lead no character in either.
        f.writeFile(ListFiles::NameOut, QByteArray("\x80\xFF\xFF\x80\r\n\xFF\r\n"));
        break;
    case Bad::DataDirUnderFile:
        f.writeFile(QStringLiteral("plain"), QByteArray("a plain file"));
        // The returned data directory lies beneath a plain file, so it cannot be created.
        return f.dir() + QStringLiteral("plain/data");
    case Bad::DirectoryForList:
        // A directory stands where NameIn belongs, and no ledger is made.
        QDir(f.dir()).mkpath(ListFiles::NameIn + QStringLiteral("/inside"));
        break;
    case Bad::DirectoryForIni:
        QDir(f.dir()).mkpath(QStringLiteral("ledger.ini/inside"));
        break;
    case Bad::DirectoryForDatabase:
        ledger();
        QFile::remove(f.path(QStringLiteral("Default.db")));
        // The database file is replaced by a directory of the same name.
        QDir(f.dir()).mkpath(QStringLiteral("Default.db/inside"));
        break;
    }
    // Every case except DataDirUnderFile starts in the fixture's folder.
    return f.dir();
}
}

void TestReliability::badFileAtStart_data()
{
    QTest::addColumn<Bad>("bad");
    // Empty when start-up goes through without a box; else text the first box shown contains.
    QTest::addColumn<QString>("message");
    // What the entry dialog offers as expense item names afterwards (none: it cannot load them).
    QTest::addColumn<QStringList>("names");
    // Whether an entry is confirmed too (it is refused: the month table is not usable).
    QTest::addColumn<bool>("confirm");

    const QStringList defaults = ListFiles::defaults(ListFiles::NameOut);
    // Garbage lines pass without a box, and the default names are offered.
    QTest::addRow("settings file with garbage lines") << Bad::IniGarbageLines << QString() << defaults << false;
    QTest::addRow("settings file whose first section has no name")
        << Bad::IniEmptySectionName << QStringLiteral("資料庫名稱") << defaults << false;
    QTest::addRow("database file that is not SQLite")
        << Bad::DatabaseNotSqlite << QStringLiteral("不是本程式的資料庫") << defaults << false;
    QTest::addRow("settings file naming a missing database")
        << Bad::DatabaseMissing << QStringLiteral("找不到資料庫檔案") << defaults << false;
    // An empty database file starts up, and its message names the month table; the entry is then
    // refused.
    QTest::addRow("empty database file") << Bad::DatabaseEmpty << QStringLiteral("200510") << defaults << true;
    QTest::addRow("truncated database file") << Bad::DatabaseTruncated << QStringLiteral("資料庫") << defaults << false;
    QTest::addRow("month table without its summary column")
        << Bad::MonthTableMissingColumn << QStringLiteral("摘要") << defaults << true;
    // A UTF-16 list is read without a box, and its two names are offered.
    QTest::addRow("list file in UTF-16") << Bad::ListUtf16 << QString()
                                         << QStringList { QStringLiteral("早餐"), QStringLiteral("宵夜") } << false;
    // An undecodable list names its file in the box, and no names are offered.
    QTest::addRow("list file in no known encoding")
        << Bad::ListUndecodable << QStringLiteral("NameOut") << QStringList() << false;
    QTest::addRow("data directory under a plain file")
        << Bad::DataDirUnderFile << QStringLiteral("無法") << QStringList() << false;
    QTest::addRow("directory where a list file belongs")
        << Bad::DirectoryForList << QStringLiteral("NameIn") << QStringList() << false;
    QTest::addRow("directory where the settings file belongs")
        << Bad::DirectoryForIni << QStringLiteral("ledger.ini") << QStringList() << false;
    // Although the database path is a directory, the list files are fine, so the defaults are
    // still offered.
    QTest::addRow("directory where the database belongs")
        << Bad::DirectoryForDatabase << QStringLiteral("Default.db") << defaults << false;
}

void TestReliability::badFileAtStart()
{
    QFETCH(Bad, bad);
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    QFETCH(bool, confirm);

    Fixture f;
    const QString dir = prepareBad(f, bad);
    setDataDir(dir);
    // Snapshot taken after the bad file is in place. Everything in it must survive start-up byte
    // for byte.
    const auto before = snapshot(f.dir());

    MainWindow *form = f.start();
    // Each reader of the list files the user reaches next.
    std::unique_ptr<EntryDialog> dialog(new EntryDialog(form->monthView(), form));
    // prepareNew fills the name box from the list files.
    runGuarded([&] { dialog->prepareNew(QDate(2005, 10, 15)); });
    QStringList offered;
    auto *box = child<QComboBox>(dialog.get(), "nameBox");
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    if (confirm) {
        child<QLineEdit>(dialog.get(), "unitPriceEdit")->setText(QStringLiteral("35"));
        runGuarded([&] { dialog->confirm(); });
        // When confirm is set, the entry must be refused, not stored in a table that cannot hold
        // it.
        QVERIFY(dialog->result() != QDialog::Accepted);
    }
    dialog.reset();

    QStringList boxes;
    // Input prompts are left out; only message and error boxes are checked.
    for (const auto &s : f.dialogs.shown)
        if (s.kind != QStringLiteral("input"))
            boxes << s.text;
    if (message.isEmpty()) {
        QCOMPARE(boxes, QStringList());
    } else {
        // The first box names the problem; any that follow (readers of what could not be set up) are clear too.
        QVERIFY2(!boxes.isEmpty(), "no message was shown");
        // The first box must contain the row's text, and each box must contain Chinese characters.
        QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
        for (const QString &text : boxes)
            QVERIFY2(hasChinese(text), qPrintable(text));
    }
    QCOMPARE(offered, names);
    // Start-up and the entry dialog changed nothing that existed before.
    compareKept(before, snapshot(f.dir()));

    // Closing the program writes nothing either; a later run adds no file but its daily backup.
    f.start();
    // The restart changed nothing that existed before either.
    compareKept(before, snapshot(f.dir()));
    // A missing ledger.ini takes the "<dir>" default, so this runs only when the settings file was
    // a regular file. After dropping paths under backups, the set of paths must equal the one
    // before.
    if (before.value(QStringLiteral("ledger.ini"), "<dir>") != "<dir>") {
        QStringList added = snapshot(f.dir()).keys();
        added.removeIf([](const QString &k) { return k.startsWith(QStringLiteral("backups")); });
        QCOMPARE(added, before.keys());
    }
}

namespace {
// Fields of one entry; a null text leaves the field as the dialog has it.
struct EntryCase {
    // Default values for a normal entry; each row overrides one field.
    QString amount = QStringLiteral("35");
    QString quantity = QStringLiteral("1");
    QString summary = QStringLiteral("摘要");
    QString name {}; // the only expense item name in the list file
    QString method {}; // the only expense method in the list file
};
}
// Q_DECLARE_METATYPE lets a QTest data column hold EntryCase values.
Q_DECLARE_METATYPE(EntryCase)

void TestReliability::entryDialogInput_data()
{
    QTest::addColumn<EntryCase>("input");
    // The month table: 200510 (first run, summary 40) or 200511 (later run, summary 100).
    QTest::addColumn<QString>("table");
    // Stored: the row as read back ("name|type|method|amount|quantity|total|summary"); refused: empty.
    QTest::addColumn<QString>("row");
    // Refused: text the message contains.
    QTest::addColumn<QString>("message");

    // Repeats unit n times; for example, ("字", 41) gives 41 characters.
    auto text = [](const QString &unit, int n) { return unit.repeated(n); };
    auto stored = [](const EntryCase &c, const QString &amount, const QString &quantity, const QString &total) {
        // Builds the expected row text. A null name or method falls back to 早餐 or 現金, and the type
        // is always 支出.
        return QStringLiteral("%1|支出|%2|%3|%4|%5|%6")
            .arg(c.name.isNull() ? QStringLiteral("早餐") : c.name,
                c.method.isNull() ? QStringLiteral("現金") : c.method, amount, quantity, total, c.summary);
    };
    // ok adds a row that is expected to be stored; refused adds one with an empty row and the text
    // the message must contain.
    auto ok = [&](const char *tag, EntryCase c, const QString &table, const QString &amount, const QString &quantity,
                  const QString &total) {
        QTest::addRow("%s", tag) << c << table << stored(c, amount, quantity, total) << QString();
    };
    auto refused = [](const char *tag, EntryCase c, const QString &table, const QString &message) {
        QTest::addRow("%s", tag) << c << table << QString() << message;
    };
    const QString first = QStringLiteral("200510");
    const QString later = QStringLiteral("200511");

    // Unit price.
    refused("price empty", { .amount = QStringLiteral("") }, first, QStringLiteral("請輸入帳目單價"));
    refused("price blanks", { .amount = QStringLiteral("  ") }, first, QStringLiteral("帳目單價"));
    refused("price with a leading blank", { .amount = QStringLiteral(" 35") }, first, QStringLiteral("帳目單價"));
    refused("price letters", { .amount = QStringLiteral("abc") }, first, QStringLiteral("帳目單價"));
    refused("price decimal", { .amount = QStringLiteral("12.5") }, first, QStringLiteral("帳目單價"));
    refused("price exponent", { .amount = QStringLiteral("1e3") }, first, QStringLiteral("帳目單價"));
    refused("price hexadecimal", { .amount = QStringLiteral("0x10") }, first, QStringLiteral("帳目單價"));
    // Full-width digits are accepted and stored as plain 35.
    ok("price full-width digits", { .amount = QStringLiteral("３５") }, first, "35", "1", "35");
    refused("price sign only", { .amount = QStringLiteral("-") }, first, QStringLiteral("帳目單價"));
    refused(
        "price one past the largest", { .amount = QStringLiteral("2147483648") }, first, QStringLiteral("帳目單價"));
    refused(
        "price one past the smallest", { .amount = QStringLiteral("-2147483649") }, first, QStringLiteral("帳目單價"));
    refused(
        "price far too large", { .amount = QStringLiteral("99999999999999999999") }, first, QStringLiteral("帳目單價"));
    refused("price with SQL", { .amount = QStringLiteral("1; DROP TABLE \"200510\"; --") }, first,
        QStringLiteral("帳目單價"));
    refused("price with a tab", { .amount = QStringLiteral("3\t5") }, first, QStringLiteral("帳目單價"));
    // A leading plus sign is accepted and dropped when stored.
    ok("price with a plus sign", { .amount = QStringLiteral("+35") }, first, "35", "1", "35");
    ok("price negative", { .amount = QStringLiteral("-35") }, first, "-35", "1", "-35");
    ok("price zero", { .amount = QStringLiteral("0") }, first, "0", "1", "0");
    ok("price leading zeros", { .amount = QStringLiteral("007") }, first, "7", "1", "7");
    ok("price largest", { .amount = QStringLiteral("2147483647") }, first, "2147483647", "1", "2147483647");
    ok("price smallest", { .amount = QStringLiteral("-2147483648") }, first, "-2147483648", "1", "-2147483648");

    // Quantity and the total.
    refused("quantity empty", { .quantity = QStringLiteral("") }, first, QStringLiteral("請輸入數量"));
    refused("quantity blank", { .quantity = QStringLiteral(" ") }, first, QStringLiteral("數量"));
    refused("quantity letters", { .quantity = QStringLiteral("two") }, first, QStringLiteral("數量"));
    refused("quantity decimal", { .quantity = QStringLiteral("1.5") }, first, QStringLiteral("數量"));
    refused(
        "quantity one past the largest", { .quantity = QStringLiteral("2147483648") }, first, QStringLiteral("數量"));
    // 2 × 1073741824 = 2147483648, one past the largest int, so the total is refused even though
    // both fields are valid on their own.
    refused("total past the largest", { .amount = QStringLiteral("2"), .quantity = QStringLiteral("1073741824") },
        first, QStringLiteral("總計"));
    // -3 × 1073741824 = -3221225472, which is below the smallest int.
    refused("total past the smallest", { .amount = QStringLiteral("-3"), .quantity = QStringLiteral("1073741824") },
        first, QStringLiteral("總計"));
    // -2 × 1073741824 = -2147483648, exactly the smallest int, so it is stored.
    ok("total at the smallest", { .amount = QStringLiteral("-2"), .quantity = QStringLiteral("1073741824") }, first,
        "-2", "1073741824", "-2147483648");
    ok("quantity largest", { .amount = QStringLiteral("1"), .quantity = QStringLiteral("2147483647") }, first, "1",
        "2147483647", "2147483647");
    ok("quantity negative", { .quantity = QStringLiteral("-3") }, first, "35", "-3", "-105");
    ok("quantity zero", { .quantity = QStringLiteral("0") }, first, "35", "0", "0");

    // Summary.
    ok("summary empty", { .summary = QStringLiteral("") }, first, "35", "1", "35");
    ok("summary blanks", { .summary = QStringLiteral("   ") }, first, "35", "1", "35");
    ok("summary 40 characters in the first table", { .summary = text(QStringLiteral("字"), 40) }, first, "35", "1",
        "35");
    // 41 characters pass the first table's 40-character summary limit, and the message names 40.
    refused("summary 41 characters in the first table", { .summary = text(QStringLiteral("字"), 41) }, first,
        QStringLiteral("40"));
    // A later table allows 100 characters, so 41 fits; 101 is refused with 100 in the message.
    ok("summary 41 characters in a later table", { .summary = text(QStringLiteral("字"), 41) }, later, "35", "1", "35");
    ok("summary 100 characters in a later table", { .summary = text(QStringLiteral("a"), 100) }, later, "35", "1",
        "35");
    refused("summary 101 characters in a later table", { .summary = text(QStringLiteral("a"), 101) }, later,
        QStringLiteral("100"));
    // Each emoji is two UTF-16 units yet counts as one character, so 40 emoji fit the 40 limit and
    // 41 do not.
    ok("summary 40 emoji in the first table", { .summary = text(QStringLiteral("😀"), 40) }, first, "35", "1", "35");
    refused("summary 41 emoji in the first table", { .summary = text(QStringLiteral("😀"), 41) }, first,
        QStringLiteral("40"));
    ok("summary with quotes", { .summary = QStringLiteral("It's \"quoted\" 「引號」") }, first, "35", "1", "35");
    ok("summary with SQL", { .summary = QStringLiteral("'; DROP TABLE \"200510\"; --") }, first, "35", "1", "35");
    ok("summary with a newline", { .summary = QStringLiteral("a\r\nb") }, first, "35", "1", "35");
    ok("summary with a tab", { .summary = QStringLiteral("a\tb") }, first, "35", "1", "35");
    ok("summary with control characters", { .summary = QStringLiteral("a\x01\x1b b") }, first, "35", "1", "35");
    ok("summary outside Big5", { .summary = QStringLiteral("😀 ñ €") }, first, "35", "1", "35");
    ok("summary with a percent sign and %1", { .summary = QStringLiteral("100% %1 %2") }, first, "35", "1", "35");

    // Item name and method, as the list files give them.
    ok("name 10 characters", { .name = text(QStringLiteral("名"), 10) }, first, "35", "1", "35");
    // Names are limited to 10 characters, and the message names 10.
    refused("name 11 characters", { .name = text(QStringLiteral("名"), 11) }, first, QStringLiteral("10"));
    ok("name 10 emoji", { .name = text(QStringLiteral("😀"), 10) }, first, "35", "1", "35");
    ok("name with quotes", { .name = QStringLiteral("O'Brien\"s") }, first, "35", "1", "35");
    ok("name with SQL", { .name = QStringLiteral("';DROP--") }, first, "35", "1", "35");
    ok("name with a tab", { .name = QStringLiteral("a\tb") }, first, "35", "1", "35");
    // No name says nothing in any report: refused, with where to add names.
    refused("name empty", { .name = QStringLiteral("") }, first, QStringLiteral("個人設定"));
    ok("name whose Big5 bytes read as UTF-8", { .name = QStringLiteral("价") }, first, "35", "1", "35");
    ok("method 3 characters", { .method = QStringLiteral("信用卡") }, first, "35", "1", "35");
    // Methods are limited to 3 characters, and the message names 3.
    refused("method 4 characters", { .method = QStringLiteral("信用卡A") }, first, QStringLiteral("3"));
    ok("method 3 emoji", { .method = text(QStringLiteral("😀"), 3) }, first, "35", "1", "35");
    ok("method blank", { .method = QStringLiteral(" ") }, first, "35", "1", "35");
    ok("method whose Big5 bytes read as UTF-8", { .method = QStringLiteral("优") }, first, "35", "1", "35");
}

void TestReliability::entryDialogInput()
{
    QFETCH(EntryCase, input);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QString, message);

    Fixture f;
    MainWindow *form = firstRun(f);
    // The table a later run in November would add, with its wider summary.
    writeDirectly(form->document().connectionName(), [&](WriteTransaction &tx) {
        // Adds the 200511 table with the later, wider summary width.
        return LedgerDatabase::ensureMonthTable(tx, QStringLiteral("200511"), LedgerDatabase::kLaterSummaryWidth);
    });
    form->monthView().setMonthTable(table);
    // Each table gets one 收入 row dated the 2nd, formed as YYYY-MM-02 from the table name. The new
    // entry then follows an existing row.
    for (const QString &t : { kTable, QStringLiteral("200511") })
        f.addEntry(t, t.left(4) + u'-' + t.mid(4) + QStringLiteral("-02"), QStringLiteral("收入"),
            QStringLiteral("薪水"), QStringLiteral("匯款"), 30000, 1, QStringLiteral("其他列"));
    // A non-null name or method replaces its list file with that one item, so the dialog offers
    // nothing else.
    if (!input.name.isNull())
        ListFiles::save(ListFiles::NameOut, { input.name });
    if (!input.method.isNull())
        ListFiles::save(ListFiles::MethOut, { input.method });
    // The record of boxes is cleared so only this confirm's boxes are checked.
    f.dialogs.shown.clear();

    const QString select
        = QStringLiteral("SELECT 帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM %1 ORDER BY ID")
              .arg(LedgerDatabase::quoted(table));
    const QStringList rowsBefore = f.rows(select);
    const auto filesBefore = snapshot(f.dir());

    EntryDialog dialog(form->monthView(), form);
    // The entry is dated the 20th of the table's month, and the date check below expects the same
    // day.
    dialog.prepareNew(QDate(table.left(4).toInt(), table.mid(4).toInt(), 20));
    const QList<QPair<const char *, QString>> typed
        = { { "unitPriceEdit", input.amount }, { "quantityEdit", input.quantity }, { "summaryEdit", input.summary } };
    for (const auto &[edit, text] : typed)
        child<QLineEdit>(&dialog, edit)->setText(text);
    // runGuarded runs confirm; a refused entry shows its box without ending the test.
    runGuarded([&] { dialog.confirm(); });

    const QStringList rowsAfter = f.rows(select);
    // For a stored entry: no box, the dialog accepted, earlier rows unchanged, exactly one new row
    // matching row, and the dated 20th.
    if (!row.isEmpty()) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")) + f.dialogs.texts(QStringLiteral("message")), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rowsAfter.mid(0, rowsBefore.size()), rowsBefore);
        QCOMPARE(rowsAfter.size(), rowsBefore.size() + 1);
        QCOMPARE(rowsAfter.last(), row);
        QCOMPARE(
            f.rows(QStringLiteral("SELECT 日期 FROM %1 ORDER BY ID DESC LIMIT 1").arg(LedgerDatabase::quoted(table))),
            QStringList { QDate(table.left(4).toInt(), table.mid(4).toInt(), 20).toString(Qt::ISODate) });
    } else {
        // For a refused entry: exactly one box with Chinese text and the row's message, no change
        // to the rows, and the typed fields still there.
        const QStringList shown = f.dialogs.texts(QStringLiteral("error")) + f.dialogs.texts(QStringLiteral("message"));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(hasChinese(shown.first()) && shown.first().contains(message), qPrintable(shown.first()));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(rowsAfter, rowsBefore);
        // The dialog keeps everything as typed for another try.
        for (const auto &[edit, text] : typed)
            QCOMPARE(child<QLineEdit>(&dialog, edit)->text(), text);
    }
    // The table list is unchanged: text that looks like SQL dropped no table and added none.
    QCOMPARE(f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT IN ('變更紀錄', '列識別') "
                                    "ORDER BY name")),
        (QStringList { QStringLiteral("200510"), QStringLiteral("200511"), QStringLiteral("sqlite_sequence") }));
    QMap<QString, QByteArray> filesAfter = snapshot(f.dir());
    // Default.db changes with the new row, so it is left out; every other file must be unchanged.
    filesAfter.remove(QStringLiteral("Default.db"));
    QMap<QString, QByteArray> kept = filesBefore;
    kept.remove(QStringLiteral("Default.db"));
    compareKept(kept, filesAfter);
}

void TestReliability::settingsDialogInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("methods"); // the settlement-method page, else the item-name page
    QTest::addColumn<bool>("added");
    // Text every box shown contains; empty: no box. A name no entry could store is not added.
    QTest::addColumn<QString>("message");

    // The text that every refusal of a name too long to store contains.
    const QString tooLong = QStringLiteral("記帳時無法存入");
    QTest::addRow("empty") << QString() << false << true << QString();
    QTest::addRow("blanks") << QStringLiteral("   ") << false << true << QString();
    // "-2147483649" is 11 characters, one over the 10-character name limit.
    QTest::addRow("digits and signs") << QStringLiteral("-2147483649") << false << false << tooLong;
    QTest::addRow("name 10 characters") << QStringLiteral("名").repeated(10) << false << true << QString();
    QTest::addRow("name 11 characters") << QStringLiteral("名").repeated(11) << false << false << tooLong;
    // 信用卡 is in the default list already, and a list holds a name once.
    QTest::addRow("method 3 characters") << QStringLiteral("悠遊卡") << true << true << QString();
    QTest::addRow("method 4 characters") << QStringLiteral("信用卡A") << true << false << tooLong;
    // 5000 characters, far past any list limit.
    QTest::addRow("very long") << QStringLiteral("長").repeated(5000) << false << false << tooLong;
    QTest::addRow("quotes") << QStringLiteral("O'B\"「」") << false << true << QString();
    // Longer than 10 characters, so it is refused for length whatever its content.
    QTest::addRow("SQL") << QStringLiteral("'; DROP TABLE \"200510\"; --") << false << false << tooLong;
    QTest::addRow("tab") << QStringLiteral("a\tb") << true << true << QString();
    QTest::addRow("control character") << QStringLiteral("a\x1b") << true << true << QString();
    QTest::addRow("emoji") << QStringLiteral("😀😀") << true << true << QString();
    QTest::addRow("Big5 bytes that read as UTF-8") << QStringLiteral("价") << true << true << QString();
    // A leading byte-order mark does not stop the name from being added.
    QTest::addRow("byte-order mark first") << QStringLiteral("\xFEFF早餐") << false << true << QString();
    // Newline, carriage return and NUL are refused with 換行 in the message.
    QTest::addRow("newline") << QStringLiteral("a\nb") << false << false << QStringLiteral("換行");
    QTest::addRow("carriage return") << QStringLiteral("a\rb") << true << false << QStringLiteral("換行");
    QTest::addRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << true << false
                         << QStringLiteral("換行");
}

void TestReliability::settingsDialogInput()
{
    QFETCH(QString, text);
    QFETCH(bool, methods);
    QFETCH(bool, added);
    QFETCH(QString, message);

    Fixture f;
    MainWindow *form = firstRun(f);
    const auto before = snapshot(f.dir());
    CategoryListsDialog *dialog = settingsDialog();
    QVERIFY(dialog);
    // Both sides of the page: the expense list by <<<, the income list by >>>.
    const QString expenseFile = methods ? ListFiles::MethOut : ListFiles::NameOut;
    const QString incomeFile = methods ? ListFiles::MethIn : ListFiles::NameIn;
    // The text goes into the edit of the chosen page.
    child<QLineEdit>(dialog, methods ? "newMethodEdit" : "newNameEdit")->setText(text);
    // The text is added to both sides, expense and income, so each list file of the page is tried.
    runGuarded([&] {
        if (methods) {
            dialog->addExpenseMethod();
            dialog->addIncomeMethod();
        } else {
            dialog->addExpenseName();
            dialog->addIncomeName();
        }
    });
    // applyLists writes whatever the two adds left in the lists.
    runGuarded([&] { dialog->applyLists(); });

    const QStringList shown = f.dialogs.texts(QStringLiteral("error")) + f.dialogs.texts(QStringLiteral("message"));
    if (message.isEmpty()) {
        QCOMPARE(shown, QStringList());
    } else {
        // A refusal shows two boxes, one for each side.
        QCOMPARE(shown.size(), 2);
        for (const QString &m : shown)
            QVERIFY2(hasChinese(m) && m.contains(message), qPrintable(m));
    }
    const auto after = snapshot(f.dir());
    for (const QString &file : kListFiles) {
        QStringList expected = ListFiles::defaults(file);
        // When added is set, the page's two files gain the text after their defaults; every other
        // file keeps its defaults.
        if (added && (file == expenseFile || file == incomeFile))
            expected << text;
        QCOMPARE(ListFiles::load(file), expected);
        // A file that kept its defaults must also be unchanged byte for byte.
        if (expected == ListFiles::defaults(file))
            QCOMPARE(after[file], before[file]);
    }
    // The settings file and the database are not touched by list edits.
    QCOMPARE(after[QStringLiteral("ledger.ini")], before[QStringLiteral("ledger.ini")]);
    QCOMPARE(after[QStringLiteral("Default.db")], before[QStringLiteral("Default.db")]);

    // A fresh dialog, as at the next start, reads back exactly what was saved.
    CategoryListsDialog again(form->document());
    // A new dialog loads from the files, and its expense list must match what was saved.
    runGuarded([&] { again.loadLists(); });
    auto *box = child<QListWidget>(&again, methods ? "expenseMethodList" : "expenseNameList");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->item(i)->text();
    QCOMPARE(items, ListFiles::load(expenseFile));
}

void TestReliability::settingsKeepListFilesTheyCouldNotRead()
{
    Fixture f;
    MainWindow *form = firstRun(f);
    // Read second: the lists after it in the load order are not read either.
    const QByteArray unreadable("\x80\xFF\xFF\x80\r\n", 6);
    // NameIn is made unreadable; per the comment above, the lists after it in the load order are
    // not read either.
    f.writeFile(ListFiles::NameIn, unreadable);
    const auto before = snapshot(f.dir());
    f.dialogs.shown.clear();
    CategoryListsDialog dialog(form->document());
    runGuarded([&] { dialog.loadLists(); });
    // Loading shows one error, and it names NameIn.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")).size(), 1);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).first().contains(ListFiles::NameIn));

    // 套用 writes the list that was read and keeps the files it could not show.
    runGuarded([&] { dialog.applyLists(); });
    // Applying adds no error and writes no file the dialog could not show.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")).size(), 1);
    compareKept(before, snapshot(f.dir()));

    // An item added to a list whose file could not be read is not saved over it; nothing is.
    child<QLineEdit>(&dialog, "newNameEdit")->setText(QStringLiteral("房租"));
    // The name is added to both expense and income; the income side's file is the one that could
    // not be read.
    runGuarded([&] {
        dialog.addExpenseName();
        dialog.addIncomeName();
    });
    // saveAndClose refuses, and its error is the second one shown.
    runGuarded([&] { dialog.saveAndClose(); });
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[1].contains(ListFiles::NameIn) && hasChinese(errors[1]), qPrintable(errors[1]));
    // The dialog stays open, and every file is unchanged.
    QVERIFY(dialog.result() != QDialog::Accepted);
    compareKept(before, snapshot(f.dir()));

    // Once the file is readable again, 取消 reads it and saving works as before.
    f.writeFile(ListFiles::NameIn, listBytes({ QStringLiteral("薪水") }));
    // reloadLists reads the fixed file, which drops 房租 typed earlier.
    runGuarded([&] { dialog.reloadLists(); });
    child<QLineEdit>(&dialog, "newNameEdit")->setText(QStringLiteral("獎金"));
    runGuarded([&] {
        dialog.addIncomeName();
        dialog.saveAndClose();
    });
    // No new error appears once the file can be read.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")).size(), 2);
    // NameIn holds its new item after the item read from the file.
    QCOMPARE(ListFiles::load(ListFiles::NameIn), (QStringList { QStringLiteral("薪水"), QStringLiteral("獎金") }));
    // MethIn was never edited, so it keeps its defaults.
    QCOMPARE(ListFiles::load(ListFiles::MethIn), ListFiles::defaults(ListFiles::MethIn));
}

// QTEST_MAIN provides main and runs each private slot, with its data rows, in declaration order.
QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
