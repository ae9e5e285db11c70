// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/MonthTable.h"

#include "core/store/LedgerDatabase.h"
#include "core/util/SqlQuery.h"

namespace MonthTable {

namespace {
// Builds one column's SQL definition. The date is plain TEXT, a number is INTEGER checked to the
// signed 32-bit range, and any other text is TEXT checked against width(). Summary at width 40
// gives "摘要 TEXT CONSTRAINT 摘要 CHECK(length(摘要) <= 40)".
QString definition(Column column, int summaryWidth)
{
    const QString n = name(column);
    if (column == Column::Date)
        return n + QStringLiteral(" TEXT");
    if (isNumber(column))
        return QStringLiteral("%1 INTEGER CONSTRAINT %1 CHECK(%1 BETWEEN -2147483648 AND 2147483647)").arg(n);
    return QStringLiteral("%1 TEXT CONSTRAINT %1 CHECK(length(%1) <= %2)").arg(n).arg(width(column, summaryWidth));
}
}

const QList<Column> &stored()
{
    // The list is built once, on the first call, and every caller gets the same list by reference.
    static const QList<Column> columns = { Column::Name, Column::Date, Column::Type, Column::Method, Column::Amount,
        Column::Quantity, Column::Total, Column::Summary };
    return columns;
}

const QList<Column> &shown()
{
    static const QList<Column> columns = { Column::Date, Column::Name, Column::Type, Column::Method, Column::Amount,
        Column::Quantity, Column::Total, Column::Summary };
    return columns;
}

QString name(Column column)
{
    switch (column) {
    case Column::Name:
        return QStringLiteral("帳目名稱");
    case Column::Date:
        return QStringLiteral("日期");
    case Column::Type:
        return QStringLiteral("帳目類型");
    case Column::Method:
        return QStringLiteral("結帳方式");
    case Column::Amount:
        return QStringLiteral("金額");
    case Column::Quantity:
        return QStringLiteral("數量");
    case Column::Total:
        return QStringLiteral("總計");
    case Column::Summary:
        return QStringLiteral("摘要");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

QStringList names(const QList<Column> &columns)
{
    QStringList out;
    for (Column c : columns)
        out << name(c);
    return out;
}

QString list(const QList<Column> &columns)
{
    return names(columns).join(QStringLiteral(", "));
}

bool isNumber(Column column)
{
    return column == Column::Amount || column == Column::Quantity || column == Column::Total;
}

int width(Column column, int summaryWidth)
{
    switch (column) {
    case Column::Name:
        return kNameWidth;
    case Column::Type:
        return kTypeWidth;
    case Column::Method:
        return kMethodWidth;
    case Column::Summary:
        return summaryWidth;
    default:
        return 0;
    }
}

// The ID comes first, then the columns in stored() order. IF NOT EXISTS leaves an existing table
// as it is, so that table keeps the summary width it was made with, even when summaryWidth
// differs.
QString createStatement(const QString &table, int summaryWidth)
{
    // AUTOINCREMENT keeps SQLite from reusing the ID of a deleted highest row.
    QStringList columns = { QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT") };
    for (Column c : stored())
        columns << definition(c, summaryWidth);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(LedgerDatabase::quoted(table), columns.join(QStringLiteral(", ")));
}

}

QVariant Entry::value(MonthTable::Column column) const
{
    using C = MonthTable::Column;
    switch (column) {
    case C::Name:
        return name;
    case C::Date:
        return date;
    case C::Type:
        return type;
    case C::Method:
        return method;
    case C::Amount:
        return amount;
    case C::Quantity:
        return quantity;
    case C::Total:
        return total;
    case C::Summary:
        return summary;
    }
    return {};
}

bool Entry::operator==(const Entry &other) const
{
    return name == other.name && date == other.date && type == other.type && method == other.method
        && amount == other.amount && quantity == other.quantity && total == other.total && summary == other.summary;
}

// The values come in stored() order, matching the columns of createStatement and of list(stored())
// in a write.
QVariantList Entry::storedValues() const
{
    QVariantList out;
    for (MonthTable::Column c : MonthTable::stored())
        out << value(c);
    return out;
}

// The query is held by reference, so the reader must not outlive it. Each field's index is looked
// up once here by name, not once per row.
EntryReader::EntryReader(const SqlQuery &query)
    : m_query(query), m_monthTable(query.fieldIndex(QStringLiteral("月份"))),
      m_id(query.fieldIndex(QStringLiteral("ID")))
{
    // m_fields is sized by stored() and indexed by each Column's enum value. This works because
    // stored() lists every Column exactly once.
    m_fields.resize(MonthTable::stored().size());
    for (MonthTable::Column c : MonthTable::stored())
        m_fields[int(c)] = query.fieldIndex(MonthTable::name(c));
}

Entry EntryReader::at(int row) const
{
    using C = MonthTable::Column;
    // A field the statement lacks has a negative index and reads as an empty QVariant, which
    // becomes empty text or 0 below.
    const auto field = [&](int index) { return index < 0 ? QVariant() : m_query.value(row, index); };
    const auto column = [&](C c) { return field(m_fields[int(c)]); };
    Entry e;
    e.monthTable = field(m_monthTable).toString();
    e.id = field(m_id).toLongLong();
    e.name = column(C::Name).toString();
    e.date = column(C::Date).toString();
    e.type = column(C::Type).toString();
    e.method = column(C::Method).toString();
    e.amount = column(C::Amount).toLongLong();
    e.quantity = column(C::Quantity).toLongLong();
    e.total = column(C::Total).toLongLong();
    e.summary = column(C::Summary).toString();
    return e;
}
