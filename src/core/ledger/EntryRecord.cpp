// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/EntryRecord.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/MonthTable.h"
#include "core/util/Exception.h"
#include "core/util/Numbers.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"
#include "core/util/UserText.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <limits>

namespace EntryRecord {

using LedgerDatabase::quoted;
using Column = MonthTable::Column;

namespace {
// A number of the entry: thousands separators and full-width digits as in
// the import; a fraction is refused, since the columns hold whole dollars
// and nothing is rounded without the user seeing it.
int toInteger(const QString &text, const QString &field)
{
    // An unreadable text is refused as not an integer.
    const auto number = Numbers::readDecimal(text);
    if (!number)
        throw ConversionError(
            QCoreApplication::translate("EntryRecord", "%1必須是整數，%2不是。").arg(shownText(field), quoteInput(text)));
    if (!number->fraction.isEmpty())
        throw ConversionError(QCoreApplication::translate("EntryRecord", "%1必須是整數（帳目只記到元，不會自動進位），%2有小數。")
                                  .arg(shownText(field), quoteInput(text)));
    QString plain = number->whole;
    // Leading zeros go, but one digit stays: "0042" gives "42" and "000" gives "0".
    while (plain.size() > 1 && plain[0] == u'0')
        plain.remove(0, 1);
    bool ok = false;
    // Twelve digits fit qint64 with room to spare. A longer text leaves ok false and is reported
    // as too large. The sign is applied after parsing.
    const qint64 value = plain.size() <= 12 ? plain.toLongLong(&ok) * (number->negative ? -1 : 1) : 0;
    if (!ok || value > std::numeric_limits<int>::max())
        throw ConversionError(QCoreApplication::translate("EntryRecord", "%1最多 %2，%3太大。")
                                  .arg(shownText(field), Numbers::grouped(std::numeric_limits<int>::max()), quoteInput(text)));
    if (value < std::numeric_limits<int>::min())
        throw ConversionError(QCoreApplication::translate("EntryRecord", "%1最少 %2，%3太小。")
                                  .arg(shownText(field), Numbers::grouped(std::numeric_limits<int>::min()), quoteInput(text)));
    return int(value);
}

void checkWidth(const QString &text, const QString &field, int width)
{
    const qsizetype length = LedgerDatabase::textLength(text);
    if (width > 0 && length > width)
        throw Exception(QCoreApplication::translate("EntryRecord", "%1最多只能有 %2 個字，現在有 %3 個字。")
                            .arg(shownText(field))
                            .arg(width)
                            .arg(length));
}

Exception sharedId(int rows, qint64 id)
{
    return Exception(QCoreApplication::translate("EntryRecord",
        "資料表中有 %1 筆資料的編號都是 %2，無法確定是哪一筆，所以沒有變更任何資料。"
        "這個資料表可能是在本程式以外建立的。")
                         .arg(rows)
                         .arg(id));
}

// Runs a statement meant for one entry; one that touched more than that one
// is refused, and the caller's transaction takes it back.
int changeOne(WriteTransaction &transaction, const QString &sql, const QVariantList &values, qint64 id)
{
    // Returns 0 when no row matched, 1 for the entry itself.
    const int rows = execStatement(transaction.connection(), sql, values);
    if (rows > 1)
        throw sharedId(rows, id);
    return rows;
}
}

std::optional<Entry> currentRow(const SqlQuery &query)
{
    // No result, no ID column or a position past the last row all give nothing.
    if (!query.isActive() || query.fieldIndex(QStringLiteral("ID")) < 0 || query.atEnd())
        return std::nullopt;
    return EntryReader(query).at(query.currentRow());
}

// Amount is tested first, so only the first missing field is named.
QString missingField(const Input &input)
{
    // Only the empty text counts: blanks go on to the integer check.
    if (input.amount.isEmpty())
        return QCoreApplication::translate("EntryRecord", "請輸入帳目單價");
    if (input.quantity.isEmpty())
        return QCoreApplication::translate("EntryRecord", "請輸入數量");
    return {};
}

Values check(const Input &input, int summaryWidth)
{
    Values v;
    v.amount = toInteger(input.amount, QCoreApplication::translate("EntryRecord", "帳目單價"));
    v.quantity = toInteger(input.quantity, QStringLiteral("數量"));
    // Both factors are int, so their qint64 product cannot overflow: 50,000 × 50,000 =
    // 2,500,000,000 exceeds the int maximum and is refused.
    const qint64 total = qint64(v.amount) * v.quantity;
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        throw ConversionError(QCoreApplication::translate("EntryRecord", "總計（帳目單價 × 數量 = %1）超出範圍：總計最多 %2，最少 %3。")
                                  .arg(QString::number(total), Numbers::grouped(std::numeric_limits<int>::max()),
                                      Numbers::grouped(std::numeric_limits<int>::min())));
    v.total = int(total);
    // The summary's width comes from the table's own summaryWidth; the other columns take
    // MonthTable's widths.
    for (const auto &[column, text] : { std::pair { Column::Name, input.name }, { Column::Type, input.type },
             { Column::Method, input.method }, { Column::Summary, input.summary } })
        checkWidth(text, MonthTable::name(column), MonthTable::width(column, summaryWidth));
    // The texts are copied only after every check has passed.
    v.name = input.name;
    v.date = input.date;
    v.type = input.type;
    v.method = input.method;
    v.summary = input.summary;
    return v;
}

qint64 insert(WriteTransaction &transaction, const QString &monthTable, const Values &values)
{
    return Inserter(transaction, monthTable).insert(values);
}

Inserter::Inserter(WriteTransaction &transaction, const QString &monthTable) : m_query(std::make_unique<SqlQuery>())
{
    m_query->setConnectionName(transaction.connection());
    // One mark per stored column, in the order storedValues binds them.
    const QStringList marks(MonthTable::stored().size(), QStringLiteral("?"));
    m_query->setSql(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoted(monthTable), MonthTable::list(MonthTable::stored()), marks.join(QStringLiteral(", "))));
    // Kept prepared, so repeated insert calls reuse the statement for a bulk write.
    m_query->keepPrepared();
}

Inserter::~Inserter() = default;

qint64 Inserter::insert(const Values &values)
{
    m_query->setBindValues(values.storedValues());
    m_query->execute();
    return m_query->lastInsertId();
}

int update(WriteTransaction &transaction, const QString &monthTable, qint64 id, const Values &values)
{
    // Joined with " = ?, " and followed by " = ?", the names give "a = ?, b = ?, c = ?". The ID is
    // bound last, for the WHERE.
    const QString assignments = MonthTable::names(MonthTable::stored()).join(QStringLiteral(" = ?, "));
    return changeOne(transaction,
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(quoted(monthTable), assignments),
        values.storedValues() << id, id);
}

int remove(WriteTransaction &transaction, const QString &monthTable, qint64 id)
{
    return changeOne(transaction, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(quoted(monthTable)), { id }, id);
}

std::optional<Values> read(const QString &connection, const QString &monthTable, qint64 id)
{
    if (!LedgerDatabase::tableExists(connection, monthTable))
        return std::nullopt;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                 .arg(MonthTable::list(MonthTable::stored()), quoted(monthTable)));
    q.addBindValue(id);
    q.open();
    // Entries sharing an ID (a table made outside the program): none of them is the one meant.
    if (q.rowCount() > 1)
        throw sharedId(q.rowCount(), id);
    // No row means no entry.
    if (q.rowCount() != 1)
        return std::nullopt;
    return EntryReader(q).at(0);
}

}

QString EntryRecord::entryGone()
{
    return QCoreApplication::translate(
        "EntryRecord", "這筆資料已不存在，可能已由另一個視窗或程式刪除；清單已重新顯示。");
}

// trimmed drops the trailing space left when the summary is empty.
QString EntryRecord::describe(const Entry &entry)
{
    // One pass over all the texts: a typed "%1" in a name stays as typed.
    return QCoreApplication::translate("EntryRecord", "%1 %2 %3（%4）%5 × %6 = %7 %8")
        .arg(entry.date, shownText(entry.type), entry.name, entry.method, QString::number(entry.amount),
            QString::number(entry.quantity), QString::number(entry.total), entry.summary)
        .trimmed();
}
