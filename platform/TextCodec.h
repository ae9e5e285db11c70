#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files are Big5 (cp950) with CR LF; a text Big5 cannot hold is written
// as UTF-8 with a byte-order mark instead, so nothing is ever lost.
QByteArray encodeText(const QString &text);
// Accepts a UTF-8 or UTF-16 BOM, valid UTF-8, else cp950. A NUL character ends the text.
QString decodeText(const QByteArray &bytes);
// Whether the bytes are text decodeText knows: with a UTF-8 or UTF-16 mark,
// valid UTF-8, or valid Big5.
bool isReadableText(const QByteArray &bytes);
// Splits at CR, LF or CR LF; a line end at the very end adds no empty item.
QStringList splitLines(const QString &text);
// Each item followed by CR LF.
QString joinLines(const QStringList &lines);

// Reads a whole file, throwing FileOpenError when it cannot be opened.
QByteArray readFileBytes(const QString &path);
// Replaces a file atomically, throwing FileCreateError when it cannot be written.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
