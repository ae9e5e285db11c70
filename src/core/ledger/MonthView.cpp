// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/MonthView.h"

#include "core/ledger/LedgerDocument.h"
#include "core/reports/Statistics.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/SqlQuery.h"

namespace {
// About three screens of the grid at its largest.
constexpr int kPageRows = 256;
}

// The listing query is a child of this object and runs on the document's connection. Each of its
// changes is passed on as listingChanged.
MonthView::MonthView(LedgerDocument &document, QObject *parent)
    : QObject(parent), m_document(document), m_listing(new SqlQuery(this))
{
    m_listing->setConnectionName(document.connectionName());
    connect(m_listing, &SqlQuery::changed, this, &MonthView::listingChanged);
}

MonthView::~MonthView()
{
    // Closes the query before its parent QObject deletes it.
    m_listing->close();
}

QStringList MonthView::monthTables() const
{
    return m_document.monthTables();
}

void MonthView::setSort(const QString &column, bool descending)
{
    m_sortColumn = column;
    m_descending = descending;
}

void MonthView::refresh()
{
    // Closing first makes the listing change even when the new statement fails, so a failure
    // leaves it closed.
    m_listing->close();
    m_totals = computeTotals(m_document.connectionName(), m_monthTable);
    emit totalsChanged();
    // m_shown is set before open() because open() picks the page size from it.
    m_shown = Shown::Sorted;
    open(Listing::sorted(m_monthTable, m_day, m_sortColumn, m_descending, m_page));
}

void MonthView::listWholeMonth()
{
    // A day of 0 lies outside 1..31, so the sorted statement lists the whole month.
    m_day = 0;
    refresh();
}

void MonthView::showWholeMonth()
{
    // pageChanged is emitted here because the view itself changed the page, not the window.
    m_page = Listing::Page::All;
    emit pageChanged(m_page);
    listWholeMonth();
}

// Lists with day 0 but leaves m_day as it is, and does not recompute totals. relist() therefore
// computes the totals itself before calling this.
void MonthView::showPage(Listing::Page page)
{
    m_page = page;
    m_listing->close();
    m_shown = Shown::Page;
    // In the sort the buttons show; a page change drops the day, as ever.
    open(Listing::sorted(m_monthTable, 0, m_sortColumn, m_descending, page));
}

void MonthView::showStatistic(int index, bool withTotals)
{
    m_listing->close();
    if (withTotals) {
        m_totals = computeTotals(m_document.connectionName(), m_monthTable);
        emit totalsChanged();
    }
    m_shown = Shown::Statistic;
    // The index is kept so that relist() can show the same statistic again.
    m_statistic = index;
    open(Statistics::statement(index, m_monthTable));
    emit statisticShown(index);
}

// Replays whatever m_shown records against the current file. Nothing is listed again when the file
// is closed or the month's table no longer exists.
void MonthView::relist()
{
    // Not open: a restore put the file in place but could not open it again.
    if (!m_document.file().isOpen() || !LedgerDatabase::tableExists(m_document.connectionName(), m_monthTable)) {
        m_listing->close();
        return;
    }
    switch (m_shown) {
    case Shown::Nothing:
        return;
    case Shown::Sorted:
        return refresh();
    // showPage keeps the old totals, so they are computed here first.
    case Shown::Page:
        m_totals = computeTotals(m_document.connectionName(), m_monthTable);
        emit totalsChanged();
        return showPage(m_page);
    case Shown::Statistic:
        return showStatistic(m_statistic, true);
    }
}

void MonthView::showEntry(const QString &monthTable, qint64 id)
{
    m_monthTable = monthTable;
    showWholeMonth();
    emit entryShown(id);
}

int MonthView::listedRow(qint64 id) const
{
    // Fetches every remaining page first, so an entry past the rows shown so far is still found.
    // The scan is linear and returns the first row with the ID.
    m_listing->fetchAll();
    const int field = m_listing->fieldIndex(QStringLiteral("ID"));
    if (!m_listing->isActive() || field < 0)
        return -1;
    for (int row = 0; row < m_listing->rowCount(); ++row)
        if (m_listing->value(row, field).toLongLong() == id)
            return row;
    return -1;
}

qint64 MonthView::listedId(int row) const
{
    // Does not fetch, so a row beyond the rows fetched so far gives -1, as does a listing with no
    // ID field, such as a statistic.
    const int field = m_listing->fieldIndex(QStringLiteral("ID"));
    if (!m_listing->isActive() || field < 0 || row < 0 || row >= m_listing->rowCount())
        return -1;
    return m_listing->value(row, field).toLongLong();
}

void MonthView::chooseEntry(qint64 id)
{
    emit entryChosen(id);
}

// Callers set m_shown first. Each open replaces the statement, and the query's changed signal
// resets any model bound to it.
void MonthView::open(const QString &statement)
{
    // Entries are read as the grid shows them; a statistic's few rows at once.
    m_listing->setPageSize(m_shown == Shown::Statistic ? 0 : kPageRows);
    m_listing->setSql(statement);
    m_listing->open();
}

void MonthView::setCurrentRow(int row)
{
    m_listing->setCurrentRow(row);
}

std::optional<Entry> MonthView::currentEntry() const
{
    return EntryRecord::currentRow(*m_listing);
}

std::optional<Entry> MonthView::listedEntry(int row) const
{
    // The ID test rejects statistic rows and rows outside the listing before any entry is read.
    if (listedId(row) < 0)
        return std::nullopt;
    return EntryReader(*m_listing).at(row);
}

int MonthView::summaryWidth() const
{
    return m_document.summaryWidth(m_monthTable);
}
