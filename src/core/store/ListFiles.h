// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The four category list files beside the program.
namespace ListFiles {
inline const QString NameIn = QStringLiteral("NameIn");
inline const QString NameOut = QStringLiteral("NameOut");
inline const QString MethIn = QStringLiteral("MethIn");
inline const QString MethOut = QStringLiteral("MethOut");

QString path(const QString &name);
// Throws FileOpenError when the file cannot be read or is in no known encoding.
QStringList load(const QString &name);
// Atomic; throws FileCreateError when the file cannot be written.
void save(const QString &name, const QStringList &items);

QStringList defaults(const QString &name);
enum class DefaultsMode { ReplaceAll, OnlyMissing };
// Writes the defaults in the order NameIn, NameOut, MethIn, MethOut.
void writeDefaults(DefaultsMode mode);
}
