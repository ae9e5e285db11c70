/*
 * Reads and writes the program's text files. encodeText prefers cp950 and falls back to UTF-8 with
 * a mark. decodeText recognises UTF-16 and UTF-8 marks, then plain UTF-8, then cp950, and stops at
 * the first NUL. splitLines and joinLines convert between text and CR LF lines. Files are replaced
 * through QSaveFile, so a failed write leaves the old file in place.
 */
#include "platform/TextCodec.h"

#include "platform/Exception.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// Pure ASCII reads the same in cp950 and UTF-8, so such text may stay cp950.
bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool isUtf8(const QByteArray &bytes)
{
    // Stateless, so a sequence cut off at the end counts as an error instead of being held back
    // for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}
}

QByteArray encodeText(const QString &text)
{
    QStringEncoder big5("cp950", QStringConverter::Flag::Stateless);
    // Without a cp950 codec, every text is written as UTF-8 with a mark.
    if (big5.isValid()) {
        QByteArray bytes = big5.encode(text);
        // A lossy encoding writes '?' for what it cannot hold: check by decoding back.
        // Big5 bytes that also read as UTF-8 would be read back as UTF-8: such a
        // text is written as UTF-8 with its mark instead.
        if (!big5.hasError() && QStringDecoder("cp950").decode(bytes) == QString(text)
            && (isAscii(bytes) || !isUtf8(bytes)))
            return bytes;
    }
    // Example: a text holding an emoji, which cp950 cannot encode, is written as the mark plus
    // UTF-8.
    return kBom + text.toUtf8();
}

QString decodeText(const QByteArray &raw)
{
    // A file saved as UTF-16 by another editor carries its mark; its NUL bytes are not an end.
    if (raw.startsWith(kUtf16LeBom) || raw.startsWith(kUtf16BeBom)) {
        // The mark is skipped by mid(2). NUL is searched for after decoding, since UTF-16 ASCII
        // characters contain zero bytes.
        QStringDecoder utf16(raw.startsWith(kUtf16LeBom) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = utf16.decode(raw.mid(2));
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        return text;
    }
    QByteArray bytes = raw;
    // Cut at NUL before the mark test and the UTF-8 attempt.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (bytes.startsWith(kBom))
        return QString::fromUtf8(bytes.mid(kBom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder big5("cp950");
    // Not stateless and not checked, so invalid bytes decode to replacement characters rather than
    // failing.
    return big5.decode(bytes);
}

// Follows decodeText's order, but tests cp950 strictly, so bytes decodeText would read with
// replacements give false here.
bool isReadableText(const QByteArray &raw)
{
    if (raw.startsWith(kBom) || raw.startsWith(kUtf16LeBom) || raw.startsWith(kUtf16BeBom))
        return true;
    QByteArray bytes = raw;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (isUtf8(bytes))
        return true;
    QStringDecoder big5("cp950", QStringConverter::Flag::Stateless);
    const QString decoded = big5.decode(bytes);
    return !big5.hasError();
}

// Examples: "a\r\nb\n" gives ["a","b"], "a\n\nb" gives ["a","","b"], and "\n" gives [""].
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            // CR LF is one break, and a lone CR or LF is also a break.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
        ++i;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(QStringLiteral("無法開啟檔案 %1：%2").arg(path, file.errorString()));
    return file.readAll();
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Nothing is committed unless every byte was written. An uncommitted QSaveFile leaves the
    // target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCreateError(QStringLiteral("無法寫入檔案 %1：%2").arg(path, file.errorString()));
}
