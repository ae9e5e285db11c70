// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class SqlQuery;

// Shows the rows of the statement opened last in the query, in columns bound
// to fields by name (a field the statement lacks shows empty).
class ListingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListingModel(const SqlQuery *query, QStringList columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A long listing is read a page at a time as the view scrolls to its end.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The row indicator column shows this marker beside the current row (-1: none).
    static inline const QString kRowMarker = QStringLiteral("▶");
    void setMarkedRow(int row);
    int markedRow() const { return m_marked; }

private:
    void reload();

    const SqlQuery *m_query;
    QStringList m_columns;
    QList<int> m_fieldOf;
    int m_marked = -1;
};
