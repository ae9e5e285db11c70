// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The calendar page's notes, one UTF-8 text file in the data folder.
namespace NotesFile {

QString path();
// The notes kept last time; empty when there is no file yet. Throws
// FileOpenError when the file is there but cannot be read.
QString load();
// Replaces the file atomically; throws FileCreateError when it cannot be written.
void save(const QString &text);

}
