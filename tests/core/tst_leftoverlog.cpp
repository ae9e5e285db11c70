// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/store/Backups.h"
#include "core/store/DatabaseLock.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/LedgerSetup.h"
#include "core/store/LeftoverLog.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <memory>
#include <sys/stat.h>

// A log left beside a database is replayed by SQLite the moment it opens the
// file, whatever copy of the file the log belongs to: before that, both files
// go into the backups folder as they are.
namespace {
// The one month table every ledger here is made with, also used as its current table.
const QString kTable = QStringLiteral("200510");

// The bytes of the database and of its log as they were before anything opened them, kept so that
// later copies can be compared byte for byte.
struct Scene {
    QByteArray database;
    QByteArray log;
};

// A single insert of an entry that only the other copy's log will hold.
const QStringList kAnotherEntry
    = { QStringLiteral("INSERT INTO \"200510\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                       "VALUES ('早餐', '2005-10-02', '支出', '現金', 50, 1, 50, '只在另一份')") };

// A good ledger and, beside it, the log of another copy of its file: that copy
// made its changes (by default an entry the ledger lacks), while the ledger got
// an entry of its own.
Scene ledgerWithAnotherCopysLog(DataFixture &f, const QStringList &changes = kAnotherEntry)
{
    // Order matters: the entry added first is in both copies, the log is captured next, and the
    // entry added after it is in this file only, so the file and the log disagree.
    f.makeLedger(QStringLiteral("Default"), { kTable }, kTable);
    f.addEntry(kTable, QStringLiteral("2005-10-01"), QStringLiteral("收入"), QStringLiteral("薪水"),
        QStringLiteral("匯款"), 32000, 1, QStringLiteral("兩份都有"));
    const QByteArray log = f.logOfAnotherCopy(changes);
    f.addEntry(kTable, QStringLiteral("2005-10-03"), QStringLiteral("支出"), QStringLiteral("午餐"),
        QStringLiteral("現金"), 90, 1, QStringLiteral("只在這份"));
    // Written under the database's name with "-wal", so SQLite would find it and replay it on the
    // next open.
    f.writeFile(QStringLiteral("Default.db-wal"), log);
    // The database is read only after the log has been placed, and before any open.
    return { f.readFile(QStringLiteral("Default.db")), log };
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields "missing", so it never compares equal to expected bytes,
    // not even to an empty log.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

int modeOf(const QString &path)
{
    struct stat st { };
    // Masking with 07777 keeps only the permission bits, including setuid, setgid and sticky; -1
    // means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList filesIn(const QString &dir)
{
    // Hidden and system files are listed too, so no leftover file can escape the comparisons.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A setup view that accepts every suggestion and confirmation unasked and records each text it is
// told, so tests can search the notices.
struct QuietView : SetupView {
    QStringList told;
    void showDatabaseName(const QString &) override { }
    void setCaption(const QString &) override { }
    QString askText(const QString &, const QString &, const QString &suggested) override { return suggested; }
    bool confirm(const QString &, const QString &) override { return true; }
    void tell(const QString &text, const QString &, Notice) override { told << text; }
};
}

class TestLeftoverLog : public QObject {
    Q_OBJECT
private slots:
    void keptAsFoundBeforeTheLogIsReplayed_data()
    {
        // The index file is optional; both cases must be copied faithfully.
        QTest::addColumn<bool>("withIndex");
        QTest::addRow("log") << false;
        QTest::addRow("log and its index") << true;
    }
    void keptAsFoundBeforeTheLogIsReplayed()
    {
        QFETCH(bool, withIndex);
        DataFixture f;
        const Scene scene = ledgerWithAnotherCopysLog(f);
        QVERIFY(!scene.log.isEmpty());
        // A fill pattern that cannot be mistaken for anything else, checked byte for byte in the
        // copy.
        const QByteArray index(32768, '\x5a');
        if (withIndex)
            f.writeFile(QStringLiteral("Default.db-shm"), index);

        LedgerFile file(QStringLiteral("t"));
        file.open(f.path(QStringLiteral("Default.db")), false);
        // The copy's path is taken before close; it must be non-empty because a leftover log was
        // found.
        const QString copy = file.leftoverLogCopy();
        file.close();
        QVERIFY(!copy.isEmpty());

        // Exactly one backup is expected, and it is the leftover copy just made, of the leftover
        // kind.
        const QList<Backups::Backup> backups = Backups::list(f.path(QStringLiteral("Default.db")));
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups[0].path, copy);
        QCOMPARE(backups[0].kind, Backups::Kind::LeftoverLog);
        QVERIFY2(Backups::label(backups[0]).contains(QStringLiteral("開啟時留有記錄檔")), qPrintable(copy));
        // The list reads the database file alone and leaves the log as it is.
        QVERIFY2(
            Backups::describe(backups[0]).endsWith(QStringLiteral("2 筆")), qPrintable(Backups::describe(backups[0])));

        // The copy holds the database and log as found, so the open replayed nothing into the
        // copy's sources.
        QCOMPARE(bytesOf(copy), scene.database);
        QCOMPARE(bytesOf(copy + QStringLiteral("-wal")), scene.log);
        QCOMPARE(QFileInfo::exists(copy + QStringLiteral("-shm")), withIndex);
        if (withIndex)
            QCOMPARE(bytesOf(copy + QStringLiteral("-shm")), index);
        // The backups folder must hold exactly the copied database and "-wal" file, plus "-shm"
        // when an index was there, and nothing else.
        QStringList expected = { QFileInfo(copy).fileName(), QFileInfo(copy).fileName() + QStringLiteral("-wal") };
        if (withIndex)
            expected << QFileInfo(copy).fileName() + QStringLiteral("-shm");
        // Sorted so the list matches the name order of the directory listing.
        expected.sort();
        const QString folder = Backups::folder(f.path(QStringLiteral("Default.db")));
        QCOMPARE(filesIn(folder), expected);
        for (const QString &name : expected)
            QCOMPARE(modeOf(folder + name), 0600);

        // The notice must name the original database and log and both of their copies, written
        // with the platform's separators.
        const QString notice = LeftoverLog::notice(f.path(QStringLiteral("Default.db")), copy);
        for (const QString &path : { f.path(QStringLiteral("Default.db")), f.path(QStringLiteral("Default.db-wal")),
                 copy, copy + QStringLiteral("-wal") })
            QVERIFY2(notice.contains(QDir::toNativeSeparators(path)), qPrintable(path));
    }

    // The start says where the files went, also when the log leaves the
    // database unreadable at once (here its schema).
    void startNamesBothFilesAndTheCopy_data()
    {
        // opens tells whether the file is expected to be open once setup has run.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("opens");
        QTest::addRow("an entry") << kAnotherEntry << true;
        // These changes rewrite the table's stored CREATE statement into one that cannot be
        // parsed, so the database cannot be read once the log is replayed.
        QTest::addRow("a schema the ledger cannot read") << QStringList { QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE (' WHERE name = '200510'") }
                                                         << false;
    }
    void startNamesBothFilesAndTheCopy()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, opens);
        DataFixture f;
        QVERIFY(!ledgerWithAnotherCopysLog(f, changes).log.isEmpty());
        IniFile ini(settingsPath());
        QuietView view;
        LedgerFile file(QStringLiteral("t"));
        QString said;
        // Setup either succeeds, with its notices in the view, or throws a DatabaseError; in both
        // cases the same four paths must be in what was said.
        try {
            LedgerSetup(ini, view, file).start(kTable);
            said = view.told.join(u'\n');
        } catch (const DatabaseError &e) {
            said = e.message();
        }
        QCOMPARE(file.isOpen(), opens);
        const QString database = f.path(QStringLiteral("Default.db"));
        // Even when opening failed, the copy was already made and its path is kept.
        const QString copy = file.leftoverLogCopy();
        QVERIFY(!copy.isEmpty());
        for (const QString &path : { database, database + QStringLiteral("-wal"), copy, copy + QStringLiteral("-wal") })
            QVERIFY2(said.contains(QDir::toNativeSeparators(path)), qPrintable(said));
    }

    // Nothing to replay, or a log that a running copy of the program writes to.
    void nothingKeptWithoutALeftover_data()
    {
        QTest::addColumn<QString>("log");
        // "none" removes the log, "empty" leaves it with no bytes, and "held" keeps it under a
        // shared lock as a running copy would hold it.
        QTest::addRow("no log") << "none";
        QTest::addRow("an empty log") << "empty";
        QTest::addRow("the log of a copy that has the database open") << "held";
    }
    void nothingKeptWithoutALeftover()
    {
        QFETCH(QString, log);
        DataFixture f;
        ledgerWithAnotherCopysLog(f);
        const QString database = f.path(QStringLiteral("Default.db"));
        if (log == QStringLiteral("none"))
            QVERIFY(QFile::remove(database + QStringLiteral("-wal")));
        else if (log == QStringLiteral("empty"))
            f.writeFile(QStringLiteral("Default.db-wal"), QByteArray());
        // The lock lives until the end of the test, so it is held through the open below.
        std::unique_ptr<DatabaseLock> running;
        if (log == QStringLiteral("held"))
            running = DatabaseLock::tryLock(database, DatabaseLock::Shared);

        LedgerFile file(QStringLiteral("t"));
        file.open(database, false);
        // In every case no copy is made, the file opens normally, and the backups folder is not
        // even created.
        QCOMPARE(file.leftoverLogCopy(), QString());
        QVERIFY(file.isOpen());
        QVERIFY(!QFileInfo::exists(Backups::folder(database)));
    }

    // The copy cannot be made: the database is not opened, so SQLite replays
    // nothing; both files stay as they were, nothing half-made is left, and
    // the message says so.
    void failedCopyLeavesBothFilesAndTells_data()
    {
        // Two ways to make the copy fail: the folder cannot be made, or writing runs out of room.
        QTest::addColumn<QString>("obstacle");
        QTest::addRow("a file where the backups folder goes") << "file";
        QTest::addRow("a full disk") << "full";
    }
    void failedCopyLeavesBothFilesAndTells()
    {
        QFETCH(QString, obstacle);
        DataFixture f;
        const Scene scene = ledgerWithAnotherCopysLog(f);
        const QString database = f.path(QStringLiteral("Default.db"));
        if (obstacle == QStringLiteral("file"))
            f.writeFile(QStringLiteral("backups"), "not a folder");
        // The directory as it stands before the open, to prove afterwards that nothing was added
        // to it or taken from it.
        const QStringList before = filesIn(f.dir());

        LedgerFile file(QStringLiteral("t"));
        QString message;
        {
            // The size limit is scoped to this block so it is lifted before the checks below read
            // files.
            std::unique_ptr<FileSizeLimit> full;
            if (obstacle == QStringLiteral("full"))
                full = std::make_unique<FileSizeLimit>(4096);
            try {
                file.open(database, false);
            } catch (const Exception &e) {
                message = e.message();
            }
        }
        // The copy failed, so the database stays closed and SQLite never saw the log.
        QVERIFY(!file.isOpen());
        for (const QString &path : { database, database + QStringLiteral("-wal") })
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // The message must also say that the database was not opened and that both files were left
        // as they were.
        QVERIFY2(message.contains(QStringLiteral("資料庫沒有開啟，兩個檔案都保持原樣")), qPrintable(message));
        QCOMPARE(bytesOf(database), scene.database);
        QCOMPARE(bytesOf(database + QStringLiteral("-wal")), scene.log);
        // Same listing as before: no half-made copy and no new file beside the database.
        QCOMPARE(filesIn(f.dir()), before);
        if (obstacle == QStringLiteral("full"))
            QCOMPARE(filesIn(Backups::folder(database)), QStringList());
    }

    // A log whose database is gone (deleted, or not copied along): a later
    // run names it and changes nothing; a new book made at the path first
    // sets it aside, and does not take its entries as its own.
    void strayLogWithoutItsDatabase_data()
    {
        QTest::addColumn<bool>("withIndex");
        QTest::addRow("log") << false;
        QTest::addRow("log and its index") << true;
    }
    void strayLogWithoutItsDatabase()
    {
        QFETCH(bool, withIndex);
        DataFixture f;
        const Scene scene = ledgerWithAnotherCopysLog(f);
        QVERIFY(!scene.log.isEmpty());
        const QString database = f.path(QStringLiteral("Default.db"));
        // Only the database is removed; its log stays behind.
        QVERIFY(QFile::remove(database));
        if (withIndex)
            f.writeFile(QStringLiteral("Default.db-shm"), QByteArray(32768, '\0'));
        QStringList strays = { database + QStringLiteral("-wal") };
        if (withIndex)
            strays << database + QStringLiteral("-shm");

        IniFile ini(settingsPath());
        QuietView view;
        {
            // Scoped so this first LedgerFile is gone before the second run opens the path.
            LedgerFile file(QStringLiteral("t"));
            try {
                LedgerSetup(ini, view, file).start(kTable);
                // Reaching here means start returned normally, which must not happen without a
                // database.
                QFAIL("a database that is not there was opened");
            } catch (const DatabaseError &e) {
                for (const QString &path : strays)
                    QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            }
            // Failing must not create a database at the path, nor touch the stray log.
            QVERIFY(!QFileInfo::exists(database));
            QCOMPARE(bytesOf(strays.first()), scene.log);
        }

        // A first run makes a new book with the same name.
        QVERIFY(QFile::remove(settingsPath()));
        LedgerFile file(QStringLiteral("t"));
        LedgerSetup(ini, view, file).start(kTable);
        QVERIFY(file.isOpen());
        // Setup must tell where the strays were and where they were moved to.
        const QString told = view.told.join(u'\n');
        for (const QString &path : strays)
            QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(Backups::folder(database))), qPrintable(told));
        // The new book's month table is empty: the stray log's entries were not replayed into it.
        QCOMPARE(LedgerDatabase::firstRow(file.connection(), QStringLiteral("SELECT count(*) FROM \"200510\"")),
            QVariantList { 0 });
        file.close();
        // Read after close: the backups folder holds as many files as there were strays, one of
        // them a "-wal" file with the original log's bytes.
        const QStringList kept = filesIn(Backups::folder(database));
        QCOMPARE(kept.size(), strays.size());
        const auto log = std::find_if(
            kept.begin(), kept.end(), [](const QString &name) { return name.endsWith(QStringLiteral("-wal")); });
        QVERIFY(log != kept.end());
        QCOMPARE(bytesOf(Backups::folder(database) + *log), scene.log);
    }
};

QTEST_GUILESS_MAIN(TestLeftoverLog)
#include "tst_leftoverlog.moc"
