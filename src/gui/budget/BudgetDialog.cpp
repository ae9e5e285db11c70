// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/budget/BudgetDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/recurring/Schedule.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/UserText.h"
#include "gui/widgets/Guard.h"
#include "ui_BudgetDialog.h"

#include <QHeaderView>
#include <QPushButton>

namespace {
enum Column { ItemColumn, FromColumn, OwnColumn };

QString figureText(const std::optional<qint64> &amount)
{
    return amount ? QString::number(*amount) : QString();
}

std::optional<qint64> parseFigure(const QString &text, const QString &what)
{
    const QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 amount = plain.toLongLong(&ok);
    if (!ok || amount < 0)
        throw Exception(BudgetDialog::tr("%1的預算必須是 0 或更大的整數，%2不是。").arg(what, quoteInput(plain)));
    return amount;
}
}

BudgetDialog::BudgetDialog(LedgerDocument &document, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BudgetDialog>()), m_document(document)
{
    ui->setupUi(this);
    ui->budgetTable->setAccessibleName(tr("預算"));
    ui->budgetTable->horizontalHeader()->setStretchLastSection(true);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("確定"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    ui->buttonBox->button(QDialogButtonBox::Apply)->setText(tr("套用(&A)"));
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, guarded([this] { apply(); }));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &BudgetDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &BudgetDialog::reject);
    connect(ui->monthEdit, &QDateEdit::editingFinished, this, guarded([this] { chooseMonth(); }));
    const int now = Schedule::monthIndex(today());
    ui->monthEdit->setDate(Schedule::dateIn(now, 1));
    runGuarded([this, now] { showMonth(now); });
}

BudgetDialog::~BudgetDialog() = default;

void BudgetDialog::showMonth(int month)
{
    m_month = month;
    {
        const QSignalBlocker quiet(ui->monthEdit);
        ui->monthEdit->setDate(Schedule::dateIn(month, 1));
    }
    const QList<Budgets::Setting> settings = Budgets::settings(m_document.connectionName());
    // Every expense item of the list, then those with a budget that left the list.
    m_items = ListFiles::load(ListFiles::NameOut);
    for (const Budgets::Setting &s : settings)
        if (!s.wholeMonth && !m_items.contains(s.item))
            m_items << s.item;
    m_items.prepend(QString());
    m_shownFrom.clear();
    m_shownOwn.clear();
    ui->budgetTable->setRowCount(int(m_items.size()));
    for (int row = 0; row < m_items.size(); ++row) {
        const bool whole = row == 0;
        const Budgets::Figure f = Budgets::figure(settings, whole, m_items[row], month);
        m_shownFrom << figureText(f.held);
        m_shownOwn << (f.ownToMonth ? figureText(f.amount) : QString());
        auto *name = new QTableWidgetItem(whole ? tr("整月支出") : m_items[row]);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ui->budgetTable->setItem(row, ItemColumn, name);
        ui->budgetTable->setItem(row, FromColumn, new QTableWidgetItem(m_shownFrom.last()));
        ui->budgetTable->setItem(row, OwnColumn, new QTableWidgetItem(m_shownOwn.last()));
    }
    ui->budgetTable->resizeColumnsToContents();
}

QList<Budgets::Setting> BudgetDialog::changes() const
{
    QList<Budgets::Setting> out;
    for (int row = 0; row < m_items.size(); ++row) {
        const bool whole = row == 0;
        const QString what = whole ? tr("整月支出") : quoteInput(m_items[row]);
        const QString from = ui->budgetTable->item(row, FromColumn)->text();
        const QString own = ui->budgetTable->item(row, OwnColumn)->text();
        if (from.trimmed() != m_shownFrom[row])
            out << Budgets::Setting { whole, m_items[row], m_month, false, parseFigure(from, what) };
        if (own.trimmed() != m_shownOwn[row])
            out << Budgets::Setting { whole, m_items[row], m_month, true, parseFigure(own, what) };
    }
    return out;
}

void BudgetDialog::apply()
{
    const QList<Budgets::Setting> settings = changes();
    if (!settings.isEmpty())
        m_document.setBudgets(settings);
    showMonth(m_month);
}

void BudgetDialog::accept()
{
    runGuarded([this] {
        apply();
        QDialog::accept();
    });
}

void BudgetDialog::chooseMonth()
{
    const int chosen = Schedule::monthIndex(ui->monthEdit->date());
    if (chosen == m_month)
        return;
    // What was typed for the month shown is kept before another month is listed.
    try {
        apply();
    } catch (...) {
        const QSignalBlocker quiet(ui->monthEdit);
        ui->monthEdit->setDate(Schedule::dateIn(m_month, 1));
        throw;
    }
    showMonth(chosen);
}
