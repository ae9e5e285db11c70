// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar page's notes file: read, saved and read back unchanged.
#include "FuzzSupport.h"

#include "core/store/NotesFile.h"
#include "core/util/Exception.h"

namespace {
// UTF-16 units in hex: a difference in a surrogate or a mark shows.
QString units(const QString &text)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2).toHex(' '));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::writeFile(QStringLiteral("notes.txt"), Fuzz::bytes(data, size));
    QString notes;
    try {
        notes = NotesFile::load();
    } catch (const Exception &) {
        return 0;
    }
    NotesFile::save(notes);
    const QString again = NotesFile::load();
    FUZZ_CHECK(again == notes, units(notes) + u'\n' + units(again));
    return 0;
}
