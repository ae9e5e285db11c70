// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/LedgerDocument.h"

#include "core/csv/CsvImport.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int g_documents = 0;
constexpr int kRetryMs = 60 * 1000;
}

LedgerDocument::LedgerDocument(QObject *parent)
    : QObject(parent), m_file(QStringLiteral("ledger%1").arg(++g_documents)), m_retry(new QTimer(this))
{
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

LedgerDocument::~LedgerDocument() = default;

QStringList LedgerDocument::monthTables() const
{
    return LedgerDatabase::monthTables(LedgerDatabase::tableList(connectionName()));
}

int LedgerDocument::summaryWidth(const QString &monthTable) const
{
    return LedgerDatabase::summaryWidth(connectionName(), monthTable);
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
    try {
        m_file.dailyBackup();
    } catch (const Exception &e) {
        emit problemAfterWrite(QCoreApplication::translate("Ledger", "資料已經存入帳簿，但今天的備份沒有做成：%1")
                                   .arg(e.message()));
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
    // A copy first: an import writes many entries at once.
    try {
        Backups::copy(connectionName(), Backups::Kind::BeforeImport);
    } catch (const Exception &e) {
        throw FileCreateError(QCoreApplication::translate("Ledger", "匯入前無法先備份資料庫，所以沒有匯入任何資料：%1")
                                  .arg(e.message()));
    }
    const int imported = CsvImport::apply(connectionName(), plan, withDuplicates);
    settle();
    backUpOncePerDay();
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
