// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <utility>

class WriteAccessForTests;

// The one way a transaction is begun and ended, and the pass every function
// that changes a ledger takes: only the ledger document (and the set-up that
// makes a new ledger before there is a document) can begin one, so nothing
// else can write around the document's checks and records. It takes the write
// lock at once (BEGIN IMMEDIATE), so that a second copy of the program waits
// for it instead of failing half-way. Rolled back unless commit() was reached.
class WriteTransaction {
public:
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    // Handed on whole: only the new holder rolls back.
    WriteTransaction(WriteTransaction &&other) noexcept
        : m_connection(std::move(other.m_connection)), m_open(std::exchange(other.m_open, false)),
          m_seen(std::move(other.m_seen))
    {
    }
    const QString &connection() const { return m_connection; }
    void commit();
    // True the first time a writer asks with this key in this transaction:
    // tables a writer makes when missing are looked for once, not per row.
    bool firstTime(const QString &key) { return !std::exchange(m_seen[key], true); }

private:
    explicit WriteTransaction(const QString &connection);
    friend class LedgerDocument;
    friend class LedgerFile;
    friend class LedgerSetup;
    friend class WriteAccessForTests;

    QString m_connection;
    bool m_open = true;
    QHash<QString, bool> m_seen;
};
