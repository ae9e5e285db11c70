#include "core/ledger/Ledger.h"

#include "core/util/SqlQuery.h"
#include "core/reports/Statistics.h"
#include "core/store/Backups.h"
#include "core/csv/CsvImport.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"

#include <QDate>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
int g_connections = 0;
}

Ledger::Ledger(QObject *parent)
    : QObject(parent), m_connection(QStringLiteral("ledger%1").arg(++g_connections)), m_listing(new SqlQuery(this))
{
    m_listing->setConnectionName(m_connection);
    connect(m_listing, &SqlQuery::changed, this, &Ledger::listingChanged);
}

Ledger::~Ledger()
{
    m_listing->close();
    LedgerDatabase::close(m_connection);
}

QStringList Ledger::monthTables() const
{
    return LedgerDatabase::tableList(m_connection);
}

void Ledger::setSort(const QString &column, bool descending)
{
    m_sortColumn = column;
    m_descending = descending;
}

void Ledger::refresh()
{
    m_listing->close();
    m_totals = computeTotals(m_connection, m_monthTable);
    emit totalsChanged();
    open(Listing::sorted(m_monthTable, m_day, m_sortColumn, m_descending, m_page));
}

void Ledger::listWholeMonth()
{
    m_day = 0;
    refresh();
}

void Ledger::showWholeMonth()
{
    m_page = Listing::Page::All;
    emit pageChanged(m_page);
    listWholeMonth();
}

void Ledger::showPage(Listing::Page page)
{
    m_page = page;
    m_listing->close();
    // In the sort the buttons show; a page change drops the day, as ever.
    open(Listing::sorted(m_monthTable, 0, m_sortColumn, m_descending, page));
}

void Ledger::showStatistic(int index, bool withTotals)
{
    m_listing->close();
    if (withTotals) {
        m_totals = computeTotals(m_connection, m_monthTable);
        emit totalsChanged();
    }
    open(Statistics::statement(index, m_monthTable));
    emit statisticShown(index);
}

void Ledger::showEntry(const QString &monthTable, qint64 id)
{
    m_monthTable = monthTable;
    showWholeMonth();
    emit entryShown(id);
}

int Ledger::listedRow(qint64 id) const
{
    const int field = m_listing->fieldIndex(QStringLiteral("ID"));
    if (!m_listing->isActive() || field < 0)
        return -1;
    for (int row = 0; row < m_listing->rowCount(); ++row)
        if (m_listing->value(row, field).toLongLong() == id)
            return row;
    return -1;
}

void Ledger::open(const QString &statement)
{
    m_listing->setSql(statement);
    m_listing->open();
}

void Ledger::setCurrentRow(int row)
{
    m_listing->setCurrentRow(row);
}

std::optional<EntryRecord::Row> Ledger::currentEntry() const
{
    return EntryRecord::currentRow(*m_listing);
}

int Ledger::summaryWidth() const
{
    return LedgerDatabase::summaryWidth(m_connection, m_monthTable);
}

bool Ledger::written(int rows)
{
    m_listing->close();
    if (rows == 0) {
        listWholeMonth();
        return false;
    }
    LedgerDatabase::checkpoint(m_connection);
    return true;
}

int Ledger::summaryWidthFor(const QString &isoDate) const
{
    const QString table = LedgerDatabase::monthTableName(QDate::fromString(isoDate, Qt::ISODate));
    return monthTables().contains(table) ? LedgerDatabase::summaryWidth(m_connection, table)
                                         : LedgerDatabase::kLaterSummaryWidth;
}

Ledger::Place Ledger::addEntry(const EntryRecord::Values &values)
{
    Place place { LedgerDatabase::monthTableName(QDate::fromString(values.date, Qt::ISODate)), -1 };
    const QStringList tables = monthTables();
    if (tables.contains(place.monthTable)) {
        place.id = EntryRecord::insert(m_connection, place.monthTable, values);
    } else {
        // A database without any month is no ledger that lost one (see the start-up): it is kept as found.
        if (tables.isEmpty())
            throw Exception(QCoreApplication::translate("Ledger", "資料庫中沒有任何月份的帳，可能不是帳簿檔案；沒有寫入任何資料。"));
        // A month's first entry makes its table, as the import does, in one transaction with the entry.
        execStatement(m_connection, QStringLiteral("BEGIN IMMEDIATE"));
        auto rollback = qScopeGuard(
            [this] { QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("ROLLBACK")); });
        LedgerDatabase::ensureMonthTable(m_connection, place.monthTable, LedgerDatabase::kLaterSummaryWidth);
        place.id = EntryRecord::insert(m_connection, place.monthTable, values);
        execStatement(m_connection, QStringLiteral("COMMIT"));
        rollback.dismiss();
    }
    written(1);
    if (!tables.contains(place.monthTable))
        emit monthTablesChanged();
    if (place.monthTable != m_monthTable)
        emit entryAddedElsewhere(place.monthTable, values.date);
    return place;
}

void Ledger::chooseListedEntry(qint64 id)
{
    emit entryChosen(id);
}

qint64 Ledger::listedId(int row) const
{
    const int field = m_listing->fieldIndex(QStringLiteral("ID"));
    if (!m_listing->isActive() || field < 0 || row < 0 || row >= m_listing->rowCount())
        return -1;
    return m_listing->value(row, field).toLongLong();
}

bool Ledger::updateEntry(qint64 id, const EntryRecord::Values &values)
{
    return written(EntryRecord::update(m_connection, m_monthTable, id, values));
}

bool Ledger::removeEntry(qint64 id)
{
    return written(EntryRecord::remove(m_connection, m_monthTable, id));
}

QString Ledger::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    m_listing->close();
    const QString kept = Backups::restore(m_connection, databasePath, backupPath);
    LedgerDatabase::ensureMonthTable(m_connection, monthTable, LedgerDatabase::kLaterSummaryWidth);
    m_monthTable = monthTable;
    return kept;
}

int Ledger::importEntries(const CsvImport::Plan &plan, bool withDuplicates)
{
    const qsizetype tablesBefore = monthTables().size();
    const int imported = CsvImport::apply(m_connection, plan, withDuplicates);
    LedgerDatabase::checkpoint(m_connection);
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    showWholeMonth();
    return imported;
}
