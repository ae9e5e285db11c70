// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// One row's version as it travels between the computers of a book: which row
// (kind and identity), its values after the change (empty: deleted), a
// version vector (each computer's count of changes to the row it has seen),
// and a stamp that orders versions made on different computers the same way
// everywhere (a hybrid logical clock in milliseconds, then the computer).
namespace SyncRecord {

// Everything read from a synced folder is hostile: these bound it.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr int kMaxComputers = 64;

using Vector = QMap<QString, qint64>;

struct Record {
    QString kind;
    QString identity;
    Vector vector;
    qint64 stamp = 0;
    QString computer; // who made this version
    QString after; // canonical JSON object; empty: the row was deleted
    bool deleted() const { return after.isEmpty(); }
};

enum class Order { Same, Older, Newer, Concurrent };
// How a's vector stands to b's.
Order compare(const Vector &a, const Vector &b);
Vector merged(const Vector &a, const Vector &b);
// Of two concurrent versions, the one every computer keeps: a version with
// values before a deletion (an edit against a delete keeps the edit), then the
// later stamp, then the larger computer ID.
bool wins(const Record &a, const Record &b);

// A row's versions that no other version replaced: one, or several made on
// computers apart. Whatever order the versions arrive in, every computer ends
// with the same set, and so shows the same one.
struct Versions {
    QList<Record> records;
    // The version shown: the one that wins over the others.
    const Record *shown() const;
    // What every version here has seen.
    Vector vector() const;
    // Adds a version unless one here already holds it (the same or newer);
    // the versions it replaces leave. Returns whether it was added.
    bool add(const Record &record);
    QByteArray encode() const;
    static Versions decode(const QByteArray &bytes);
};

bool isComputerId(const QString &text);
QString newComputerId();
// A JSON object in one form, whatever wrote it (SQLite or Qt): keys sorted, compact.
QString canonical(const QString &json);

QByteArray encode(const Record &record);
// Throws Exception naming what is wrong; the caller names the file.
Record decode(const QByteArray &line);

}
