#pragma once

#include "core/ledger/EntryRecord.h"
#include "core/store/Totals.h"
#include "core/ledger/Listing.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

class QTimer;
class SqlQuery;
namespace CsvImport {
struct Plan;
}

// The open ledger: its connection, the month being shown, how the listing is
// filtered and sorted, the rows listed and the month's totals. Every entry is
// added, changed and deleted through it; windows follow its signals.
class Ledger : public QObject {
    Q_OBJECT
public:
    explicit Ledger(QObject *parent = nullptr);
    // Closes the listing and the connection.
    ~Ledger() override;

    QString connectionName() const { return m_connection; }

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
    // Back to the whole month's page after entries were written, listed anew.
    void showWholeMonth();
    // A page's entries of the whole month, sorted as chosen; the totals stay.
    void showPage(Listing::Page page);
    // A statistic's rows; withTotals recomputes the totals first.
    void showStatistic(int index, bool withTotals);

    // Shows a month table's whole month on the first page, then says which
    // entry to choose (a search result, say).
    void showEntry(const QString &monthTable, qint64 id);
    // The listed row of an entry, or -1.
    int listedRow(qint64 id) const;

    const SqlQuery &listing() const { return *m_listing; }
    const MonthTotals &totals() const { return m_totals; }
    void setCurrentRow(int row);
    // The entry at the listing's current row, if the listing holds entries.
    std::optional<EntryRecord::Row> currentEntry() const;

    // The summary width of the month shown (0: no limit).
    int summaryWidth() const;
    // The summary width an entry of that date gets: its month's, or a new month's.
    int summaryWidthFor(const QString &isoDate) const;
    // Where an entry went.
    struct Place {
        QString monthTable;
        qint64 id = -1;
    };
    // Writes an entry into the table of its own month, made in the same
    // transaction when it is that month's first. Committed and in the database
    // file itself on return; the listing, which no longer matches, is closed.
    Place addEntry(const EntryRecord::Values &values);
    // Says which listed entry to choose (after a change the commands made).
    void chooseListedEntry(qint64 id);
    // The ID of the entry listed at a row, or -1.
    qint64 listedId(int row) const;
    // False, the month listed anew, when the entry is no longer there (another
    // window or copy of the program deleted it). Throws, nothing changed, when
    // more than one entry has the ID.
    bool updateEntry(qint64 id, const EntryRecord::Values &values);
    bool removeEntry(qint64 id);

    // Puts a backup in place of the database file (see Backups::restore) and
    // shows monthTable, made if the backup lacks it. Returns where the
    // database it replaced went.
    QString restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable);
    // Writes an import in one transaction, then shows the whole month again;
    // returns the number of entries written.
    int importEntries(const CsvImport::Plan &plan, bool withDuplicates);

signals:
    void totalsChanged();
    // The rows listed were replaced, or the listing was closed.
    void listingChanged();
    // The page whose listing is shown changed by the ledger's own doing.
    void pageChanged(Listing::Page page);
    // A statistic's rows are listed.
    void statisticShown(int index);
    // showEntry listed the month that holds the entry with this ID.
    void entryShown(qint64 id);
    // A command asks for a listed entry of the month shown to be chosen.
    void entryChosen(qint64 id);
    // An entry was added to a month other than the one shown.
    void entryAddedElsewhere(const QString &monthTable, const QString &isoDate);
    // Month tables were added.
    void monthTablesChanged();
    // A change was committed, but something after it failed: moving it from
    // SQLite's log into the database file itself (tried again later), or the
    // day's backup. The message says so; the change itself is saved.
    void problemAfterWrite(const QString &message);

private:
    void open(const QString &statement);
    // After a write: the file alone holds it; a vanished entry is listed anew.
    bool written(int rows);
    // Moves committed changes into the database file; a failure is said and
    // retried, never taken for a failed write.
    void settle();

    // The first change of each day makes the day's backup, also while the
    // program stays open for days.
    void backUpOncePerDay();

    QTimer *m_retry;
    QDate m_backupDay;

    QString m_connection;
    SqlQuery *m_listing;
    QString m_monthTable;
    QString m_sortColumn = QStringLiteral("日期");
    bool m_descending = false;
    int m_day = 0;
    Listing::Page m_page = Listing::Page::All;
    MonthTotals m_totals;
};
