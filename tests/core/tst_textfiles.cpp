// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/store/ListFiles.h"
#include "core/store/NotesFile.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Each test makes a fresh DataFixture, so the list and settings files start empty or absent.
class TestTextFiles : public QObject {
    Q_OBJECT
private slots:
    // ReplaceAll writes every default list. MethOut is checked byte for byte: each item ends in CR
    // LF, the last one too.
    void defaultMethOutIsBig5WithCrLf()
    {
        DataFixture f;
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        // 現金 and 信用卡 in code page 950.
        QCOMPARE(f.readFile(QStringLiteral("MethOut")), QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64\r\n"));
        // The other lists are checked by count, or against the defaults for NameIn.
        QCOMPARE(ListFiles::load(ListFiles::NameOut).size(), 19);
        QCOMPARE(ListFiles::load(ListFiles::NameIn), ListFiles::defaults(ListFiles::NameIn));
        QCOMPARE(ListFiles::load(ListFiles::MethIn).size(), 3);
    }

    // Every row must load as the same items, whatever its line ends or encoding. The Big5 rows
    // hold the same bytes as the default MethOut.
    void loadsEveryLineEndForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        const QStringList two = {QStringLiteral("現金"), QStringLiteral("信用卡")};
        QTest::addRow("crlf") << QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64\r\n") << two;
        QTest::addRow("lf only") << QByteArray("\xb2\x7b\xaa\xf7\n\xab\x48\xa5\xce\xa5\x64\n") << two;
        // A lone CR ends a line, and the last item has no line end at all.
        QTest::addRow("cr only") << QByteArray("\xb2\x7b\xaa\xf7\r\xab\x48\xa5\xce\xa5\x64") << two;
        QTest::addRow("no final line end") << QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64") << two;
        QTest::addRow("utf-8") << QString("現金\n信用卡\n").toUtf8() << two;
        QTest::addRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + QString("現金\r\n信用卡").toUtf8() << two;
        // An empty line between items is kept as an empty item; the final CR LF adds none.
        QTest::addRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n")
                                         << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // An empty file loads as no items, not as one empty item.
        QTest::addRow("empty file") << QByteArray() << QStringList();
    }
    // Writes MethOut directly, so load() sees exactly these bytes.
    void loadsEveryLineEndForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        DataFixture f;
        f.writeFile(QStringLiteral("MethOut"), bytes);
        QCOMPARE(ListFiles::load(ListFiles::MethOut), items);
    }

    // A NUL byte once ended the text there and the items after it were lost
    // at the next save: the file is refused, named, and left as it is.
    void nulByteRefusesTheList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        // The lengths are given so the NUL bytes stay in the array; lines are counted from 1.
        QTest::addRow("within an item") << QByteArray("a\r\nb\0c\r\nd\r\n", 11) << 2;
        QTest::addRow("a whole line of them") << QByteArray("\xb2\x7b\xaa\xf7\r\n\0\0\0\r\n\xab\x48\r\n", 15) << 2;
        QTest::addRow("first byte") << QByteArray("\0a\r\nb\r\n", 7) << 1;
    }
    // load() must throw FileOpenError whose message names the file and gives the line of the NUL,
    // and it must leave the file's bytes as they were.
    void nulByteRefusesTheList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        DataFixture f;
        f.writeFile(QStringLiteral("NameOut"), bytes);
        try {
            ListFiles::load(ListFiles::NameOut);
            // Reached only if load() returned without throwing.
            QFAIL("a list with a NUL byte was read");
        } catch (const FileOpenError &e) {
            QVERIFY2(e.message().contains(ListFiles::path(ListFiles::NameOut)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(e.message()));
        }
        QCOMPARE(f.readFile(QStringLiteral("NameOut")), bytes);
    }

    // These items cannot all be written in Big5, so save writes UTF-8 with a byte-order mark, and
    // load reads the same items back.
    void textOutsideBig5IsSavedAsUtf8()
    {
        DataFixture f;
        const QStringList items = {QStringLiteral("咖啡☕"), QStringLiteral("早餐"), QStringLiteral("😀")};
        ListFiles::save(ListFiles::NameOut, items);
        QVERIFY(f.readFile(QStringLiteral("NameOut")).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(ListFiles::load(ListFiles::NameOut), items);
    }

    // A fresh fixture has no NameIn, and loading a missing list throws rather than giving an empty
    // list.
    void missingListFileIsAnOpenError()
    {
        DataFixture f;
        QVERIFY_THROWS_EXCEPTION(FileOpenError, ListFiles::load(ListFiles::NameIn));
    }

    // OnlyMissing leaves an existing NameOut as it is and writes the missing NameIn with its six
    // defaults; ReplaceAll then overwrites NameOut with its 19.
    void keptDatabaseKeepsExistingLists()
    {
        DataFixture f;
        f.writeFile(QStringLiteral("NameOut"), "mine\r\n");
        ListFiles::writeDefaults(ListFiles::DefaultsMode::OnlyMissing);
        QCOMPARE(f.readFile(QStringLiteral("NameOut")), QByteArray("mine\r\n"));
        QCOMPARE(ListFiles::load(ListFiles::NameIn).size(), 6);
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        QCOMPARE(ListFiles::load(ListFiles::NameOut).size(), 19);
    }

    void unwritableFileLeavesOldContent()
    {
        DataFixture f;
        // A directory in the file's place cannot be replaced.
        QDir(f.dir()).mkdir(QStringLiteral("NameIn"));
        // The save throws, and the directory is still in the file's place afterwards.
        QVERIFY_THROWS_EXCEPTION(FileCreateError, ListFiles::save(ListFiles::NameIn, {QStringLiteral("x")}));
        QVERIFY(QFileInfo(f.path(QStringLiteral("NameIn"))).isDir());
    }

    // Section order, the comment and the unparsed line all survive a write. An existing key is
    // changed in place, a new section is added at the end with CR LF line ends, and a missing
    // section reads as the default given.
    void iniKeepsSectionOrderAndOtherLines()
    {
        DataFixture f;
        f.writeFile(QStringLiteral("ledger.ini"), "; note\r\n[家計]\r\nMajorTable=200510\r\ngarbage line\r\n[Default]\r\nMajorTable=200401\r\n");
        IniFile ini(settingsPath());
        QCOMPARE(ini.sections(), (QStringList{QStringLiteral("家計"), QStringLiteral("Default")}));
        QCOMPARE(ini.readString(QStringLiteral("家計"), QStringLiteral("MajorTable"), QString()), QStringLiteral("200510"));
        ini.writeString(QStringLiteral("家計"), QStringLiteral("MajorTable"), QStringLiteral("200511"));
        ini.writeString(QStringLiteral("新的"), QStringLiteral("MajorTable"), QStringLiteral("200512"));
        // decodeText turns the file's bytes back into text before the comparison.
        QCOMPARE(decodeText(f.readFile(QStringLiteral("ledger.ini"))),
                 QStringLiteral("; note\r\n[家計]\r\nMajorTable=200511\r\ngarbage line\r\n[Default]\r\nMajorTable=200401\r\n"
                                "[新的]\r\nMajorTable=200512\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QString()), QStringLiteral("200401"));
        QCOMPARE(ini.readString(QStringLiteral("none"), QStringLiteral("MajorTable"), QStringLiteral("?")), QStringLiteral("?"));
    }

    // A missing key goes right after its section's last line, before the blank line that separates
    // it from [B].
    void iniAddsMissingKeyToItsSection()
    {
        DataFixture f;
        f.writeFile(QStringLiteral("ledger.ini"), "[A]\r\nOther=1\r\n\r\n[B]\r\n");
        IniFile(settingsPath()).writeString(QStringLiteral("A"), QStringLiteral("MajorTable"), QStringLiteral("200510"));
        QCOMPARE(f.readFile(QStringLiteral("ledger.ini")), QByteArray("[A]\r\nOther=1\r\nMajorTable=200510\r\n\r\n[B]\r\n"));
    }

    // A write that fails when its bytes reach the file (here: the file-size
    // limit, as a full disk does) leaves the old file byte for byte.
    void failedWriteKeepsTheOldFile_data()
    {
        // A limit of 0 lets no byte through; 10 cuts the write short partway.
        QTest::addColumn<QString>("file");
        QTest::addColumn<quint64>("limit");
        QTest::addRow("list file, nothing fits") << QStringLiteral("NameOut") << quint64(0);
        QTest::addRow("list file, cut short") << QStringLiteral("NameOut") << quint64(10);
        QTest::addRow("settings file, nothing fits") << QStringLiteral("ledger.ini") << quint64(0);
        QTest::addRow("settings file, cut short") << QStringLiteral("ledger.ini") << quint64(10);
    }
    // Writes the defaults and a settings file first, then tries a longer write under the size
    // limit. The old bytes must stay, the error must name the file, and no extra file may be left
    // behind.
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, file);
        QFETCH(quint64, limit);
        DataFixture f;
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        IniFile(settingsPath()).writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QStringLiteral("200510"));
        // Hidden files are listed as well, so a leftover temporary file would show.
        const QStringList before = QDir(f.dir()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray old = f.readFile(file);
        QString message;
        {
            // The limit holds only inside these braces, so the reads after them are not limited.
            FileSizeLimit small(limit);
            try {
                // Adding 宵夜 makes the new content differ from the old, so a partial write would
                // show.
                if (file == QStringLiteral("NameOut"))
                    ListFiles::save(ListFiles::NameOut, ListFiles::defaults(ListFiles::NameOut) << QStringLiteral("宵夜"));
                else
                    IniFile(settingsPath()).writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QStringLiteral("200511"));
            } catch (const FileCreateError &e) {
                message = e.message();
            }
        }
        QCOMPARE(f.readFile(file), old);
        // The message must name the path and include the phrase that says the old file is kept.
        QVERIFY2(message.contains(f.path(file)) && message.contains(QStringLiteral("原來的檔案保持不變")), qPrintable(message));
        // No temporary file is left behind either.
        QCOMPARE(QDir(f.dir()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // Needs a 64 KiB filesystem and is skipped when none can be mounted. Once the disk is full,
    // both writes must fail with the disk-full phrase and leave both files byte for byte.
    void fullDiskKeepsTheOldFile()
    {
        SmallFilesystem disk(64 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        DataFixture f;
        // From here the lists and the settings file live on the small filesystem.
        setDataDir(disk.path());
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        IniFile ini(settingsPath());
        ini.writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QStringLiteral("200510"));
        const QByteArray list = readFileBytes(ListFiles::path(ListFiles::NameOut));
        const QByteArray settings = readFileBytes(settingsPath());
        // Filled only after the first writes, so the old files exist in full.
        disk.fill();

        QStringList messages;
        try {
            ListFiles::save(ListFiles::NameOut, ListFiles::defaults(ListFiles::NameOut) << QStringLiteral("宵夜"));
        } catch (const FileCreateError &e) {
            messages << e.message();
        }
        try {
            ini.writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QStringLiteral("200511"));
        } catch (const FileCreateError &e) {
            messages << e.message();
        }
        QCOMPARE(readFileBytes(ListFiles::path(ListFiles::NameOut)), list);
        QCOMPARE(readFileBytes(settingsPath()), settings);
        // Both writes must have thrown, not just one of them.
        QCOMPARE(messages.size(), 2);
        for (const QString &m : messages)
            QVERIFY2(m.contains(QStringLiteral("磁碟空間已滿")), qPrintable(m));
    }

    // What must never be read as a text file: it would hang the start, eat
    // memory without end, or pass for an empty list.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("pipe") << QStringLiteral("pipe");
        QTest::addRow("link to /dev/null") << QStringLiteral("/dev/null");
        QTest::addRow("link to /dev/zero") << QStringLiteral("/dev/zero");
        QTest::addRow("directory") << QStringLiteral("directory");
        QTest::addRow("larger than any list") << QStringLiteral("large");
    }
    // Each kind is set up for both NameOut and ledger.ini, so the list reader and the settings
    // reader each meet it.
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        DataFixture f;
        for (const QString &name : { QStringLiteral("NameOut"), QStringLiteral("ledger.ini") }) {
            const QByteArray path = QFile::encodeName(f.path(name));
            if (kind == QStringLiteral("pipe"))
                QCOMPARE(::mkfifo(path.constData(), 0644), 0);
            else if (kind.startsWith(u'/'))
                QVERIFY(QFile::link(kind, f.path(name)));
            else if (kind == QStringLiteral("directory"))
                QVERIFY(QDir(f.dir()).mkdir(name));
            else {
                f.writeFile(name, "[Default]\r\n");
                // One byte past the limit; the file starts with a valid section, so only its size
                // is wrong.
                QVERIFY(QFile(f.path(name)).resize(kMaxTextFileBytes + 1));
            }
        }
        // Should a reader wait on the pipe, a writer comes after a while and
        // lets it go, so that the test fails instead of hanging.
        std::atomic<bool> finished = false;
        std::thread rescue([&] {
            // Waits up to 3000 ms in 20 ms steps, longer than the 2000 ms bound checked below, so
            // a reader that returns in time never sees the rescue.
            for (int waited = 0; waited < 3000 && !finished; waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (finished || kind != QStringLiteral("pipe"))
                return;
            for (const QString &name : { QStringLiteral("NameOut"), QStringLiteral("ledger.ini") }) {
                // Opening a FIFO read-write makes this thread a writer, which lets a reader
                // blocked in open go on; closing it after 100 ms gives that reader end of file.
                const int fd = ::open(QFile::encodeName(f.path(name)).constData(), O_RDWR | O_NONBLOCK);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ::close(fd);
            }
        });
        QElapsedTimer clock;
        clock.start();
        QString listError;
        QString iniError;
        try {
            ListFiles::load(ListFiles::NameOut);
        } catch (const FileOpenError &e) {
            listError = e.message();
        }
        try {
            IniFile(settingsPath()).sections();
        } catch (const FileOpenError &e) {
            iniError = e.message();
        }
        // Set before the join, so a rescue still sleeping returns at its next check.
        finished = true;
        rescue.join();
        // Two seconds is well under the rescue's wait, so a reader that blocked until rescued
        // fails here.
        QVERIFY2(clock.elapsed() < 2000, "a reader waited on the file");
        QVERIFY2(listError.contains(f.path(QStringLiteral("NameOut"))), qPrintable(listError));
        QVERIFY2(iniError.contains(settingsPath()), qPrintable(iniError));
    }

    // NameOut and ledger.ini link to a file outside the data directory, and MethOut links to a
    // missing target. Every write must throw FileCreateError, the outside file must keep its bytes
    // with no new file beside it, and all three names must still be links.
    void symbolicLinksAreNotWrittenThrough()
    {
        DataFixture f;
        QTemporaryDir outside;
        const QString target = outside.path() + QStringLiteral("/elsewhere");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not the ledger's\n");
        file.close();
        QVERIFY(QFile::link(target, f.path(QStringLiteral("NameOut"))));
        QVERIFY(QFile::link(target, settingsPath()));
        // A link whose target is missing would create a file wherever it points.
        QVERIFY(QFile::link(outside.path() + QStringLiteral("/missing"), f.path(QStringLiteral("MethOut"))));

        QVERIFY_THROWS_EXCEPTION(FileCreateError, ListFiles::save(ListFiles::NameOut, { QStringLiteral("x") }));
        QVERIFY_THROWS_EXCEPTION(FileCreateError, ListFiles::save(ListFiles::MethOut, { QStringLiteral("x") }));
        QVERIFY_THROWS_EXCEPTION(FileCreateError,
            IniFile(settingsPath()).writeString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QStringLiteral("200510")));
        // No file was created where the dangling link points.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList { QStringLiteral("elsewhere") });
        // Reopened read-only to check that the outside file kept its content.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not the ledger's\n"));
        for (const QString &name : { QStringLiteral("NameOut"), QStringLiteral("MethOut"), QStringLiteral("ledger.ini") })
            QVERIFY(QFileInfo(f.path(name)).isSymLink());
    }

    // 嚜 is EF BB in Big5; a character led by BF completes a UTF-8 mark.
    void textBeginningLikeAMarkReadsBack_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addRow("alone") << QStringList { QStringLiteral("嚜縑") };
        QTest::addRow("with Big5 after it") << QStringList { QStringLiteral("嚜縈早餐"), QStringLiteral("晚餐") };
        QTest::addRow("with ASCII after it") << QStringList { QStringLiteral("嚜濃"), QStringLiteral("tea") };
        // U+FEFF is a character too when it is not the file's mark.
        QTest::addRow("a zero-width no-break space first")
            << QStringList { QChar(0xFEFF) + QStringLiteral("早餐"), QStringLiteral("晚餐") };
    }
    // Save and load must round-trip these items unchanged.
    void textBeginningLikeAMarkReadsBack()
    {
        QFETCH(QStringList, items);
        DataFixture f;
        ListFiles::save(ListFiles::NameOut, items);
        QCOMPARE(ListFiles::load(ListFiles::NameOut), items);
    }

    // A UTF-16 file from another editor may hold a half of a surrogate pair,
    // which is no character and cannot be written as UTF-8: it reads as the
    // replacement character, so what is shown is what a save writes back.
    void unpairedSurrogateReadsAsReplacement_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString bad(QChar::ReplacementCharacter);
        QTest::addRow("low half at the end, big-endian")
            << QByteArray("\xFE\xFF\x00\x41\xDE\x7E", 6) << QStringLiteral("A") + bad;
        QTest::addRow("high half before a letter, little-endian")
            << QByteArray("\xFF\xFE\x3D\xD8\x41\x00", 6) << bad + QStringLiteral("A");
        QTest::addRow("a whole pair stays") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QStringLiteral("😀");
    }
    // The notes file and a list file each read the replacement character for the unpaired half. A
    // save of what was loaded, read again, gives the same text.
    void unpairedSurrogateReadsAsReplacement()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        DataFixture f;
        f.writeFile(QStringLiteral("notes.txt"), bytes);
        QCOMPARE(NotesFile::load(), text);
        NotesFile::save(NotesFile::load());
        QCOMPARE(NotesFile::load(), text);
        f.writeFile(QStringLiteral("NameOut"), bytes);
        QCOMPARE(ListFiles::load(ListFiles::NameOut), QStringList { text });
        ListFiles::save(ListFiles::NameOut, ListFiles::load(ListFiles::NameOut));
        QCOMPARE(ListFiles::load(ListFiles::NameOut), QStringList { text });
    }

    // The Big5 bytes of these items start with EF BB BF, yet such a file must still read back as
    // these items and not lose its start as a byte-order mark.
    void legacyBig5BeginningLikeAMark()
    {
        DataFixture f;
        const QStringList items = { QStringLiteral("嚜縑"), QStringLiteral("早餐") };
        QStringEncoder big5("cp950");
        const QByteArray bytes = big5.encode(joinLines(items));
        // Confirms that the encoding really starts like a UTF-8 mark, so the test covers the case
        // it is named for.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        f.writeFile(QStringLiteral("NameOut"), bytes);
        QCOMPARE(ListFiles::load(ListFiles::NameOut), items);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
