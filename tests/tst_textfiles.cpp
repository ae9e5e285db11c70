/*
 * Checks how list files and the INI file are read and written, by putting raw bytes on disk
 * through the Fixture's helpers and comparing what ListFiles and IniFile return or leave behind.
 * Each test builds its own Fixture before touching any file. List tests cover default lists,
 * line-end and encoding detection, and error cases. INI tests check that edits keep every other
 * line and the order of sections.
 */
#include "Fixture.h"

#include "platform/DataDir.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "store/ListFiles.h"

#include <QFile>
#include <QTest>

class TestTextFiles : public QObject {
    Q_OBJECT
private slots:
    void defaultMethOutIsBig5WithCrLf()
    {
        Fixture f;
        // ReplaceAll writes every default list, so MethOut can be compared byte for byte; the
        // expected bytes end each item, the last one too, with CRLF.
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        // 現金 and 信用卡 in code page 950.
        QCOMPARE(f.readFile(QStringLiteral("MethOut")), QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64\r\n"));
        QCOMPARE(ListFiles::load(ListFiles::NameOut).size(), 19);
        // Comparing with defaults() rather than a count checks that load reads back exactly what
        // writeDefaults wrote.
        QCOMPARE(ListFiles::load(ListFiles::NameIn), ListFiles::defaults(ListFiles::NameIn));
        QCOMPARE(ListFiles::load(ListFiles::MethIn).size(), 3);
    }

    // Each row gives raw MethOut bytes and the items load must return for them.
    void loadsEveryLineEndForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        const QStringList two = {QStringLiteral("現金"), QStringLiteral("信用卡")};
        QTest::addRow("crlf") << QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64\r\n") << two;
        QTest::addRow("lf only") << QByteArray("\xb2\x7b\xaa\xf7\n\xab\x48\xa5\xce\xa5\x64\n") << two;
        QTest::addRow("cr only") << QByteArray("\xb2\x7b\xaa\xf7\r\xab\x48\xa5\xce\xa5\x64") << two;
        // A last line without a line end still yields its item, while the "crlf" row shows a
        // trailing line end adds no empty item.
        QTest::addRow("no final line end") << QByteArray("\xb2\x7b\xaa\xf7\r\n\xab\x48\xa5\xce\xa5\x64") << two;
        QTest::addRow("utf-8") << QString("現金\n信用卡\n").toUtf8() << two;
        QTest::addRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + QString("現金\r\n信用卡").toUtf8() << two;
        // An empty line in the middle stays as an empty string.
        QTest::addRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n")
                                         << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // The explicit length 8 keeps the bytes after the NUL in the array; the expected list
        // shows "b" is kept and "c" and everything after the NUL are dropped.
        QTest::addRow("nul ends text") << QByteArray("a\r\nb\0c\r\n", 8) << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // An empty file gives an empty list, not one empty item.
        QTest::addRow("empty file") << QByteArray() << QStringList();
    }
    void loadsEveryLineEndForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        Fixture f;
        f.writeFile(QStringLiteral("MethOut"), bytes);
        QCOMPARE(ListFiles::load(ListFiles::MethOut), items);
    }

    void textOutsideBig5IsSavedAsUtf8()
    {
        Fixture f;
        // The test name marks these items as text outside Big5; save must switch to UTF-8 with a
        // BOM, and load must detect it for the round trip to match.
        const QStringList items = {QStringLiteral("咖啡☕"), QStringLiteral("早餐"), QStringLiteral("😀")};
        ListFiles::save(ListFiles::NameOut, items);
        QVERIFY(f.readFile(QStringLiteral("NameOut")).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(ListFiles::load(ListFiles::NameOut), items);
    }

    void missingListFileIsAnOpenError()
    {
        Fixture f;
        // No file was written, and load throws rather than returning an empty list.
        QVERIFY_THROWS_EXCEPTION(FileOpenError, ListFiles::load(ListFiles::NameIn));
    }

    void keptDatabaseKeepsExistingLists()
    {
        Fixture f;
        f.writeFile(QStringLiteral("NameOut"), "mine\r\n");
        // OnlyMissing leaves the existing NameOut byte for byte and writes only NameIn, which was
        // absent.
        ListFiles::writeDefaults(ListFiles::DefaultsMode::OnlyMissing);
        QCOMPARE(f.readFile(QStringLiteral("NameOut")), QByteArray("mine\r\n"));
        QCOMPARE(ListFiles::load(ListFiles::NameIn).size(), 6);
        ListFiles::writeDefaults(ListFiles::DefaultsMode::ReplaceAll);
        QCOMPARE(ListFiles::load(ListFiles::NameOut).size(), 19);
    }

    void unwritableFileLeavesOldContent()
    {
        Fixture f;
        // A directory in the file's place cannot be replaced.
        QDir(f.dir()).mkdir(QStringLiteral("NameIn"));
        QVERIFY_THROWS_EXCEPTION(FileCreateError, ListFiles::save(ListFiles::NameIn, {QStringLiteral("x")}));
        // The failed save leaves the directory in place.
        QVERIFY(QFileInfo(f.path(QStringLiteral("NameIn"))).isDir());
    }

    void iniKeepsSectionOrderAndOtherLines()
    {
        Fixture f;
        // The input mixes a comment, a non-ASCII section name, a line without '=', and a second
        // section with the same key.
        f.writeFile(QStringLiteral("ledger.ini"), "; note\r\n[家計]\r\nMajorTable=200510\r\ngarbage line\r\n[Default]\r\nMajorTable=200401\r\n");
        IniFile ini(settingsPath());
        QCOMPARE(ini.sections(), (QStringList{QStringLiteral("家計"), QStringLiteral("Default")}));
        QCOMPARE(ini.readString(QStringLiteral("家計"), QStringLiteral("MajorTable"), QString()), QStringLiteral("200510"));
        // An existing key is changed in place, and a section not yet in the file is appended at
        // the end with CRLF line ends.
        ini.writeString(QStringLiteral("家計"), QStringLiteral("MajorTable"), QStringLiteral("200511"));
        ini.writeString(QStringLiteral("新的"), QStringLiteral("MajorTable"), QStringLiteral("200512"));
        // The whole-text comparison shows that the comment and the garbage line survive the
        // rewrite.
        QCOMPARE(decodeText(f.readFile(QStringLiteral("ledger.ini"))),
                 QStringLiteral("; note\r\n[家計]\r\nMajorTable=200511\r\ngarbage line\r\n[Default]\r\nMajorTable=200401\r\n"
                                "[新的]\r\nMajorTable=200512\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("Default"), QStringLiteral("MajorTable"), QString()), QStringLiteral("200401"));
        QCOMPARE(ini.readString(QStringLiteral("none"), QStringLiteral("MajorTable"), QStringLiteral("?")), QStringLiteral("?"));
    }

    void iniAddsMissingKeyToItsSection()
    {
        Fixture f;
        f.writeFile(QStringLiteral("ledger.ini"), "[A]\r\nOther=1\r\n\r\n[B]\r\n");
        IniFile(settingsPath()).writeString(QStringLiteral("A"), QStringLiteral("MajorTable"), QStringLiteral("200510"));
        // The new key goes after A's last key, before the blank line, not at the end of the file.
        QCOMPARE(f.readFile(QStringLiteral("ledger.ini")), QByteArray("[A]\r\nOther=1\r\nMajorTable=200510\r\n\r\n[B]\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
