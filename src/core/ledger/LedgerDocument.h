// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/budget/Budgets.h"
#include "core/ledger/EntryRecord.h"
#include "core/ledger/UndoStep.h"
#include "core/lottery/Lottery.h"
#include "core/recurring/RecurringEntries.h"
#include "core/rules/Rules.h"
#include "core/store/LedgerFile.h"
#include "core/sync/SyncBook.h"
#include "core/util/WriteTransaction.h"

#include <QDate>
#include <QMutex>
#include <QThreadPool>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <functional>

class QTimer;

namespace CsvImport {
struct Plan;
}
class CategoryLists;

// The open ledger as a document: its database file (through its one owner),
// its reads and every write. Each write is committed and in the database file
// itself on return, and then said with a signal; windows keep their own view
// of it (month, day, sort, page, selection) and follow the signals, so no
// caller lists anything again by hand.
class LedgerDocument : public QObject {
    Q_OBJECT
public:
    explicit LedgerDocument(QObject *parent = nullptr);
    ~LedgerDocument() override;

    LedgerFile &file() { return m_file; }
    const LedgerFile &file() const { return m_file; }
    // The main connection, for reads in the window's thread.
    QString connectionName() const { return m_file.connection(); }

    // The month tables of the database, oldest first.
    QStringList monthTables() const;
    // The summary width of a month table (0: no limit); a month without a
    // table yet, the width its table will be made with.
    int summaryWidth(const QString &monthTable) const;

    // Every write below first checks that the database path still names the
    // file opened (a sync tool or the user may have put another file there by
    // rename). If not, nothing is written: the new file is opened (replaced)
    // and ReplacedFromOutside thrown, so the window keeps what was typed.

    // Writes an entry into a month table, made in the same transaction when
    // the entry is that month's first (monthTablesChanged). A database without
    // any month table is refused. A paper invoice's number ("AB12345678")
    // is linked to the entry in the same transaction: one another entry holds
    // is refused, nothing written. Returns the new entry's ID.
    qint64 addEntry(
        const QString &monthTable, const EntryRecord::Values &values, const QString &paperInvoice = QString());
    // Links another paper invoice number to an entry (empty: none). False,
    // nothing written, when the entry is gone; a number another entry holds
    // throws, nothing written.
    bool setPaperInvoice(const QString &monthTable, qint64 id, const QString &number);
    // Keeps the winning numbers of a lottery period, replacing those kept before.
    void saveLotteryNumbers(const Lottery::Period &period, const Lottery::WinningNumbers &numbers);
    // What became of a change made from a view of an entry (base: the entry as
    // the window showed it). Another copy's change of other fields is kept and
    // this one made on top of it; a change of the same field to something else,
    // or any change before a delete, is never overwritten: nothing is written
    // and theirs holds the entry as it is now, for the user to choose.
    struct EntryOutcome {
        enum Result { Written, Gone, Conflict } result = Written;
        std::optional<Entry> theirs;
    };
    // Gone: the entry is no longer there (another window or copy deleted it);
    // the month is said to have changed all the same. Throws, nothing changed,
    // when more than one entry has the ID.
    EntryOutcome updateEntry(const QString &monthTable, qint64 id, const Entry &base, const Entry &values);
    EntryOutcome removeEntry(const QString &monthTable, qint64 id, const Entry &base);
    // An entry chosen in a view, as the view showed it.
    struct Chosen {
        QString monthTable;
        qint64 id = 0;
        Entry base;
    };
    // What became of a command on several chosen entries: all of it written,
    // or nothing, when some are gone (indexes into the chosen) or another copy
    // changed them since (with the entry as it is now); the months are said to
    // have changed all the same, so the views show what is there.
    struct ChosenOutcome {
        QList<qsizetype> gone;
        QList<std::pair<qsizetype, Entry>> changed;
        // Written: where each chosen entry is now, month table and ID.
        QList<std::pair<QString, qint64>> placed;
        bool written() const { return gone.isEmpty() && changed.isEmpty(); }
    };
    // Gives the chosen entries another date in one transaction and one step.
    // An entry whose month changes goes to that month's table (made when
    // missing) with a new ID and keeps its identity in the change records.
    // Another copy's change of other fields is kept; one of the date refuses.
    ChosenOutcome changeDate(const QList<Chosen> &chosen, const QDate &date);
    // Deletes the chosen entries in one transaction and one step; refused
    // when any is gone or not as the view showed it.
    ChosenOutcome removeEntries(const QList<Chosen> &chosen);
    // Writes an import in one transaction; returns the number of entries written.
    // Throws CsvImport::Cancelled, nothing written, when progress stops it.
    int importEntries(const CsvImport::Plan &plan, bool withDuplicates,
        const std::function<bool(qint64, qint64)> &progress = {});
    // Puts a backup in place of the database file at databasePath, open or
    // not (one that could not be opened is restored too; see LedgerFile::restore),
    // then makes monthTable if the backup lacks it. Every connection is closed
    // first (aboutToReplace) and the file is open again after, restored or
    // not (replaced). Returns where the database it replaced went.
    QString restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable);

    // Repeating entries and budgets: one write each, in the database file on return.
    qint64 addRecurring(const RecurringEntries::Series &series,
        const std::optional<RecurringEntries::Source> &source = std::nullopt);
    // False when the series is no longer there. Throws ChangedElsewhere, nothing
    // written, when another copy changed it since the window read it (base).
    bool updateRecurring(const RecurringEntries::Series &series, const RecurringEntries::Series &base);
    bool setRecurringPaused(qint64 id, bool paused);
    bool removeRecurring(qint64 id);
    // Writes the occurrences ticked and skips the others, in one transaction.
    RecurringEntries::Settled settleRecurring(const QList<RecurringEntries::Decision> &decisions);
    // Writes figures changed in a view of the budgets (base: the settings the
    // window showed). When another copy has since set one of the same figures
    // to something else, nothing is written and those are returned, each with
    // the figure as it is now, for the user to choose.
    struct BudgetConflict {
        Budgets::Setting mine;
        std::optional<qint64> theirs;
    };
    QList<BudgetConflict> setBudgets(const QList<Budgets::Setting> &changes, const QList<Budgets::Setting> &base);
    // Saves the category lists to their files (see CategoryLists::save);
    // returns the lists merged with another copy's changes.
    QList<int> saveCategoryLists(CategoryLists &lists);

    // Takes back or makes again a step said by stepDone, in one transaction
    // that first checks every row still holds what the step expects; throws,
    // nothing changed, when another window or copy changed one since. The
    // step keeps an entry's new ID when its own was taken.
    void undo(UndoStep &step);
    void redo(UndoStep &step);

    // The rules that name imported lines, as edited from the ones the window
    // read (base): rules another copy added, changed or removed meanwhile are
    // kept as it left them unless this edit changed the same rule; a rule both
    // changed differently throws ChangedElsewhere, nothing written. Or one added
    // (replacing the one with the same text).
    void saveRules(const QList<Rules::Rule> &rules, const QList<Rules::Rule> &base);
    void putRule(const Rules::Rule &rule);

    // When another window or copy of the program has committed to the
    // database since the last look, says so (changedOutside) and returns true.
    // The first look only notes where the database stands.
    bool lookForOutsideChanges();

    // Keeps the book in step with the other computers of the synced folder:
    // sends what changed here, applies what came in (one undo step).
    SyncBook::Outcome sync(const SyncFolder::Place &place);
    // The first sync of this book with the folder: a book that grew apart
    // from the folder's merges with it, an entry equal on both sides kept once.
    SyncBook::Outcome setUpSync(const SyncFolder::Place &place);
    // A version that lost a conflict becomes the row's values after all.
    void takeConflict(qint64 number);
    void dismissConflict(qint64 number);

    // The day's backup of the start, made on a thread of its own with a
    // connection of its own: the window's thread never waits for it, and its
    // copy holds no read transaction that a checkpoint would wait on. A
    // failure is said by backupFailed on this object's thread.
    void backUpInBackground();
    // Waits for a backup running in the background; its failure is said
    // before this returns. A restore and closing wait for it too.
    void waitForBackground();

signals:
    // Entries of a month table were written (or found changed by another copy).
    void entriesChanged(const QString &monthTable);
    // Month tables were added.
    void monthTablesChanged();
    // A restore is about to close the file: close every connection given out.
    void aboutToReplace();
    // The file is open again after a restore, which may have failed: read anew.
    void replaced();
    // Another copy of the program committed: anything may have changed.
    void changedOutside();
    void recurringChanged();
    void budgetsChanged();
    void rulesChanged();
    void syncConflictsChanged();
    // Winning numbers or paper invoice numbers were written.
    void lotteryChanged();
    // A change that can be taken back was committed: new, edit, delete, an
    // import, repeating entries settled, the category lists saved.
    void stepDone(const UndoStep &step);
    // A confirmed entry took its item over the month's budget.
    void overBudget(const QString &item, qint64 by);
    // A change was committed, but something after it failed: moving it from
    // SQLite's log into the database file itself (tried again later), or the
    // day's backup. The message says so; the change itself is saved.
    void problemAfterWrite(const QString &message);
    // The backup made in the background could not be made.
    void backupFailed(const QString &message);

private:
    // The one way in for every write: checks the file is still the one opened.
    WriteTransaction beginWrite();
    // After a write: the file alone holds it, and the followers hear of it.
    bool written(const QString &monthTable, int rows);
    void tellIfOver(const Budgets::OverBudgetCheck &check);
    // After a write of repeating entries or budgets.
    void plansWritten();
    // Links a paper invoice number to an entry and records the rows it changed; true when any did.
    bool recordPaperInvoice(WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &number);
    void recordSeries(WriteTransaction &transaction, qint64 id, const std::optional<RecurringEntries::Series> &before);
    // Moves committed changes into the database file; a failure is said and
    // retried, never taken for a failed write.
    void settle();
    // The first change of each day makes the day's backup, also while the
    // program stays open for days.
    void backUpOncePerDay();
    // Says what the backup in the background left, once.
    void reportBackground();
    void applyStep(UndoStep &step, bool undo);
    void synced(SyncBook::Outcome &outcome, int tablesBefore);
    void carryOverSync(const QString &kept);

    LedgerFile m_file;
    QTimer *m_retry;
    QDate m_backupDay;
    qint64 m_seenVersion = -1;
    QMutex m_backgroundMutex;
    std::optional<QString> m_backgroundProblem;
    // Last: destroyed first, so the file outlives the work on it.
    QThreadPool m_background;
};
