#include "core/ledger/Ledger.h"

#include "core/util/SqlQuery.h"
#include "core/reports/Statistics.h"
#include "core/store/Backups.h"
#include "core/csv/CsvImport.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int g_connections = 0;
constexpr int kRetryMs = 60 * 1000;
}

Ledger::Ledger(QObject *parent)
    : QObject(parent), m_connection(QStringLiteral("ledger%1").arg(++g_connections)), m_listing(new SqlQuery(this))
{
    m_listing->setConnectionName(m_connection);
    connect(m_listing, &SqlQuery::changed, this, &Ledger::listingChanged);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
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
    m_listing->close();
    LedgerDatabase::close(m_connection);
}

QStringList Ledger::monthTables() const
{
    return LedgerDatabase::monthTables(LedgerDatabase::tableList(m_connection));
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
    open(Listing::sorted(m_monthTable, m_day, m_sortColumn, m_descending));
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
    open(Listing::page(m_monthTable, page));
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
    settle();
    backUpOncePerDay();
    return true;
}

void Ledger::backUpOncePerDay()
{
    if (m_backupDay == today())
        return;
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

void Ledger::addEntry(const EntryRecord::Values &values)
{
    const Budgets::OverBudgetCheck check(m_connection, m_monthTable, values.type, values.name);
    EntryRecord::insert(m_connection, m_monthTable, values);
    written(1);
    tellIfOver(check);
}

bool Ledger::updateEntry(qint64 id, const EntryRecord::Values &values)
{
    const Budgets::OverBudgetCheck check(m_connection, m_monthTable, values.type, values.name);
    const bool done = written(EntryRecord::update(m_connection, m_monthTable, id, values));
    if (done)
        tellIfOver(check);
    return done;
}

void Ledger::tellIfOver(const Budgets::OverBudgetCheck &check)
{
    if (const auto by = check.over())
        emit overBudget(check.item(), *by);
}

bool Ledger::removeEntry(qint64 id)
{
    return written(EntryRecord::remove(m_connection, m_monthTable, id));
}

QString Ledger::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    m_listing->close();
    QString kept;
    try {
        kept = Backups::restore(m_connection, databasePath, backupPath);
    } catch (...) {
        // A refused restore leaves the window as it was.
        try {
            refresh();
        } catch (const Exception &) {
        }
        throw;
    }
    LedgerDatabase::ensureMonthTable(m_connection, monthTable, LedgerDatabase::kLaterSummaryWidth);
    m_monthTable = monthTable;
    // The backup holds its own repeating entries and budgets.
    emit recurringChanged();
    emit budgetsChanged();
    return kept;
}

int Ledger::importEntries(const CsvImport::Plan &plan, bool withDuplicates)
{
    const qsizetype tablesBefore = monthTables().size();
    // A copy first: an import writes many entries at once.
    try {
        Backups::copy(m_connection, Backups::Kind::BeforeImport);
    } catch (const Exception &e) {
        throw FileCreateError(QCoreApplication::translate("Ledger", "匯入前無法先備份資料庫，所以沒有匯入任何資料：%1")
                                  .arg(e.message()));
    }
    const int imported = CsvImport::apply(m_connection, plan, withDuplicates);
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    showWholeMonth();
    return imported;
}

qint64 Ledger::addRecurring(const RecurringEntries::Series &series, const std::optional<RecurringEntries::Source> &source)
{
    const qint64 id = RecurringEntries::add(m_connection, series, source);
    settle();
    backUpOncePerDay();
    emit recurringChanged();
    return id;
}

bool Ledger::updateRecurring(const RecurringEntries::Series &series)
{
    const bool done = RecurringEntries::update(m_connection, series);
    settle();
    backUpOncePerDay();
    emit recurringChanged();
    return done;
}

bool Ledger::setRecurringPaused(qint64 id, bool paused)
{
    const bool done = RecurringEntries::setPaused(m_connection, id, paused, today());
    settle();
    backUpOncePerDay();
    emit recurringChanged();
    return done;
}

bool Ledger::removeRecurring(qint64 id)
{
    const bool done = RecurringEntries::remove(m_connection, id);
    settle();
    backUpOncePerDay();
    emit recurringChanged();
    return done;
}

RecurringEntries::Settled Ledger::settleRecurring(const QList<RecurringEntries::Decision> &decisions)
{
    m_listing->close();
    const RecurringEntries::Settled settled = RecurringEntries::settle(m_connection, decisions);
    settle();
    backUpOncePerDay();
    emit recurringChanged();
    if (!settled.monthTablesMade.isEmpty())
        emit monthTablesChanged();
    refresh();
    return settled;
}

void Ledger::setBudgets(const QList<Budgets::Setting> &changes)
{
    Budgets::write(m_connection, changes);
    settle();
    backUpOncePerDay();
    emit budgetsChanged();
}
