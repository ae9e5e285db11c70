// SPDX-License-Identifier: GPL-3.0-or-later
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

// The largest text file read: lists and settings are a few kilobytes.
constexpr qint64 kMaxTextFileBytes = 4 * 1024 * 1024;

// Reads a whole regular file of at most maxBytes, throwing FileOpenError when
// it cannot be opened, is not a regular file (a device, a pipe) or is larger.
QByteArray readFileBytes(const QString &path, qint64 maxBytes = kMaxTextFileBytes);
// Replaces a file atomically: the old file stays byte for byte unless every
// byte of the new one reached the disk. Throws FileCreateError when it cannot
// be written, and refuses a symbolic link or anything but a regular file.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
