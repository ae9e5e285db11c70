// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/ChangeDateDialog.h"

#include "core/ledger/Listing.h"
#include "core/ledger/Period.h"
#include "gui/widgets/Dialogs.h"
#include "ui_ChangeDateDialog.h"

// entries fills the %n plural. The range runs from the first date an entry may carry to a year
// after today.
ChangeDateDialog::ChangeDateDialog(int entries, const QDate &shown, const QDate &today, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::ChangeDateDialog>())
{
    ui->setupUi(this);
    ui->explanationLabel->setText(
        tr("把選擇的 %n 筆資料改到這一天；換了月份的資料會移到那個月份的帳。", nullptr, entries));
    ui->dateEdit->setDisplayFormat(Listing::shortDateFormat());
    ui->dateEdit->setDateRange(Period::kFirstEntryDate, today.addYears(1));
    ui->dateEdit->setDate(shown);
    ui->dateEdit->setFocus();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ChangeDateDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ChangeDateDialog::~ChangeDateDialog() = default;

QDate ChangeDateDialog::date() const
{
    return ui->dateEdit->date();
}

void ChangeDateDialog::accept()
{
    // A non-empty problem text from the date editor is shown and keeps the dialog open, so date()
    // is only read after a valid entry.
    if (const QString problem = ui->dateEdit->problem(); !problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    QDialog::accept();
}
