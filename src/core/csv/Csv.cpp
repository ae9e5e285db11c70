// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/Csv.h"

#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace Csv {

QString field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString inner = text;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString record(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += field(fields[i]);
    }
    return line + QStringLiteral("\r\n");
}

QList<Record> parse(const QString &text)
{
    QList<Record> records;
    Reader reader(text);
    Record record;
    while (reader.next(record))
        records << std::move(record);
    return records;
}

Reader::Reader(const QString &text, qsizetype from, int line) : m_text(text), m_pos(from), m_line(line) { }

bool Reader::next(Record &record)
{
    record = Record();
    QString value;
    bool quoted = false;
    // Whether the record has anything yet: a blank line is no record.
    bool started = false;
    int quoteLine = 0;
    const QChar *t = m_text.constData();
    const qsizetype n = m_text.size();
    const auto breaksLine
        = [&](qsizetype i) { return t[i] == u'\n' || (t[i] == u'\r' && !(i + 1 < n && t[i + 1] == u'\n')); };
    while (m_pos < n) {
        const qsizetype i = m_pos;
        const QChar c = t[i];
        if (!started && record.fields.isEmpty() && value.isEmpty()) {
            record.line = m_line;
            record.offset = i;
        }
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && t[i + 1] == u'"') {
                    value += u'"';
                    m_pos += 2;
                } else {
                    quoted = false;
                    ++m_pos;
                }
                continue;
            }
            // Up to the next quote at once: character by character is slow for a million lines.
            qsizetype j = i;
            for (; j < n && t[j] != u'"'; ++j)
                if (breaksLine(j))
                    ++m_line;
            value.append(t + i, j - i);
            m_pos = j;
            continue;
        }
        if (c == u'"' && value.isEmpty()) {
            quoted = true;
            started = true;
            quoteLine = m_line;
            ++m_pos;
        } else if (c == u',') {
            record.fields << value;
            value.clear();
            started = true;
            ++m_pos;
        } else if (c == u'\r' || c == u'\n') {
            m_pos += c == u'\r' && i + 1 < n && t[i + 1] == u'\n' ? 2 : 1;
            ++m_line;
            if (started || !value.isEmpty()) {
                record.fields << value;
                return true;
            }
        } else {
            qsizetype j = i + 1;
            while (j < n && t[j] != u'"' && t[j] != u',' && t[j] != u'\r' && t[j] != u'\n')
                ++j;
            value.append(t + i, j - i);
            m_pos = j;
        }
    }
    if (quoted)
        throw Exception(QCoreApplication::translate("Csv", "第 %1 行的引號沒有結束，檔案可能不完整。").arg(quoteLine));
    if (started || !value.isEmpty()) {
        record.fields << value;
        return true;
    }
    return false;
}

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The length of the valid UTF-8 at the start of bytes[from, to).
qsizetype validUtf8(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype i = from;
    while (i < to) {
        const uchar c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            break;
        }
        if (i + extra >= to)
            break;
        uint code = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (!ok || code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            break;
        i += extra + 1;
    }
    return i - from;
}

// Whether most lines that hold more than ASCII are valid UTF-8: a UTF-8 file
// with a damaged line is reported as such, not read as Big5.
bool looksLikeUtf8(const QByteArray &bytes)
{
    qsizetype valid = 0;
    qsizetype invalid = 0;
    const qsizetype n = bytes.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = n;
        bool ascii = true;
        for (qsizetype i = start; i < end && ascii; ++i)
            ascii = uchar(bytes[i]) < 0x80;
        if (!ascii)
            ++(validUtf8(bytes, start, end) == end - start ? valid : invalid);
        start = end + 1;
    }
    return valid > invalid;
}

// The line of a position in a text, counted as parse counts them.
int lineOf(const QString &text, qsizetype index)
{
    int line = 1;
    for (qsizetype i = 0; i < index; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')))
            ++line;
    }
    return line;
}

// Line and column (in characters, from 1) of a position, as parse counts lines.
std::pair<int, int> placeOf(const QString &text, qsizetype index)
{
    qsizetype start = index;
    while (start > 0 && text[start - 1] != u'\n' && text[start - 1] != u'\r')
        --start;
    return { lineOf(text, index), int(QStringView(text).mid(start, index - start).toUcs4().size()) + 1 };
}

bool isAsciiControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F;
}

bool isC1Control(char16_t c)
{
    return c >= 0x80 && c <= 0x9F;
}

// Throws naming the first character a clean text in the encoding never has.
// A control character that the encoding read as such is named as one: the
// encoding is right, the line is not. In Big5 a C1 control or SUB marks bytes
// it could not read.
void checkClean(const QString &text, bool hadErrors, const QString &encodingName, bool c1IsError)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            throw Exception(QCoreApplication::translate(
                "Csv", "第 %1 行有空字元（NUL），檔案可能已損壞或不是文字檔，所以沒有讀取它。請檢查這一行後再試。")
                                .arg(lineOf(text, i)));
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // ICU's cp950 gives SUB (U+001A) for a byte it cannot read.
        const bool unreadable = c1IsError && (isC1Control(c) || c == 0x1A);
        if (!unreadable && (isAsciiControl(c) || isC1Control(c))) {
            const auto [line, column] = placeOf(text, i);
            throw Exception(QCoreApplication::translate("Csv",
                "第 %1 行第 %2 個字元是控制字元 "
                "%3，一般文字不會有它，所以沒有讀取檔案。檔案的編碼沒有問題，請修正這一行後再試。")
                                .arg(line)
                                .arg(column)
                                .arg(QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper()));
        }
        // Half a surrogate pair (from UTF-16) is no character: it could not be stored as shown.
        if (unreadable || QChar::isSurrogate(c) || (hadErrors && c == QChar::ReplacementCharacter))
            throw Exception(QCoreApplication::translate("Csv",
                "第 %1 行不是有效的 %2 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。")
                                .arg(lineOf(text, i))
                                .arg(encodingName));
    }
}

QString decodeWith(QByteArrayView bytes, QStringConverter::Encoding encoding, const QString &name)
{
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(bytes);
    checkClean(text, decoder.hasError(), name, false);
    return text;
}

// UTF-16 without a byte-order mark: text of ASCII letters and digits has a
// zero byte in every other place, on one side only.
std::optional<QStringConverter::Encoding> utf16WithoutMark(const QByteArray &bytes)
{
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (n < 4)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype pairs = n / 2;
    if (oddZeros * 4 >= pairs && evenZeros * 20 <= oddZeros)
        return QStringConverter::Utf16LE;
    if (evenZeros * 4 >= pairs && oddZeros * 20 <= evenZeros)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// What a file that is no text at all is, by its first bytes; empty for text.
QString binaryKind(const QByteArray &bytes)
{
    struct Magic {
        const char *bytes;
        const char *kind;
    };
    static const Magic kMagic[] = {
        { "PK\x03\x04", QT_TRANSLATE_NOOP("Csv", "ZIP 壓縮檔（Excel 的 .xlsx 活頁簿也是）") },
        { "PK\x05\x06", QT_TRANSLATE_NOOP("Csv", "ZIP 壓縮檔（Excel 的 .xlsx 活頁簿也是）") },
        { "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", QT_TRANSLATE_NOOP("Csv", "舊版 Excel 活頁簿（.xls）或其他 Office 檔") },
        { "%PDF-", QT_TRANSLATE_NOOP("Csv", "PDF 文件") },
        { "\x1F\x8B", QT_TRANSLATE_NOOP("Csv", "gzip 壓縮檔") },
        { "\x89PNG", QT_TRANSLATE_NOOP("Csv", "PNG 圖片") },
        { "\xFF\xD8\xFF", QT_TRANSLATE_NOOP("Csv", "JPEG 圖片") },
    };
    for (const Magic &m : kMagic)
        if (bytes.startsWith(m.bytes))
            return QCoreApplication::translate("Csv", m.kind);
    // Some zero bytes or many control bytes early on: no text file has them.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    qsizetype zeros = 0;
    qsizetype controls = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(bytes[i]);
        zeros += c == 0;
        controls += (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    }
    if (zeros >= 3 || (n > 0 && controls * 10 > n))
        return QCoreApplication::translate("Csv", "二進位檔");
    return {};
}

QString notText(const QString &kind)
{
    return QCoreApplication::translate(
        "Csv", "這個檔案是%1，不是文字檔，所以沒有讀取它。請選擇 CSV 或文字檔；試算表可以先在試算表程式另存成 CSV。")
        .arg(kind);
}

QString decodeUtf16(const QByteArray &bytes)
{
    const QString name = QStringLiteral("UTF-16");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        return decodeWith(
            QByteArrayView(bytes).sliced(2), little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, name);
    }
    return decodeWith(bytes, utf16WithoutMark(bytes).value_or(QStringConverter::Utf16LE), name);
}
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    const QString utf8 = QStringLiteral("UTF-8");
    const QString big5 = QStringLiteral("Big5");
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (encoding == Encoding::Utf16 || (encoding == Encoding::Automatic && (utf16Mark || utf16WithoutMark(bytes))))
        return decodeUtf16(bytes);
    if (!bytes.startsWith(kUtf8Bom)) {
        if (utf16Mark || utf16WithoutMark(bytes))
            throw Exception(QCoreApplication::translate(
                "Csv", "這個檔案是 UTF-16 文字，不是 %1。請在「編碼」選擇 UTF-16 或「自動判斷」。")
                                .arg(encoding == Encoding::Utf8 ? utf8 : big5));
        if (const QString kind = binaryKind(bytes); !kind.isEmpty())
            throw Exception(notText(kind));
    }
    if (encoding == Encoding::Automatic)
        encoding = bytes.startsWith(kUtf8Bom) || looksLikeUtf8(bytes) ? Encoding::Utf8 : Encoding::Big5;
    if (encoding == Encoding::Utf8)
        // A view, not a copy: the file may be tens of megabytes.
        return decodeWith(QByteArrayView(bytes).sliced(bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0),
            QStringConverter::Utf8, utf8);
    // Big5 has no replacement character of its own: one in the text marks bytes it could not read.
    QStringDecoder decoder("cp950");
    const QString text = decoder.decode(bytes);
    checkClean(text, true, big5, true);
    return text;
}

QString guardCell(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'')
        ++i;
    if (i < text.size() && QStringView(u"=+-@\t\r").contains(text[i]))
        return u'\'' + text;
    return text;
}

QString unguardCell(const QString &text)
{
    if (text.startsWith(u'\'') && guardCell(text.mid(1)) != text.mid(1))
        return text.mid(1);
    return text;
}

QByteArray encode(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}
