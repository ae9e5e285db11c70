// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/UndoStep.h"

#include <QList>
#include <QObject>

class LedgerDocument;

// The window's history of changes made in this run: each step the document
// says it did, taken back (undo) and made again (redo) through the document.
// A new change drops the steps undone; a restore starts a new history, since
// the restored file holds none of them. A step refused (another copy changed
// its rows) stays where it is, so the user can try again after putting them back.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    explicit UndoHistory(LedgerDocument &document, QObject *parent = nullptr);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // What undo and redo would do (「刪除 早餐 80」), or an empty text.
    QString undoText() const;
    QString redoText() const;
    // Each throws Exception when the document refuses, and nothing changes.
    // Returns the step as it now stands (an entry's ID may have changed).
    const UndoStep &undo();
    const UndoStep &redo();
    void clear();

signals:
    void changed();

private:
    void record(const UndoStep &step);

    LedgerDocument &m_document;
    QList<UndoStep> m_steps;
    qsizetype m_done = 0;
    // Set while the history itself writes, so its own writes are not recorded.
    bool m_applying = false;
};
