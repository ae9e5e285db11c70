// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reports/Search.h"

#include <QAbstractTableModel>

// The entries a search found, in the grid's columns, sortable by any of them.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The entry's columns in the order MonthTable::shown() gives.
    enum Column { Date, Name, Type, Method, Amount, Quantity, Total, Summary, ColumnCount };

    explicit SearchResultsModel(QObject *parent = nullptr);

    void setHits(QList<Search::Hit> hits);
    const Search::Hit &hit(int row) const { return m_hits[row]; }
    const QList<Search::Hit> &hits() const { return m_hits; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortHits();

    QList<Search::Hit> m_hits;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
