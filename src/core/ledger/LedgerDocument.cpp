// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/LedgerDocument.h"

#include "core/csv/CsvImport.h"
#include "core/store/LedgerDatabase.h"

namespace {
int g_documents = 0;
}

LedgerDocument::LedgerDocument(QObject *parent)
    : QObject(parent), m_file(QStringLiteral("ledger%1").arg(++g_documents))
{
}

LedgerDocument::~LedgerDocument() = default;

QStringList LedgerDocument::monthTables() const
{
    return LedgerDatabase::tableList(connectionName());
}

int LedgerDocument::summaryWidth(const QString &monthTable) const
{
    return LedgerDatabase::summaryWidth(connectionName(), monthTable);
}

bool LedgerDocument::written(const QString &monthTable, int rows)
{
    if (rows > 0)
        m_file.checkpoint();
    emit entriesChanged(monthTable);
    return rows > 0;
}

void LedgerDocument::addEntry(const QString &monthTable, const EntryRecord::Values &values)
{
    EntryRecord::insert(connectionName(), monthTable, values);
    written(monthTable, 1);
}

bool LedgerDocument::updateEntry(const QString &monthTable, qint64 id, const EntryRecord::Values &values)
{
    return written(monthTable, EntryRecord::update(connectionName(), monthTable, id, values));
}

bool LedgerDocument::removeEntry(const QString &monthTable, qint64 id)
{
    return written(monthTable, EntryRecord::remove(connectionName(), monthTable, id));
}

int LedgerDocument::importEntries(const CsvImport::Plan &plan, bool withDuplicates)
{
    const qsizetype tablesBefore = monthTables().size();
    const int imported = CsvImport::apply(connectionName(), plan, withDuplicates);
    m_file.checkpoint();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    QStringList months;
    for (const CsvImport::Line &line : plan.lines)
        if (line.outcome != CsvImport::Outcome::Refused
            && (line.outcome == CsvImport::Outcome::Add || withDuplicates) && !months.contains(line.monthTable))
            months << line.monthTable;
    for (const QString &month : months)
        emit entriesChanged(month);
    return imported;
}

QString LedgerDocument::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    emit aboutToReplace();
    QString kept;
    try {
        kept = m_file.restore(databasePath, backupPath);
        LedgerDatabase::ensureMonthTable(connectionName(), monthTable, LedgerDatabase::kLaterSummaryWidth);
    } catch (...) {
        emit replaced();
        throw;
    }
    emit replaced();
    return kept;
}
