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
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("expected");
        QTest::addRow("nothing set") << ""
                                     << ""
                                     << "zh_TW";
        QTest::addRow("C") << "C"
                           << ""
                           << "zh_TW";
        QTest::addRow("C.UTF-8") << "C.UTF-8"
                                 << ""
                                 << "zh_TW";
        QTest::addRow("POSIX with LANGUAGE=en") << "POSIX"
                                                << "en"
                                                << "zh_TW";
        QTest::addRow("C.UTF-8 with LANGUAGE=en_US") << "C.UTF-8"
                                                     << "en_US"
                                                     << "zh_TW";
        QTest::addRow("Taiwan") << "zh_TW.UTF-8"
                                << ""
                                << "zh_TW";
        QTest::addRow("Hong Kong") << "zh_HK.UTF-8"
                                   << ""
                                   << "zh_TW";
        QTest::addRow("American") << "en_US.UTF-8"
                                  << ""
                                  << "en_US";
        QTest::addRow("British dates stay British") << "en_GB.UTF-8"
                                                    << ""
                                                    << "en_GB";
        QTest::addRow("bare en") << "en"
                                 << ""
                                 << "en_US";
        QTest::addRow("modifier") << "en_IE.UTF-8@euro"
                                  << ""
                                  << "en_IE";
        QTest::addRow("German falls back to the source") << "de_DE.UTF-8"
                                                         << ""
                                                         << "zh_TW";
        QTest::addRow("German, then English") << "de_DE.UTF-8"
                                              << "de:en_GB"
                                              << "en_GB";
        QTest::addRow("English locale, Chinese first") << "en_US.UTF-8"
                                                       << "zh_TW:en"
                                                       << "zh_TW";
        QTest::addRow("Chinese locale, English first") << "zh_TW.UTF-8"
                                                       << "en_US"
                                                       << "en_US";
        QTest::addRow("empty LANGUAGE entries") << "en_US.UTF-8"
                                                << "::"
                                                << "en_US";
    }
    void interfaceLocale()
    {
        QFETCH(QString, messages);
        QFETCH(QString, languages);
        QFETCH(QString, expected);
        const QLocale locale = ::interfaceLocale(messages, languages);
        QCOMPARE(locale.name(), expected);
        QCOMPARE(isEnglish(locale), expected.startsWith(u"en"));
        if (!isEnglish(locale))
            QCOMPARE(locale.script(), QLocale::TraditionalHanScript);
    }

    // Without a translation every text is shown as stored, so a Chinese interface shows exactly the data.
    void storedTextsShownAsStoredWithoutTranslation()
    {
        for (const char *text : { "收入", "支出", "帳目類型", "摘要", "早餐", "", "Default" })
            QCOMPARE(shownText(QString::fromUtf8(text)), QString::fromUtf8(text));
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
