// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a data folder of its own for the whole run,
// the input as bytes or as a file there, and a failed property as a crash, so
// libFuzzer keeps the input that broke it.
namespace Fuzz {

// Points the program's data folder at a fresh folder, once per process.
QString dataDir();
QByteArray bytes(const uint8_t *data, size_t size);
// Writes the bytes as the file name in the data folder, replacing it.
void writeFile(const QString &name, const QByteArray &bytes);
// An empty in-memory SQLite connection, opened once: what a plan is checked against.
QString emptyConnection();

[[noreturn]] void fail(const char *what, const QString &detail);

}

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Fuzz::fail(#condition, detail);                                                                            \
    } while (0)
