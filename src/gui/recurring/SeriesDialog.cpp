// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/recurring/SeriesDialog.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "gui/widgets/Guard.h"
#include "ui_SeriesDialog.h"

#include <QPushButton>

namespace {
// These texts are stored as the entry type; setSeries treats kIncome as index 1 of the type box
// and any other type as index 0.
const QString kExpense = QStringLiteral("支出");
const QString kIncome = QStringLiteral("收入");

// Turns a month index into the first day of that month, for the month-only date edits.
QDate monthStart(int month)
{
    return Schedule::dateIn(month, 1);
}
}

SeriesDialog::SeriesDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::SeriesDialog>())
{
    ui->setupUi(this);
    // A new series starts this month on today's day, ends a year later if that ending is chosen,
    // and has quantity 1.
    ui->firstMonthEdit->setDate(today());
    ui->lastMonthEdit->setDate(today().addYears(1));
    ui->dayBox->setValue(today().day());
    ui->quantityEdit->setText(QStringLiteral("1"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("確定"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // Only the edit belonging to the chosen kind of ending is enabled.
    const auto followEnd = [this] {
        ui->lastMonthEdit->setEnabled(ui->endMonthButton->isChecked());
        ui->countBox->setEnabled(ui->endCountButton->isChecked());
    };
    // toggled fires for the button turned off as well as the one turned on, and followEnd reads
    // all of them each time.
    for (QRadioButton *button : { ui->endNeverButton, ui->endMonthButton, ui->endCountButton })
        connect(button, &QRadioButton::toggled, this, followEnd);
    followEnd();
    // activated fires only on a user choice, not on setCurrentIndex in setSeries, which reloads
    // the lists itself.
    connect(ui->typeBox, &QComboBox::activated, this, guarded([this] { loadLists(); }));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SeriesDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &SeriesDialog::reject);
    runGuarded([this] { loadLists(); });
}

SeriesDialog::~SeriesDialog() = default;

void SeriesDialog::setSeries(const RecurringEntries::Series &s)
{
    m_series = s;
    // The type is set before the lists are loaded so that they hold that type's names and methods.
    ui->typeBox->setCurrentIndex(s.values.type == kIncome ? 1 : 0);
    runGuarded([this] { loadLists(); });
    ui->nameBox->setCurrentText(s.values.name);
    ui->methodBox->setCurrentText(s.values.method);
    ui->unitPriceEdit->setText(QString::number(s.values.amount));
    ui->quantityEdit->setText(QString::number(s.values.quantity));
    ui->summaryEdit->setText(s.values.summary);
    ui->dayBox->setValue(s.rule.day);
    // indexOf gives -1 for an interval missing from kIntervals, which falls back to the first
    // entry.
    ui->intervalBox->setCurrentIndex(std::max(0, int(Schedule::kIntervals.indexOf(s.rule.every))));
    ui->firstMonthEdit->setDate(monthStart(s.rule.firstMonth));
    // An end month takes precedence over a count, and neither means the series never ends;
    // gathered() writes back -1 and 0 for the unused ones.
    if (s.rule.lastMonth >= 0) {
        ui->endMonthButton->setChecked(true);
        ui->lastMonthEdit->setDate(monthStart(s.rule.lastMonth));
    } else if (s.rule.count > 0) {
        ui->endCountButton->setChecked(true);
        ui->countBox->setValue(s.rule.count);
    } else {
        ui->endNeverButton->setChecked(true);
    }
}

void SeriesDialog::loadLists()
{
    const bool income = ui->typeBox->currentIndex() == 1;
    // The texts are kept before clear() empties the boxes, so a typed name or method outlives a
    // change of type.
    const QString name = ui->nameBox->currentText();
    const QString method = ui->methodBox->currentText();
    ui->nameBox->clear();
    ui->methodBox->clear();
    ui->nameBox->addItems(ListFiles::load(income ? ListFiles::NameIn : ListFiles::NameOut));
    ui->methodBox->addItems(ListFiles::load(income ? ListFiles::MethIn : ListFiles::MethOut));
    // An empty text is not put back, leaving whatever the box shows after the new items are added.
    if (!name.isEmpty())
        ui->nameBox->setCurrentText(name);
    if (!method.isEmpty())
        ui->methodBox->setCurrentText(method);
}

RecurringEntries::Series SeriesDialog::gathered() const
{
    EntryRecord::Input input;
    input.name = ui->nameBox->currentText();
    input.type = ui->typeBox->currentIndex() == 1 ? kIncome : kExpense;
    input.method = ui->methodBox->currentText();
    input.amount = ui->unitPriceEdit->text();
    input.quantity = ui->quantityEdit->text();
    input.summary = ui->summaryEdit->text();
    if (const QString missing = EntryRecord::missingField(input); !missing.isEmpty())
        throw Exception(missing);
    // A name of only spaces gets through missingField but is rejected here.
    if (input.name.trimmed().isEmpty())
        throw Exception(tr("請輸入帳目名稱"));
    // Starting from m_series keeps the id and any fields the form does not show.
    RecurringEntries::Series s = m_series;
    // No month table is known for a series, so its summary is checked against the later width.
    s.values = EntryRecord::check(input, LedgerDatabase::kLaterSummaryWidth);
    s.rule.day = ui->dayBox->value();
    // An interval index outside kIntervals falls back to 1, every month.
    s.rule.every = Schedule::kIntervals.value(ui->intervalBox->currentIndex(), 1);
    s.rule.firstMonth = Schedule::monthIndex(ui->firstMonthEdit->date());
    s.rule.lastMonth = ui->endMonthButton->isChecked() ? Schedule::monthIndex(ui->lastMonthEdit->date()) : -1;
    s.rule.count = ui->endCountButton->isChecked() ? ui->countBox->value() : 0;
    // The assembled series gets a last check as a whole, after every field has been read.
    if (const QString error = RecurringEntries::seriesError(s); !error.isEmpty())
        throw Exception(error);
    return s;
}

void SeriesDialog::accept()
{
    // If gathered() throws, m_series keeps its old value and the dialog stays open.
    runGuarded([this] {
        m_series = gathered();
        QDialog::accept();
    });
}
