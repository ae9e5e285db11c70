// SPDX-License-Identifier: GPL-3.0-or-later
#include "Snapshot.h"

#include "Fixture.h"

// Collects each table that has rows, leaving out SQLite's own tables and the two named in the
// query. Each one becomes a "[name]" line followed by its rows sorted by the first two columns.
QStringList tablesWithRows(const DataFixture &f)
{
    QStringList out;
    for (const QString &table :
        f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                              "AND name NOT IN ('變更紀錄', '列識別') ORDER BY name"))) {
        const QStringList rows = f.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2").arg(table));
        if (!rows.isEmpty())
            out << QStringLiteral("[%1]").arg(table) << rows;
    }
    return out;
}
