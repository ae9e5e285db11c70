// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sync/SyncRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The folder a sync service shares between the computers of a book. Each
// computer writes only in its own subfolder (named by its ID), and only whole
// files: a change file is written once under a temporary name and renamed, and
// says its own length and checksum, so a file the service has delivered only
// in part is never read as whole. Nothing else in the folder is touched.
//
//   <folder>/<computer id>/0000000001.changes   the computer's changes, numbered
//   <folder>/<computer id>/computer.json        its name and when it last synced
namespace SyncFolder {

// The most a change file may hold; a larger one is refused, not read.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

// Where the open book syncs, from sync.ini in the data folder.
struct Place {
    QString folder;
    QString computerName;
    QString computerId;
    bool isSet() const { return !folder.isEmpty() && SyncRecord::isComputerId(computerId); }
};
Place place(const QString &dataDir, const QString &ledger);
void setPlace(const QString &dataDir, const QString &ledger, const Place &place);

struct Batch {
    QString computer;
    qint64 number = 0;
    QByteArray checksum; // of the records, hex
    QList<SyncRecord::Record> records;
};

// The bytes of a change file: a header line with the length and checksum of
// the records that follow, one JSON line each.
QByteArray encode(const QString &computer, qint64 number, const QList<SyncRecord::Record> &records);
QString batchName(qint64 number);

// Writes the file atomically (temporary name, flushed, renamed), private to the user.
void write(const QString &path, const QByteArray &bytes);

struct Read {
    enum class State { Whole, Incomplete, Damaged } state = State::Incomplete;
    Batch batch;
    QString problem; // what is wrong with a damaged file
};
// Reads a change file found in the subfolder of computer.
Read read(const QString &path, const QString &computer);

// The change files of the other computers, each with its computer's ID: any
// regular file whose name holds ".changes" (a sync service's conflict copy of
// one is read too: its header says what it is). Links are not followed.
struct Found {
    QString path;
    QString computer;
};
QList<Found> changeFiles(const QString &folder, const QString &me);
// The numbers of the change files in a computer's own subfolder.
QList<qint64> ownNumbers(const QString &folder, const QString &me);

struct Computer {
    QString id;
    QString name;
    QDateTime heard;
};
// Every computer that has written its computer.json; damaged ones are left out.
QList<Computer> computers(const QString &folder);
void writeComputer(const QString &folder, const Computer &computer);

}
