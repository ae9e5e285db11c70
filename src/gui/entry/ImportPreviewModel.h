// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"

#include <QAbstractTableModel>

// The lines of an import plan: what each becomes, or why it is refused.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Outcome, Date, Name, Type, Method, Amount, Quantity, Total, Summary, Rule, Reason, ColumnCount };

    explicit ImportPreviewModel(QObject *parent = nullptr);

    void setPlan(const CsvImport::Plan *plan);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // A line is read again from the file's text when asked for: the one
    // asked for last is kept, as a row's cells are asked for one by one.
    const CsvImport::Line &line(int row) const;

    const CsvImport::Plan *m_plan = nullptr;
    mutable int m_cachedRow = -1;
    mutable CsvImport::Line m_cached;
};
