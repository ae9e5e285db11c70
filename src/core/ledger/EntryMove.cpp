// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/EntryMove.h"

#include "core/csv/CsvImport.h"
#include "core/ledger/EntryRecord.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>

namespace EntryMove {

using LedgerDatabase::quoted;

namespace {
// The first table keeps the narrower summary: an entry moved back into that
// month must fit it, said before the database refuses it with its own words.
void checkFits(const QString &connection, const QString &toTable, const Entry &values)
{
    // An existing table gives its own width. A missing one gets kLaterSummaryWidth, the width move
    // creates it with.
    const int width = LedgerDatabase::tableExists(connection, toTable)
        ? LedgerDatabase::summaryWidth(connection, toTable)
        : LedgerDatabase::kLaterSummaryWidth;
    const qsizetype length = LedgerDatabase::textLength(values.summary);
    // A width of 0 means no limit. In the message, the table name's first four characters fill the
    // year and the rest the month. The check runs before the delete, so a refusal changes nothing.
    if (width > 0 && length > width)
        throw Exception(QCoreApplication::translate("EntryMove",
            "「%1」的摘要有 %2 個字，但 %3 年 %4 月的帳最多只能放 %5 個字，所以沒有更改任何日期。請先把摘要改短。")
                            .arg(shownText(values.name))
                            .arg(length)
                            .arg(toTable.left(4), toTable.mid(4))
                            .arg(width));
}
}

qint64 move(
    WriteTransaction &transaction, const QString &fromTable, qint64 id, const QString &toTable, const Entry &values)
{
    checkFits(transaction.connection(), toTable, values);
    // 0 rows means the entry is already gone. More than one throws in changeOne.
    if (EntryRecord::remove(transaction, fromTable, id) != 1)
        throw Exception(EntryRecord::entryGone());
    // The target table must exist before the insert, and it is made with the later summary width.
    LedgerDatabase::ensureMonthTable(transaction, toTable, LedgerDatabase::kLaterSummaryWidth);
    const qint64 newId = EntryRecord::insert(transaction, toTable, values);
    // References can only follow once the new ID is known.
    moveReferences(transaction, fromTable, id, toTable, newId);
    return newId;
}

void moveReferences(
    WriteTransaction &transaction, const QString &fromTable, qint64 fromId, const QString &toTable, qint64 toId)
{
    const QString &c = transaction.connection();
    // Each referring table is updated only when it exists. Matching no rows is not an error.
    if (LedgerDatabase::tableExists(c, CsvImport::kInvoiceTable))
        execStatement(c,
            QStringLiteral("UPDATE %1 SET 月份 = ?, ID = ? WHERE 月份 = ? AND ID = ?")
                .arg(quoted(CsvImport::kInvoiceTable)),
            { toTable, toId, fromTable, fromId });
    if (LedgerDatabase::tableExists(c, RecurringEntries::kRecordTable))
        execStatement(c,
            QStringLiteral("UPDATE %1 SET 月份資料表 = ?, 帳目ID = ? WHERE 月份資料表 = ? AND 帳目ID = ?")
                .arg(quoted(RecurringEntries::kRecordTable)),
            { toTable, toId, fromTable, fromId });
}

}
