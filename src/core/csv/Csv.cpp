#include "core/csv/Csv.h"

#include "core/util/Exception.h"
#include "core/util/TextCodec.h"

#include <QCoreApplication>
#include <QStringDecoder>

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
    Record current;
    QString value;
    bool quoted = false;
    // Whether the record has anything yet: a blank line is no record.
    bool started = false;
    int line = 1;
    int quoteLine = 0;
    const auto endRecord = [&] {
        if (started || !value.isEmpty()) {
            current.fields << value;
            records << current;
        }
        current = Record();
        value.clear();
        started = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!started && current.fields.isEmpty() && value.isEmpty())
            current.line = line;
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    value += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                ++line;
            value += c;
            continue;
        }
        if (c == u'"' && value.isEmpty()) {
            quoted = true;
            started = true;
            quoteLine = line;
        } else if (c == u',') {
            current.fields << value;
            value.clear();
            started = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
            ++line;
        } else {
            value += c;
        }
    }
    if (quoted)
        throw Exception(QCoreApplication::translate("Csv", "第 %1 行的引號沒有結束，檔案可能不完整。").arg(quoteLine));
    endRecord();
    return records;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case Encoding::Big5:
        return QStringDecoder("cp950").decode(bytes);
    case Encoding::Automatic:
        break;
    }
    return decodeText(bytes);
}

QByteArray encode(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}
