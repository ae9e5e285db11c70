// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/util/WriteTransaction.h"

#include "core/util/SqlQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>

WriteTransaction::WriteTransaction(const QString &connection) : m_connection(connection)
{
    execStatement(m_connection, QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    execStatement(m_connection, QStringLiteral("COMMIT"));
    m_open = false;
}
