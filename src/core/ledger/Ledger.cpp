/*
 * Ledger owns one named database connection and one SqlQuery listing. It switches that listing
 * between the sorted month, a page and a statistic, and recomputes the month's totals. It passes
 * each added, changed and deleted entry to EntryRecord. After a write, written() closes the
 * listing; when a row changed, settle() moves SQLite's log into the file and the first backup of
 * the day is made. A failed move is retried once a minute by a single-shot timer. Windows follow
 * the signals for totals, listing, page, month tables and problems that come after a committed
 * write.
 */
#include "core/ledger/Ledger.h"

#include "core/util/SqlQuery.h"
#include "core/reports/Statistics.h"
#include "core/store/Backups.h"
#include "core/csv/CsvImport.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QDate>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace {
// Only ever counted up, so each Ledger in the process gets its own connection name ("ledger1",
// "ledger2", …) and no name is given out twice.
int g_connections = 0;
// One minute between attempts to move committed changes into the database file.
constexpr int kRetryMs = 60 * 1000;
}

Ledger::Ledger(QObject *parent)
    : QObject(parent), m_connection(QStringLiteral("ledger%1").arg(++g_connections)), m_listing(new SqlQuery(this))
{
    // The listing runs on this ledger's own connection, whose name was fixed in the initialiser
    // list.
    m_listing->setConnectionName(m_connection);
    connect(m_listing, &SqlQuery::changed, this, &Ledger::listingChanged);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    // Each failed retry restarts the single-shot timer, so attempts go on once a minute until one
    // succeeds or settle() stops the timer.
    connect(m_retry, &QTimer::timeout, this, [this] {
        try {
            LedgerDatabase::checkpoint(m_connection);
        } catch (const Exception &) {
            m_retry->start();
        }
    });
}

Ledger::~Ledger()
{
    // The listing is closed before its connection, because the query still uses that connection.
    m_listing->close();
    LedgerDatabase::close(m_connection);
}

QStringList Ledger::monthTables() const
{
    return LedgerDatabase::monthTables(LedgerDatabase::tableList(m_connection));
}

void Ledger::setSort(const QString &column, bool descending)
{
    // Only stored; the new order takes effect at the next refresh() or showPage().
    m_sortColumn = column;
    m_descending = descending;
}

void Ledger::refresh()
{
    // Closed before the totals are computed, so a throw from computeTotals or from the new
    // statement leaves the listing closed.
    m_listing->close();
    m_totals = computeTotals(m_connection, m_monthTable);
    emit totalsChanged();
    open(Listing::sorted(m_monthTable, m_day, m_sortColumn, m_descending, m_page));
}

void Ledger::listWholeMonth()
{
    // Day 0 lists the whole month, as in Listing::sorted.
    m_day = 0;
    refresh();
}

void Ledger::showWholeMonth()
{
    // The page is set back to All and announced before listing, so the page buttons match the rows
    // that follow.
    m_page = Listing::Page::All;
    emit pageChanged(m_page);
    listWholeMonth();
}

void Ledger::showPage(Listing::Page page)
{
    // Only the listing is replaced: the totals are not recomputed, and m_day keeps its value for
    // the next refresh().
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
    // The statistic's statement takes the place of the entry listing; its rows may have no ID
    // column.
    open(Statistics::statement(index, m_monthTable));
    emit statisticShown(index);
}

void Ledger::showEntry(const QString &monthTable, qint64 id)
{
    m_monthTable = monthTable;
    // The month is listed before entryShown is sent, so a receiver can find the row at once with
    // listedRow(id).
    showWholeMonth();
    emit entryShown(id);
}

int Ledger::listedRow(qint64 id) const
{
    // This is -1 when the listing has no ID column, as with a statistic's rows.
    const int field = m_listing->fieldIndex(QStringLiteral("ID"));
    if (!m_listing->isActive() || field < 0)
        return -1;
    // A linear scan over every listed row; the first row with the ID wins.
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
    // The listing no longer matches the table after a write, so it is closed in both cases.
    m_listing->close();
    // Zero rows means the entry was already gone. The whole month is listed again so the user sees
    // that, and nothing is checkpointed or backed up.
    if (rows == 0) {
        listWholeMonth();
        return false;
    }
    settle();
    backUpOncePerDay();
    return true;
}

void Ledger::backUpOncePerDay()
{
    // m_backupDay starts as a null QDate, so the first write after start makes a backup.
    if (m_backupDay == today())
        return;
    // Set before the attempt, so a failed backup is not tried again on every write that day.
    m_backupDay = today();
    try {
        Backups::daily(m_connection);
    } catch (const Exception &e) {
        emit problemAfterWrite(QCoreApplication::translate("Ledger", "資料已經存入帳簿，但今天的備份沒有做成：%1")
                                   .arg(e.message()));
    }
}

void Ledger::settle()
{
    try {
        LedgerDatabase::checkpoint(m_connection);
        // A success also ends any pending retry from an earlier failure.
        m_retry->stop();
    } catch (const Exception &) {
        // Committed all the same (the database's own message would say the
        // data was not written): storing it again would make a second copy.
        m_retry->start();
        emit problemAfterWrite(QCoreApplication::translate("Ledger",
            "資料已經存入帳簿，但還無法整理進資料庫檔案本身（磁碟可能已滿或無法寫入）。程式稍後會自動再試，"
            "關閉程式時也會再試；在那之前，只複製 .db 檔案的備份不會有這筆資料。請清出磁碟空間或檢查資料夾的權限。"));
    }
}

int Ledger::summaryWidthFor(const QString &isoDate) const
{
    const QString table = LedgerDatabase::monthTableName(QDate::fromString(isoDate, Qt::ISODate));
    // A date whose month has no table yet gets the width its table would be made with
    // (kLaterSummaryWidth).
    return monthTables().contains(table) ? LedgerDatabase::summaryWidth(m_connection, table)
                                         : LedgerDatabase::kLaterSummaryWidth;
}

Ledger::Place Ledger::addEntry(const EntryRecord::Values &values)
{
    // The ID stays -1 until the insert returns.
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
        // If the table creation, the insert or COMMIT throws, the guard rolls back, so a new month
        // table never stays without its first entry.
        auto rollback = qScopeGuard(
            [this] { QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("ROLLBACK")); });
        LedgerDatabase::ensureMonthTable(m_connection, place.monthTable, LedgerDatabase::kLaterSummaryWidth);
        place.id = EntryRecord::insert(m_connection, place.monthTable, values);
        execStatement(m_connection, QStringLiteral("COMMIT"));
        rollback.dismiss();
    }
    // Always one row here: the insert either returned an ID or threw.
    written(1);
    // The table list was read before the insert, so a month made by this call is seen as new.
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
    // An update of an ID no longer in the shown month returns 0, and written() then lists the
    // month again and returns false.
    return written(EntryRecord::update(m_connection, m_monthTable, id, values));
}

bool Ledger::removeEntry(qint64 id)
{
    return written(EntryRecord::remove(m_connection, m_monthTable, id));
}

QString Ledger::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    // Closed first, since the restore replaces the file under this connection.
    m_listing->close();
    QString kept;
    try {
        kept = Backups::restore(m_connection, databasePath, backupPath);
    } catch (...) {
        // A refused restore leaves the window as it was.
        try {
            // The refresh is only an attempt to show the old state again; its own failure is
            // swallowed, and the restore's exception is rethrown.
            refresh();
        } catch (const Exception &) {
        }
        throw;
    }
    // Only a backup without the month gets an empty table for it. On success nothing is listed
    // here.
    LedgerDatabase::ensureMonthTable(m_connection, monthTable, LedgerDatabase::kLaterSummaryWidth);
    m_monthTable = monthTable;
    return kept;
}

int Ledger::importEntries(const CsvImport::Plan &plan, bool withDuplicates)
{
    // Counted before the import, so a change in the count says the import made month tables.
    const qsizetype tablesBefore = monthTables().size();
    // A copy first: an import writes many entries at once.
    try {
        // If the copy fails, the import is refused before any entry is written.
        Backups::copy(m_connection, Backups::Kind::BeforeImport);
    } catch (const Exception &e) {
        throw FileCreateError(QCoreApplication::translate("Ledger", "匯入前無法先備份資料庫，所以沒有匯入任何資料：%1")
                                  .arg(e.message()));
    }
    // The entry count returned is the one CsvImport::apply reports.
    const int imported = CsvImport::apply(m_connection, plan, withDuplicates);
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    // The import may touch any month, so the whole month is listed anew on page All.
    showWholeMonth();
    return imported;
}
