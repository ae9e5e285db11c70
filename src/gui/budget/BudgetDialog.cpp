// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/budget/BudgetDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/recurring/Schedule.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/UserText.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_BudgetDialog.h"

#include <QHeaderView>
#include <QPushButton>

namespace {
// Table columns: the item name, the figure that holds from this month on, and the figure for this
// month alone.
enum Column { ItemColumn, FromColumn, OwnColumn };

// No figure is shown as an empty cell.
QString figureText(const std::optional<qint64> &amount)
{
    return amount ? QString::number(*amount) : QString();
}

// An empty cell reads as no figure, not as an error. Text such as "1.5" or "-3" throws, naming the
// row by what.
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
    // Apply writes the changes but keeps the dialog open. OK goes through accept(), which applies
    // first.
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, guarded([this] { apply(); }));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &BudgetDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &BudgetDialog::reject);
    connect(ui->monthEdit, &QDateEdit::editingFinished, this, guarded([this] { chooseMonth(); }));
    // The editor starts on the first day of the current month. Reading the figures touches the
    // database, so that read runs guarded.
    const int now = Schedule::monthIndex(today());
    ui->monthEdit->setDate(Schedule::dateIn(now, 1));
    runGuarded([this, now] { showMonth(now); });
}

BudgetDialog::~BudgetDialog() = default;

void BudgetDialog::showMonth(int month)
{
    m_month = month;
    {
        // Blocked so that setting the date from code does not run the month handling of its own.
        const QSignalBlocker quiet(ui->monthEdit);
        ui->monthEdit->setDate(Schedule::dateIn(month, 1));
    }
    const QList<Budgets::Setting> settings = Budgets::settings(m_document.connectionName());
    m_shownSettings = settings;
    // Every expense item of the list, then those with a budget that left the list.
    m_items = ListFiles::load(ListFiles::NameOut);
    // Budgets set for items no longer in the list still get rows, so those figures can be seen and
    // changed.
    for (const Budgets::Setting &s : settings)
        if (!s.wholeMonth && !m_items.contains(s.item))
            m_items << s.item;
    // Row 0 is the whole month. Its empty item keeps m_items indexes equal to the table rows.
    m_items.prepend(QString());
    m_shownFrom.clear();
    m_shownOwn.clear();
    ui->budgetTable->setRowCount(int(m_items.size()));
    for (int row = 0; row < m_items.size(); ++row) {
        const bool whole = row == 0;
        const Budgets::Figure f = Budgets::figure(settings, whole, m_items[row], month);
        // The exact texts put into the cells are kept so that changes() can compare against them.
        m_shownFrom << figureText(f.held);
        // The this-month-only cell stays empty unless the figure belongs to this month itself.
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
        // Only cells whose trimmed text differs from what was shown produce a setting. One row can
        // yield two settings, one per column.
        if (from.trimmed() != m_shownFrom[row])
            out << Budgets::Setting { whole, m_items[row], m_month, false, parseFigure(from, what) };
        if (own.trimmed() != m_shownOwn[row])
            out << Budgets::Setting { whole, m_items[row], m_month, true, parseFigure(own, what) };
    }
    return out;
}

void BudgetDialog::apply()
{
    QList<Budgets::Setting> settings = changes();
    QList<Budgets::Setting> base = m_shownSettings;
    // Each round writes against base. On conflict, base is reread from the database, the user
    // picks per figure, and the settings that are left are tried again. If every figure is kept as
    // theirs, the loop ends.
    while (!settings.isEmpty()) {
        const auto conflicts = m_document.setBudgets(settings, base);
        if (conflicts.isEmpty())
            break;
        // Another copy set the same figure meanwhile: the user chooses, one figure at a time.
        base = Budgets::settings(m_document.connectionName());
        for (const LedgerDocument::BudgetConflict &c : conflicts) {
            const QString what = c.mine.wholeMonth ? tr("整月支出") : quoteInput(c.mine.item);
            const QString when = c.mine.onlyThisMonth ? tr("只在 %1 年 %2 月") : tr("%1 年 %2 月起");
            const QDate month = Schedule::dateIn(c.mine.fromMonth, 1);
            const QString none = tr("（沒有預算）");
            const int choice = Dialogs::instance().chooseItem(tr("預算已被另一個程式改過"),
                tr("您編輯時，另一個視窗或執行中的個人記帳簿也設定了%1%2的預算。\n\n對方設定的：%3\n您的：%"
                   "4\n\n要保留哪一個？")
                    .arg(what, when.arg(month.year()).arg(month.month()), c.theirs ? QString::number(*c.theirs) : none,
                        c.mine.amount ? QString::number(*c.mine.amount) : none),
                { tr("保留對方設定的"), tr("存入我的") });
            // Closing the choice aborts here, before showMonth, so the typed figures stay in the
            // table.
            if (choice < 0)
                throw ChangedElsewhere(tr("預算沒有存入；您輸入的數字還在視窗中。"));
            if (choice == 0)
                settings.removeOne(c.mine);
        }
    }
    // Relisting makes the shown texts and m_shownSettings match what is now stored, so the next
    // apply only sends new edits.
    showMonth(m_month);
}

void BudgetDialog::accept()
{
    // A failed apply throws before QDialog::accept, so the dialog stays open.
    runGuarded([this] {
        apply();
        QDialog::accept();
    });
}

void BudgetDialog::chooseMonth()
{
    const int chosen = Schedule::monthIndex(ui->monthEdit->date());
    // editingFinished also fires without a new month, for example when focus leaves the field;
    // nothing is written then.
    if (chosen == m_month)
        return;
    // What was typed for the month shown is kept before another month is listed.
    try {
        apply();
    } catch (...) {
        // On failure the month that is still shown goes back into the editor, and the error goes
        // on to the guard.
        const QSignalBlocker quiet(ui->monthEdit);
        ui->monthEdit->setDate(Schedule::dateIn(m_month, 1));
        throw;
    }
    showMonth(chosen);
}
