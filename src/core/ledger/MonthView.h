// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/ledger/Listing.h"
#include "core/store/Totals.h"

#include <QObject>
#include <QString>
#include <optional>

class LedgerDocument;
class SqlQuery;

// A window's view of the ledger document: the month shown, how the listing is
// filtered and sorted, the rows listed, the chosen row and the month's totals.
// It only reads; writes go to the document, whose signals the window passes on.
class MonthView : public QObject {
    Q_OBJECT
public:
    explicit MonthView(LedgerDocument &document, QObject *parent = nullptr);
    // Closes the listing.
    ~MonthView() override;

    LedgerDocument &document() const { return m_document; }

    // The month table shown, "yyyymm". Changing it lists nothing by itself.
    QString monthTable() const { return m_monthTable; }
    void setMonthTable(const QString &table) { m_monthTable = table; }
    // The month tables of the database, oldest first.
    QStringList monthTables() const;

    // The sorted listing: a column, its order and a day (0: the whole month).
    void setSort(const QString &column, bool descending);
    QString sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }
    void setDay(int day) { m_day = day; }
    int day() const { return m_day; }
    Listing::Page page() const { return m_page; }

    // Recomputes the month's totals, then lists the month sorted and narrowed
    // to the day. A failure leaves the listing closed.
    void refresh();
    // The same for the whole month.
    void listWholeMonth();
    // Back to the whole month's page, listed anew.
    void showWholeMonth();
    // A page's entries of the whole month, sorted as chosen; the totals stay.
    void showPage(Listing::Page page);
    // A statistic's rows; withTotals recomputes the totals first.
    void showStatistic(int index, bool withTotals);
    // Lists again what is listed now (after the file was replaced, say), with
    // the totals; the listing is closed when the month's table is gone.
    void relist();

    // Shows a month table's whole month on the first page, then says which
    // entry to choose (a search result, say).
    void showEntry(const QString &monthTable, qint64 id);
    // The listed row of an entry, or -1.
    int listedRow(qint64 id) const;

    const SqlQuery &listing() const { return *m_listing; }
    const MonthTotals &totals() const { return m_totals; }
    void setCurrentRow(int row);
    // The entry at the listing's current row, if the listing holds entries.
    std::optional<Entry> currentEntry() const;

    // The entry listed at a row, if the listing holds entries and the row.
    std::optional<Entry> listedEntry(int row) const;

    // The summary width of the month shown (0: no limit).
    int summaryWidth() const;
    // The ID of the entry listed at a row, or -1.
    qint64 listedId(int row) const;
    // Asks the window to choose a listed entry (after a change the commands made).
    void chooseEntry(qint64 id);

signals:
    void totalsChanged();
    // The rows listed were replaced, or the listing was closed.
    void listingChanged();
    // The page whose listing is shown changed by the view's own doing.
    void pageChanged(Listing::Page page);
    // A statistic's rows are listed.
    void statisticShown(int index);
    // showEntry listed the month that holds the entry with this ID.
    void entryShown(qint64 id);
    // A command asks for a listed entry of the month shown to be chosen.
    void entryChosen(qint64 id);

private:
    enum class Shown { Nothing, Sorted, Page, Statistic };
    void open(const QString &statement);

    LedgerDocument &m_document;
    SqlQuery *m_listing;
    QString m_monthTable;
    QString m_sortColumn = QStringLiteral("日期");
    bool m_descending = false;
    int m_day = 0;
    Listing::Page m_page = Listing::Page::All;
    Shown m_shown = Shown::Nothing;
    int m_statistic = 0;
    MonthTotals m_totals;
};
