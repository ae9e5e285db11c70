// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/CsvExport.h"

#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/TextCodec.h"
#include "core/csv/Csv.h"
#include "core/store/LedgerDatabase.h"

namespace CsvExport {

const QStringList &columns()
{
    static const QStringList names
        = { QStringLiteral("日期"), QStringLiteral("帳目名稱"), QStringLiteral("帳目類型"), QStringLiteral("結帳方式"),
              QStringLiteral("金額"), QStringLiteral("數量"), QStringLiteral("總計"), QStringLiteral("摘要") };
    return names;
}

namespace {
bool isNumberColumn(int column)
{
    return column >= 4 && column <= 6;
}
}

QStringList tablesBetween(const QStringList &tables, const QString &from, const QString &to)
{
    QStringList out;
    for (const QString &t : LedgerDatabase::monthTables(tables))
        if ((from.isEmpty() || t >= from) && (to.isEmpty() || t <= to))
            out << t;
    return out;
}

QString text(const QString &connection, const QStringList &monthTables, int *entryCount)
{
    QString out = Csv::record(columns());
    int count = 0;
    for (const QString &table : monthTables) {
        SqlQuery q;
        q.setConnectionName(connection);
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns().join(u','), LedgerDatabase::quoted(table)));
        q.open();
        QStringList fields;
        for (int r = 0; r < q.rowCount(); ++r) {
            fields.clear();
            // Amounts stay plain numbers, a minus sign included; texts are guarded.
            for (int i = 0; i < columns().size(); ++i)
                fields << (isNumberColumn(i) ? q.value(r, i).toString() : Csv::guardCell(q.value(r, i).toString()));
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
    int count = 0;
    const QStringList tables
        = LedgerDatabase::entryTables(connection, tablesBetween(LedgerDatabase::tableList(connection), from, to), skipped);
    const QString csv = text(connection, tables, &count);
    writeFileAtomically(path, Csv::encode(csv));
    return count;
}

}
