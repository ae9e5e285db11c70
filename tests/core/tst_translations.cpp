// SPDX-License-Identifier: GPL-3.0-or-later
// The English translation is complete: every text of the sources has an English
// translation that keeps its placeholders and its accelerator, and no Chinese but
// the stored data it names.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// One message of the .ts file: context is the last <name> read before it, and type is the type
// attribute of its <translation>, empty when that attribute is absent.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Text of the current element, with lupdate's <byte value="xd"/> for characters XML cannot hold.
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    // Copied because xml.name() changes with every readNext. Nested <byte> elements end under
    // their own name, so only this element's end tag stops the loop.
    const QString name = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        // A <byte> element's value loses its first character and the rest is read as hex, so "xd"
        // becomes the character 13.
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == u"byte")
            text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() == name)
            break;
    }
    return text;
}

// Walks the file as a flat stream of start tags; a file it cannot open or malformed XML aborts the
// whole program through qFatal.
QList<Message> readTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QList<Message> out;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = elementText(xml);
        } else if (xml.name() == u"message") {
            // Each <message> opens a record with the current context. The <source> and
            // <translation> after it fill the last record, and one that comes before any message
            // is skipped.
            out << Message { context, {}, {}, {} };
        } else if (xml.name() == u"source" && !out.isEmpty()) {
            out.last().source = elementText(xml);
        } else if (xml.name() == u"translation" && !out.isEmpty()) {
            // Read here while the reader is on the start tag; after elementText it stands on the
            // end tag, which has no attributes.
            out.last().type = xml.attributes().value(QLatin1String("type")).toString();
            out.last().translation = elementText(xml);
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return out;
}

QString describe(const Message &m)
{
    return QStringLiteral("%1: %2").arg(m.context, m.source);
}

// A set, so order and repeats don't count: "%2 of %1, %1" equals "%1 %2", while "%L1" and "%1"
// differ.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("%L?\\d+"));
    QSet<QString> out;
    for (const auto &m : form.globalMatch(text))
        out << m.captured(0);
    return out;
}

bool hasAccelerator(const QString &text)
{
    // "&Save" has an accelerator; "Save && Quit" has none, as each ampersand is followed by
    // another or by a space.
    static const QRegularExpression form(QStringLiteral("&[^&\\s]"));
    return text.contains(form);
}

bool isChinese(QChar c)
{
    // QChar is one UTF-16 unit, so characters beyond the basic plane arrive as surrogates outside
    // all three ranges and never count. The last range holds full-width punctuation, so a
    // full-width comma left in English is reported.
    const ushort u = c.unicode();
    return (u >= 0x2e80 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef);
}

// Data that an English text names as the ledger or a bank file holds it.
// Also the markers an e-invoice carrier download begins its header lines with,
// quoted as the file has them.
const QStringList kStoredWords = { QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("民國"),
    QStringLiteral("表頭"), QStringLiteral("明細") };

const char *const kUpdate = "run `cmake --build build --target update_translations` and write the English "
                            "of each new message in translations/jizhangbu_en.ts";
}

class TestTranslations : public QObject {
    Q_OBJECT
    QList<Message> m_messages;

private slots:
    void initTestCase()
    {
        m_messages = readTs(QStringLiteral(TS_FILE));
        QVERIFY(!m_messages.isEmpty());
    }

    // lupdate over today's sources finds no text that the file lacks.
    void everySourceTextIsInTheFile()
    {
        // lupdate rewrites the .ts it is given, so it runs on a copy in a temporary directory,
        // with permissions set so it can write even when the original is read-only.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("jizhangbu_en.ts"));
        QVERIFY(QFile::copy(QStringLiteral(TS_FILE), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        // Without locations or obsolete entries, the copy holds just today's texts; one the
        // committed file lacks comes back unfinished with an empty translation.
        lupdate.start(QStringLiteral(LUPDATE),
            { QStringLiteral("-source-language"), QStringLiteral("zh_TW"), QStringLiteral("-target-language"),
                QStringLiteral("en"), QStringLiteral("-locations"), QStringLiteral("none"),
                QStringLiteral("-no-obsolete"), QStringLiteral("-silent"), QStringLiteral("-I"),
                QStringLiteral(SOURCE_DIR), QStringLiteral(SOURCE_DIR), QStringLiteral("-ts"), copy });
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QStringList untranslated;
        for (const Message &m : readTs(copy))
            if (m.type == u"unfinished" || m.translation.isEmpty())
                untranslated << describe(m);
        if (!untranslated.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 texts have no English translation; %2:\n%3")
                                 .arg(untranslated.size())
                                 .arg(QString::fromLatin1(kUpdate), untranslated.join(u'\n'))));
    }

    // Any type fails, not only unfinished: a vanished message is listed as "context: source
    // [vanished]", and a translation of spaces as "[empty]".
    void everyMessageFinished()
    {
        QStringList wrong;
        for (const Message &m : std::as_const(m_messages))
            if (!m.type.isEmpty() || m.translation.trimmed().isEmpty())
                wrong << QStringLiteral("%1 [%2]").arg(
                    describe(m), m.type.isEmpty() ? QStringLiteral("empty") : m.type);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void englishHasNoChineseButStoredData()
    {
        QStringList wrong;
        for (const Message &m : std::as_const(m_messages)) {
            // Stored words are cut from a copy, so a translation naming them passes, while any
            // other Chinese character left over is reported.
            QString rest = m.translation;
            for (const QString &word : kStoredWords)
                rest.remove(word);
            if (std::any_of(rest.cbegin(), rest.cend(), isChinese))
                wrong << describe(m) + QStringLiteral(" -> ") + m.translation;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // A lost %1 shows the wrong figure or none; a lost & leaves a menu without its key.
    void placeholdersAndAcceleratorsKept()
    {
        QStringList wrong;
        for (const Message &m : std::as_const(m_messages)) {
            // Compared as sets in both directions: a placeholder added in English fails as much as
            // one dropped.
            if (placeholders(m.source) != placeholders(m.translation))
                wrong << describe(m) + QStringLiteral(" -> placeholders of ") + m.translation;
            // One way only: a translation may add an accelerator the source lacks.
            if (hasAccelerator(m.source) && !hasAccelerator(m.translation))
                wrong << describe(m) + QStringLiteral(" -> no accelerator in ") + m.translation;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
