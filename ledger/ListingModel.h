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

private:
    void reload();

    const SqlQuery *m_query;
    QStringList m_columns;
    QList<int> m_fieldOf;
};
