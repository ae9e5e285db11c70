// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ListingModel.h"

#include "core/ledger/Listing.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"

#include <QDate>

// The query owns the rows, and this model only maps them to columns. A new statement (changed)
// resets the model. Fetched pages are announced as inserted rows, so views keep their scroll and
// selection. The final reload binds the columns to whatever statement is already open.
ListingModel::ListingModel(const SqlQuery *query, QStringList columns, QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_columns(std::move(columns))
{
    connect(m_query, &SqlQuery::changed, this, &ListingModel::reload);
    connect(m_query, &SqlQuery::rowsAboutToBeAppended, this,
        [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(m_query, &SqlQuery::rowsAppended, this, [this] { endInsertRows(); });
    reload();
}

void ListingModel::reload()
{
    // Any reset drops the marked row, because row numbers refer to rows that are gone.
    beginResetModel();
    m_marked = -1;
    m_fieldOf.clear();
    // Binds each shown column to its field by name, in the same order as m_columns. A field the
    // statement lacks gets a negative index, and data() shows that column empty.
    for (const QString &c : m_columns)
        m_fieldOf << m_query->fieldIndex(c);
    endResetModel();
}

int ListingModel::rowCount(const QModelIndex &parent) const
{
    // Child indexes have no rows. A closed query reports zero rows, and an open one reports only
    // the rows fetched so far.
    return parent.isValid() || !m_query->isActive() ? 0 : m_query->rowCount();
}

bool ListingModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_query->canFetchMore();
}

void ListingModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        m_query->fetchMore();
}

int ListingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListingModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // value() with a default guards against a column beyond the bound fields.
    const int field = m_fieldOf.value(index.column(), -1);
    // Checking the row against the fetched count covers a view that asks while a fetch or reset is
    // under way.
    if (field < 0 || index.row() >= m_query->rowCount())
        return {};
    const QVariant v = m_query->value(index.row(), field);
    // Dates are stored as ISO text and shown in the user's short format with a four-digit year.
    // Text that does not parse gives an invalid QDate.
    if (m_columns[index.column()] == QStringLiteral("日期"))
        return Listing::shortDate(QDate::fromString(v.toString(), Qt::ISODate));
    if (m_columns[index.column()] == QStringLiteral("帳目類型"))
        return shownText(v.toString());
    return visibleControls(v.toString());
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return shownText(m_columns.value(section));
    // Vertical sections are row numbers. Only the marked one shows the marker, and all others stay
    // blank.
    if (role == Qt::DisplayRole)
        return section == m_marked ? kRowMarker : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Emits for both the old and the new row so that both headers repaint. Marking 3 after 7 refreshes
// 7 and 3. A row of -1, or one past the fetched rows, is skipped.
void ListingModel::setMarkedRow(int row)
{
    const int old = m_marked;
    m_marked = row;
    for (int r : { old, row })
        if (r >= 0 && r < rowCount())
            emit headerDataChanged(Qt::Vertical, r, r);
}
