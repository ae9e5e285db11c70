// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/SearchResultsModel.h"

#include "core/ledger/Listing.h"
#include "core/util/ShownText.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// The model's columns are the entry's columns in the order shown.
MonthTable::Column columnAt(int section)
{
    // The section indexes MonthTable::shown() directly, so the Column enum must list the columns
    // in that same order.
    return MonthTable::shown().at(section);
}

// Negative, zero or positive as a sorts before, with or after b in a column.
int compare(const Search::Hit &a, const Search::Hit &b, int section)
{
    // Numeric columns compare as 64-bit integers, so 9 sorts before 10. Dates are ISO texts, so a
    // plain compare orders them by date. Other text uses the locale's order.
    const MonthTable::Column column = columnAt(section);
    const QVariant x = a.value(column);
    const QVariant y = b.value(column);
    if (MonthTable::isNumber(column))
        return x.toLongLong() < y.toLongLong() ? -1 : (x.toLongLong() > y.toLongLong() ? 1 : 0);
    if (column == MonthTable::Column::Date)
        return x.toString().compare(y.toString());
    return x.toString().localeAwareCompare(y.toString());
}
}

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractTableModel(parent) { }

// Replacing and re-sorting happen inside one model reset, so attached views fetch every row again.
void SearchResultsModel::setHits(QList<Search::Hit> hits)
{
    beginResetModel();
    m_hits = std::move(hits);
    // New results keep the order the user chose.
    sortHits();
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // This is a flat table: only the root index has rows.
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // The row check keeps a stale index from reading past the list.
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const Search::Hit &h = m_hits[index.row()];
    if (role == Qt::TextAlignmentRole)
        return int(MonthTable::isNumber(columnAt(index.column())) ? Qt::AlignRight | Qt::AlignVCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter);
    // The Date column's tooltip splits the yyyymm table name into its year and month. For example,
    // "202403" gives 2024 and 03.
    if (role == Qt::ToolTipRole && index.column() == Date)
        return QCoreApplication::translate("Search", "%1 年 %2 月的帳")
            .arg(h.monthTable.left(4), h.monthTable.mid(4, 2));
    if (role != Qt::DisplayRole)
        return {};
    const MonthTable::Column column = columnAt(index.column());
    // The ISO date text is parsed and shortened for display. The type goes through shownText, and
    // other values through visibleControls.
    if (column == MonthTable::Column::Date)
        return Listing::shortDate(QDate::fromString(h.date, Qt::ISODate));
    if (column == MonthTable::Column::Type)
        return shownText(h.type);
    return visibleControls(h.value(column).toString());
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return section >= 0 && section < ColumnCount ? shownText(MonthTable::name(columnAt(section))) : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SearchResultsModel::sort(int column, Qt::SortOrder order)
{
    // The chosen column and order are kept, so a later setHits sorts new results the same way.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    sortHits();
    endResetModel();
}

void SearchResultsModel::sortHits()
{
    // Until the user sorts, hits keep the order the statement gave: date, month table, then ID.
    if (m_sortColumn < 0)
        return;
    // Stable, so rows equal in the column keep their date order.
    std::stable_sort(m_hits.begin(), m_hits.end(), [this](const Search::Hit &a, const Search::Hit &b) {
        const int c = compare(a, b, m_sortColumn);
        // Descending order flips the comparison rather than reversing the list. Equal rows
        // therefore keep their original order in both directions.
        return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    });
}
