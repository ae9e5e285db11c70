// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// An initialisation file read afresh on every call and rewritten atomically on
// every write. Sections keep their file order; lines it does not understand are
// kept as they are.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    // Whether there is a file at all; a damaged one exists too.
    bool exists() const;
    QStringList sections() const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);

private:
    QStringList lines() const;

    QString m_path;
};
