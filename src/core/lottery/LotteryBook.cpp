// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lottery/LotteryBook.h"

#include "core/csv/CsvImport.h"
#include "core/ledger/EntryRecord.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace LotteryBook {

namespace {
// Keeps the lottery side of the ledger: a per-period table of winning numbers stored as
// space-joined text, and the invoice table, to which a paper-flag column is added when first
// needed. rowsOf runs every read and copies the whole result into plain lists before closing the
// query. check reads a period's invoices through invoicesOf, scores each with Lottery::prizeFor,
// and marks the ones whose number already appears in a prize income summary, which prizeSummary
// writes and recordedPrizes reads back. setPaperNumber validates with paperNumberProblem and
// paperNumberHeld, then deletes the old link and writes the new one, all inside the caller's
// transaction.
const QString kPaperColumn = QStringLiteral("紙本");

// Copies every row into a QVariantList in SELECT column order, so callers can index columns after
// the query is closed; a query that returns nothing gives an empty list.
QList<QVariantList> rowsOf(const QString &connection, const QString &sql, const QVariantList &binds = {})
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(sql);
    q.setBindValues(binds);
    q.open();
    QList<QVariantList> rows;
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < q.fieldNames().size(); ++f)
            row << q.value(r, f);
        rows << row;
    }
    q.close();
    return rows;
}

// Writes each cloud prize as number:amount, separated by single spaces, which is the form cloudOf
// reads back; two prizes give "X:800 Y:2000".
QString cloudText(const QList<Lottery::CloudPrize> &cloud)
{
    QStringList parts;
    for (const Lottery::CloudPrize &c : cloud)
        parts << QStringLiteral("%1:%2").arg(c.number).arg(c.amount);
    return parts.join(u' ');
}

QList<Lottery::CloudPrize> cloudOf(const QString &text)
{
    QList<Lottery::CloudPrize> cloud;
    // Empty pieces are dropped, so runs of spaces or an empty column give no prizes.
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        // The split happens at the first colon. A piece with no colon gets -1 from indexOf, so
        // left(-1) keeps the whole piece as the number, and mid(0) gives the whole piece as the
        // amount, which toLongLong turns into 0 unless the piece is all digits.
        cloud << Lottery::CloudPrize { part.left(colon), part.mid(colon + 1).toLongLong() };
    }
    return cloud;
}

bool hasPaperColumn(const QString &connection)
{
    if (!LedgerDatabase::tableExists(connection, CsvImport::kInvoiceTable))
        return false;
    return !rowsOf(connection, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
        { CsvImport::kInvoiceTable, kPaperColumn })
                .isEmpty();
}

// The invoice table with the column that tells a paper invoice from one on a carrier.
void ensurePaperColumn(WriteTransaction &transaction)
{
    // The table is made first, so the ALTER TABLE below always has a table to change.
    CsvImport::ensureInvoiceTable(transaction);
    // The column is added only once and with DEFAULT 0, so rows imported before it existed read as
    // carrier invoices.
    if (!hasPaperColumn(transaction.connection()))
        execStatement(transaction.connection(),
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER NOT NULL DEFAULT 0")
                .arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable), kPaperColumn));
}

// The entry a row of the invoice table names; nothing when it is gone.
std::optional<Entry> entryOf(const QString &connection, const QString &monthTable, const QVariant &id)
{
    // A null ID, or a month table that has been dropped, means the linked entry is gone.
    if (id.isNull() || !LedgerDatabase::tableExists(connection, monthTable))
        return std::nullopt;
    try {
        // A DatabaseError is caught below, so a read that throws gives no entry instead of
        // aborting the caller.
        auto entry = EntryRecord::read(connection, monthTable, id.toLongLong());
        if (entry) {
            // The ID and month table are set on the result here, so callers such as
            // paperNumberHeld can compare them with the entry they are editing.
            entry->id = id.toLongLong();
            entry->monthTable = monthTable;
        }
        return entry;
    } catch (const DatabaseError &) {
        // A table made outside the program that holds the ID twice names no one entry.
        return std::nullopt;
    }
}
}

// Reads the one row keyed by period.key(). The two lists are split back from space-joined text and
// the cloud prizes go through cloudOf. A missing table or row gives nothing.
std::optional<Lottery::WinningNumbers> numbers(const QString &connection, const Lottery::Period &period)
{
    if (!LedgerDatabase::tableExists(connection, kNumbersTable))
        return std::nullopt;
    const auto rows = rowsOf(connection,
        QStringLiteral("SELECT 特別獎, 特獎, 頭獎, 增開六獎, 雲端發票專屬獎 FROM %1 WHERE 期別 = ?")
            .arg(LedgerDatabase::quoted(kNumbersTable)),
        { period.key() });
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    Lottery::WinningNumbers n;
    n.special = r[0].toString();
    n.grand = r[1].toString();
    n.first = r[2].toString().split(u' ', Qt::SkipEmptyParts);
    n.extraSixth = r[3].toString().split(u' ', Qt::SkipEmptyParts);
    n.cloud = cloudOf(r[4].toString());
    return n;
}

void saveNumbers(WriteTransaction &transaction, const Lottery::Period &period, const Lottery::WinningNumbers &numbers)
{
    // Both checks throw before any statement runs, so a refused save writes nothing, not even the
    // table.
    if (!period.isValid())
        throw Exception(QCoreApplication::translate("Lottery", "請選擇一期發票。"));
    if (const QString why = Lottery::problem(numbers); !why.isEmpty())
        throw Exception(why);
    const QString &connection = transaction.connection();
    execStatement(connection,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (期別 TEXT PRIMARY KEY, 特別獎 TEXT NOT NULL, 特獎 TEXT NOT NULL, "
            "頭獎 TEXT NOT NULL, 增開六獎 TEXT NOT NULL DEFAULT '', 雲端發票專屬獎 TEXT NOT NULL DEFAULT '')")
            .arg(LedgerDatabase::quoted(kNumbersTable)));
    // INSERT OR REPLACE on the 期別 primary key means a second save for a period overwrites its row.
    // Lists are joined with single spaces to match the split in numbers.
    execStatement(connection,
        QStringLiteral("INSERT OR REPLACE INTO %1 (期別, 特別獎, 特獎, 頭獎, 增開六獎, 雲端發票專屬獎) "
                       "VALUES (?, ?, ?, ?, ?, ?)")
            .arg(LedgerDatabase::quoted(kNumbersTable)),
        { period.key(), numbers.special, numbers.grand, numbers.first.join(u' '), numbers.extraSixth.join(u' '),
            cloudText(numbers.cloud) });
}

// Builds a compact JSON object keyed by the table's column names, with the two lists as arrays and
// each cloud prize as an object of number and amount.
QString numbersJson(const std::optional<Lottery::WinningNumbers> &numbers)
{
    if (!numbers)
        return {};
    QJsonArray cloud;
    for (const Lottery::CloudPrize &c : numbers->cloud)
        cloud << QJsonObject { { QStringLiteral("號碼"), c.number }, { QStringLiteral("獎金"), c.amount } };
    const QJsonObject o { { QStringLiteral("特別獎"), numbers->special }, { QStringLiteral("特獎"), numbers->grand },
        { QStringLiteral("頭獎"), QJsonArray::fromStringList(numbers->first) },
        { QStringLiteral("增開六獎"), QJsonArray::fromStringList(numbers->extraSixth) },
        { QStringLiteral("雲端發票專屬獎"), cloud } };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QList<Invoice> invoicesOf(const QString &connection, const Lottery::Period &period)
{
    QList<Invoice> invoices;
    if (!LedgerDatabase::tableExists(connection, CsvImport::kInvoiceTable))
        return invoices;
    // Without the paper column the SELECT reads the literal 0, so every invoice comes back with
    // paper false.
    const QString paper = hasPaperColumn(connection) ? kPaperColumn : QStringLiteral("0");
    const QStringList months = period.monthTables();
    // Exactly two month tables are bound, so period.monthTables() must hold at least two names.
    // Rows come sorted by invoice number.
    const auto rows = rowsOf(connection,
        QStringLiteral("SELECT 發票號碼, 月份, ID, %1 FROM %2 WHERE 月份 IN (?, ?) ORDER BY 發票號碼")
            .arg(paper, LedgerDatabase::quoted(CsvImport::kInvoiceTable)),
        { months[0], months[1] });
    for (const QVariantList &r : rows) {
        Invoice i;
        i.number = r[0].toString();
        i.monthTable = r[1].toString();
        i.paper = r[3].toInt() != 0;
        // The raw ID QVariant is passed on, so a null ID stays null and entryOf returns nothing
        // for it.
        i.entry = entryOf(connection, i.monthTable, r[2]);
        invoices << i;
    }
    return invoices;
}

QList<Win> check(const QString &connection, const Lottery::Period &period, const Lottery::WinningNumbers &numbers)
{
    QList<Win> wins;
    QSet<QString> recorded;
    for (const Invoice &invoice : invoicesOf(connection, period)) {
        // The third argument tells prizeFor that the invoice is on a carrier, meaning it is not
        // paper.
        const Lottery::Prize prize = Lottery::prizeFor(numbers, invoice.number, !invoice.paper);
        if (prize.amount <= 0)
            continue;
        // The scan of every month table runs once, and only when the first win appears, so a
        // period with no wins reads no month tables.
        if (wins.isEmpty())
            recorded = recordedPrizes(connection);
        wins << Win { invoice, prize, recorded.contains(invoice.number) };
    }
    // A stable sort keeps invoice-number order among wins of equal amount, because invoicesOf
    // returns them sorted by number.
    std::stable_sort(
        wins.begin(), wins.end(), [](const Win &a, const Win &b) { return a.prize.amount > b.prize.amount; });
    return wins;
}

// Cloud prizes are named separately. Every other kind uses its integer value as an index into the
// list, where index 0 is empty; a value past the end also gives an empty name through
// QStringList::value.
QString prizeSummary(const QString &invoiceNumber, const Lottery::Prize &prize)
{
    // Stored, not shown: the same in every interface language, and what recordedPrizes reads.
    return QStringLiteral("發票 %1 %2")
        .arg(invoiceNumber,
            prize.kind == Lottery::PrizeKind::Cloud
                ? QStringLiteral("雲端發票專屬獎")
                : QStringList { QString(), QStringLiteral("特別獎"), QStringLiteral("特獎"), QStringLiteral("頭獎"),
                    QStringLiteral("二獎"), QStringLiteral("三獎"), QStringLiteral("四獎"), QStringLiteral("五獎"),
                    QStringLiteral("六獎"), QStringLiteral("增開六獎") }
                      .value(int(prize.kind)));
}

QSet<QString> recordedPrizes(const QString &connection)
{
    // Matches the 發票 prefix followed by two capital letters and eight digits, which is the form
    // prizeSummary writes. globalMatch collects every number in a summary, so one entry can mark
    // several invoices.
    static const QRegularExpression number(QStringLiteral("發票 ([A-Z]{2}\\d{8})"));
    QSet<QString> numbers;
    // Scans every month table, not only the period's months, so a prize recorded in any later
    // month still counts.
    for (const QString &month : LedgerDatabase::monthTables(LedgerDatabase::tableList(connection))) {
        const auto rows = rowsOf(connection,
            QStringLiteral("SELECT 摘要 FROM %1 WHERE 帳目名稱 = ? AND 帳目類型 = ?")
                .arg(LedgerDatabase::quoted(month)),
            { kPrizeItem, QStringLiteral("收入") });
        for (const QVariantList &r : rows)
            for (auto it = number.globalMatch(r[0].toString()); it.hasNext();)
                numbers << it.next().captured(1);
    }
    return numbers;
}

QString paperNumber(const QString &typed)
{
    // NFKC folds full-width letters, digits and hyphens to ASCII before upper-casing, so
    // full-width "ａｂ" becomes "AB".
    QString number = typed.normalized(QString::NormalizationForm_KC).toUpper();
    // Only whitespace and hyphens are removed; any other punctuation stays, and paperNumberProblem
    // then rejects it.
    number.remove(QRegularExpression(QStringLiteral("[\\s\\-]")));
    return number;
}

QString paperNumberProblem(const QString &number)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}\\d{8}$"));
    // An empty number passes because setPaperNumber reads it as removing the link.
    if (number.isEmpty() || shape.match(number).hasMatch())
        return {};
    return QCoreApplication::translate("Lottery", "發票號碼「%1」不對：要是兩個英文字母加 8 位數字，例如 AB12345678。")
        .arg(number);
}

QString paperNumberOf(const QString &connection, const QString &monthTable, qint64 id)
{
    if (!hasPaperColumn(connection))
        return {};
    // Only rows flagged as paper count, so an entry linked to a carrier invoice reports no paper
    // number. If there are several, the lowest number wins.
    const auto rows = rowsOf(connection,
        QStringLiteral("SELECT 發票號碼 FROM %1 WHERE 月份 = ? AND ID = ? AND %2 <> 0 ORDER BY 發票號碼")
            .arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable), kPaperColumn),
        { monthTable, id });
    return rows.isEmpty() ? QString() : rows.first()[0].toString();
}

QString invoiceJson(const QString &connection, const QString &number)
{
    if (number.isEmpty() || !LedgerDatabase::tableExists(connection, CsvImport::kInvoiceTable))
        return {};
    // The paper flag reads as 0 when the column is missing, just as in invoicesOf.
    const QString paper = hasPaperColumn(connection) ? kPaperColumn : QStringLiteral("0");
    const auto rows = rowsOf(connection,
        QStringLiteral("SELECT 月份, ID, %1 FROM %2 WHERE 發票號碼 = ?")
            .arg(paper, LedgerDatabase::quoted(CsvImport::kInvoiceTable)),
        { number });
    if (rows.isEmpty())
        return {};
    const QVariantList &r = rows.first();
    const QJsonObject o { { QStringLiteral("月份"), r[0].toString() },
        { QStringLiteral("ID"), r[1].isNull() ? QJsonValue() : QJsonValue(r[1].toLongLong()) },
        { kPaperColumn, r[2].toInt() != 0 } };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString paperNumberHeld(const QString &connection, const QString &number, const QString &monthTable, qint64 id)
{
    if (number.isEmpty() || !LedgerDatabase::tableExists(connection, CsvImport::kInvoiceTable))
        return {};
    const auto held = rowsOf(connection,
        QStringLiteral("SELECT 月份, ID FROM %1 WHERE 發票號碼 = ?")
            .arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable)),
        { number });
    if (held.isEmpty())
        return {};
    const QString heldMonth = held.first()[0].toString();
    // Only the first row for the number is considered.
    const auto other = entryOf(connection, heldMonth, held.first()[1]);
    // The number is free in two cases: when its row has no live entry, which lets setPaperNumber
    // take over a row left by a deleted entry, and when the row already belongs to this same
    // entry.
    if (!other || (heldMonth == monthTable && other->id == id))
        return {};
    // Names the holder by its date in y/M/d form, its name and its total, so the user can find
    // that entry.
    return QCoreApplication::translate("Lottery", "發票號碼 %1 已記在 %2 的「%3」%4 元，沒有寫入。")
        .arg(number, QDate::fromString(other->date, Qt::ISODate).toString(QStringLiteral("yyyy/M/d")), other->name)
        .arg(other->total);
}

QStringList setPaperNumber(WriteTransaction &transaction, const QString &monthTable, qint64 id, const QString &number)
{
    if (const QString why = paperNumberProblem(number); !why.isEmpty())
        throw Exception(why);
    const QString &connection = transaction.connection();
    // Setting the number the entry already has writes nothing and reports no change.
    const QString old = paperNumberOf(connection, monthTable, id);
    if (old == number)
        return {};
    // Checked before ensurePaperColumn, so a refused number leaves even the schema unchanged.
    if (const QString why = paperNumberHeld(connection, number, monthTable, id); !why.isEmpty())
        throw Exception(why);
    const QString table = LedgerDatabase::quoted(CsvImport::kInvoiceTable);
    ensurePaperColumn(transaction);
    QStringList changed;
    if (!old.isEmpty()) {
        // The old row is deleted outright, not just unflagged.
        execStatement(connection, QStringLiteral("DELETE FROM %1 WHERE 發票號碼 = ?").arg(table), { old });
        changed << old;
    }
    if (!number.isEmpty()) {
        // A row left by a deleted entry moves to this one.
        execStatement(connection,
            QStringLiteral("INSERT OR REPLACE INTO %1 (發票號碼, 月份, ID, 匯入時間, %2) VALUES (?, ?, ?, ?, 1)")
                .arg(table, kPaperColumn),
            { number, monthTable, id, QDateTime::currentDateTime().toString(Qt::ISODate) });
        changed << number;
    }
    // The list holds the old number first, then the new one, and each at most once.
    return changed;
}

}
