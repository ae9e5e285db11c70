// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/RuleDialog.h"

#include "core/util/UserText.h"
#include "gui/widgets/Dialogs.h"
#include "ui_RuleDialog.h"

#include <QLineEdit>
#include <QPushButton>

// Asks for one rule in a modal dialog. The constructor fills the text field and two combo boxes
// from a suggested rule, and rule() reads all three back trimmed. accept() closes the dialog only
// when Rules::problem finds nothing wrong and, if a names list was given, the name is one of those
// names.
RuleDialog::RuleDialog(
    const Rules::Rule &suggested, const QStringList &names, const QStringList &methods, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::RuleDialog>()), m_names(names)
{
    ui->setupUi(this);
    ui->textEdit->setText(suggested.text);
    ui->nameBox->addItems(names);
    ui->nameBox->setCurrentText(suggested.name);
    // The empty first item lets a rule carry no method at all.
    ui->methodBox->addItem(QString());
    ui->methodBox->addItems(methods);
    ui->methodBox->setCurrentText(suggested.method);
    ui->textEdit->selectAll();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &RuleDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RuleDialog::~RuleDialog() = default;

Rules::Rule RuleDialog::rule() const
{
    return { ui->textEdit->text().trimmed(), ui->nameBox->currentText().trimmed(),
        ui->methodBox->currentText().trimmed() };
}

void RuleDialog::accept()
{
    // The trimmed rule is checked first, so a rule the store would refuse never reaches the list
    // check below.
    if (const QString why = Rules::problem(rule()); !why.isEmpty()) {
        showMessage(why);
        return;
    }
    // A typo would name every matching line with an item no list offers.
    if (!m_names.isEmpty() && !m_names.contains(rule().name)) {
        showMessage(tr("帳目名稱%1不在清單中，請從清單選一個。").arg(quoteInput(rule().name)));
        ui->nameBox->setFocus();
        // The refused name is selected so the next keystroke replaces it.
        ui->nameBox->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}
