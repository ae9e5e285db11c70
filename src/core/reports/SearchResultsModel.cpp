// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/SearchResultsModel.h"

#include "core/ledger/Listing.h"
#include "core/util/ShownText.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
const QStringList kHeaders
    = { QStringLiteral("日期"), QStringLiteral("帳目名稱"), QStringLiteral("帳目類型"), QStringLiteral("結帳方式"),
          QStringLiteral("金額"), QStringLiteral("數量"), QStringLiteral("總計"), QStringLiteral("摘要") };

// Negative, zero or positive as a sorts before, with or after b in a column.
int compare(const Search::Hit &a, const Search::Hit &b, int column)
{
    using C = SearchResultsModel::Column;
    const auto numbers = [](qint64 x, qint64 y) { return x < y ? -1 : (x > y ? 1 : 0); };
    switch (column) {
    case C::Date:
        return a.date.compare(b.date);
    case C::Name:
        return a.name.localeAwareCompare(b.name);
    case C::Type:
        return a.type.localeAwareCompare(b.type);
    case C::Method:
        return a.method.localeAwareCompare(b.method);
    case C::Amount:
        return numbers(a.amount, b.amount);
    case C::Quantity:
        return numbers(a.quantity, b.quantity);
    case C::Total:
        return numbers(a.total, b.total);
    case C::Summary:
        return a.summary.localeAwareCompare(b.summary);
    default:
        return 0;
    }
}
}

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractTableModel(parent) { }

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
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const Search::Hit &h = m_hits[index.row()];
    if (role == Qt::TextAlignmentRole)
        return int(index.column() >= Amount && index.column() <= Total ? Qt::AlignRight | Qt::AlignVCenter
                                                                       : Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Date)
        return QCoreApplication::translate("Search", "%1 年 %2 月的帳")
            .arg(h.monthTable.left(4), h.monthTable.mid(4, 2));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Date:
        return Listing::shortDate(QDate::fromString(h.date, Qt::ISODate));
    case Name:
        return h.name;
    case Type:
        return shownText(h.type);
    case Method:
        return h.method;
    case Amount:
        return QString::number(h.amount);
    case Quantity:
        return QString::number(h.quantity);
    case Total:
        return QString::number(h.total);
    case Summary:
        return h.summary;
    default:
        return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return shownText(kHeaders.value(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SearchResultsModel::sort(int column, Qt::SortOrder order)
{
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
    if (m_sortColumn < 0)
        return;
    // Stable, so rows equal in the column keep their date order.
    std::stable_sort(m_hits.begin(), m_hits.end(), [this](const Search::Hit &a, const Search::Hit &b) {
        const int c = compare(a, b, m_sortColumn);
        return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    });
}
