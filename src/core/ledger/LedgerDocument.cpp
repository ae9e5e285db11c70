// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/LedgerDocument.h"

#include "core/categories/CategoryLists.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/ChangeLog.h"
#include "core/ledger/RecordValues.h"
#include "core/lottery/LotteryBook.h"
#include "core/ledger/EntryMove.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/TypedDate.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <limits>

namespace {
// Counted up for each document, so each one's file gets its own name ("ledger1", …).
int g_documents = 0;
// One minute between attempts to move committed changes into the database file.
constexpr int kRetryMs = 60 * 1000;

using RecordValues::budgetJson;
using RecordValues::budgetKey;
using RecordValues::json;
using RecordValues::ruleJson;

// No series gives an empty string, so a series that was added or removed compares unequal to one
// that exists. A missing last month or resume month becomes JSON null.
QString seriesJson(const std::optional<RecurringEntries::Series> &s)
{
    if (!s)
        return {};
    const Entry &v = s->values;
    return json({ { QStringLiteral("帳目名稱"), v.name }, { QStringLiteral("帳目類型"), v.type },
        { QStringLiteral("結帳方式"), v.method }, { QStringLiteral("金額"), v.amount },
        { QStringLiteral("數量"), v.quantity }, { QStringLiteral("摘要"), v.summary },
        { QStringLiteral("日"), s->rule.day }, { QStringLiteral("間隔月數"), s->rule.every },
        { QStringLiteral("起始月份"), Schedule::monthName(s->rule.firstMonth) },
        { QStringLiteral("結束月份"),
            s->rule.lastMonth >= 0 ? QJsonValue(Schedule::monthName(s->rule.lastMonth)) : QJsonValue() },
        { QStringLiteral("次數"), s->rule.count }, { QStringLiteral("暫停"), s->paused },
        { QStringLiteral("恢復月份"),
            s->resumedFrom >= 0 ? QJsonValue(Schedule::monthName(s->resumedFrom)) : QJsonValue() } });
}

std::optional<RecurringEntries::Series> seriesOf(const QString &connection, qint64 id)
{
    // A linear search over every series; this is nothing when no series has the ID, for example
    // after removeRecurring.
    for (const RecurringEntries::Series &s : RecurringEntries::list(connection))
        if (s.id == id)
            return s;
    return std::nullopt;
}

// The settings before and after a write, one record per key that changed.
void recordBudgets(
    WriteTransaction &transaction, const QList<Budgets::Setting> &before, const QList<Budgets::Setting> &after)
{
    // Both lists are keyed with budgetKey. A later setting with the same key replaces an earlier
    // one in the map.
    QMap<QString, Budgets::Setting> was, is;
    for (const Budgets::Setting &s : before)
        was.insert(budgetKey(s), s);
    for (const Budgets::Setting &s : after)
        is.insert(budgetKey(s), s);
    // The union of keys: a key only in before records a removal (after is null), and a key only in
    // after records an addition.
    QStringList keys = was.keys() + is.keys();
    keys.removeDuplicates();
    for (const QString &key : keys) {
        const auto b = was.contains(key) ? std::optional(was[key]) : std::nullopt;
        const auto a = is.contains(key) ? std::optional(is[key]) : std::nullopt;
        // Compared as JSON, so a setting rewritten with the same values leaves no record.
        if (budgetJson(b) != budgetJson(a))
            ChangeLog::changed(transaction, ChangeLog::kBudget, key, budgetJson(b), budgetJson(a));
    }
}

void recordRules(WriteTransaction &transaction, const QList<Rules::Rule> &before, const QList<Rules::Rule> &after)
{
    QMap<QString, Rules::Rule> was, is;
    // Rules are keyed by their trimmed text, so two rules differing only in outer spaces count as
    // one, and the later of them is kept.
    for (const Rules::Rule &r : before)
        was.insert(r.text.trimmed(), r);
    for (const Rules::Rule &r : after)
        is.insert(r.text.trimmed(), r);
    QStringList texts = was.keys() + is.keys();
    texts.removeDuplicates();
    for (const QString &text : texts) {
        const auto b = was.contains(text) ? std::optional(was[text]) : std::nullopt;
        const auto a = is.contains(text) ? std::optional(is[text]) : std::nullopt;
        if (ruleJson(b) != ruleJson(a))
            ChangeLog::changed(transaction, ChangeLog::kRule, text, ruleJson(b), ruleJson(a));
    }
}
}

LedgerDocument::LedgerDocument(QObject *parent)
    : QObject(parent), m_file(QStringLiteral("ledger%1").arg(++g_documents)), m_retry(new QTimer(this))
{
    // A single thread, so background backups run one after another and never side by side.
    m_background.setMaxThreadCount(1);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        try {
            m_file.checkpoint();
        } catch (const Exception &) {
            m_retry->start();
        }
    });
}

LedgerDocument::~LedgerDocument()
{
    // Waits for a running backup, whose task still uses this object's file and mutex.
    m_background.waitForDone();
}

void LedgerDocument::backUpInBackground()
{
    if (!m_file.isOpen())
        return;
    // The task runs on the pool's thread, and this document is used only through m_file and the
    // mutex-guarded problem field.
    m_background.start([this] {
        QString problem;
        try {
            // Its own connection, because a Qt SQL connection may only be used from the thread
            // that made it.
            const QString connection = m_file.openConnection();
            // The connection is closed on every exit, including when Backups::daily throws.
            const auto close = qScopeGuard([&] { m_file.closeConnection(connection); });
            Backups::daily(connection);
        } catch (const Exception &e) {
            problem = e.message();
        }
        {
            QMutexLocker locker(&m_backgroundMutex);
            // An empty text means the backup succeeded. Setting the optional marks that a report
            // is due.
            m_backgroundProblem = problem;
        }
        // Queued, so reportBackground and backupFailed run on the document's own thread.
        QMetaObject::invokeMethod(
            this, [this] { reportBackground(); }, Qt::QueuedConnection);
    });
}

void LedgerDocument::waitForBackground()
{
    m_background.waitForDone();
    // Any problem from the finished task is reported now, not only when the queued call arrives.
    reportBackground();
}

void LedgerDocument::reportBackground()
{
    std::optional<QString> problem;
    {
        QMutexLocker locker(&m_backgroundMutex);
        // The swap takes the value and leaves the field empty, so the queued call and
        // waitForBackground report one failure once between them.
        problem.swap(m_backgroundProblem);
    }
    if (problem && !problem->isEmpty())
        emit backupFailed(*problem);
}

QStringList LedgerDocument::monthTables() const
{
    return LedgerDatabase::monthTables(LedgerDatabase::tableList(connectionName()));
}

bool LedgerDocument::written(const QString &monthTable, int rows)
{
    // The checkpoint and backup follow only a write that changed rows.
    if (rows > 0) {
        settle();
        backUpOncePerDay();
    }
    // Sent even for 0 rows, so windows list the month again and drop an entry that is gone.
    emit entriesChanged(monthTable);
    return rows > 0;
}

void LedgerDocument::backUpOncePerDay()
{
    if (m_backupDay == today())
        return;
    // Set before the attempt, so a failed backup is not retried on every write that day.
    m_backupDay = today();
    // One copy at a time: the start's may still be in the making.
    waitForBackground();
    try {
        m_file.dailyBackup();
    } catch (const Exception &e) {
        emit problemAfterWrite(
            QCoreApplication::translate("Ledger", "資料已經存入帳簿，但今天的備份沒有做成：%1").arg(e.message()));
    }
}

void LedgerDocument::settle()
{
    try {
        m_file.checkpoint();
        // A success also ends a pending retry.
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

int LedgerDocument::summaryWidth(const QString &monthTable) const
{
    // A month not made yet gets the width its table will be made with.
    if (!LedgerDatabase::tableExists(connectionName(), monthTable))
        return LedgerDatabase::kLaterSummaryWidth;
    return LedgerDatabase::summaryWidth(connectionName(), monthTable);
}

// Returns a transaction holding the write lock only when the file at the path is still the one
// opened. If the file is missing or was replaced, it throws, so the caller writes nothing.
WriteTransaction LedgerDocument::beginWrite()
{
    LedgerFile::Identity now;
    {
        // In an inner block, so the lock is given up before the file is reopened below.
        WriteTransaction transaction(connectionName());
        // Checked with the write lock held: no copy of this program moves the file meanwhile.
        now = LedgerFile::identityOf(m_file.path());
        if (now == m_file.identity())
            return transaction;
    }
    const QString path = QDir::toNativeSeparators(m_file.path());
    // A missing file is not reopened: the user is told to put the file back or restore a backup.
    if (!now.exists())
        throw ReplacedFromOutside(QCoreApplication::translate("Ledger",
            "帳簿檔案 %1 已在本程式以外被移走或刪除，所以沒有寫入任何資料。請把檔案放回原處，或還原一份備份。")
                                      .arg(path));
    // The file there now is the book from now on; what the user typed stays in the window.
    waitForBackground();
    // aboutToReplace and replaced come in pairs, including when reopening throws.
    emit aboutToReplace();
    try {
        // The log beside the path still belongs to the file that was there: moved
        // into that file and emptied first, it cannot be read as the new one's.
        m_file.checkpoint();
        m_file.close();
        m_file.open(path, false);
    } catch (...) {
        emit replaced();
        throw;
    }
    // -1 makes the next lookForOutsideChanges take a new baseline and not report the swap as an
    // outside change.
    m_seenVersion = -1;
    emit replaced();
    // The new file has its own series, budgets and rules, so every list shown is reloaded.
    emit recurringChanged();
    emit budgetsChanged();
    emit rulesChanged();
    // Thrown even after a successful reopen: the change the user asked for was meant for the old
    // file.
    throw ReplacedFromOutside(QCoreApplication::translate("Ledger",
        "帳簿檔案 %1 在程式開著時被另一個檔案取代了（例如同步程式或另一台電腦的複本），所以剛才的變更沒有寫入。"
        "現在顯示的是新的檔案；請看過後再確認一次。")
                                  .arg(path));
}

qint64 LedgerDocument::addEntry(
    const QString &monthTable, const EntryRecord::Values &values, const QString &paperInvoice)
{
    // Made before the write, so it can compare the budget figures of the type and name with those
    // after the entry is added.
    const Budgets::OverBudgetCheck check(connectionName(), monthTable, values.type, values.name);
    WriteTransaction transaction = beginWrite();
    const QStringList tables = monthTables();
    // Read under the write lock, so another copy cannot make the table between this check and the
    // insert.
    const bool newMonth = !tables.contains(monthTable);
    // A database without any month is no ledger that lost one (see the start-up): it is kept as found.
    if (newMonth && tables.isEmpty())
        throw Exception(
            QCoreApplication::translate("Ledger", "資料庫中沒有任何月份的帳，可能不是帳簿檔案；沒有寫入任何資料。"));
    // A month's first entry makes its table, as the import does, in one transaction with the entry.
    if (newMonth)
        LedgerDatabase::ensureMonthTable(transaction, monthTable, LedgerDatabase::kLaterSummaryWidth);
    const qint64 id = EntryRecord::insert(transaction, monthTable, values);
    ChangeLog::entryChanged(transaction, monthTable, id, QString());
    // The && skips invoice recording when no paper number was given.
    const bool withInvoice = !paperInvoice.isEmpty() && recordPaperInvoice(transaction, monthTable, id, paperInvoice);
    transaction.commit();
    // monthTablesChanged comes before entriesChanged, so windows know the new month before they
    // list it.
    if (newMonth)
        emit monthTablesChanged();
    written(monthTable, 1);
    if (withInvoice)
        emit lotteryChanged();
    emit stepDone(UndoStep::ofEntry(UndoStep::Kind::New, monthTable, id, std::nullopt, values));
    // Checked after the commit, so a warning never comes for an entry that was not saved.
    tellIfOver(check);
    return id;
}

namespace {
// The entry as another copy left it with this edit's changed fields on top, or
// nothing when both changed the same field to different values.
std::optional<Entry> merged(const Entry &base, const Entry &mine, const Entry &theirs)
{
    // Example: base amount 100 and mine 120. If theirs is 100, the result is 120; if theirs is
    // 150, mine and theirs changed the same field and the merge fails.
    Entry out = theirs;
    const auto take = [&](auto Entry::*field) {
        if (mine.*field == base.*field || mine.*field == theirs.*field)
            return true;
        out.*field = mine.*field;
        return theirs.*field == base.*field;
    };
    // The && stops at the first field that conflicts.
    if (!(take(&Entry::name) && take(&Entry::date) && take(&Entry::type) && take(&Entry::method)
            && take(&Entry::amount) && take(&Entry::quantity) && take(&Entry::summary)))
        return std::nullopt;
    // The total is derived, so it is recomputed from the merged amount and quantity instead of
    // being taken from either side.
    out.total = out.amount * out.quantity;
    // A merged total outside the 32-bit int range, which check() would refuse, counts as a
    // conflict.
    if (out.total < std::numeric_limits<int>::min() || out.total > std::numeric_limits<int>::max())
        return std::nullopt;
    return out;
}
}

LedgerDocument::EntryOutcome LedgerDocument::updateEntry(
    const QString &monthTable, qint64 id, const Entry &base, const Entry &values)
{
    const Budgets::OverBudgetCheck check(connectionName(), monthTable, values.type, values.name);
    WriteTransaction transaction = beginWrite();
    // Read under the write lock, so it is what the update will meet.
    const auto now = EntryRecord::read(connectionName(), monthTable, id);
    if (!now) {
        // Nothing was written; the commit only ends the transaction.
        transaction.commit();
        written(monthTable, 0);
        return { EntryOutcome::Gone, std::nullopt };
    }
    // When the entry is as the user saw it, the user's values are written whole; otherwise the two
    // edits are merged field by field.
    const auto result = *now == base ? std::optional<Entry>(values) : merged(base, values, *now);
    if (!result) {
        // Nothing written; the windows show the other copy's change.
        transaction.commit();
        written(monthTable, 0);
        // The current entry comes back, so the window can show what the other copy made of it.
        return { EntryOutcome::Conflict, now };
    }
    // The values before the update, for the change log.
    const QString before = ChangeLog::entryValues(transaction, monthTable, id);
    const int rows = EntryRecord::update(transaction, monthTable, id, *result);
    // A merge can end where the other copy already stood; then there is no log record and no undo
    // step.
    if (!(*now == *result))
        ChangeLog::entryChanged(transaction, monthTable, id, before);
    transaction.commit();
    written(monthTable, rows);
    if (!(*now == *result))
        emit stepDone(UndoStep::ofEntry(UndoStep::Kind::Edit, monthTable, id, now, *result));
    tellIfOver(check);
    return {};
}

void LedgerDocument::tellIfOver(const Budgets::OverBudgetCheck &check)
{
    if (const auto by = check.over())
        emit overBudget(check.item(), *by);
}

LedgerDocument::EntryOutcome LedgerDocument::removeEntry(const QString &monthTable, qint64 id, const Entry &base)
{
    WriteTransaction transaction = beginWrite();
    // Read under the write lock; the entry is compared below with what the user saw.
    const auto now = EntryRecord::read(connectionName(), monthTable, id);
    if (!now) {
        transaction.commit();
        written(monthTable, 0);
        return { EntryOutcome::Gone, std::nullopt };
    }
    // A delete of what the user saw, never of what another copy made of it since.
    if (!(*now == base)) {
        transaction.commit();
        written(monthTable, 0);
        return { EntryOutcome::Conflict, now };
    }
    const QString before = ChangeLog::entryValues(transaction, monthTable, id);
    const int rows = EntryRecord::remove(transaction, monthTable, id);
    ChangeLog::entryChanged(transaction, monthTable, id, before);
    transaction.commit();
    written(monthTable, rows);
    emit stepDone(UndoStep::ofEntry(UndoStep::Kind::Delete, monthTable, id, now, std::nullopt));
    return {};
}

namespace {
// Each month appears once, in the order it is first chosen.
QStringList monthsOf(const QList<LedgerDocument::Chosen> &chosen)
{
    QStringList months;
    for (const LedgerDocument::Chosen &c : chosen)
        if (!months.contains(c.monthTable))
            months << c.monthTable;
    return months;
}
}

LedgerDocument::ChosenOutcome LedgerDocument::changeDate(const QList<Chosen> &chosen, const QDate &date)
{
    const QString target = LedgerDatabase::monthTableName(date);
    const QString iso = TypedDate::iso(date);
    // The target month and ISO date are worked out before the lock is taken.
    WriteTransaction transaction = beginWrite();
    ChosenOutcome outcome;
    QList<Entry> now;
    // The first pass only reads. Each chosen entry goes to gone, to changed with its current
    // values, or to now, in chosen order.
    for (qsizetype n = 0; n < chosen.size(); ++n) {
        const Chosen &c = chosen[n];
        const auto found = EntryRecord::read(connectionName(), c.monthTable, c.id);
        if (!found)
            outcome.gone << n;
        // Another copy's change of other fields goes along; one of the date is never overwritten.
        else if (found->date != c.base.date && found->date != iso)
            outcome.changed << std::pair { n, *found };
        else
            now << *found;
    }
    QStringList months = monthsOf(chosen);
    // When written() is false, nothing is written and each chosen month is still listed anew.
    if (!outcome.written()) {
        transaction.commit();
        for (const QString &month : months)
            written(month, 0);
        return outcome;
    }
    // Read before any move, so a target month that this call makes counts as new.
    const bool newMonth = !monthTables().contains(target);
    UndoStep step;
    step.kind = UndoStep::Kind::DateChange;
    for (qsizetype n = 0; n < chosen.size(); ++n) {
        const Chosen &c = chosen[n];
        const qint64 id = c.id;
        Entry values = now[n];
        values.date = iso;
        // An entry already on the date is reported where it is, with no write and no undo entry.
        if (now[n].date == iso) {
            outcome.placed << std::pair { c.monthTable, id };
            continue;
        }
        const QString before = ChangeLog::entryValues(transaction, c.monthTable, id);
        // Within the same month the entry keeps its ID.
        if (c.monthTable == target) {
            EntryRecord::update(transaction, target, id, values);
            ChangeLog::entryChanged(transaction, target, id, before);
            step.add(target, id, now[n], values);
            outcome.placed << std::pair { target, id };
            continue;
        }
        // Into another month the entry gets a new ID there, and the log records one move and not a
        // delete and an add.
        const qint64 newId = EntryMove::move(transaction, c.monthTable, id, target, values);
        ChangeLog::entryMoved(transaction, c.monthTable, id, target, newId, before);
        // The indices are taken before the two add calls. Example: with 2 entries in the step, the
        // move is {2, 3}, the old row is at 2 and the new one at 3.
        step.moves << UndoStep::Move { step.entries.size(), step.entries.size() + 1 };
        step.add(c.monthTable, id, now[n], std::nullopt);
        step.add(target, newId, std::nullopt, values);
        outcome.placed << std::pair { target, newId };
    }
    transaction.commit();
    // The target month also gets entriesChanged.
    if (!months.contains(target))
        months << target;
    if (newMonth)
        emit monthTablesChanged();
    // No checkpoint or backup when every entry already had the date.
    if (!step.entries.isEmpty()) {
        settle();
        backUpOncePerDay();
    }
    for (const QString &month : months)
        emit entriesChanged(month);
    if (!step.entries.isEmpty())
        emit stepDone(step);
    return outcome;
}

LedgerDocument::ChosenOutcome LedgerDocument::removeEntries(const QList<Chosen> &chosen)
{
    WriteTransaction transaction = beginWrite();
    ChosenOutcome outcome;
    for (qsizetype n = 0; n < chosen.size(); ++n) {
        // Every entry is checked before any is deleted, so a partial delete never happens.
        const auto found = EntryRecord::read(connectionName(), chosen[n].monthTable, chosen[n].id);
        if (!found)
            outcome.gone << n;
        // A delete of what the user saw, never of what another copy made of it since.
        else if (!(*found == chosen[n].base))
            outcome.changed << std::pair { n, *found };
    }
    const QStringList months = monthsOf(chosen);
    if (!outcome.written()) {
        transaction.commit();
        for (const QString &month : months)
            written(month, 0);
        return outcome;
    }
    UndoStep step;
    step.kind = UndoStep::Kind::Delete;
    // c.base is recorded for undo; the first pass proved it equals the stored row.
    for (const Chosen &c : chosen) {
        const QString before = ChangeLog::entryValues(transaction, c.monthTable, c.id);
        EntryRecord::remove(transaction, c.monthTable, c.id);
        ChangeLog::entryChanged(transaction, c.monthTable, c.id, before);
        step.add(c.monthTable, c.id, c.base, std::nullopt);
    }
    transaction.commit();
    if (!step.entries.isEmpty()) {
        settle();
        backUpOncePerDay();
    }
    for (const QString &month : months)
        emit entriesChanged(month);
    if (!step.entries.isEmpty())
        emit stepDone(step);
    return outcome;
}

int LedgerDocument::importEntries(
    const CsvImport::Plan &plan, bool withDuplicates, const std::function<bool(qint64, qint64)> &progress)
{
    // Counted before the import, to tell whether the import made month tables.
    const qsizetype tablesBefore = monthTables().size();
    // A copy first: an import writes many entries at once.
    try {
        // Taken before the write lock, and a failure refuses the whole import.
        Backups::copy(connectionName(), Backups::Kind::BeforeImport);
    } catch (const Exception &e) {
        throw FileCreateError(
            QCoreApplication::translate("Ledger", "匯入前無法先備份資料庫，所以沒有匯入任何資料：%1").arg(e.message()));
    }
    // The step is made as the entries are written: a million need not be held twice.
    UndoStep step;
    step.kind = UndoStep::Kind::CsvImport;
    // Room is reserved once for every entry the plan will write.
    step.entries.reserve(plan.chosenCount(withDuplicates));
    WriteTransaction transaction = beginWrite();
    // The first new ID of each month gives one change-log record per month instead of one per
    // entry.
    QHash<QString, qint64> firstIds;
    const int imported = CsvImport::write(transaction, plan, withDuplicates, progress, [&](CsvImport::Written &&w) {
        if (!firstIds.contains(w.monthTable))
            firstIds.insert(w.monthTable, w.id);
        if (!w.invoice.isEmpty()) {
            // One entry with an invoice makes the whole step an invoice import.
            step.kind = UndoStep::Kind::InvoiceImport;
            step.invoices << UndoStep::Invoice { w.invoice, w.monthTable, w.importedAt, int(step.entries.size()) };
        }
        step.add(w.monthTable, w.id, std::nullopt, w.values);
    });
    for (auto it = firstIds.cbegin(); it != firstIds.cend(); ++it)
        ChangeLog::entriesAdded(transaction, it.key(), it.value());
    transaction.commit();
    // The checkpoint and backup run once after the commit, not once per entry.
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    // The months come from the plan; they are not collected while writing.
    for (const QString &month : plan.months(withDuplicates))
        emit entriesChanged(month);
    if (!step.entries.isEmpty())
        emit stepDone(step);
    return imported;
}

SyncBook::Outcome LedgerDocument::sync(const SyncFolder::Place &place)
{
    SyncBook::Outcome outcome;
    // Counted before the lock, to tell whether received changes made month tables.
    const int tablesBefore = int(monthTables().size());
    WriteTransaction transaction = beginWrite();
    // Sent first: what changed here has its version before anything that comes in meets it.
    SyncBook::send(transaction, place, outcome);
    // false here; setUpSync passes true for the first receive.
    SyncBook::receive(transaction, place, outcome, false);
    // Everything sent and received now counts as synced, in the same transaction.
    SyncBook::markSynced(transaction);
    transaction.commit();
    synced(outcome, tablesBefore);
    return outcome;
}

SyncBook::Outcome LedgerDocument::setUpSync(const SyncFolder::Place &place)
{
    SyncBook::Outcome outcome;
    const int tablesBefore = int(monthTables().size());
    WriteTransaction transaction = beginWrite();
    SyncBook::receive(transaction, place, outcome, true);
    // What came in is synced; what this book has besides becomes its changes.
    SyncBook::markSynced(transaction);
    // After the received data is marked synced, this book's own differences are turned into
    // changes, sent, and marked synced too.
    SyncBook::reconcile(transaction);
    SyncBook::send(transaction, place, outcome);
    SyncBook::markSynced(transaction);
    transaction.commit();
    synced(outcome, tablesBefore);
    return outcome;
}

void LedgerDocument::takeConflict(qint64 number)
{
    SyncBook::Outcome outcome;
    const int tablesBefore = int(monthTables().size());
    WriteTransaction transaction = beginWrite();
    // The outcome lists what the taken side changed, and synced() tells the windows.
    SyncBook::take(transaction, number, outcome);
    transaction.commit();
    synced(outcome, tablesBefore);
}

void LedgerDocument::dismissConflict(qint64 number)
{
    WriteTransaction transaction = beginWrite();
    SyncBook::dismiss(transaction, number);
    transaction.commit();
    emit syncConflictsChanged();
}

void LedgerDocument::synced(SyncBook::Outcome &outcome, int tablesBefore)
{
    // Compared with the count taken before the lock.
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    // Once for the whole sync, not once for each month it touched.
    if (!outcome.monthTables.isEmpty()) {
        settle();
        backUpOncePerDay();
    }
    for (const QString &month : std::as_const(outcome.monthTables))
        emit entriesChanged(month);
    if (outcome.budgets)
        emit budgetsChanged();
    if (outcome.rules)
        emit rulesChanged();
    if (outcome.conflicts)
        emit syncConflictsChanged();
    // Received entries can be undone like any other step.
    if (!outcome.step.entries.isEmpty())
        emit stepDone(outcome.step);
}

QString LedgerDocument::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    // No background backup may run on the file that is about to be replaced.
    waitForBackground();
    emit aboutToReplace();
    QString kept;
    // Read from the old file before the restore; kept is the path where that file went.
    const bool syncs = LedgerDatabase::tableExists(connectionName(), SyncBook::kVersions);
    try {
        kept = m_file.restore(databasePath, backupPath);
        // Only a backup without the month touches the restored file again.
        if (!LedgerDatabase::tableExists(connectionName(), monthTable)) {
            WriteTransaction transaction(connectionName());
            // The empty month table is made in its own transaction and committed.
            LedgerDatabase::ensureMonthTable(transaction, monthTable, LedgerDatabase::kLaterSummaryWidth);
            transaction.commit();
        }
        if (syncs)
            carryOverSync(kept);
    } catch (...) {
        // replaced is sent even on failure, pairing with aboutToReplace.
        emit replaced();
        throw;
    }
    emit replaced();
    // The backup holds its own repeating entries and budgets.
    emit recurringChanged();
    emit budgetsChanged();
    return kept;
}

void LedgerDocument::carryOverSync(const QString &kept)
{
    // A book that syncs goes back by changes the other computers take too.
    try {
        // The replaced file, now at kept, is attached by a bound parameter under the schema name
        // prior.
        execStatement(connectionName(), QStringLiteral("ATTACH DATABASE ? AS prior"), { kept });
        // Declared before the transaction, so it runs after the transaction is destroyed, once the
        // transaction has ended.
        const auto detach = qScopeGuard([this] {
            try {
                execStatement(connectionName(), QStringLiteral("DETACH DATABASE prior"));
            } catch (const Exception &) {
            }
        });
        WriteTransaction transaction(connectionName());
        SyncBook::carryOver(transaction, QStringLiteral("prior"));
        transaction.commit();
    } catch (const Exception &e) {
        // The restore itself holds; the other computers' newer changes come in again at the next sync.
        emit problemAfterWrite(QCoreApplication::translate(
            "Ledger", "已還原備份，但沒能把還原記成要同步的變更，下次同步時其他電腦較新的資料會再同步進來：%1")
                                   .arg(e.message()));
    }
}

void LedgerDocument::recordSeries(
    WriteTransaction &transaction, qint64 id, const std::optional<RecurringEntries::Series> &before)
{
    // Read inside the transaction after the write: no series means it was removed.
    const QString after = seriesJson(seriesOf(connectionName(), id));
    // Only a real difference is recorded; a failed update leaves equal JSON and no record.
    if (after != seriesJson(before))
        ChangeLog::changed(transaction, ChangeLog::kRecurring,
            ChangeLog::identity(transaction, RecurringEntries::kSeriesTable, id), seriesJson(before), after);
}

void LedgerDocument::plansWritten()
{
    settle();
    backUpOncePerDay();
}

qint64 LedgerDocument::addRecurring(
    const RecurringEntries::Series &series, const std::optional<RecurringEntries::Source> &source)
{
    WriteTransaction transaction = beginWrite();
    const qint64 id = RecurringEntries::add(transaction, series, source);
    recordSeries(transaction, id, std::nullopt);
    transaction.commit();
    plansWritten();
    emit recurringChanged();
    return id;
}

bool LedgerDocument::updateRecurring(const RecurringEntries::Series &series, const RecurringEntries::Series &base)
{
    WriteTransaction transaction = beginWrite();
    const QList<RecurringEntries::Series> now = RecurringEntries::list(connectionName());
    const auto it = std::find_if(now.begin(), now.end(), [&](const auto &s) { return s.id == series.id; });
    // A change from another copy is refused only if it differs from what the user started from and
    // from what the user saved. A series that is no longer listed goes on to the update.
    if (it != now.end() && !(*it == base) && !(*it == series))
        throw ChangedElsewhere(QCoreApplication::translate("Ledger",
            "這筆重複帳目（%1）在您編輯時已由另一個視窗或執行中的個人記帳簿改過，所以您的變更沒有存入。"
            "清單已顯示它現在的樣子；請再編輯一次。")
                                   .arg(it->values.name));
    // Read after the check, as the before value for the change log.
    const auto was = seriesOf(connectionName(), series.id);
    const bool done = RecurringEntries::update(transaction, series);
    recordSeries(transaction, series.id, was);
    transaction.commit();
    plansWritten();
    emit recurringChanged();
    return done;
}

bool LedgerDocument::setRecurringPaused(qint64 id, bool paused)
{
    WriteTransaction transaction = beginWrite();
    const auto was = seriesOf(connectionName(), id);
    // today() is passed for the pause or resume date.
    const bool done = RecurringEntries::setPaused(transaction, id, paused, today());
    recordSeries(transaction, id, was);
    transaction.commit();
    plansWritten();
    emit recurringChanged();
    return done;
}

bool LedgerDocument::removeRecurring(qint64 id)
{
    WriteTransaction transaction = beginWrite();
    const auto was = seriesOf(connectionName(), id);
    const bool done = RecurringEntries::remove(transaction, id);
    recordSeries(transaction, id, was);
    transaction.commit();
    plansWritten();
    emit recurringChanged();
    return done;
}

RecurringEntries::Settled LedgerDocument::settleRecurring(const QList<RecurringEntries::Decision> &decisions)
{
    WriteTransaction transaction = beginWrite();
    const RecurringEntries::Settled settled = RecurringEntries::settle(transaction, decisions);
    // Only occurrences that wrote an entry get a log record; the others change only the series.
    for (const RecurringEntries::Handled &h : settled.handled)
        if (h.written)
            ChangeLog::entryChanged(transaction, h.monthTable, h.entryId, QString());
    transaction.commit();
    plansWritten();
    emit recurringChanged();
    if (!settled.monthTablesMade.isEmpty())
        emit monthTablesChanged();
    for (const QString &month : settled.monthTablesWritten)
        emit entriesChanged(month);
    if (!settled.handled.isEmpty()) {
        UndoStep step;
        step.kind = UndoStep::Kind::Recurring;
        for (const RecurringEntries::Handled &h : settled.handled) {
            // -1 marks an occurrence that wrote no entry, so undo finds no entry for it.
            int entry = -1;
            if (h.written) {
                entry = int(step.entries.size());
                step.add(h.monthTable, h.entryId, std::nullopt, h.values);
            }
            step.occurrences << UndoStep::Occurrence { h.series, Schedule::monthName(h.month),
                RecurringEntries::outcomeName(h.written), entry };
        }
        emit stepDone(step);
    }
    return settled;
}

namespace {
// A list as its file holds it; a missing file holds none.
QStringList listOnDisk(int list)
{
    const QString file = CategoryLists::fileOf(CategoryLists::List(list));
    // A missing file gives an empty list. A file that cannot be read throws, and saveCategoryLists
    // handles that.
    return QFileInfo::exists(ListFiles::path(file)) ? ListFiles::load(file) : QStringList();
}
}

QList<int> LedgerDocument::saveCategoryLists(CategoryLists &lists)
{
    UndoStep step;
    step.kind = UndoStep::Kind::CategoryLists;
    // A file that cannot be read is left alone by the save; the step then is not offered.
    bool known = true;
    try {
        // All lists are read before the save, because lists.save() rewrites the files.
        for (int i = 0; i < CategoryLists::kCount; ++i)
            step.listsBefore[i] = listOnDisk(i);
    } catch (const Exception &) {
        known = false;
    }
    QList<int> merged;
    for (const CategoryLists::List list : lists.save())
        merged << int(list);
    for (int i = 0; i < CategoryLists::kCount; ++i)
        step.listsAfter[i] = lists.items(CategoryLists::List(i));
    // The step is offered only when the state before is known and differs. Example: a save that
    // wrote every list unchanged offers none.
    if (known && step.listsBefore != step.listsAfter)
        emit stepDone(step);
    return merged;
}

void LedgerDocument::undo(UndoStep &step)
{
    applyStep(step, true);
}

void LedgerDocument::redo(UndoStep &step)
{
    applyStep(step, false);
}

void LedgerDocument::applyStep(UndoStep &step, bool undo)
{
    // Category lists live in files and not in the database, so this branch takes no write lock and
    // writes no change log.
    if (step.kind == UndoStep::Kind::CategoryLists) {
        const auto &expected = undo ? step.listsAfter : step.listsBefore;
        const auto &target = undo ? step.listsBefore : step.listsAfter;
        for (int i = 0; i < CategoryLists::kCount; ++i)
            if (listOnDisk(i) != expected[i])
                throw Exception(UndoSteps::refused(step, undo,
                    QCoreApplication::translate("Ledger", "清單檔 %1 在那之後已被另一個執行中的個人記帳簿改過")
                        .arg(CategoryLists::fileOf(CategoryLists::List(i)))));
        for (int i = 0; i < CategoryLists::kCount; ++i)
            if (expected[i] != target[i])
                ListFiles::save(CategoryLists::fileOf(CategoryLists::List(i)), target[i]);
        return;
    }
    const qsizetype tablesBefore = monthTables().size();
    // The step takes its new IDs only once they are committed.
    UndoStep applied = step;
    WriteTransaction transaction = beginWrite();
    QStringList before;
    // The before values are read before the undo or redo, with indices matching the entries.
    for (const UndoStep::Entry &e : applied.entries)
        before << ChangeLog::entryValues(transaction, e.monthTable, e.id);
    if (undo)
        UndoSteps::undo(transaction, applied);
    else
        UndoSteps::redo(transaction, applied);
    QSet<qsizetype> moved;
    for (const UndoStep::Move &m : applied.moves) {
        // Back to where it was, or there again: the same entry, one change.
        const qsizetype from = undo ? m.to : m.from;
        const qsizetype to = undo ? m.from : m.to;
        ChangeLog::entryMoved(transaction, step.entries[from].monthTable, step.entries[from].id,
            applied.entries[to].monthTable, applied.entries[to].id, before[from]);
        // Both ends of the move are marked so the loop below does not log them again as plain
        // changes.
        moved << m.from << m.to;
    }
    for (qsizetype n = 0; n < applied.entries.size(); ++n) {
        if (moved.contains(n))
            continue;
        const UndoStep::Entry &e = applied.entries[n];
        // An entry back under a new ID was another row before: its own values there were none.
        ChangeLog::entryChanged(transaction, e.monthTable, e.id, e.id == step.entries[n].id ? before[n] : QString());
    }
    transaction.commit();
    step = applied;
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    // Steps with recurring occurrences also change the series, so the recurring list is reloaded.
    if (!step.occurrences.isEmpty())
        emit recurringChanged();
    QStringList months;
    for (const UndoStep::Entry &e : step.entries)
        if (!months.contains(e.monthTable))
            months << e.monthTable;
    for (const QString &month : months)
        emit entriesChanged(month);
}

namespace {
// The figure a budget setting sets, as it stands in a list of settings.
std::optional<qint64> figureOf(const QList<Budgets::Setting> &settings, const Budgets::Setting &s)
{
    // An only-this-month setting is compared with the month's own amount. Any other setting is
    // compared with the figure that holds.
    const Budgets::Figure f = Budgets::figure(settings, s.wholeMonth, s.item, s.fromMonth);
    if (s.onlyThisMonth)
        return f.ownToMonth ? f.amount : std::nullopt;
    return f.held;
}
}

QList<LedgerDocument::BudgetConflict> LedgerDocument::setBudgets(
    const QList<Budgets::Setting> &changes, const QList<Budgets::Setting> &base)
{
    WriteTransaction transaction = beginWrite();
    const QList<Budgets::Setting> now = Budgets::settings(connectionName());
    QList<BudgetConflict> conflicts;
    for (const Budgets::Setting &s : changes) {
        const auto theirs = figureOf(now, s);
        // A conflict is a figure another copy changed from the base and to something other than
        // the user's new amount.
        if (theirs != figureOf(base, s) && theirs != s.amount)
            conflicts << BudgetConflict { s, theirs };
    }
    // Returns before Budgets::write, so no setting is written when any one conflicts.
    if (!conflicts.isEmpty())
        return conflicts;
    Budgets::write(transaction, changes);
    // The settings are read again inside the transaction to record what actually changed.
    recordBudgets(transaction, now, Budgets::settings(connectionName()));
    transaction.commit();
    plansWritten();
    emit budgetsChanged();
    return {};
}

void LedgerDocument::saveRules(const QList<Rules::Rule> &rules, const QList<Rules::Rule> &base)
{
    // Keyed by trimmed text, the same key that recordRules uses.
    const auto byText = [](const QList<Rules::Rule> &list) {
        QMap<QString, Rules::Rule> map;
        for (const Rules::Rule &r : list)
            map.insert(r.text.trimmed(), r);
        return map;
    };
    WriteTransaction transaction = beginWrite();
    const QMap<QString, Rules::Rule> before = byText(base), mine = byText(rules);
    QMap<QString, Rules::Rule> result = byText(Rules::load(connectionName()));
    const QMap<QString, Rules::Rule> theirs = result;
    // Only texts in the user's base or in the user's list count: a rule only another copy added
    // stays in result untouched.
    QStringList texts = before.keys() + mine.keys();
    texts.removeDuplicates();
    for (const QString &text : texts) {
        const std::optional<Rules::Rule> b = before.contains(text) ? std::optional(before[text]) : std::nullopt;
        const std::optional<Rules::Rule> m = mine.contains(text) ? std::optional(mine[text]) : std::nullopt;
        const std::optional<Rules::Rule> t = theirs.contains(text) ? std::optional(theirs[text]) : std::nullopt;
        // No change of mine, or one that already matches the other copy: the other copy's rule
        // stays.
        if (m == b || m == t)
            continue;
        // Both changed the same rule, so the whole save is refused.
        if (t != b)
            throw ChangedElsewhere(QCoreApplication::translate("Ledger",
                "規則「%"
                "1」在您編輯時已由另一個視窗或執行中的個人記帳簿改過，所以規則都沒有存入。請重新開啟規則視窗再改一次。")
                                       .arg(text));
        if (m)
            result.insert(text, *m);
        else
            result.remove(text);
    }
    // Kept in the order this window showed them, then the other copy's new ones.
    QList<Rules::Rule> ordered;
    for (const Rules::Rule &r : rules)
        if (result.contains(r.text.trimmed()))
            ordered << result.take(r.text.trimmed());
    // The remaining rules are ones this window did not list; they follow in key order.
    ordered << result.values();
    Rules::save(transaction, ordered);
    // Logged against what was stored, not against the user's base.
    recordRules(transaction, theirs.values(), ordered);
    transaction.commit();
    plansWritten();
    emit rulesChanged();
}

void LedgerDocument::putRule(const Rules::Rule &rule)
{
    WriteTransaction transaction = beginWrite();
    // Read inside the transaction, so the log compares states under the same lock.
    const QList<Rules::Rule> before = Rules::load(connectionName());
    Rules::put(transaction, rule);
    recordRules(transaction, before, Rules::load(connectionName()));
    transaction.commit();
    plansWritten();
    emit rulesChanged();
}

bool LedgerDocument::recordPaperInvoice(
    WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &number)
{
    const QString connection = transaction.connection();
    // Both the entry's old paper number and the new one are logged, because moving a number
    // changes the invoice it leaves and the one it joins.
    const QStringList numbers { LotteryBook::paperNumberOf(connection, monthTable, id), number };
    QStringList before;
    for (const QString &n : numbers)
        before << LotteryBook::invoiceJson(connection, n);
    const QStringList changed = LotteryBook::setPaperNumber(transaction, monthTable, id, number);
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (changed.contains(numbers[i]))
            ChangeLog::changed(transaction, ChangeLog::kInvoice, numbers[i], before[i],
                LotteryBook::invoiceJson(connection, numbers[i]));
    // true only when LotteryBook reports a changed invoice.
    return !changed.isEmpty();
}

bool LedgerDocument::setPaperInvoice(const QString &monthTable, qint64 id, const QString &number)
{
    WriteTransaction transaction = beginWrite();
    // An entry no longer there gives false, and nothing is committed.
    if (!EntryRecord::read(connectionName(), monthTable, id))
        return false;
    const bool changed = recordPaperInvoice(transaction, monthTable, id, number);
    transaction.commit();
    // An unchanged number is neither checkpointed nor announced, yet the call still returns true.
    if (changed) {
        plansWritten();
        emit lotteryChanged();
    }
    return true;
}

void LedgerDocument::saveLotteryNumbers(const Lottery::Period &period, const Lottery::WinningNumbers &numbers)
{
    WriteTransaction transaction = beginWrite();
    // The numbers are read before and after the save, to log only a real change.
    const QString before = LotteryBook::numbersJson(LotteryBook::numbers(connectionName(), period));
    LotteryBook::saveNumbers(transaction, period, numbers);
    const QString after = LotteryBook::numbersJson(LotteryBook::numbers(connectionName(), period));
    if (after != before)
        ChangeLog::changed(transaction, ChangeLog::kLottery, period.key(), before, after);
    transaction.commit();
    plansWritten();
    emit lotteryChanged();
}

bool LedgerDocument::lookForOutsideChanges()
{
    const qint64 version = LedgerDatabase::dataVersion(connectionName());
    // A negative version, or no baseline yet (-1), never counts as a change. Example: seen 5, now
    // 7 means changed; seen -1, now 7 only sets the baseline.
    const bool changed = m_seenVersion >= 0 && version >= 0 && version != m_seenVersion;
    // Stored in every case, so each outside change is reported once.
    m_seenVersion = version;
    if (!changed)
        return false;
    emit changedOutside();
    emit recurringChanged();
    emit budgetsChanged();
    emit lotteryChanged();
    return true;
}
