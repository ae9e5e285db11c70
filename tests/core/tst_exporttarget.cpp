// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/csv/CsvExport.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/util/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <unistd.h>

namespace {
// One connection name shared by LedgerFile, Backups::copy and CsvExport::toFile, so the backup and
// every export work on the ledger opened in each test.
const QString kConnection = QStringLiteral("export");

// Every file below a folder with a digest of its bytes; a link counts as where it points.
QMap<QString, QByteArray> filesBelow(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Hidden and System also list dotfiles, sockets and dangling links. NoDotAndDotDot drops "."
    // and "..". Subdirectories walks the whole tree, so a change at any depth shows up.
    QDirIterator it(
        dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray content;
        // isSymLink is checked before isFile because isFile follows the link. A link is therefore
        // digested by its target text, never by the bytes behind it, and a dangling link still
        // gets an entry. Folders and files that fail to open keep empty content.
        if (info.isSymLink()) {
            content = "-> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                content = file.readAll();
        }
        // Keys are relative to the walked folder and the map is ordered by key, so two snapshots
        // compare equal exactly when the same names carry the same digests.
        files.insert(
            QDir(dir).relativeFilePath(path), QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
    }
    return files;
}
}

// Checks which paths CsvExport::toFile refuses as an export target, and what its FileCreateError
// message says.
class TestExportTarget : public QObject {
    Q_OBJECT
private slots:
    // {data} is the data folder, {out} a folder beside it, {backup} a backup of
    // the ledger; a link is made at "link" to "to" before the export.
    void ledgerFilesAreRefused_data()
    {
        // "link" is where a link is created, left empty when there is none; "to" is what the link
        // points at. "hard" picks link(2) over symlink(2), and "refused" says whether toFile must
        // throw.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("hard");
        QTest::addColumn<bool>("refused");
        QTest::addRow("the database") << "{data}/Default.db"
                                      << ""
                                      << "" << false << true;
        QTest::addRow("its log") << "{data}/Default.db-wal"
                                 << ""
                                 << "" << false << true;
        QTest::addRow("its shared-memory index") << "{data}/Default.db-shm"
                                                 << ""
                                                 << "" << false << true;
        QTest::addRow("a backup") << "{backup}"
                                  << ""
                                  << "" << false << true;
        QTest::addRow("the settings") << "{data}/ledger.ini"
                                      << ""
                                      << "" << false << true;
        QTest::addRow("a list file") << "{data}/NameIn"
                                     << ""
                                     << "" << false << true;
        QTest::addRow("a new file in the data folder") << "{data}/new.csv"
                                                       << ""
                                                       << "" << false << true;
        QTest::addRow("a new file below it") << "{data}/backups/new.csv"
                                             << ""
                                             << "" << false << true;
        QTest::addRow("a link to a file of the data folder") << "{out}/link.csv"
                                                             << "{out}/link.csv"
                                                             << "{data}/ledger.ini" << false << true;
        QTest::addRow("a link to a new name in the data folder") << "{out}/link.csv"
                                                                 << "{out}/link.csv"
                                                                 << "{data}/new.csv" << false << true;
        QTest::addRow("a relative link into the data folder") << "{out}/link.csv"
                                                              << "{out}/link.csv"
                                                              << "../{dataname}/Default.db" << false << true;
        QTest::addRow("a linked folder") << "{out}/folder/new.csv"
                                         << "{out}/folder"
                                         << "{data}" << false << true;
        // A hard link shares the database's inode under a name outside the data folder, so
        // comparing paths alone would let it through; the row expects a refusal.
        QTest::addRow("a hard link to the database outside") << "{out}/book.db"
                                                             << "{out}/book.db"
                                                             << "{data}/Default.db" << true << true;
        QTest::addRow("a hard link to a backup outside") << "{out}/old.db"
                                                         << "{out}/old.db"
                                                         << "{backup}" << true << true;
        QTest::addRow("back into the data folder by ..") << "{out}/../{dataname}/Default.db"
                                                         << ""
                                                         << "" << false << true;
        QTest::addRow("a new file elsewhere") << "{out}/new.csv"
                                              << ""
                                              << "" << false << false;
        QTest::addRow("a file elsewhere") << "{out}/old.csv"
                                          << ""
                                          << "" << false << false;
        QTest::addRow("a hard-linked file elsewhere") << "{out}/a.csv"
                                                      << "{out}/a.csv"
                                                      << "{out}/b.csv" << true << false;
    }

    void ledgerFilesAreRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, link);
        QFETCH(QString, to);
        QFETCH(bool, hard);
        QFETCH(bool, refused);
        // The single entry gives the accepted rows a known line, "2005-10-01,薪水", to find in the
        // written CSV.
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "收入", "薪水", "匯款", 32000);
        LedgerFile file(kConnection);
        file.open(LedgerDatabase::filePath("Default"), false);
        const QString data = QDir::cleanPath(f.dir());
        // out is only the folder that would hold "x"; "x" itself is not created here.
        const QString out = QFileInfo(f.outsidePath("x")).absolutePath();
        QCOMPARE(QFileInfo(data).absolutePath(), QFileInfo(out).absolutePath());
        // The backup is made after the ledger is opened on kConnection, and its path fills
        // {backup}.
        const QString backup = Backups::copy(kConnection, Backups::Kind::Daily);
        // path is taken by value, so each chained replace edits a copy and the row's own string is
        // left alone.
        const auto place = [&](QString path) {
            return path.replace("{backup}", backup)
                .replace("{dataname}", QFileInfo(data).fileName())
                .replace("{data}", data)
                .replace("{out}", out);
        };
        target = place(target);
        {
            QFile old(out + "/old.csv");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        QVERIFY(QFile::copy(out + "/old.csv", out + "/b.csv"));
        if (!link.isEmpty()) {
            const QByteArray from = QFile::encodeName(place(link));
            const QByteArray into = QFile::encodeName(place(to));
            // Both calls take the existing path first and the new name second, and both return 0
            // on success. For the relative row, "into" stays relative, so the symlink stores a
            // relative target.
            QCOMPARE(
                hard ? ::link(into.constData(), from.constData()) : ::symlink(into.constData(), from.constData()), 0);
        }
        // The snapshots are taken after every link and file is set up. A refusal must therefore
        // leave both trees unchanged, including old.csv, b.csv and the links.
        const auto dataBefore = filesBelow(data);
        const auto outBefore = filesBelow(out);

        QString message;
        try {
            // A failing QCOMPARE returns from the test inside the try. For refused rows, the throw
            // skips the compare, leaving message filled.
            QCOMPARE(CsvExport::toFile(kConnection, target, {}, {}), 1);
        } catch (const FileCreateError &e) {
            message = e.message();
        }
        // A refused row that does not throw leaves message empty, so the contains checks below
        // fail.
        if (refused) {
            QCOMPARE(filesBelow(data), dataBefore);
            // Named as written, with the folder or file of the ledger it meets.
            QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
            QVERIFY2(message.contains(QDir::toNativeSeparators(data)), qPrintable(message));
            // An unchanged out tree also means no partial file was left at the target or behind a
            // link.
            QCOMPARE(filesBelow(out), outBefore);
        } else {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QFile written(target);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY(written.readAll().contains("2005-10-01,薪水"));
        }
    }

    // A folder that is not there is named as missing; no file is said to be kept.
    void missingFolderIsNamed()
    {
        // Same ledger as above but with no entry, since nothing is ever written.
        DataFixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        LedgerFile file(kConnection);
        file.open(LedgerDatabase::filePath("Default"), false);
        // The missing folder sits beside the data folder and is never created.
        const QString missing = QFileInfo(f.outsidePath("x")).absolutePath() + "/沒有這個資料夾";
        try {
            CsvExport::toFile(kConnection, missing + "/out.csv", {}, {});
            // Reached only when toFile returns instead of throwing.
            QFAIL("written into a folder that does not exist");
        } catch (const FileCreateError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(missing) + " 不存在"), qPrintable(e.message()));
            QVERIFY2(!e.message().contains("原來的檔案"), qPrintable(e.message()));
        }
        // The export must not create the missing folder while trying the path.
        QVERIFY(!QFileInfo::exists(missing));
    }
};

// Runs on a QCoreApplication with no GUI. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestExportTarget)
#include "tst_exporttarget.moc"
