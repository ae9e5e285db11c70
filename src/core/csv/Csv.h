// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 writes them: fields with a comma, a quote
// or a line break in quotes, quotes doubled, CR LF after every record.
namespace Csv {

QString field(const QString &text);
QString record(const QStringList &fields);

struct Record {
    int line = 0; // the line the record starts on, from 1
    qsizetype offset = 0; // where it starts in the text
    QStringList fields;
};
// Every record of a text; blank lines are no records. A quoted field may hold
// line breaks. Throws Exception naming the line where a quote is never closed.
QList<Record> parse(const QString &text);

// The records of a text one at a time, as parse reads them: a file of a
// million lines need not be held as records.
class Reader {
public:
    // Reads from the position from on, which begins the line numbered line.
    explicit Reader(const QString &text, qsizetype from = 0, int line = 1);
    // The next record; false at the end of the text. Throws as parse does.
    bool next(Record &record);
    qsizetype position() const { return m_pos; }

private:
    QString m_text;
    qsizetype m_pos;
    int m_line;
};

enum class Encoding { Automatic, Utf8, Big5, Utf16 };
// Automatic: a byte-order mark, else UTF-16 when every other byte is zero,
// else UTF-8 when most lines with other than ASCII read as UTF-8, else Big5
// (cp950). Throws Exception saying what the file is when it is no text (a
// ZIP, a binary file) or UTF-16 read as another encoding, and naming the
// first line that is not clean text (a NUL byte, bytes the encoding cannot
// read, a control character with its column): nothing is cut off or garbled
// silently.
QString decode(const QByteArray &bytes, Encoding encoding);

// A spreadsheet takes a cell that begins with = + - @, a tab or a carriage
// return for a formula. guardCell puts an apostrophe before such a text (and
// before one that begins with apostrophes and then one of them);
// unguardCell takes one such apostrophe off again, so a round trip is exact.
QString guardCell(const QString &text);
QString unguardCell(const QString &text);
// UTF-8 with a byte-order mark, so spreadsheet programs read the Chinese.
QByteArray encode(const QString &text);

}
