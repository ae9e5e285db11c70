// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one way a transaction is begun and ended: a write transaction that takes
// the write lock at once (BEGIN IMMEDIATE), so that a second copy of the
// program waits for it instead of failing half-way. Rolled back unless
// commit() was reached.
class WriteTransaction {
public:
    explicit WriteTransaction(const QString &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    void commit();

private:
    QString m_connection;
    bool m_open = true;
};
