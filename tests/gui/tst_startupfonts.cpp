// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// The font files this process has mapped (FreeType maps each face it opens).
QStringList mappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("/proc/self/maps unreadable") };
    static const QRegularExpression font(QStringLiteral("(/\\S+\\.(?:ttf|ttc|otf|otc|pfb))$"));
    QSet<QString> files;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (const auto m = font.match(QString::fromLocal8Bit(line.trimmed())); m.hasMatch())
            files << m.captured(1).section(u'/', -1);
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted;
}
}

// Its own process: nothing drawn before the start measured here.
class TestStartupFonts : public QObject {
    Q_OBJECT
private slots:
    // As the program sets itself up: fonts, style, translations.
    void initTestCase() { initApplication(*qApp); }

    // A start draws the interface face and the Kai face of the totals
    // captions, and opens no other font file: no bold face, no Latin face.
    void startLoadsTheTwoFacesOnly()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 40);
        MainWindow *form = f.startShown();
        form->grab();
        QCOMPARE(mappedFontFiles(), (QStringList { QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("ukai.ttc") }));
    }
};

QTEST_MAIN(TestStartupFonts)
#include "tst_startupfonts.moc"
