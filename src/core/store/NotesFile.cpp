// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/NotesFile.h"

#include "core/util/DataDir.h"
#include "core/util/TextCodec.h"

#include <QFileInfo>

namespace NotesFile {

namespace {
// Far more than anyone types; a bound keeps a wrong file from filling the memory.
constexpr qint64 kMaxNotesBytes = 32 * 1024 * 1024;
}

QString path()
{
    return dataDir() + QStringLiteral("notes.txt");
}

QString load()
{
    if (!QFileInfo::exists(path()) && !QFileInfo(path()).isSymLink())
        return {};
    return decodeText(readFileBytes(path(), kMaxNotesBytes));
}

void save(const QString &text)
{
    // A byte-order mark, so the file never reads as Big5 whatever it holds.
    writeFileAtomically(path(), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

}
