// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/DataDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {
// Root writes through any permission bits; a read-only folder is only read-only to
// someone else, so as root the checks run as "nobody" while this lives.
class Unprivileged {
public:
    // Switches only when started as effective root; an ordinary user runs the checks as itself.
    Unprivileged() : m_root(geteuid() == 0)
    {
        // seteuid changes only the effective ID, so the destructor can return to 0. Failing to
        // switch aborts, since as root writes pass permission bits and the read-only cases would
        // not be refused.
        if (m_root && seteuid(65534) != 0)
            qFatal("cannot become nobody");
    }
    // Root comes back when the scope ends, so cleanup and QTemporaryDir removal run with full
    // rights.
    ~Unprivileged()
    {
        if (m_root && seteuid(0) != 0)
            qFatal("cannot become root again");
    }

private:
    bool m_root;
};

// Every folder is readable and enterable by all; write bits are added only when not read-only.
// mkpath also succeeds on an existing folder, so a second call just changes the bits.
void makeFolder(const QString &path, bool readOnly)
{
    QVERIFY(QDir().mkpath(path));
    const auto all
        = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A failed QVERIFY here returns from this helper only; the failure is still recorded for the
    // running case.
    QVERIFY(QFile::setPermissions(path, readOnly ? all : all | write));
}
}

class TestDataDir : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, so one row's XDG_DATA_HOME or HOME never reaches the next.
    void cleanup()
    {
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", m_home);
    }

    // Folders of the cases: "program" (the executable's), "chosen" (--data-dir),
    // "xdg" ($XDG_DATA_HOME/<id>) and "home" (~/.local/share/<id>).
    void rules_data()
    {
        QTest::addColumn<bool>("xdgSet");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");

        // Without XDG_DATA_HOME the folder is ~/.local/share/<id>.
        QTest::addRow("default, no XDG_DATA_HOME") << false << false << false << ""
                                                   << "home" << false;
        QTest::addRow("default, XDG_DATA_HOME set") << true << false << false << ""
                                                    << "xdg" << false;
        // A read-only program folder without ledger.ini is not portable, so the XDG folder is used
        // without complaint.
        QTest::addRow("installed in a read-only folder") << true << false << false << "program"
                                                         << "xdg" << false;
        // ledger.ini beside the program makes that folder the data folder even with XDG_DATA_HOME
        // set.
        QTest::addRow("ledger.ini beside the program") << true << true << false << ""
                                                       << "program" << false;
        // A read-only portable folder is still the choice, but refused, rather than falling back
        // elsewhere.
        QTest::addRow("portable folder read-only") << true << true << false << "program"
                                                   << "program" << true;
        QTest::addRow("--data-dir") << false << false << true << ""
                                    << "chosen" << false;
        // --data-dir wins over a portable ledger.ini.
        QTest::addRow("--data-dir before portable") << true << true << true << ""
                                                    << "chosen" << false;
        QTest::addRow("--data-dir before read-only portable") << true << true << true << "program"
                                                              << "chosen" << false;
        QTest::addRow("--data-dir read-only") << true << false << true << "chosen"
                                              << "chosen" << true;
        // The XDG parent is read-only, so <id> cannot be made inside it: the choice stays, and is
        // refused.
        QTest::addRow("user data folder cannot be made") << true << false << false << "xdg"
                                                         << "xdg" << true;
    }

    void rules()
    {
        QFETCH(bool, xdgSet);
        QFETCH(bool, portable);
        QFETCH(bool, commandLine);
        QFETCH(QString, readOnly);
        QFETCH(QString, expected);
        QFETCH(bool, refused);

        QTemporaryDir tmp;
        makeFolder(tmp.path(), false);
        const QString id = QStringLiteral(LEDGER_APP_ID);
        // The xdg and home entries are the <id> subfolders, which this case never creates; their
        // existence afterwards shows the code under test made them.
        const QMap<QString, QString> folders { { "program", tmp.filePath("program") },
            { "chosen", tmp.filePath("chosen") }, { "xdg", tmp.filePath("xdg/") + id },
            { "home", tmp.filePath("home/.local/share/") + id } };
        // ledger.ini is written while the folder is still writable; removing write bits comes
        // later.
        makeFolder(tmp.filePath("program"), false);
        if (portable)
            QVERIFY(QFile(tmp.filePath("program/ledger.ini")).open(QIODevice::WriteOnly));
        makeFolder(tmp.filePath("xdg"), readOnly == "xdg");
        makeFolder(tmp.filePath("home"), false);
        if (readOnly == "program")
            makeFolder(tmp.filePath("program"), true);
        if (readOnly == "chosen")
            makeFolder(tmp.filePath("chosen"), true);
        if (xdgSet)
            qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("xdg")));
        // HOME always points inside the temporary folder, so no real user folder is touched.
        qputenv("HOME", QFile::encodeName(tmp.filePath("home")));

        DataDirChoice choice;
        QString problem;
        {
            Unprivileged nobody;
            choice = chooseDataDir(commandLine ? folders["chosen"] : QString(), folders["program"]);
            problem = dataDirProblem(choice);
        }
        // The path is reported even when the choice is refused.
        QCOMPARE(choice.path, folders[expected]);
        QCOMPARE(!problem.isEmpty(), refused);
        if (refused)
            QVERIFY2(problem.contains(QDir::toNativeSeparators(folders[expected])), qPrintable(problem));
        else
            QVERIFY(QFileInfo(folders[expected]).isDir());
        // Never a silent first run in some other folder.
        for (const QString &name : QStringList { "xdg", "home" })
            if (name != expected)
                QVERIFY2(!QFileInfo::exists(folders[name]), qPrintable(name));
        // QStringList::filter matches any name containing ".write-test"; hidden entries are listed
        // too, so no such entry may remain.
        QVERIFY(QDir(folders[expected])
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                    .filter(".write-test")
                    .isEmpty());
    }

    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored, never
    // taken from the folder the program happens to start in.
    void relativeXdgDataHomeIgnored()
    {
        QTemporaryDir tmp;
        qputenv("HOME", QFile::encodeName(tmp.filePath("home")));
        qputenv("XDG_DATA_HOME", "relative/share");
        // The relative value is ignored and the folder falls back to HOME's .local/share.
        QCOMPARE(userDataDir(), tmp.filePath("home/.local/share/") + QStringLiteral(LEDGER_APP_ID));
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("xdg")));
        // An absolute value is used, with the application ID appended.
        QCOMPARE(userDataDir(), tmp.filePath("xdg/") + QStringLiteral(LEDGER_APP_ID));
    }

private:
    // Captured when the object is built, before any case changes HOME, so cleanup can put it back.
    QByteArray m_home = qgetenv("HOME");
};

QTEST_GUILESS_MAIN(TestDataDir)
#include "tst_datadir.moc"
