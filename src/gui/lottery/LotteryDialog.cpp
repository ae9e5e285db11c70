// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lottery/LotteryDialog.h"

#include "core/categories/CategoryLists.h"
#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_LotteryDialog.h"

#include <QHeaderView>
#include <QPushButton>

namespace {
// Periods offered: the last one drawn and those of the two years before it.
constexpr int kPeriodsShown = 12;

// Shows the invoice lottery of one period and keeps it current. The period box starts with up to
// kPeriodsShown periods, counted back from the last drawn one, each carrying its key as item data.
// choosePeriod is the central step: it selects or adds the period, shows its stored numbers and
// claim dates, and lists its wins. check() saves the typed numbers and then lists again. listWins
// fills m_wins and the table row for row, so chooseRow and recordPrize index m_wins by the table's
// current row. Document signals rerun the listing or the whole choice.
QString shownDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/M/d"));
}

// The shop of an imported invoice is its summary up to the items; a paper
// invoice's entry says what it was for in its summary, else in its name.
QString shopOf(const LotteryBook::Invoice &invoice)
{
    // An invoice whose ledger entry is gone has no shop to show.
    if (!invoice.entry)
        return {};
    const QString &summary = invoice.entry->summary;
    // A paper invoice falls back to the entry's name only when the summary is empty.
    if (invoice.paper)
        return summary.isEmpty() ? invoice.entry->name : summary;
    // This takes the part before the first full-width colon. A summary without that colon is
    // returned whole.
    return summary.section(QStringLiteral("："), 0, 0);
}
}

LotteryDialog::LotteryDialog(LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::LotteryDialog>()), m_document(document)
{
    ui->setupUi(this);
    // Columns fit their contents, and the last column takes whatever width is left.
    ui->winsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->winsTable->horizontalHeader()->setStretchLastSection(true);
    Lottery::Period p = Lottery::lastDrawn(today());
    // The walk goes back from the last drawn period as of today. It stops after kPeriodsShown
    // items or at the first invalid period, whichever comes first.
    for (int i = 0; i < kPeriodsShown && p.isValid(); ++i, p = p.previous())
        ui->periodBox->addItem(p.name(), p.key());

    // activated is emitted only for a choice the user makes, not for setCurrentIndex. Selecting
    // the index inside choosePeriod therefore does not call choosePeriod again.
    connect(ui->periodBox, &QComboBox::activated, this, guarded([this] { choosePeriod(period()); }));
    connect(ui->readAnnouncementButton, &QPushButton::clicked, this, guarded([this] { readAnnouncement(); }));
    connect(ui->checkButton, &QPushButton::clicked, this, guarded([this] { check(); }));
    connect(ui->recordButton, &QPushButton::clicked, this, guarded([this] { recordPrize(); }));
    connect(ui->winsTable, &QTableWidget::itemSelectionChanged, this, guarded([this] { chooseRow(); }));
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Invoices imported or typed meanwhile, a prize entry deleted: the list follows.
    connect(&m_document, &LedgerDocument::lotteryChanged, this, guarded([this] { listWins(); }));
    connect(&m_document, &LedgerDocument::entriesChanged, this, guarded([this] { listWins(); }));
    // A replaced document can hold different numbers for the same period, so the whole period is
    // shown again, not just the wins.
    connect(&m_document, &LedgerDocument::replaced, this, guarded([this] { choosePeriod(period()); }));
    // The first fill uses the period first in the box, the last one drawn.
    choosePeriod(period());
}

LotteryDialog::~LotteryDialog() = default;

Lottery::Period LotteryDialog::period() const
{
    // The period is rebuilt from the key kept as item data; the shown name is never parsed.
    return Lottery::periodOfKey(ui->periodBox->currentData().toString());
}

void LotteryDialog::choosePeriod(const Lottery::Period &period)
{
    int index = ui->periodBox->findData(period.key());
    // A period read from an announcement may be older than those offered. It is appended to the
    // box so it can still be selected.
    if (index < 0) {
        ui->periodBox->addItem(period.name(), period.key());
        index = ui->periodBox->count() - 1;
    }
    ui->periodBox->setCurrentIndex(index);
    // The numbers shown are the ones stored for the period, not whatever was typed before.
    showNumbers(LotteryBook::numbers(m_document.connectionName(), period));
    showClaimDates();
    listWins();
}

void LotteryDialog::showNumbers(const std::optional<Lottery::WinningNumbers> &numbers)
{
    // With nothing stored, a default WinningNumbers is shown, so no field keeps values from the
    // previous period.
    const Lottery::WinningNumbers n = numbers.value_or(Lottery::WinningNumbers {});
    ui->specialEdit->setText(n.special);
    ui->grandEdit->setText(n.grand);
    ui->firstEdit->setText(n.first.join(u' '));
    ui->extraSixthEdit->setText(n.extraSixth.join(u' '));
    QStringList cloud;
    // Each cloud prize is written as number:amount, separated by spaces, which is the form
    // typedNumbers reads back.
    for (const Lottery::CloudPrize &c : n.cloud)
        cloud << QStringLiteral("%1:%2").arg(c.number).arg(c.amount);
    ui->cloudEdit->setText(cloud.join(u' '));
}

void LotteryDialog::showClaimDates()
{
    const Lottery::Period p = period();
    const QDate from = Lottery::claimFrom(p), until = Lottery::claimUntil(p);
    QString text
        = tr("開獎日 %1；領獎期間 %2 至 %3").arg(shownDate(Lottery::drawDate(p)), shownDate(from), shownDate(until));
    // The day count includes both ends. For example, with until one day after today, daysTo gives
    // 1 and the label counts 2 days.
    if (today() > until)
        text += tr("（已過領獎期限）");
    else if (today() < from)
        text += tr("（還沒開始領獎）");
    else
        text += tr("（還有 %1 天）").arg(today().daysTo(until) + 1);
    ui->deadlineLabel->setText(text);
}

void LotteryDialog::readAnnouncement()
{
    const Lottery::Announcement a = Lottery::parseAnnouncement(ui->announcementEdit->toPlainText());
    // The period is chosen before the numbers are shown, because choosePeriod replaces every field
    // with the stored numbers.
    if (a.period)
        choosePeriod(*a.period);
    // Announcements leave the cloud prizes out: those typed or kept stay.
    const QString cloud = ui->cloudEdit->text();
    // showNumbers overwrites the cloud field too, so the text saved just above is written back
    // afterwards.
    showNumbers(a.numbers);
    ui->cloudEdit->setText(cloud);
    ui->resultLabel->setText(a.period ? tr("已讀入 %1 的中獎號碼；請核對後按「儲存號碼並對獎」。").arg(a.period->name())
                                      : tr("已讀入中獎號碼，但公告中沒有寫期別：請確認期別後按「儲存號碼並對獎」。"));
}

Lottery::WinningNumbers LotteryDialog::typedNumbers() const
{
    Lottery::WinningNumbers n;
    // The special and grand prizes are single numbers, so every piece numbersIn finds is joined
    // into one string.
    n.special = Lottery::numbersIn(ui->specialEdit->text()).join(QString());
    n.grand = Lottery::numbersIn(ui->grandEdit->text()).join(QString());
    n.first = Lottery::numbersIn(ui->firstEdit->text());
    n.extraSixth = Lottery::numbersIn(ui->extraSixthEdit->text());
    // Each cloud piece must be number:amount. A colon at position 0 or no colon fails the test,
    // and so does an amount that does not convert. For example, 12345678:2000 gives number
    // 12345678 and amount 2000.
    for (const QString &part : Lottery::numbersIn(ui->cloudEdit->text())) {
        const qsizetype colon = part.indexOf(u':');
        bool ok = colon > 0;
        const qint64 amount = ok ? part.mid(colon + 1).toLongLong(&ok) : 0;
        if (!ok)
            throw Exception(tr("雲端發票專屬獎「%1」要寫成「號碼:獎金」，例如 12345678:2000。").arg(part));
        // Letters in the number part are kept in upper case.
        n.cloud << Lottery::CloudPrize { part.left(colon).toUpper(), amount };
    }
    return n;
}

void LotteryDialog::check()
{
    const Lottery::WinningNumbers numbers = typedNumbers();
    // Nothing is saved when Lottery::problem objects; its message is shown and the typed fields
    // stay as typed.
    if (const QString why = Lottery::problem(numbers); !why.isEmpty()) {
        showMessage(why);
        return;
    }
    m_document.saveLotteryNumbers(period(), numbers);
    // The fields are refilled from the parsed numbers, so hand spacing and letter case take the
    // saved form.
    showNumbers(numbers);
    listWins();
}

void LotteryDialog::listWins()
{
    const QString connection = m_document.connectionName();
    const Lottery::Period p = period();
    const auto numbers = LotteryBook::numbers(connection, p);
    // Without stored numbers there is nothing to check, and the win list is emptied.
    m_wins = numbers ? LotteryBook::check(connection, p, *numbers) : QList<LotteryBook::Win> {};
    // Clearing to zero rows first means no cell from the previous listing survives in a row.
    ui->winsTable->setRowCount(0);
    ui->winsTable->setRowCount(int(m_wins.size()));
    qint64 total = 0;
    for (int r = 0; r < m_wins.size(); ++r) {
        const LotteryBook::Win &w = m_wins[r];
        const auto &entry = w.invoice.entry;
        const QString month = w.invoice.monthTable;
        // For a deleted entry, the date falls back to the month table name, read as four year
        // digits and then the month. A name 202403 would show year 2024 and month 3.
        const QStringList cells { w.invoice.number + (w.invoice.paper ? tr("（紙本）") : QString()),
            entry ? shownDate(QDate::fromString(entry->date, Qt::ISODate))
                  : tr("%1年%2月（帳目已刪除）").arg(month.left(4), QString::number(month.mid(4).toInt())),
            shopOf(w.invoice), entry ? QString::number(entry->total) : QString(), Lottery::prizeName(w.prize.kind),
            QString::number(w.prize.amount), w.recorded ? tr("已記入收入") : tr("未記入") };
        for (int c = 0; c < cells.size(); ++c)
            ui->winsTable->setItem(r, c, new QTableWidgetItem(cells[c]));
        // The total adds every prize listed, whether or not it was already recorded.
        total += w.prize.amount;
    }
    // All invoices of the period are counted, not only the winners, for the summary line.
    const qsizetype invoices = LotteryBook::invoicesOf(connection, p).size();
    // The messages are checked in order: no numbers, then no invoices, then no wins, then the
    // count of wins with their total.
    if (!numbers)
        ui->resultLabel->setText(tr("這一期還沒有中獎號碼：請輸入或貼上公告後按「儲存號碼並對獎」。"));
    else if (invoices == 0)
        ui->resultLabel->setText(tr("帳簿中沒有這一期的發票號碼（匯入電子發票，或在新增資料時輸入紙本發票號碼）。"));
    else if (m_wins.isEmpty())
        ui->resultLabel->setText(tr("這一期的 %1 張發票都沒有中獎。").arg(invoices));
    else
        ui->resultLabel->setText(
            tr("這一期的 %1 張發票中有 %2 張中獎，獎金共 %3 元。").arg(invoices).arg(m_wins.size()).arg(total));
    // The record button is rechecked, because the old selection may now point past the new rows.
    chooseRow();
}

void LotteryDialog::chooseRow()
{
    const int row = ui->winsTable->currentRow();
    // The && chain stops early, so m_wins[row] on the next line is read only when chosen is true.
    const bool chosen = !ui->winsTable->selectedItems().isEmpty() && row >= 0 && row < m_wins.size();
    ui->recordButton->setEnabled(chosen && !m_wins[row].recorded);
}

void LotteryDialog::recordPrize()
{
    const int row = ui->winsTable->currentRow();
    // This guards again, so a call without a valid row, or on an already recorded prize, does
    // nothing.
    if (row < 0 || row >= m_wins.size() || m_wins[row].recorded)
        return;
    // The win is copied before any write, because listWins runs on document signals and replaces
    // m_wins.
    const LotteryBook::Win win = m_wins[row];
    // The prize's item joins the income names the way the settings dialog saves them.
    CategoryLists lists;
    lists.load();
    // The prize item is added to the income names only if it is missing, and the lists are saved
    // only then.
    if (!lists.items(CategoryLists::IncomeNames).contains(LotteryBook::kPrizeItem)) {
        lists.add(CategoryLists::IncomeNames, LotteryBook::kPrizeItem);
        m_document.saveCategoryLists(lists);
    }
    EntryRecord::Input input;
    input.name = LotteryBook::kPrizeItem;
    input.date = today().toString(Qt::ISODate);
    input.type = QStringLiteral("收入");
    // The method is the first income method in its list; an empty list gives an empty method.
    input.method = ListFiles::load(ListFiles::MethIn).value(0);
    input.amount = QString::number(win.prize.amount);
    input.quantity = QStringLiteral("1");
    input.summary = LotteryBook::prizeSummary(win.invoice.number, win.prize);
    // The entry goes into today's month, whichever period or month is shown.
    const QString month = LedgerDatabase::monthTableName(today());
    // EntryRecord::check is given that month's summary width before the entry is added.
    m_document.addEntry(month, EntryRecord::check(input, m_document.summaryWidth(month)));
    ui->resultLabel->setText(tr("已把 %1 的%2 %3 元記入 %4 的收入「統一發票」。")
                                 .arg(win.invoice.number, Lottery::prizeName(win.prize.kind))
                                 .arg(win.prize.amount)
                                 .arg(shownDate(today())));
}
