// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QMap>
#include <memory>

class LedgerDocument;
namespace Ui {
class SyncConflictsDialog;
}

// 同步衝突…: the versions that lost when two computers changed the same row
// apart, each beside what the row holds now; one can be taken instead.
class SyncConflictsDialog : public QDialog {
    Q_OBJECT
public:
    SyncConflictsDialog(LedgerDocument &document, const QString &folder, QWidget *owner);
    ~SyncConflictsDialog() override;

private:
    void fill();
    qint64 chosen() const;

    std::unique_ptr<Ui::SyncConflictsDialog> ui;
    LedgerDocument &m_document;
    QMap<QString, QString> m_names; // computers by ID
};
