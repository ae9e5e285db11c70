// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/UndoHistory.h"

#include "core/ledger/LedgerDocument.h"

#include <QScopedValueRollback>

UndoHistory::UndoHistory(LedgerDocument &document, QObject *parent) : QObject(parent), m_document(document)
{
    // Every step the document reports goes into the history, except those written by undo and redo
    // themselves.
    connect(&m_document, &LedgerDocument::stepDone, this, &UndoHistory::record);
    // A replaced document holds none of the recorded steps, so the history starts empty.
    connect(&m_document, &LedgerDocument::replaced, this, &UndoHistory::clear);
}

QString UndoHistory::undoText() const
{
    return canUndo() ? m_steps[m_done - 1].description() : QString();
}

QString UndoHistory::redoText() const
{
    return canRedo() ? m_steps[m_done].description() : QString();
}

void UndoHistory::record(const UndoStep &step)
{
    if (m_applying)
        return;
    // Cutting the list at m_done drops the undone steps. For example, with 5 steps and 2 undone
    // (m_done 3), a new step leaves 4 steps, m_done 4, and nothing to redo.
    m_steps.resize(m_done);
    m_steps << step;
    m_done = m_steps.size();
    emit changed();
}

const UndoStep &UndoHistory::undo()
{
    Q_ASSERT(canUndo());
    {
        // The rollback clears m_applying even when the document throws.
        QScopedValueRollback applying(m_applying, true);
        m_document.undo(m_steps[m_done - 1]);
    }
    // m_done moves only after the document has accepted the step, so a refused step stays where it
    // is.
    --m_done;
    emit changed();
    return m_steps[m_done];
}

const UndoStep &UndoHistory::redo()
{
    Q_ASSERT(canRedo());
    {
        QScopedValueRollback applying(m_applying, true);
        m_document.redo(m_steps[m_done]);
    }
    ++m_done;
    emit changed();
    return m_steps[m_done - 1];
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    emit changed();
}
