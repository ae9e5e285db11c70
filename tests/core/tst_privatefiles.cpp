// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/csv/CsvImport.h"
#include "core/csv/ImportLayouts.h"
#include "core/store/Backups.h"
#include "core/store/DatabaseLock.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/LedgerSetup.h"
#include "core/store/ListFiles.h"
#include "core/store/NotesFile.h"
#include "core/util/DataDir.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

// A salary in the ledger is nobody else's business: what the program makes is
// its user's alone whatever the umask, and what was there keeps its mode.
namespace {
struct QuietView : SetupView {
    void showDatabaseName(const QString &) override { }
    void setCaption(const QString &) override { }
    QString askText(const QString &, const QString &, const QString &suggested) override { return suggested; }
    bool confirm(const QString &, const QString &) override { return true; }
    void tell(const QString &, const QString &, Notice) override { }
};

// The permission bits of a file or folder, -1 when it is missing.
int modeOf(const QString &path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QString octal(int mode)
{
    return mode < 0 ? QStringLiteral("missing") : QStringLiteral("0%1").arg(mode, 0, 8);
}

const QStringList kLists = { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut };
}

class TestPrivateFiles : public QObject {
    Q_OBJECT
private slots:
    // What the test makes itself is made as a careless user's program would.
    void initTestCase() { m_umask = ::umask(022); }
    void cleanupTestCase() { ::umask(m_umask); }

    // The first start in a new folder, a day's copy, the notes, a copy before
    // an import and the remembered import columns, each through the core.
    void everythingMadeIsPrivate()
    {
        DataFixture f;
        const QString data = f.path(QStringLiteral("home/ledger/"));
        setDataDir(data);
        QCOMPARE(dataDirProblem({ data, DataDirSource::CommandLine }), QString());
        IniFile ini(settingsPath());
        QuietView view;
        LedgerFile file(QStringLiteral("private"));
        LedgerSetup(ini, view, file).start(QStringLiteral("200510"));
        const QString daily = Backups::daily(file.connection());
        const QString beforeImport = Backups::copy(file.connection(), Backups::Kind::BeforeImport);
        NotesFile::save(QStringLiteral("十月的薪水"));
        CsvImport::Options options;
        options.columns = { 0, 1, 2, 3, 4, 5, 6, 7 };
        ImportLayouts::remember({ QStringLiteral("日期") }, options);

        QMap<QString, int> expected {
            { f.path(QStringLiteral("home")), 0700 },
            { data, 0700 },
            { data + QStringLiteral("backups"), 0700 },
            { data + QStringLiteral("Default.db"), 0600 },
            // SQLite gives the logs the database's mode.
            { data + QStringLiteral("Default.db-wal"), 0600 },
            { data + QStringLiteral("Default.db-shm"), 0600 },
            { data + QStringLiteral("Default.db.lock"), 0600 },
            { daily, 0600 },
            { beforeImport, 0600 },
            { data + QStringLiteral("ledger.ini"), 0600 },
            { NotesFile::path(), 0600 },
            { QFileInfo(ImportLayouts::path()).absolutePath(), 0700 },
            { ImportLayouts::path(), 0600 },
        };
        for (const QString &name : kLists)
            expected[ListFiles::path(name)] = 0600;
        QStringList wrong;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (modeOf(it.key()) != it.value())
                wrong << QStringLiteral("%1 is %2").arg(it.key(), octal(modeOf(it.key())));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Nothing in the folder is left readable to others, whatever it is.
        QStringList open;
        for (const QFileInfo &entry : QDir(data).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (modeOf(entry.filePath()) & 077)
                open << entry.fileName() + u' ' + octal(modeOf(entry.filePath()));
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }

    // Files a user made readable on purpose stay so after the program has
    // rewritten them, and a restored database takes the mode of the one it replaces.
    void existingFilesKeepTheirModes()
    {
        DataFixture f;
        f.makeLedger(QStringLiteral("Default"), { QStringLiteral("200509") }, QStringLiteral("200509"));
        f.addEntry(QStringLiteral("200509"), QStringLiteral("2005-09-25"), QStringLiteral("收入"),
            QStringLiteral("薪水"), QStringLiteral("匯款"), 32000);
        NotesFile::save(QStringLiteral("舊的記事"));
        QStringList kept = { f.path(QStringLiteral("Default.db")), settingsPath(), NotesFile::path() };
        for (const QString &name : kLists)
            kept << ListFiles::path(name);
        for (const QString &path : kept)
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

        // A start in a new month records it; then every file is written again.
        IniFile ini(settingsPath());
        QuietView view;
        LedgerFile file(QStringLiteral("kept"));
        LedgerSetup(ini, view, file).start(QStringLiteral("200510"));
        QCOMPARE(ini.readString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QString()),
            QStringLiteral("200510"));
        for (const QString &name : kLists)
            ListFiles::save(name, ListFiles::defaults(name) << QStringLiteral("新的"));
        NotesFile::save(QStringLiteral("新的記事"));
        const QString backup = Backups::daily(file.connection());
        QCOMPARE(modeOf(backup), 0600);
        file.restore(file.path(), backup);

        QStringList changed;
        for (const QString &path : kept)
            if (modeOf(path) != 0644)
                changed << QStringLiteral("%1 is %2").arg(path, octal(modeOf(path)));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
        QCOMPARE(ListFiles::load(ListFiles::NameOut).last(), QStringLiteral("新的"));
        QCOMPARE(NotesFile::load(), QStringLiteral("新的記事"));
    }

private:
    mode_t m_umask = 022;
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
