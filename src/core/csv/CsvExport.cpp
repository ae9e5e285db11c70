// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/CsvExport.h"

#include "core/csv/Csv.h"
#include "core/store/ExportTarget.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/MonthTable.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/TextCodec.h"

namespace CsvExport {

// Writes ledger entries out as CSV text and files. columns builds the header once from the shown
// month-table columns and keeps it in a static. text runs one query per month table, in the order
// given, and turns each row into a record whose text cells are guarded. toFile checks the target
// first. It then keeps the month tables in range that entryTables accepts, builds the whole text
// in memory, and writes it UTF-8 encoded with a byte-order mark in one atomic write.
const QStringList &columns()
{
    static const QStringList names = MonthTable::names(MonthTable::shown());
    return names;
}

QStringList tablesBetween(const QStringList &tables, const QString &from, const QString &to)
{
    QStringList out;
    // The bounds compare in plain string order, so they match month order only when the names and
    // the bounds share one fixed-width form.
    for (const QString &t : LedgerDatabase::monthTables(tables))
        if ((from.isEmpty() || t >= from) && (to.isEmpty() || t <= to))
            out << t;
    return out;
}

QString text(const QString &connection, const QStringList &monthTables, int *entryCount)
{
    QString out = Csv::record(columns());
    // count sums the rows of every table, so entryCount is the number of data records, with the
    // header row not counted.
    int count = 0;
    for (const QString &table : monthTables) {
        SqlQuery q;
        q.setConnectionName(connection);
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                     .arg(MonthTable::list(MonthTable::shown()), LedgerDatabase::quoted(table)));
        q.open();
        const EntryReader reader(q);
        QStringList fields;
        for (int r = 0; r < q.rowCount(); ++r) {
            const Entry entry = reader.at(r);
            fields.clear();
            // Amounts stay plain numbers, a minus sign included; texts are guarded.
            for (MonthTable::Column c : MonthTable::shown())
                fields << (MonthTable::isNumber(c) ? entry.value(c).toString()
                                                   : Csv::guardCell(entry.value(c).toString()));
            out += Csv::record(fields);
            ++count;
        }
    }
    if (entryCount)
        *entryCount = count;
    return out;
}

int toFile(const QString &connection, const QString &path, const QString &from, const QString &to, QStringList *skipped)
{
    ExportTarget::check(connection, path);
    int count = 0;
    const QStringList tables = LedgerDatabase::entryTables(
        connection, tablesBetween(LedgerDatabase::tableList(connection), from, to), skipped);
    const QString csv = text(connection, tables, &count);
    writeFileAtomically(path, Csv::encode(csv));
    return count;
}

}
