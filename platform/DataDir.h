#pragma once

#include <QString>

// Directory of the data files (with a trailing separator): the executable's
// directory when it is writable, else the user's application data directory.
QString dataDir();
// The settings file "ledger.ini" in the data directory.
QString settingsPath();
// Tests point the data directory at a fresh folder; an empty path restores the default.
void setDataDir(const QString &path);
