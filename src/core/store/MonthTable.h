// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlQuery;

// A month table and the entries it holds: the columns' names, widths and
// order are written here and nowhere else.
namespace MonthTable {

// Widths of the text columns; the summary width differs between the first table and later ones.
constexpr int kNameWidth = 10;
constexpr int kTypeWidth = 2;
constexpr int kMethodWidth = 3;
constexpr int kFirstSummaryWidth = 40;
constexpr int kLaterSummaryWidth = 100;

// An entry's columns; each table also has an ID before them.
enum class Column { Name, Date, Type, Method, Amount, Quantity, Total, Summary };
// The table's order.
const QList<Column> &stored();
// The order the grid, the search results and the CSV file show: the date first.
const QList<Column> &shown();
// The column's name in the table; translated, also its header.
QString name(Column column);
QStringList names(const QList<Column> &columns);
// The names as a statement lists them: "帳目名稱, 日期, …".
QString list(const QList<Column> &columns);
bool isNumber(Column column);
// The most characters a text column holds; 0 for none (numbers and the date).
int width(Column column, int summaryWidth);

// The statement that makes a month table unless it exists.
QString createStatement(const QString &table, int summaryWidth);

}

// An entry as a month table holds it: its columns in the table's order, then
// where it was read from (a new entry has neither ID nor table).
struct Entry {
    QString name {};
    QString date {}; // ISO yyyy-MM-dd
    QString type {};
    QString method {};
    qint64 amount = 0;
    qint64 quantity = 0;
    qint64 total = 0;
    QString summary {};
    qint64 id = 0;
    QString monthTable {};

    QVariant value(MonthTable::Column column) const;
    // Equal when every column is: where each was read from does not count,
    // so an entry read back equals the one written.
    bool operator==(const Entry &other) const;
    // The values in the table's order, as a write binds them.
    QVariantList storedValues() const;
};

// Reads the rows of a statement over month tables as entries, each field
// found by its name: ID, the columns, and 月份 (the table) where a statement
// over several tables names it. A field the statement lacks stays empty.
class EntryReader {
public:
    explicit EntryReader(const SqlQuery &query);
    Entry at(int row) const;

private:
    const SqlQuery &m_query;
    int m_monthTable;
    int m_id;
    QList<int> m_fields; // by Column
};
