// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/WriteTransaction.h"

#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"

WriteTransaction::WriteTransaction(const QString &connection) : m_connection(connection)
{
    execStatement(m_connection, QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    // A destructor may not throw. A rollback that fails has nothing left to
    // undo (SQLite rolled back itself, or the connection is gone), and the
    // error that left the transaction open is the one the user is shown.
    try {
        execStatement(m_connection, QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
    }
}

void WriteTransaction::commit()
{
    execStatement(m_connection, QStringLiteral("COMMIT"));
    m_open = false;
}
