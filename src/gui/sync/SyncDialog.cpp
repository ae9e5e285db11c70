// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sync/SyncDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/sync/SyncSetup.h"
#include "core/util/DataDir.h"
#include "gui/sync/SyncController.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"
#include "ui_SyncDialog.h"

#include <QDir>
#include <QLocale>
#include <QPushButton>

namespace {
// The book counts as empty when every month table has no rows, and also when it has no month
// tables at all.
bool bookIsEmpty(LedgerDocument &document)
{
    // The first table with a nonzero count ends the search.
    for (const QString &table : document.monthTables())
        if (LedgerDatabase::firstRow(
                document.connectionName(), QStringLiteral("SELECT count(*) FROM %1").arg(LedgerDatabase::quoted(table)))
                .value(0)
                .toLongLong())
            return false;
    return true;
}
}

SyncDialog::SyncDialog(SyncController &controller, LedgerDocument &document, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::SyncDialog>()), m_controller(controller), m_document(document)
{
    ui->setupUi(this);
    ui->computerList->setColumnWidth(0, 220);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->browseButton, &QPushButton::clicked, this, guarded([this] {
        const QString folder
            = Dialogs::instance().fileName(Dialogs::Folder, tr("選擇同步資料夾"), ui->folderEdit->text(), QString());
        // An empty name leaves the edit as it was.
        if (!folder.isEmpty())
            ui->folderEdit->setText(QDir::toNativeSeparators(folder));
    }));
    connect(ui->startButton, &QPushButton::clicked, this, guarded([this] { start(); }));
    connect(ui->stopButton, &QPushButton::clicked, this, guarded([this] { stop(); }));
    fill();
}

SyncDialog::~SyncDialog() = default;

void SyncDialog::fill()
{
    // The controller's place is what is shown, and fill() runs again after start() and stop(), so
    // the dialog always matches it.
    const SyncFolder::Place &place = m_controller.place();
    ui->folderEdit->setText(QDir::toNativeSeparators(place.folder));
    ui->nameEdit->setText(place.computerName);
    ui->stopButton->setEnabled(place.isSet());
    ui->startButton->setText(place.isSet() ? tr("儲存並同步(&S)") : tr("開始同步(&S)"));
    ui->computerList->clear();
    ui->stateLabel->setText(place.isSet() ? tr("這台電腦正在同步。") : tr("這台電腦沒有同步。"));
    // A computer that is not syncing gets an empty computer list.
    if (!place.isSet())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const SyncFolder::Computer &c : SyncFolder::computers(place.folder)) {
        // A computer with no name is shown by the first eight characters of its ID.
        QString name = c.name.isEmpty() ? c.id.left(8) : c.name;
        if (c.id == place.computerId)
            name = tr("%1（這台電腦）").arg(name);
        QString heard
            = c.heard.isValid() ? QLocale().toString(c.heard.toLocalTime(), QLocale::ShortFormat) : tr("不明");
        // Only other computers can be marked as long unheard; this computer's own row never is.
        if (c.id != place.computerId && SyncSetup::longUnheard(c, now))
            heard = tr("%1（很久沒有同步，它的變更可能還沒送來）").arg(heard);
        new QTreeWidgetItem(ui->computerList, { name, heard });
    }
}

void SyncDialog::start()
{
    // The trimmed path is turned back into '/' separators, since fill() showed it with native
    // ones.
    const QString folder = QDir::fromNativeSeparators(ui->folderEdit->text().trimmed());
    if (folder.isEmpty()) {
        showMessage(tr("請先選擇同步資料夾。"));
        ui->folderEdit->setFocus();
        return;
    }
    const SyncFolder::Place place = SyncSetup::placeFor(dataDir(), folder, ui->nameEdit->text(), m_controller.place());
    // Whether the folder already holds any computer besides this one.
    const bool others = [&] {
        for (const SyncFolder::Computer &c : SyncFolder::computers(place.folder))
            if (c.id != place.computerId)
                return true;
        return false;
    }();
    // A book that grew apart from the folder's is merged, never replaced: asked first.
    if (others && place.computerId != m_controller.place().computerId && !bookIsEmpty(m_document)
        && Dialogs::instance().messageBox(tr("這個資料夾已有其他電腦的帳簿。要把這台電腦的帳簿與它合併嗎？"
                                             "兩邊都有的相同帳目只會留下一筆；之後兩邊的變更都會互相同步。"),
               windowTitle(), Dialogs::OkCancel, Dialogs::Information)
            != Dialogs::IdOk)
        return;
    // Reached when the folder has no other computer, the computer ID stays the same, the book is
    // empty, or the user chose OK; if setPlace throws, fill() is not run.
    m_controller.setPlace(place);
    fill();
}

void SyncDialog::stop()
{
    // Stopping always asks first; only OK passes the empty place.
    if (Dialogs::instance().messageBox(tr("這台電腦停止同步後，它的變更不會再送到其他電腦，其他電腦的變更也不會再送來。"
                                          "帳簿與同步資料夾裡的檔案都會留著。要停止嗎？"),
            windowTitle(), Dialogs::OkCancel, Dialogs::Warning)
        != Dialogs::IdOk)
        return;
    m_controller.setPlace({});
    fill();
}
