// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

class LedgerDocument;
class SyncController;
namespace Ui {
class SyncDialog;
}

// 同步資料夾…: the folder and this computer's name, the computers of the book
// with when each last synced, and stopping this one.
class SyncDialog : public QDialog {
    Q_OBJECT
public:
    SyncDialog(SyncController &controller, LedgerDocument &document, QWidget *owner);
    ~SyncDialog() override;

private:
    void fill();
    void start();
    void stop();

    std::unique_ptr<Ui::SyncDialog> ui;
    SyncController &m_controller;
    LedgerDocument &m_document;
};
