// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as any editor may have left it: read, then written and
// read back.
#include "FuzzSupport.h"

#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::writeFile(QStringLiteral("ledger.ini"), Fuzz::bytes(data, size));
    IniFile ini(settingsPath());
    try {
        const QStringList sections = ini.sections();
        for (const QString &section : sections)
            ini.readString(section, QStringLiteral("DBName"), QString());
        const QString before = ini.readString(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("-"));
        // A value written is the value read, and the other sections stay.
        ini.writeString(QStringLiteral("Database"), QStringLiteral("DBName"), QStringLiteral("記帳 2026"));
        FUZZ_CHECK(ini.readString(QStringLiteral("Database"), QStringLiteral("DBName"), QString()) == u"記帳 2026",
            ini.path());
        FUZZ_CHECK(
            ini.readString(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("-")) == before, before);
        FUZZ_CHECK(ini.sections().size() >= sections.size(), ini.path());
    } catch (const Exception &) {
        // A file too large to read.
    }
    return 0;
}
