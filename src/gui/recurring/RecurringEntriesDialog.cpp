// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/recurring/RecurringEntriesDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "gui/widgets/Dialogs.h"
#include "core/util/UserText.h"
#include "gui/recurring/SeriesDialog.h"
#include "gui/widgets/Guard.h"
#include "ui_RecurringEntriesDialog.h"

#include <QHeaderView>

namespace {
// every counts months: 1 gives "每月", 12 gives "每年", and any other value such as 3 gives "每 3 個月".
QString intervalText(int every)
{
    switch (every) {
    case 1:
        return RecurringEntriesDialog::tr("每月");
    case 12:
        return RecurringEntriesDialog::tr("每年");
    default:
        return RecurringEntriesDialog::tr("每 %1 個月").arg(every);
    }
}

QString untilText(const Schedule::Rule &rule)
{
    // A negative last occurrence means the rule has no end.
    const int last = Schedule::lastOccurrence(rule);
    if (last < 0)
        return RecurringEntriesDialog::tr("不結束");
    // Month index last is turned into the first day of that month, and only year and month are
    // shown.
    const QString month = Schedule::dateIn(last, 1).toString(QStringLiteral("yyyy/MM"));
    // The count is added only when the count is what ends the series, that is with no end month or
    // a last occurrence before it; when the end month itself is the last occurrence, only the
    // month shows.
    return rule.count > 0 && (rule.lastMonth < 0 || last < rule.lastMonth)
        ? RecurringEntriesDialog::tr("%1（共 %2 次）").arg(month).arg(rule.count)
        : month;
}
}

RecurringEntriesDialog::RecurringEntriesDialog(LedgerDocument &document, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::RecurringEntriesDialog>()), m_document(document)
{
    ui->setupUi(this);
    ui->seriesTable->setAccessibleName(tr("重複帳目"));
    ui->seriesTable->horizontalHeader()->setStretchLastSection(true);
    // Each action runs through guarded(), so an Exception thrown inside it stays within the
    // wrapper.
    connect(ui->newButton, &QPushButton::clicked, this, guarded([this] { newSeries(); }));
    connect(ui->editButton, &QPushButton::clicked, this, guarded([this] { editSeries(); }));
    // Double-clicking a row edits it just as the Edit button does.
    connect(ui->seriesTable, &QTableWidget::cellDoubleClicked, this, guarded([this] { editSeries(); }));
    connect(ui->pauseButton, &QPushButton::clicked, this, guarded([this] { pauseOrResume(); }));
    connect(ui->deleteButton, &QPushButton::clicked, this, guarded([this] { deleteSeries(); }));
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->seriesTable, &QTableWidget::itemSelectionChanged, this, [this] { followChoice(); });
    // Any change to the document's repeating entries, from this dialog or elsewhere, rebuilds the
    // list.
    connect(&m_document, &LedgerDocument::recurringChanged, this, guarded([this] { listSeries(); }));
    // Fills the table once at start; later fills come from recurringChanged.
    runGuarded([this] { listSeries(); });
}

RecurringEntriesDialog::~RecurringEntriesDialog() = default;

void RecurringEntriesDialog::listSeries()
{
    // The id is taken before m_series is replaced on the next line, because chosen() points into
    // that list.
    const qint64 chosenId = chosen() ? chosen()->id : 0;
    m_series = RecurringEntries::list(m_document.connectionName());
    // handledMonths is keyed by series id; value() gives the default for a series that has none
    // recorded.
    const auto handled = RecurringEntries::handledMonths(m_document.connectionName());
    ui->seriesTable->setRowCount(int(m_series.size()));
    for (int row = 0; row < m_series.size(); ++row) {
        const RecurringEntries::Series &s = m_series[row];
        // nextDate gives an invalid date once a series has nothing left to write, which shows as
        // "已結束".
        const QDate next = RecurringEntries::nextDate(s, handled.value(s.id));
        const QStringList cells { s.values.name, s.values.type, QString::number(s.values.total),
            intervalText(s.rule.every), next.isValid() ? next.toString(QStringLiteral("yyyy/MM/dd")) : tr("已結束"),
            untilText(s.rule), s.paused ? tr("暫停") : QString() };
        for (int column = 0; column < cells.size(); ++column)
            ui->seriesTable->setItem(row, column, new QTableWidgetItem(cells[column]));
        // The series chosen before is selected again by its id, even when its row has moved.
        if (s.id == chosenId)
            ui->seriesTable->selectRow(row);
    }
    ui->seriesTable->resizeColumnsToContents();
    // The rebuild may have dropped the selection, so the buttons are brought in line with it
    // again.
    followChoice();
}

const RecurringEntries::Series *RecurringEntriesDialog::chosen() const
{
    const int row = ui->seriesTable->currentRow();
    // A current row can remain with nothing selected, and rows may briefly outnumber m_series, so
    // both checks are needed before indexing.
    if (row < 0 || row >= m_series.size() || !ui->seriesTable->selectionModel()->isRowSelected(row, {}))
        return nullptr;
    // The pointer lives only until listSeries() next replaces m_series.
    return &m_series[row];
}

void RecurringEntriesDialog::followChoice()
{
    const RecurringEntries::Series *s = chosen();
    ui->editButton->setEnabled(s);
    ui->deleteButton->setEnabled(s);
    ui->pauseButton->setEnabled(s);
    // The same button resumes a paused series and pauses a running one.
    ui->pauseButton->setText(s && s->paused ? tr("繼續(&P)") : tr("暫停(&P)"));
}

void RecurringEntriesDialog::newSeries()
{
    SeriesDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        m_document.addRecurring(dialog.series());
}

void RecurringEntriesDialog::editSeries()
{
    const RecurringEntries::Series *s = chosen();
    if (!s)
        return showMessage(tr("請先選擇一筆重複帳目"));
    // A copy: the list may be read again while the dialog is open.
    const RecurringEntries::Series base = *s;
    SeriesDialog dialog(this);
    dialog.setSeries(base);
    // base is handed to updateRecurring as the version being replaced; a false return is reported
    // as the series having gone.
    if (dialog.exec() == QDialog::Accepted && !m_document.updateRecurring(dialog.series(), base))
        showMessage(tr("這筆重複帳目已不存在，可能已由另一個程式刪除。"));
}

void RecurringEntriesDialog::pauseOrResume()
{
    const RecurringEntries::Series *s = chosen();
    if (!s)
        return showMessage(tr("請先選擇一筆重複帳目"));
    // The id and the flipped flag are read before the call, which may trigger recurringChanged and
    // a new list.
    m_document.setRecurringPaused(s->id, !s->paused);
}

void RecurringEntriesDialog::deleteSeries()
{
    const RecurringEntries::Series *s = chosen();
    if (!s)
        return showMessage(tr("請先選擇一筆重複帳目"));
    // Anything but OK, including closing the box, leaves the series in place.
    if (Dialogs::instance().messageBox(
            tr("要刪除重複帳目%1嗎？\n已經寫入帳簿的帳目會留著。").arg(quoteInput(s->values.name)), tr("刪除重複帳目"),
            Dialogs::OkCancel, Dialogs::NoIcon)
        != Dialogs::IdOk)
        return;
    m_document.removeRecurring(s->id);
}
