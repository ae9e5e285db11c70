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

    // The outcome column carries a check box: ticking takes a line into the
    // import or leaves it out, in the plan itself.
    void setPlan(CsvImport::Plan *plan);
    // Whether exact duplicates are written unless left out.
    void setWithDuplicates(bool withDuplicates);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A line was ticked or left out.
    void choicesChanged();

private:
    // A line is read again from the file's text when asked for: the one
    // asked for last is kept, as a row's cells are asked for one by one.
    const CsvImport::Line &line(int row) const;

    CsvImport::Plan *m_plan = nullptr;
    bool m_withDuplicates = false;
    mutable int m_cachedRow = -1;
    mutable CsvImport::Line m_cached;
};
