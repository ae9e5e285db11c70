// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/ImportPreviewModel.h"

#include "core/util/ShownText.h"
#include "core/util/UserText.h"

#include <QColor>

ImportPreviewModel::ImportPreviewModel(QObject *parent) : QAbstractTableModel(parent) { }

void ImportPreviewModel::setPlan(CsvImport::Plan *plan)
{
    // The reset brackets the swap, and the cache is cleared so no line of the previous plan is
    // served. The plan is not owned and must outlive its use here.
    beginResetModel();
    m_plan = plan;
    m_cachedRow = -1;
    m_cached = {};
    endResetModel();
}

const CsvImport::Line &ImportPreviewModel::line(int row) const
{
    // Only the last row asked for is kept. The cells of one row are read from the plan once;
    // asking for another row copies that line instead.
    if (row != m_cachedRow) {
        m_cached = m_plan->lines[row];
        m_cachedRow = row;
    }
    return m_cached;
}

void ImportPreviewModel::setWithDuplicates(bool withDuplicates)
{
    m_withDuplicates = withDuplicates;
    // Only the check state of the outcome column depends on this flag, so only that column is
    // refreshed across all rows.
    if (rowCount() > 0)
        emit dataChanged(index(0, Outcome), index(rowCount() - 1, Outcome), { Qt::CheckStateRole });
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is checkable only in the outcome column, with a plan, a row in range, and a line the
    // plan lets the user choose.
    if (index.isValid() && index.column() == Outcome && m_plan && index.row() < m_plan->lines.size()
        && m_plan->choosable(index.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Going through flags also refuses a missing plan or a row out of range.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // The choice is stored in the plan, and choicesChanged lets listeners recount what will be
    // imported.
    m_plan->choose(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    emit choicesChanged();
    return true;
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: child indexes have no rows, and with no plan it is empty.
    return parent.isValid() || !m_plan ? 0 : int(m_plan->lines.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_plan || index.row() >= m_plan->lines.size())
        return {};
    using O = CsvImport::Outcome;
    if (role == Qt::CheckStateRole) {
        if (index.column() != Outcome || !m_plan->choosable(index.row()))
            return {};
        // Whether a line shows as ticked depends on the duplicate setting as well as on the plan's
        // choices.
        return m_plan->chosen(index.row(), m_withDuplicates) ? Qt::Checked : Qt::Unchecked;
    }
    const CsvImport::Line &line = this->line(index.row());
    if (role == Qt::ForegroundRole) {
        // Refused lines are dark red, doubtful ones brown, and exact duplicates and skipped lines
        // grey; others keep the view's colour.
        if (line.outcome == O::Refused)
            return QColor(Qt::red).darker(130);
        if (line.outcome == O::LikelyDuplicate || line.outcome == O::UnknownStatus)
            return QColor(0xA0, 0x50, 0x00);
        return line.outcome == O::Duplicate || line.outcome == O::Skipped ? QVariant(QColor(Qt::gray)) : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        // A line of megabytes would freeze the window as a tooltip.
        constexpr int kFieldsShown = 12;
        QStringList shown;
        // For example, a line of 15 fields shows its first 12, each shortened to 60 characters,
        // followed by "…".
        for (const QString &field : line.source.mid(0, kFieldsShown))
            shown << visibleControls(shortInput(field, 60));
        if (line.source.size() > kFieldsShown)
            shown << QStringLiteral("…");
        return shown.join(QStringLiteral(", "));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Line:
        return line.line;
    case Outcome:
        switch (line.outcome) {
        case O::Add:
            return tr("新增");
        case O::Duplicate:
            return tr("重複");
        case O::LikelyDuplicate:
            return tr("可能重複");
        case O::UnknownStatus:
            return tr("狀態不明");
        case O::Skipped:
            return tr("略過");
        default:
            return tr("拒絕");
        }
    case Reason:
        // An exact duplicate with no reason of its own gets a default explanation.
        if (line.outcome == O::Duplicate && line.reason.isEmpty())
            return tr("帳簿中已有相同的資料");
        return visibleControls(line.reason);
    default:
        break;
    }
    // Refused and skipped lines show only their line, outcome and reason; their value cells are
    // empty.
    if (line.outcome == O::Refused || line.outcome == O::Skipped)
        return {};
    const EntryRecord::Values &v = line.values;
    switch (index.column()) {
    case Date:
        return v.date;
    case Name:
        return visibleControls(v.name);
    case Type:
        return v.type;
    case Method:
        return visibleControls(v.method);
    case Amount:
        return v.amount;
    case Quantity:
        return v.quantity;
    case Total:
        return v.total;
    case Summary:
        return visibleControls(v.summary);
    case Rule:
        return line.rule;
    default:
        return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        // The header order follows the Column enum, and value returns an empty string for a
        // section out of range.
        const QStringList headers = { tr("行"), tr("結果"), shownText(QStringLiteral("日期")),
            shownText(QStringLiteral("帳目名稱")), shownText(QStringLiteral("帳目類型")),
            shownText(QStringLiteral("結帳方式")), shownText(QStringLiteral("金額")), shownText(QStringLiteral("數量")),
            shownText(QStringLiteral("總計")), shownText(QStringLiteral("摘要")), tr("規則"), tr("說明") };
        return headers.value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
