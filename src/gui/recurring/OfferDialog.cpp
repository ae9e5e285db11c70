// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/recurring/OfferDialog.h"

#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "gui/widgets/Guard.h"
#include "ui_OfferDialog.h"

#include <QHeaderView>

namespace {
// The order must match the cells list built in the constructor, since gathered() reads cells back
// by these indices; DateColumn also carries each row's tick.
enum Column { DateColumn, NameColumn, TypeColumn, MethodColumn, AmountColumn, QuantityColumn, SummaryColumn };
}

OfferDialog::OfferDialog(
    const QList<RecurringEntries::Occurrence> &due, std::function<int(const QString &)> summaryWidth, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::OfferDialog>()), m_due(due), m_summaryWidth(std::move(summaryWidth))
{
    ui->setupUi(this);
    ui->offerTable->setAccessibleName(tr("到期的重複帳目"));
    // Row i shows m_due[i], and gathered() relies on that pairing to match rows with their
    // occurrences.
    ui->offerTable->setRowCount(int(due.size()));
    for (int row = 0; row < due.size(); ++row) {
        const EntryRecord::Values &v = due[row].values;
        const QStringList cells { v.date, v.name, v.type, v.method, QString::number(v.amount),
            QString::number(v.quantity), v.summary };
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // The type cannot be changed here, but gathered() still reads it back from the cell
            // along with the rest.
            if (column == TypeColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The tick lives on the date cell and starts checked, so a row is written unless the
            // user unticks it.
            if (column == DateColumn) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            ui->offerTable->setItem(row, column, item);
        }
    }
    ui->offerTable->horizontalHeader()->setStretchLastSection(true);
    ui->offerTable->resizeColumnsToContents();
    // Write goes through the overridden accept(), which checks the rows first; Later rejects and
    // leaves m_decisions empty.
    connect(ui->writeButton, &QPushButton::clicked, this, &OfferDialog::accept);
    connect(ui->laterButton, &QPushButton::clicked, this, &OfferDialog::reject);
}

OfferDialog::~OfferDialog() = default;

// Yields one Decision per row, in row order; an unticked row keeps its occurrence as offered with
// write false, while a ticked row has its values rebuilt from the edited cells.
QList<RecurringEntries::Decision> OfferDialog::gathered() const
{
    QList<RecurringEntries::Decision> out;
    for (int row = 0; row < m_due.size(); ++row) {
        const auto text = [&](int column) { return ui->offerTable->item(row, column)->text(); };
        RecurringEntries::Decision d { m_due[row], ui->offerTable->item(row, DateColumn)->checkState() == Qt::Checked };
        if (d.write) {
            try {
                // The date must be ISO after trimming: "2005-10-31" passes, while "2005/10/31" or
                // "31-10-2005" is invalid and throws.
                const QDate date = QDate::fromString(text(DateColumn).trimmed(), Qt::ISODate);
                if (!date.isValid())
                    throw Exception(tr("日期必須寫成 yyyy-mm-dd，例如 2005-10-31。"));
                // The parsed date is written back in ISO form, and amount and quantity are
                // trimmed; name, method and summary go on exactly as typed.
                EntryRecord::Input input { text(NameColumn), date.toString(Qt::ISODate), text(TypeColumn),
                    text(MethodColumn), text(AmountColumn).trimmed(), text(QuantityColumn).trimmed(),
                    text(SummaryColumn) };
                if (const QString missing = EntryRecord::missingField(input); !missing.isEmpty())
                    throw Exception(missing);
                // The summary limit comes from the month table the date falls in, so a row moved
                // to another month is checked against that month's width.
                d.occurrence.values = EntryRecord::check(input, m_summaryWidth(LedgerDatabase::monthTableName(date)));
            } catch (const Exception &e) {
                // Rows are numbered from 1 in the message, so a failure at index 2 reads "第 3
                // 列：…"; the first failing row stops the whole gathering.
                throw Exception(tr("第 %1 列：%2").arg(row + 1).arg(e.message()));
            }
        }
        out << d;
    }
    return out;
}

void OfferDialog::accept()
{
    // If gathered() throws, neither the assignment nor QDialog::accept is reached, so the dialog
    // stays open and m_decisions is unchanged.
    runGuarded([this] {
        m_decisions = gathered();
        QDialog::accept();
    });
}
