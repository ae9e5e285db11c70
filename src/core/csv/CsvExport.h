// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Entries out to a CSV file: one header row, one row per entry, ISO dates,
// plain numbers.
namespace CsvExport {

// The header row, which is also how an import recognises the program's own files.
const QStringList &columns();

// The month tables from the month "yyyymm" from to the month to, both
// included; an empty bound leaves that side open.
QStringList tablesBetween(const QStringList &tables, const QString &from, const QString &to);

// The CSV text of the tables' entries, table by table in the order written.
QString text(const QString &connection, const QStringList &monthTables, int *entryCount = nullptr);

// Writes the entries of the months from..to to a file, replaced atomically;
// returns the number of entries written. A month table without the columns
// of an entry is left out and named in skipped. A file of the ledger is
// refused before anything is read or written (ExportTarget::check).
int toFile(const QString &connection, const QString &path, const QString &from, const QString &to,
    QStringList *skipped = nullptr);

}
