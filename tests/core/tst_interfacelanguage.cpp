// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/InterfaceLanguage.h"
#include "core/util/ShownText.h"

#include <QTest>

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    // The message locale decides as gettext lets it: LANGUAGE lists preferences,
    // but C and POSIX keep the source texts whatever LANGUAGE says.
    void interfaceLocale_data()
    {
        // Each row gives the message locale and the LANGUAGE list as their environment strings
        // would read, and the locale name expected from them.
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("expected");
        // With neither set, the result is zh_TW, the language the texts are stored in.
        QTest::addRow("nothing set") << ""
                                     << ""
                                     << "zh_TW";
        QTest::addRow("C") << "C"
                           << ""
                           << "zh_TW";
        QTest::addRow("C.UTF-8") << "C.UTF-8"
                                 << ""
                                 << "zh_TW";
        // POSIX, like C, keeps the source texts even though LANGUAGE asks for English.
        QTest::addRow("POSIX with LANGUAGE=en") << "POSIX"
                                                << "en"
                                                << "zh_TW";
        QTest::addRow("C.UTF-8 with LANGUAGE=en_US") << "C.UTF-8"
                                                     << "en_US"
                                                     << "zh_TW";
        QTest::addRow("Taiwan") << "zh_TW.UTF-8"
                                << ""
                                << "zh_TW";
        // A Chinese locale other than Taiwan's still yields zh_TW, so the script check below holds
        // for it too.
        QTest::addRow("Hong Kong") << "zh_HK.UTF-8"
                                   << ""
                                   << "zh_TW";
        QTest::addRow("American") << "en_US.UTF-8"
                                  << ""
                                  << "en_US";
        QTest::addRow("British dates stay British") << "en_GB.UTF-8"
                                                    << ""
                                                    << "en_GB";
        // A bare language code is widened to a full locale: "en" becomes en_US.
        QTest::addRow("bare en") << "en"
                                 << ""
                                 << "en_US";
        // The codeset and the modifier are both dropped: "en_IE.UTF-8@euro" leaves "en_IE".
        QTest::addRow("modifier") << "en_IE.UTF-8@euro"
                                  << ""
                                  << "en_IE";
        // German has no translation, so the result falls back to zh_TW rather than keeping de_DE.
        QTest::addRow("German falls back to the source") << "de_DE.UTF-8"
                                                         << ""
                                                         << "zh_TW";
        // LANGUAGE entries are tried in order: "de" is passed over for want of a translation, then
        // "en_GB" is taken.
        QTest::addRow("German, then English") << "de_DE.UTF-8"
                                              << "de:en_GB"
                                              << "en_GB";
        // A usable LANGUAGE entry wins over the message locale, in both directions, as this row
        // and the next show.
        QTest::addRow("English locale, Chinese first") << "en_US.UTF-8"
                                                       << "zh_TW:en"
                                                       << "zh_TW";
        QTest::addRow("Chinese locale, English first") << "zh_TW.UTF-8"
                                                       << "en_US"
                                                       << "en_US";
        // "::" holds only empty entries, which are skipped, so the choice falls back to the
        // message locale.
        QTest::addRow("empty LANGUAGE entries") << "en_US.UTF-8"
                                                << "::"
                                                << "en_US";
    }
    void interfaceLocale()
    {
        QFETCH(QString, messages);
        QFETCH(QString, languages);
        QFETCH(QString, expected);
        // The call is qualified with :: because this test slot is itself named interfaceLocale,
        // and an unqualified call would resolve to the slot instead of the free function.
        const QLocale locale = ::interfaceLocale(messages, languages);
        QCOMPARE(locale.name(), expected);
        // isEnglish must agree with the name: true exactly when the expected name starts with
        // "en".
        QCOMPARE(isEnglish(locale), expected.startsWith(u"en"));
        // Every non-English result must be Chinese written in Traditional Han script, not merely
        // named zh_TW.
        if (!isEnglish(locale))
            QCOMPARE(locale.script(), QLocale::TraditionalHanScript);
    }

    // Without a translation every text is shown as stored, so a Chinese interface shows exactly the data.
    void storedTextsShownAsStoredWithoutTranslation()
    {
        // The list includes an empty string and an ASCII name, so an empty text also comes back
        // empty and a Latin one unchanged.
        for (const char *text : { "收入", "支出", "帳目類型", "摘要", "早餐", "", "Default" })
            QCOMPARE(shownText(QString::fromUtf8(text)), QString::fromUtf8(text));
    }

    // Text from a file is shown with its controls visible: a right-to-left
    // override would show "evil" as "live", a tab or bell would vanish.
    void controlsShownVisibly_data()
    {
        // Each row pairs a raw text with the form visibleControls must give it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addRow("plain Chinese") << "全聯福利中心"
                                       << "全聯福利中心";
        // Invisible format characters are spelled out as "<U+" plus the code point in upper-case
        // hex and ">".
        QTest::addRow("right-to-left override") << QString::fromUtf8("\u202Elive") << "<U+202E>live";
        QTest::addRow("isolate and mark") << QString::fromUtf8("a\u2067b\u200Fc") << "a<U+2067>b<U+200F>c";
        // The literal is split in two because "\x07c" would be read as one hex escape taking the
        // "c"; ending the first piece after \x07 keeps the "c". These four controls map to their
        // Unicode Control Pictures symbols rather than to the <U+...> form.
        QTest::addRow("tab, bell, line feed, DEL") << QStringLiteral("a\tb\x07"
                                                                     "c\nd\x7F")
                                                   << QString::fromUtf8("a\u2409b\u2407c\u240Ad\u2421");
        // A C1 control such as U+0085 gets the <U+...> form, not a control picture.
        QTest::addRow("C1 control") << QString::fromUtf8("x\u0085y") << "x<U+0085>y";
        // A zero-width space and a byte order mark are both shown, even at the end of the text.
        QTest::addRow("zero-width space and BOM") << QString::fromUtf8("a\u200Bb\uFEFF") << "a<U+200B>b<U+FEFF>";
        // A character beyond the BMP is named by its full code point, E0001, not by its two
        // surrogate halves.
        QTest::addRow("tag outside the BMP") << QString::fromUtf8("a\U000E0001") << "a<U+E0001>";
        // The zero-width joiner between two emoji is left as it is, though other zero-width
        // characters above are spelled out.
        QTest::addRow("emoji joiner kept")
            << QString::fromUtf8("\U0001F468\u200D\U0001F469") << QString::fromUtf8("\U0001F468\u200D\U0001F469");
        QTest::addRow("empty") << ""
                               << "";
    }
    void controlsShownVisibly()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(visibleControls(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
