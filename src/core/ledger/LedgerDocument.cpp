// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/LedgerDocument.h"

#include "core/categories/CategoryLists.h"
#include "core/csv/CsvImport.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {
int g_documents = 0;
constexpr int kRetryMs = 60 * 1000;
}

LedgerDocument::LedgerDocument(QObject *parent)
    : QObject(parent), m_file(QStringLiteral("ledger%1").arg(++g_documents)), m_retry(new QTimer(this))
{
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
    m_background.waitForDone();
}

void LedgerDocument::backUpInBackground()
{
    if (!m_file.isOpen())
        return;
    m_background.start([this] {
        QString problem;
        try {
            const QString connection = m_file.openConnection();
            const auto close = qScopeGuard([&] { m_file.closeConnection(connection); });
            Backups::daily(connection);
        } catch (const Exception &e) {
            problem = e.message();
        }
        {
            QMutexLocker locker(&m_backgroundMutex);
            m_backgroundProblem = problem;
        }
        QMetaObject::invokeMethod(
            this, [this] { reportBackground(); }, Qt::QueuedConnection);
    });
}

void LedgerDocument::waitForBackground()
{
    m_background.waitForDone();
    reportBackground();
}

void LedgerDocument::reportBackground()
{
    std::optional<QString> problem;
    {
        QMutexLocker locker(&m_backgroundMutex);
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
    if (rows > 0) {
        settle();
        backUpOncePerDay();
    }
    emit entriesChanged(monthTable);
    return rows > 0;
}

void LedgerDocument::backUpOncePerDay()
{
    if (m_backupDay == today())
        return;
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

qint64 LedgerDocument::addEntry(const QString &monthTable, const EntryRecord::Values &values)
{
    const QStringList tables = monthTables();
    const bool newMonth = !tables.contains(monthTable);
    const Budgets::OverBudgetCheck check(connectionName(), monthTable, values.type, values.name);
    qint64 id = -1;
    if (!newMonth) {
        id = EntryRecord::insert(connectionName(), monthTable, values);
    } else {
        // A database without any month is no ledger that lost one (see the start-up): it is kept as found.
        if (tables.isEmpty())
            throw Exception(QCoreApplication::translate(
                "Ledger", "資料庫中沒有任何月份的帳，可能不是帳簿檔案；沒有寫入任何資料。"));
        // A month's first entry makes its table, as the import does, in one transaction with the entry.
        WriteTransaction transaction(connectionName());
        LedgerDatabase::ensureMonthTable(connectionName(), monthTable, LedgerDatabase::kLaterSummaryWidth);
        id = EntryRecord::insert(connectionName(), monthTable, values);
        transaction.commit();
    }
    if (newMonth)
        emit monthTablesChanged();
    written(monthTable, 1);
    emit stepDone(UndoStep::ofEntry(UndoStep::Kind::New, monthTable, id, std::nullopt, values));
    tellIfOver(check);
    return id;
}

bool LedgerDocument::updateEntry(const QString &monthTable, qint64 id, const EntryRecord::Values &values)
{
    const Budgets::OverBudgetCheck check(connectionName(), monthTable, values.type, values.name);
    const auto before = EntryRecord::read(connectionName(), monthTable, id);
    const bool done = written(monthTable, EntryRecord::update(connectionName(), monthTable, id, values));
    if (done && before && !(*before == values))
        emit stepDone(UndoStep::ofEntry(UndoStep::Kind::Edit, monthTable, id, before, values));
    if (done)
        tellIfOver(check);
    return done;
}

void LedgerDocument::tellIfOver(const Budgets::OverBudgetCheck &check)
{
    if (const auto by = check.over())
        emit overBudget(check.item(), *by);
}

bool LedgerDocument::removeEntry(const QString &monthTable, qint64 id)
{
    const auto before = EntryRecord::read(connectionName(), monthTable, id);
    const bool done = written(monthTable, EntryRecord::remove(connectionName(), monthTable, id));
    if (done && before)
        emit stepDone(UndoStep::ofEntry(UndoStep::Kind::Delete, monthTable, id, before, std::nullopt));
    return done;
}

int LedgerDocument::importEntries(
    const CsvImport::Plan &plan, bool withDuplicates, const std::function<bool(qint64, qint64)> &progress)
{
    const qsizetype tablesBefore = monthTables().size();
    // A copy first: an import writes many entries at once.
    try {
        Backups::copy(connectionName(), Backups::Kind::BeforeImport);
    } catch (const Exception &e) {
        throw FileCreateError(
            QCoreApplication::translate("Ledger", "匯入前無法先備份資料庫，所以沒有匯入任何資料：%1").arg(e.message()));
    }
    // The step is made as the entries are written: a million need not be held twice.
    UndoStep step;
    step.kind = UndoStep::Kind::CsvImport;
    step.entries.reserve(
        plan.count(CsvImport::Outcome::Add) + (withDuplicates ? plan.count(CsvImport::Outcome::Duplicate) : 0));
    const int imported = CsvImport::write(connectionName(), plan, withDuplicates, progress, [&](CsvImport::Written &&w) {
        if (!w.invoice.isEmpty()) {
            step.kind = UndoStep::Kind::InvoiceImport;
            step.invoices << UndoStep::Invoice { w.invoice, w.monthTable, w.importedAt, int(step.entries.size()) };
        }
        step.add(w.monthTable, w.id, std::nullopt, w.values);
    });
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    for (const QString &month : plan.months(withDuplicates))
        emit entriesChanged(month);
    if (!step.entries.isEmpty())
        emit stepDone(step);
    return imported;
}

QString LedgerDocument::restoreBackup(const QString &databasePath, const QString &backupPath, const QString &monthTable)
{
    waitForBackground();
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
    // The backup holds its own repeating entries and budgets.
    emit recurringChanged();
    emit budgetsChanged();
    return kept;
}

void LedgerDocument::plansWritten()
{
    settle();
    backUpOncePerDay();
}

qint64 LedgerDocument::addRecurring(
    const RecurringEntries::Series &series, const std::optional<RecurringEntries::Source> &source)
{
    const qint64 id = RecurringEntries::add(connectionName(), series, source);
    plansWritten();
    emit recurringChanged();
    return id;
}

bool LedgerDocument::updateRecurring(const RecurringEntries::Series &series)
{
    const bool done = RecurringEntries::update(connectionName(), series);
    plansWritten();
    emit recurringChanged();
    return done;
}

bool LedgerDocument::setRecurringPaused(qint64 id, bool paused)
{
    const bool done = RecurringEntries::setPaused(connectionName(), id, paused, today());
    plansWritten();
    emit recurringChanged();
    return done;
}

bool LedgerDocument::removeRecurring(qint64 id)
{
    const bool done = RecurringEntries::remove(connectionName(), id);
    plansWritten();
    emit recurringChanged();
    return done;
}

RecurringEntries::Settled LedgerDocument::settleRecurring(const QList<RecurringEntries::Decision> &decisions)
{
    const RecurringEntries::Settled settled = RecurringEntries::settle(connectionName(), decisions);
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
    if (undo)
        UndoSteps::undo(connectionName(), step);
    else
        UndoSteps::redo(connectionName(), step);
    settle();
    backUpOncePerDay();
    if (monthTables().size() != tablesBefore)
        emit monthTablesChanged();
    if (!step.occurrences.isEmpty())
        emit recurringChanged();
    QStringList months;
    for (const UndoStep::Entry &e : step.entries)
        if (!months.contains(e.monthTable))
            months << e.monthTable;
    for (const QString &month : months)
        emit entriesChanged(month);
}

void LedgerDocument::setBudgets(const QList<Budgets::Setting> &changes)
{
    Budgets::write(connectionName(), changes);
    plansWritten();
    emit budgetsChanged();
}

void LedgerDocument::saveRules(const QList<Rules::Rule> &rules)
{
    Rules::save(connectionName(), rules);
    plansWritten();
    emit rulesChanged();
}

void LedgerDocument::putRule(const Rules::Rule &rule)
{
    Rules::put(connectionName(), rule);
    plansWritten();
    emit rulesChanged();
}

bool LedgerDocument::lookForOutsideChanges()
{
    const qint64 version = LedgerDatabase::dataVersion(connectionName());
    const bool changed = m_seenVersion >= 0 && version >= 0 && version != m_seenVersion;
    m_seenVersion = version;
    if (!changed)
        return false;
    emit changedOutside();
    emit recurringChanged();
    emit budgetsChanged();
    return true;
}
