// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/entry/EntryDialog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/util/DataDir.h"
#include "gui/widgets/Guard.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/reports/SearchResultsModel.h"
#include "gui/reports/SearchDialog.h"
#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"
#include "core/util/SqlQuery.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {
// Builds a backup file name from the ledger name and a timestamp. For example, "Default" at
// 2005-10-15 09:30:00 gives "Default-20051015-093000.db". The rotation rows use it to write names
// in the form a daily copy takes.
QString daily(const QDateTime &at, const QString &name = QStringLiteral("Default"))
{
    return QStringLiteral("%1-%2.db").arg(name, at.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

// Fixes the time at 09:30, so every call for the same day gives the same name. A list built this
// way holds at most one copy per day, unless a row passes its own times.
QString daily(const QDate &day, const QString &name = QStringLiteral("Default"))
{
    return daily(QDateTime(day, QTime(9, 30)), name);
}

// Returns bare file names, not paths, of the *.db files in the fixture's backups folder. A QDir
// made from a path sorts by name, and for these timestamped names that is oldest first. Tests such
// as dailyCopyWhileOpen rely on this order when they read files[1] as the newer copy.
QStringList backupFiles(Fixture &f)
{
    return QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*.db") });
}

// Rows of a backup file, as Fixture::rows gives them.
QStringList backupRows(Fixture &f, const QString &file, const QString &sql)
{
    // The name handed on is the file name without its ".db" ending, under "backups/". For example,
    // "Default-20051015-093000.db" becomes "backups/Default-20051015-093000".
    return f.rows(sql, QStringLiteral("backups/") + file.chopped(3));
}

// Makes one entry through the real dialog: dated 2005-10-15, unit price 10, with the given
// summary. It confirms the entry under runGuarded and checks that the dialog was accepted. A
// failed QCOMPARE here returns from this helper only, but the failure is still recorded for the
// calling test. The price of 10 is the expense total that
// restoreRefusedWhileAnotherCopyHasTheDatabase later reads.
void confirmEntry(MainWindow *form, const QString &summary)
{
    EntryDialog dialog(form->monthView(), form);
    dialog.prepareNew(QDate(2005, 10, 15));
    child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("10"));
    child<QLineEdit>(&dialog, "summaryEdit")->setText(summary);
    runGuarded([&] { dialog.confirm(); });
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The grid is listed again so that gridRows in the caller counts the new row.
    form->monthView().listWholeMonth();
}

// Ordering by ID gives the summaries in the order the entries were added. The tests compare whole
// lists against it, so both the order and the count matter.
const QString kSummaries = QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID");
}

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the day rotation runs on, every file in the folder, and the files expected to
    // stay afterwards.
    void rotation_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("kept");

        QStringList fewDays;
        for (int d = 1; d <= 5; ++d)
            fewDays << daily(QDate(2005, 10, d));
        // With only five daily copies, the row expects nothing removed.
        QTest::addRow("fewer than 14 days") << QDate(2005, 10, 20) << fewDays << fewDays;

        QStringList twenty;
        QStringList lastFourteen;
        for (int d = 1; d <= 20; ++d) {
            twenty << daily(QDate(2005, 10, d));
            // Twenty days up to the 20th: the row expects the copies of the 7th through the 20th
            // (fourteen files) to stay and the 1st through the 6th to go.
            if (d > 6)
                lastFourteen << daily(QDate(2005, 10, d));
        }
        QTest::addRow("20 days of one month") << QDate(2005, 10, 20) << twenty << lastFourteen;

        // Every day since August, and two older month ends.
        QStringList months;
        // The row expects the days from 2005-10-07 to 2005-10-20 to stay, plus the last copy of
        // September, of August and of November 2004. Every other day of those months goes, and so
        // does 2004-10-31.
        for (QDate d(2005, 8, 1); d <= QDate(2005, 10, 20); d = d.addDays(1))
            months << daily(d);
        months << daily(QDate(2004, 11, 30)) << daily(QDate(2004, 10, 31));
        QStringList monthsKept;
        for (int d = 7; d <= 20; ++d)
            monthsKept << daily(QDate(2005, 10, d));
        monthsKept << daily(QDate(2005, 9, 30)) << daily(QDate(2005, 8, 31)) << daily(QDate(2004, 11, 30));
        QTest::addRow("one a month for twelve months") << QDate(2005, 10, 20) << months << monthsKept;

        // Two copies started on the same day each made one.
        const QStringList twice = { daily(QDateTime(QDate(2005, 10, 15), QTime(8, 0))),
            daily(QDateTime(QDate(2005, 10, 15), QTime(20, 0))) };
        // The two copies share one day. The row expects the later one, made at 20:00, to stay and
        // the 08:00 one to go.
        QTest::addRow("two on one day") << QDate(2005, 10, 20) << twice << QStringList { twice[1] };

        // Not a daily copy of this database: never removed.
        QStringList others;
        // None of these is read as a daily copy of "Default". They are replaced or before-restore
        // copies, copies of another ledger named "Other", and names whose ledger part is
        // "Default-19800101-000000". The row expects every one of them kept.
        for (int y = 1990; y < 2000; ++y)
            others << QStringLiteral("Default-%10101-000000-replaced.db").arg(y)
                   << QStringLiteral("Default-%10101-000000-before-restore.db").arg(y)
                   << daily(QDate(y, 1, 1), QStringLiteral("Other"))
                   << daily(QDate(y, 1, 1), QStringLiteral("Default-19800101-000000"));
        // These are a name with month 13, which is no real date, a file without the .db ending,
        // and a name that starts with a dot and ends in .part. All three must stay.
        others << QStringLiteral("Default-20051301-000000.db") << QStringLiteral("notes.txt")
               << QStringLiteral(".Default-19900101-000000.db.part");
        QTest::addRow("other files") << QDate(2005, 10, 20) << others << others;

        // Copies made before imports rotate as the daily ones do, each kind on its own.
        QStringList imports;
        QStringList importsKept;
        for (int d = 1; d <= 20; ++d) {
            // The day is padded to two digits. For example, d = 3 gives
            // "Default-20051003-120000-before-import.db".
            imports << QStringLiteral("Default-200510%1-120000-before-import.db").arg(d, 2, 10, QLatin1Char('0'));
            if (d > 6)
                importsKept << imports.last();
        }
        // Twenty before-import copies beside twenty daily ones must leave fourteen of each, not
        // fourteen in all, so each kind is counted on its own.
        QTest::addRow("before-import copies") << QDate(2005, 10, 20) << imports + twenty << importsKept + lastFourteen;
        QTest::addRow("before-import copies beside a few daily ones")
            << QDate(2005, 10, 20) << imports + fewDays << importsKept + fewDays;

        // A clock once set ahead left twenty copies named in 2030: they are
        // neither counted nor removed, and the real copies of the last
        // fourteen days stay.
        QStringList future;
        for (int d = 1; d <= 20; ++d)
            future << daily(QDate(2030, 1, d));
        QStringList withFuture = future + twenty;
        // The twenty 2030 copies are in the expected list, so none of them may be returned for
        // removal.
        QTest::addRow("copies named in the future") << QDate(2005, 10, 20) << withFuture << future + lastFourteen;
    }
    // Every name that expired returns must be in the list. removeOne fails the test, with that
    // name as the message, if a name is absent or returned twice. Both lists are sorted before the
    // comparison because the order of the result does not matter here.
    void rotation()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, files);
        QFETCH(QStringList, kept);
        QStringList left = files;
        for (const QString &gone : Backups::expired(files, QStringLiteral("Default"), today))
            QVERIFY2(left.removeOne(gone), qPrintable(gone));
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
    }

    // The fixture's day is 2005-10-15, as the file name check below shows. Two starts that day
    // must leave one copy, and that copy holds the entry written before the first start. Setting
    // the day to the 16th makes a third start add a second copy. No error dialog may appear on the
    // way.
    void dailyCopyAtMostOnceADay()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("舊資料"));
        f.start();
        f.start();
        QStringList files = backupFiles(f);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files[0].startsWith(QStringLiteral("Default-20051015-")), qPrintable(files[0]));
        QCOMPARE(backupRows(f, files[0], kSummaries), QStringList { QStringLiteral("舊資料") });
        f.setToday(QDate(2005, 10, 16));
        f.start();
        QCOMPARE(backupFiles(f).size(), 2);
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    }

    // A plain file named "backups" stands where the folder would be made, so the copy cannot be
    // written. The start must show exactly one error, mentioning 備份, and still list the ledger's
    // one entry. The blocking file must be left unchanged.
    void failedBackupIsReportedOnceAndTheLedgerOpens()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45);
        f.writeFile(QStringLiteral("backups"), "a file where the folder belongs");
        MainWindow *form = f.start();
        const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("備份")), qPrintable(errors[0]));
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(f.readFile(QStringLiteral("backups")), QByteArray("a file where the folder belongs"));
    }

    // The start's copy holds only 備份前. 備份後 is written after it, so the restore must drop that
    // entry.
    void restoreRoundTrip()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200509", "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("備份前"));
        MainWindow *form = f.start();
        confirmEntry(form, QStringLiteral("備份後"));
        // The month shown is made again when the backup lacks it.
        f.rows("DROP TABLE \"200509\"");
        // Before the restore, the grid shows both entries.
        QCOMPARE(gridRows(form).size(), 2);

        // Choice 0 picks the first copy listed, the day's copy. The two OK answers go to the two
        // message boxes, and the second of those must name the before-restore file.
        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(f.dialogs.texts(QStringLiteral("choice")).size(), 1);
        QVERIFY(f.dialogs.texts(QStringLiteral("choice"))[0].contains(QStringLiteral("每日備份")));
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("備份前") });
        // Month 200509 was dropped from the live file only, so it is back in the month box because
        // the copy still held it.
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), (QStringList { "09", "10" }));

        // The database it replaced is one more backup, and the box says where.
        const QStringList kept
            = QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*-before-restore.db") });
        QCOMPARE(kept.size(), 1);
        QCOMPARE(
            backupRows(f, kept[0], kSummaries), (QStringList { QStringLiteral("備份前"), QStringLiteral("備份後") }));
        const QStringList messages = f.dialogs.texts(QStringLiteral("message"));
        QCOMPARE(messages.size(), 2);
        // The second message names the before-restore copy, so the user can find it.
        QVERIFY2(messages[1].contains(kept[0]), qPrintable(messages[1]));

        // The ledger goes on: an entry after the restore, and a later start.
        confirmEntry(form, QStringLiteral("還原後"));
        // A later start must still read the entry made after the restore, with no error. This
        // shows that the restored file is the one the program keeps using.
        f.start();
        QCOMPARE(f.rows(kSummaries), (QStringList { QStringLiteral("備份前"), QStringLiteral("還原後") }));
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    }

    // The search's own connection is the program's, not another copy's: the
    // restore closes it first, and the search then reads the restored file.
    void restoreAfterASearchInTheSameCopy()
    {
        // Both entries contain 備份, so the search first finds two rows.
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("備份前"));
        MainWindow *form = f.start();
        confirmEntry(form, QStringLiteral("備份後"));
        form->searchEntries();
        auto *search = child<SearchDialog>(form, "SearchDialog");
        child<QLineEdit>(search, "textEdit")->setText(QStringLiteral("備份"));
        search->search();
        // QTRY_COMPARE waits, because the search may finish after search() returns.
        QTRY_COMPARE(search->results().rowCount(), 2);

        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("備份前") });
        QCOMPARE(gridRows(form).size(), 1);
        // The open search follows the restored file.
        QTRY_COMPARE(search->results().rowCount(), 1);
        search->search();
        QTRY_COMPARE(child<QLabel>(search, "summaryLabel")->text().left(4), QStringLiteral("共 1 "));
        confirmEntry(form, QStringLiteral("還原後"));
        QCOMPARE(f.rows(kSummaries), (QStringList { QStringLiteral("備份前"), QStringLiteral("還原後") }));
    }

    // A connection handed out and not closed (a search still running) could
    // be reading the file: the restore is refused before anything is touched.
    void restoreRefusedWhileAConnectionIsOpen()
    {
        // This drives LedgerFile directly, without a window, so the connection it hands out can be
        // held open on purpose.
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("備份前"));
        const QString path = LedgerDatabase::filePath(QStringLiteral("Default"));
        LedgerFile file(QStringLiteral("restoring"));
        file.open(path, false);
        // The copy is taken while the file holds only 備份前, and the entry after it makes the live
        // file differ from the copy.
        const QString backup = Backups::copy(file.connection(), Backups::Kind::Daily);
        f.addEntry("200510", "2005-10-02", "支出", "午餐", "現金", 80, 1, QStringLiteral("備份後"));
        // identityOf is taken before the attempt, so the test can show the file on disk was not
        // swapped, not just that its rows match.
        const LedgerFile::Identity before = LedgerFile::identityOf(path);
        const QStringList filesBefore = backupFiles(f);

        const QString search = file.openConnection();
        // The restore must throw while that connection is open. Afterwards the identity, the list
        // of backup files and the rows are all unchanged, so no before-restore copy was made
        // either.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, file.restore(path, backup));
        QCOMPARE(LedgerFile::identityOf(path), before);
        QCOMPARE(backupFiles(f), filesBefore);
        QCOMPARE(f.rows(kSummaries), (QStringList { QStringLiteral("備份前"), QStringLiteral("備份後") }));
        // The main connection is still open on the same file.
        QVERIFY(file.isOpen());
        QCOMPARE(LedgerDatabase::tableList(file.connection()), QStringList { QStringLiteral("200510") });

        // Once the search is done, the same restore goes through.
        file.closeConnection(search);
        // After closeConnection, the same call succeeds and only 備份前 is left.
        file.restore(path, backup);
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("備份前") });
    }

    // The first trigger picks a copy but cancels at the confirmation box. The second answers the
    // choice with -1, so no copy is picked at all. Both must leave the entry and the backup folder
    // as they were.
    void cancelledRestoreChangesNothing()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        MainWindow *form = f.start();
        confirmEntry(form, QStringLiteral("留著"));
        const QStringList files = backupFiles(f);
        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdCancel };
        child<QAction>(form, "restoreBackupAction")->trigger();
        f.dialogs.choiceAnswers = { -1 };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("留著") });
        QCOMPARE(backupFiles(f), files);
    }

    void restoreRefusedWhileAnotherCopyHasTheDatabase()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        MainWindow *form = f.start();
        confirmEntry(form, QStringLiteral("留著"));
        // A second MainWindow opens the same ledger in this process and stands for another running
        // copy.
        MainWindow other;
        other.openLedger();
        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        // The single error must say that another running copy holds the database.
        QVERIFY2(errors[0].contains(QStringLiteral("另一個執行中的個人記帳簿")), qPrintable(errors[0]));
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("留著") });
        // The window shows what it showed before.
        QCOMPARE(gridRows(form).size(), 1);
        QCOMPARE(child<QLabel>(form, "expenseTotal")->text(), QStringLiteral("10"));
        // Both windows go on with the database as it was.
        confirmEntry(form, QStringLiteral("之後"));
        // The other window's grid reflects the entry made in the first window only after it lists
        // the month again, so both windows must still be writing to one file.
        other.monthView().listWholeMonth();
        QCOMPARE(gridRows(&other).size(), 2);
    }

    // What the corrupt-file message points to: a database that cannot be read
    // is set aside as it is and the backup takes its place.
    void damagedDatabaseIsRestored()
    {
        // The first start makes the day's copy while the database is still whole.
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("備份前"));
        f.start();
        // Keeping only the first 1500 bytes leaves a file the program cannot read. The next start
        // must report an error.
        const QByteArray damaged = f.readFile(QStringLiteral("Default.db")).left(1500);
        f.writeFile(QStringLiteral("Default.db"), damaged);
        // Each clear of dialogs.shown makes the checks that follow count only the dialogs of the
        // next step.
        f.dialogs.shown.clear();
        MainWindow *form = f.start();
        QVERIFY(!f.dialogs.texts(QStringLiteral("error")).isEmpty());
        f.dialogs.shown.clear();
        f.dialogs.choiceAnswers = { 0 };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("備份前") });
        QCOMPARE(gridRows(form).size(), 1);
        const QStringList kept
            = QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*-before-restore.db") });
        QCOMPARE(kept.size(), 1);
        // The set-aside file must match the damaged bytes exactly, which shows it is moved or
        // copied as raw bytes rather than read through the database.
        QCOMPARE(f.readFile(QStringLiteral("backups/") + kept[0]), damaged);
    }

    // The database an overwrite set aside comes back through the same menu.
    void overwrittenDatabaseCanBeRestored()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("覆蓋前"));
        // With the settings file gone, the start asks for input, answered with no value, and shows
        // one message, answered OK. Afterwards the ledger holds no entries, and the earlier
        // database is listed among the backups.
        QVERIFY(QFile::remove(settingsPath()));
        f.dialogs.inputAnswers.push_back(std::nullopt);
        f.dialogs.messageAnswers = { Dialogs::IdOk };
        MainWindow *form = f.start();
        QCOMPARE(f.rows(kSummaries), QStringList());
        const QList<Backups::Backup> backups = Backups::list(LedgerDatabase::filePath(QStringLiteral("Default")));
        QCOMPARE(backups.size(), 2);
        // The position of the Replaced copy among the two is not fixed, so it is looked up. Its
        // index in Backups::list is also the answer to the choice, so the test expects the dialog
        // to list copies in that same order.
        const qsizetype replaced = backups[0].kind == Backups::Kind::Replaced ? 0 : 1;
        QCOMPARE(backups[replaced].kind, Backups::Kind::Replaced);
        f.dialogs.choiceAnswers = { int(replaced) };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("覆蓋前") });
        QCOMPARE(gridRows(form).size(), 1);
    }

    // A file that holds no month table is refused with what it holds, and
    // the database stays as it was.
    void restoreRefusesWhatIsNoLedger_data()
    {
        // Each row gives what the file holds and the phrase the error must quote for it: an empty
        // file, or a database whose only table is contacts.
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QString>("holds");
        QTest::addRow("empty file") << QByteArray() << QStringLiteral("它是空的");
        QTest::addRow("another program's database") << QByteArray("CREATE TABLE contacts (name TEXT)")
                                                    << QStringLiteral("它的資料表是 contacts");
    }
    void restoreRefusesWhatIsNoLedger()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QString, holds);
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("留著"));
        MainWindow *form = f.start();
        QDir().mkpath(f.path(QStringLiteral("backups")));
        // The file is named as a daily copy from the day before. Because the list puts newest
        // first, it comes after today's copy, at index 1.
        const QString foreign = f.path(QStringLiteral("backups/Default-20051014-080000.db"));
        if (sql.isEmpty()) {
            QFile empty(foreign);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else {
            // The connection is closed again, so the file is left alone on disk for the restore to
            // read.
            LedgerDatabase::open(QStringLiteral("foreign"), foreign, true);
            execStatement(QStringLiteral("foreign"), QString::fromUtf8(sql));
            LedgerDatabase::close(QStringLiteral("foreign"));
        }
        // Newest first: today's copy, then the foreign one.
        f.dialogs.choiceAnswers = { 1 };
        f.dialogs.messageAnswers = { Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        // Even in the choice list, the foreign file's line must already say it cannot be read.
        QVERIFY2(f.dialogs.texts(QStringLiteral("choice"))[0].contains(QStringLiteral("無法讀取")),
            qPrintable(f.dialogs.texts(QStringLiteral("choice"))[0]));
        const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0],
            QStringLiteral("%1 裡沒有任何月份的帳（%2），不像本程式的帳簿，所以沒有還原；資料庫保持原樣。").arg(foreign, holds));
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("留著") });
        QCOMPARE(gridRows(form).size(), 1);
        // No before-restore file may exist, so the refusal happens before the live database is set
        // aside.
        QVERIFY(QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*-before-restore.db") }).isEmpty());
    }

    // A database name too long for its box in the totals strip is shown cut
    // short there; the restore still finds the database by its whole name.
    void restoreOfADatabaseWithALongName()
    {
        Fixture f;
        // startShown gives the label a real size, so the long name is shortened there and no
        // longer equals the full name.
        const QString name = QStringLiteral("家庭帳簿二〇〇五年度共同生活費用與儲蓄計畫");
        f.makeLedger(name, { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QString(), name);
        MainWindow *form = f.startShown();
        QVERIFY(child<QLabel>(form, "databaseName")->text() != name);
        // The copy is made in the background, so the test waits for it to appear.
        QTRY_COMPARE(backupFiles(f).size(), 1);
        f.dialogs.choiceAnswers = { -1 };
        child<QAction>(form, "restoreBackupAction")->trigger();
        // Answering -1 cancels the choice. The choice dialog was still shown once, and nothing
        // else appeared.
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList());
        QCOMPARE(f.dialogs.texts(QStringLiteral("choice")).size(), 1);
    }

    // A log that came with the file from another computer: the start copies
    // the database and the log as they are before SQLite replays it, says so
    // naming both files and the copy, and the restore of that copy puts both
    // files back byte for byte.
    void leftoverLogKeptToldAndRestoredAsItWas()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 32000, 1, QStringLiteral("兩份都有"));
        // logOfAnotherCopy returns the bytes of a log in which another copy of the file wrote
        // 只在另一份. The local entry 只在這份 written after it makes the database itself differ from that
        // copy.
        const QByteArray log = f.logOfAnotherCopy(
            { QStringLiteral("INSERT INTO \"200510\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                             "VALUES ('早餐', '2005-10-02', '支出', '現金', 50, 1, 50, '只在另一份')") });
        QVERIFY(!log.isEmpty());
        f.addEntry("200510", "2005-10-03", "支出", "午餐", "現金", 90, 1, QStringLiteral("只在這份"));
        const QByteArray database = f.readFile(QStringLiteral("Default.db"));
        f.writeFile(QStringLiteral("Default.db-wal"), log);
        // keptAsFound lists the paths of the copies that Backups::list reports as LeftoverLog.
        const auto keptAsFound = [&] {
            QStringList paths;
            for (const Backups::Backup &b : Backups::list(f.path(QStringLiteral("Default.db"))))
                if (b.kind == Backups::Kind::LeftoverLog)
                    paths << b.path;
            return paths;
        };
        // bytesOf returns an empty array when the file cannot be opened. A missing file therefore
        // fails the comparisons, since the expected bytes are never empty.
        const auto bytesOf = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        MainWindow *form = f.start();
        const QStringList kept = keptAsFound();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(bytesOf(kept[0]), database);
        QCOMPARE(bytesOf(kept[0] + QStringLiteral("-wal")), log);
        const QStringList messages = f.dialogs.texts(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        // The one message must name, with native separators, the database, its log, the copy and
        // the copy's log.
        for (const QString &path : { f.path(QStringLiteral("Default.db")), f.path(QStringLiteral("Default.db-wal")),
                 kept[0], kept[0] + QStringLiteral("-wal") })
            QVERIFY2(messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(messages[0]));

        const QList<Backups::Backup> listed = Backups::list(f.path(QStringLiteral("Default.db")));
        int chosen = -1;
        // chosen ends as the index of the first kept copy in Backups::list, and that index is used
        // as the answer to the choice dialog.
        for (int i = 0; i < listed.size(); ++i)
            if (listed[i].path == kept[0])
                chosen = i;
        f.dialogs.choiceAnswers = { chosen };
        f.dialogs.messageAnswers = { Dialogs::IdOk, Dialogs::IdOk };
        child<QAction>(form, "restoreBackupAction")->trigger();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        // Each copy is one line of the choice text, so line chosen is that copy's description.
        const QString item = f.dialogs.texts(QStringLiteral("choice")).value(0).split(u'\n').value(chosen);
        QVERIFY2(item.contains(QStringLiteral("開啟時留有記錄檔")), qPrintable(item));
        // Opening them again found a log once more and kept the files it found:
        // those the restore put back, as they were.
        const QStringList now = keptAsFound();
        QCOMPARE(now.size(), 2);
        // now[0] differs from kept[0], so it is the copy made by the reopen after the restore. Its
        // bytes matching the originals shows the restore put both files back unchanged.
        QVERIFY(now[0] != kept[0]);
        QCOMPARE(bytesOf(now[0]), database);
        QCOMPARE(bytesOf(now[0] + QStringLiteral("-wal")), log);
    }

    // The restore list says each copy's date, size and entry count.
    void restoreListShowsSizeAndEntries()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45);
        f.addEntry("200510", "2005-10-02", "支出", "午餐", "現金", 90);
        MainWindow *form = f.start();
        f.dialogs.choiceAnswers = { -1 };
        child<QAction>(form, "restoreBackupAction")->trigger();
        const QString item = f.dialogs.texts(QStringLiteral("choice")).value(0);
        // The pattern is anchored at both ends, so the only copy's line must be the whole choice
        // text. For example, "2005-10-15 09:30:12（每日備份），12 KB，2 筆".
        static const QRegularExpression shown(QStringLiteral("^2005-10-15 \\d\\d:\\d\\d:\\d\\d（每日備份），\\d+ KB，2 筆$"));
        QVERIFY2(shown.match(item).hasMatch(), qPrintable(item));
    }

    // A restore that a crash stopped between its renames is finished by the
    // next start, from wherever it stopped.
    void interruptedRestoreFinishedAtNextStart_data()
    {
        // In the first row the database is still in place. In the second it was already renamed to
        // the before-restore path.
        QTest::addColumn<bool>("databaseMoved");
        QTest::addRow("stopped before the database was moved") << false;
        QTest::addRow("stopped with no database in place") << true;
    }
    void interruptedRestoreFinishedAtNextStart()
    {
        QFETCH(bool, databaseMoved);
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("備份裡的"));
        {
            // A start that made the day's backup, then ended.
            const std::unique_ptr<MainWindow> first(createWindows());
            // Waiting for the background work inside the block lets the window be destroyed only
            // after the copy is finished.
            first->startDailyBackup();
            first->document().waitForBackground();
        }
        const QString backup = backupFiles(f).value(0);
        QVERIFY(!backup.isEmpty());
        // This entry is not in the copy, so seeing it in the target afterwards proves the old
        // database was kept there.
        f.addEntry("200510", "2005-10-02", "支出", "午餐", "現金", 90, 1, QStringLiteral("還原前的"));
        // What a restore leaves when killed after writing its plan.
        QVERIFY(QFile::copy(f.path(QStringLiteral("backups/") + backup), f.path(QStringLiteral("Default.db.restoring"))));
        // The state is built by hand: the copy sits at Default.db.restoring, and the plan file
        // holds the path where the old database belongs.
        const QString target = f.path(QStringLiteral("backups/Default-20051015-120000-before-restore.db"));
        f.writeFile(QStringLiteral("Default.db.restore-plan"), target.toUtf8());
        if (databaseMoved)
            QVERIFY(QFile::rename(f.path(QStringLiteral("Default.db")), target));
        f.dialogs.shown.clear();
        MainWindow *form = f.start();
        QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
        // The message must be exactly this text, naming the target path.
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
            QStringList { "上次還原備份時程式在中途結束了；現在已完成還原。還原前的資料庫另存為 " + target + "。" });
        QCOMPARE(f.rows(kSummaries), QStringList { QStringLiteral("備份裡的") });
        QCOMPARE(gridRows(form).size(), 1);
        // The target must hold the database as it was before the restore, with both entries, in
        // either row.
        QCOMPARE(backupRows(f, QFileInfo(target).fileName(), kSummaries),
            (QStringList { QStringLiteral("備份裡的"), QStringLiteral("還原前的") }));
        // Neither the .restoring file nor the plan file may be left behind once the restore is
        // finished.
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("Default.db.restoring"))));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("Default.db.restore-plan"))));
    }

    // Before an import, a copy of the ledger as it was.
    void copyBeforeImport()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("匯入前"));
        MainWindow *form = f.start();
        CsvImport::Options o;
        // The columns are the program's own export columns, and the line below has no header row.
        o.columns = *CsvImport::ownColumns(CsvExport::columns());
        o.hasHeader = false;
        const CsvImport::Plan plan = CsvImport::plan(form->document().connectionName(),
            Csv::parse(QStringLiteral("2005-10-03,午餐,支出,現金,90,1,90,匯入的\n")), o);
        // importEntries must report one entry imported.
        QCOMPARE(form->document().importEntries(plan, false), 1);
        const QStringList before
            = QDir(f.path(QStringLiteral("backups"))).entryList({ QStringLiteral("*-before-import.db") });
        QCOMPARE(before.size(), 1);
        // The before-import copy must hold only the entry from before the import, while the live
        // file holds both.
        QCOMPARE(backupRows(f, before[0], kSummaries), QStringList { QStringLiteral("匯入前") });
        QCOMPARE(f.rows(kSummaries), (QStringList { QStringLiteral("匯入前"), QStringLiteral("匯入的") }));
    }

    // A program left open into the next day makes that day's copy at its
    // first change, and the copy holds the change.
    void dailyCopyWhileOpen()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "早餐", "現金", 45, 1, QStringLiteral("第一天"));
        MainWindow *form = f.start();
        // The start makes one copy, and a change on the same day does not add another.
        QCOMPARE(backupFiles(f).size(), 1);
        confirmEntry(form, QStringLiteral("同一天"));
        QCOMPARE(backupFiles(f).size(), 1);
        f.setToday(QDate(2005, 10, 16));
        // The first change after the day moves to the 16th makes a second copy. It holds all three
        // entries, including the change itself.
        confirmEntry(form, QStringLiteral("第二天"));
        const QStringList files = backupFiles(f);
        QCOMPARE(files.size(), 2);
        QVERIFY2(files[1].startsWith(QStringLiteral("Default-20051016-")), qPrintable(files[1]));
        QCOMPARE(backupRows(f, files[1], kSummaries),
            (QStringList { QStringLiteral("第一天"), QStringLiteral("同一天"), QStringLiteral("第二天") }));
    }

    // The start's copy is made on a thread of its own while the user goes on:
    // each entry confirmed meanwhile is in the database file itself at once
    // (the copy holds no read transaction a checkpoint would wait for), and
    // the copy is a whole ledger of its own.
    void entriesConfirmedWhileTheStartsCopyIsMade()
    {
        Fixture f;
        f.makeLedger(QStringLiteral("Default"), { "200509", "200510" }, "200510");
        // 30000 rows in month 200509 make the start's copy large, so the three confirmations below
        // can run while it is still being made.
        f.rows(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO \"200509\" (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                              "SELECT '午餐', '2005-09-01', '支出', '現金', 90, 1, 90, printf('第 %d 筆的摘要', i) FROM n"));
        const std::unique_ptr<MainWindow> form(createWindows());
        // startDailyBackup returns before the copy is finished. The window is built by
        // createWindows here rather than by f.start.
        form->startDailyBackup();
        const QString wal = f.path(QStringLiteral("Default.db-wal"));
        for (const QString &summary : { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") }) {
            confirmEntry(form.get(), summary);
            // A log size of 0 after each confirmation means the entry already went into the
            // database file itself.
            QCOMPARE(QFileInfo(wal).size(), 0);
        }
        // Only after the background work ends are the dialogs, the copy and the rows checked.
        form->document().waitForBackground();
        QVERIFY(f.dialogs.shown.isEmpty());
        const QStringList files = backupFiles(f);
        QCOMPARE(files.size(), 1);
        // A copy is one file: its header (bytes 18 and 19) asks for no write-ahead log.
        QCOMPARE(f.readFile(QStringLiteral("backups/") + files[0]).mid(18, 2), QByteArray("\x01\x01", 2));
        QCOMPARE(backupRows(f, files[0], QStringLiteral("PRAGMA integrity_check")), QStringList { QStringLiteral("ok") });
        // The copy must be whole: integrity_check says ok, and all 30000 rows are there.
        QCOMPARE(backupRows(f, files[0], QStringLiteral("SELECT count(*) FROM \"200509\"")), QStringList { QStringLiteral("30000") });
        QCOMPARE(f.rows(kSummaries).size(), 3);
    }

    // The first start's copy is of an empty ledger; the day's first entry
    // makes a copy that holds something.
    void emptyFirstCopyIsMadeAgain()
    {
        Fixture f;
        // No ledger is made beforehand. The start asks for input, and the answer "Default" is the
        // name it uses.
        f.dialogs.inputAnswers.push_back(QStringLiteral("Default"));
        MainWindow *form = f.start();
        QCOMPARE(backupFiles(f).size(), 1);
        confirmEntry(form, QStringLiteral("第一筆"));
        const QStringList files = backupFiles(f);
        QCOMPARE(files.size(), 2);
        // The second copy comes later in name order and holds the first entry.
        QCOMPARE(backupRows(f, files[1], kSummaries), QStringList { QStringLiteral("第一筆") });
    }
};

// QTEST_MAIN makes the application object and runs each private slot, each _data slot before its
// test. The moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
