// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/IniFile.h"

#include "core/util/TextCodec.h"

#include <QFileInfo>
#include <optional>

namespace {
// A header is a trimmed line that starts with '[' and ends with ']'. The name between them is not
// trimmed, so "[]" names an empty section and "[ A ]" is " A ", which does not match "A".
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2);
    return std::nullopt;
}

// The key is the text before the first '=', trimmed. A line with no '=', with '=' first, or whose
// first non-blank character is ';' has no key, so comment lines are never matched or replaced.
std::optional<QString> keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || line.trimmed().startsWith(u';'))
        return std::nullopt;
    return line.left(eq).trimmed();
}
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    // A dangling link is there too: writing a new file through it is refused.
    const QFileInfo info(m_path);
    return info.exists() || info.isSymLink();
}

QStringList IniFile::lines() const
{
    if (!exists())
        return {};
    // A missing file reads as no lines, so every read gives its default and the first write starts
    // from nothing.
    return splitLines(decodeText(readFileBytes(m_path)));
}

QStringList IniFile::sections() const
{
    QStringList sections;
    for (const QString &line : lines())
        if (auto name = sectionName(line))
            sections << *name;
    return sections;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool inSection = false;
    for (const QString &line : lines()) {
        if (auto name = sectionName(line)) {
            // Like the Windows functions, the first section of that name wins.
            if (inSection)
                break;
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection) {
            // The value is everything after the first '=' on the line, trimmed, so "a = b=c" gives
            // "b=c".
            auto k = keyOf(line);
            if (k && k->compare(key, Qt::CaseInsensitive) == 0)
                return line.mid(line.indexOf(u'=') + 1).trimmed();
        }
    }
    return defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList all = lines();
    const QString entry = key + u'=' + value;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    // insertAt follows the last non-blank line of the section, so a new key lands before any blank
    // lines that end it: "[A]", "x=1", "", "[B]" with A/y=2 becomes "[A]", "x=1", "y=2", "",
    // "[B]".
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (auto name = sectionName(all[i])) {
            if (sectionAt >= 0)
                break;
            if (name->compare(section, Qt::CaseInsensitive) == 0)
                sectionAt = insertAt = i;
        } else if (sectionAt >= 0) {
            auto k = keyOf(all[i]);
            if (k && k->compare(key, Qt::CaseInsensitive) == 0) {
                // Only the first matching key is replaced, spelled as the caller gave it.
                all[i] = entry;
                writeFileAtomically(m_path, encodeText(joinLines(all)));
                return;
            }
            if (!all[i].trimmed().isEmpty())
                insertAt = i;
        }
    }
    if (sectionAt >= 0) {
        all.insert(insertAt + 1, entry);
    } else {
        // With no such section, its header and the entry are added at the end of the file.
        all << u'[' + section + u']' << entry;
    }
    writeFileAtomically(m_path, encodeText(joinLines(all)));
}
