// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <type_traits>

#include "core/util/WriteTransaction.h"

// The pass every writer takes, for tests that check one writer alone or leave
// a ledger as another copy of the program would: begins a transaction on the
// connection, hands it to work and commits what work did.
class WriteAccessForTests {
public:
    template <typename Work> static auto write(const QString &connection, Work work)
    {
        WriteTransaction transaction(connection);
        if constexpr (std::is_void_v<std::invoke_result_t<Work, WriteTransaction &>>) {
            work(transaction);
            transaction.commit();
        } else {
            auto result = work(transaction);
            transaction.commit();
            return result;
        }
    }
};

template <typename Work> auto writeDirectly(const QString &connection, Work work)
{
    return WriteAccessForTests::write(connection, work);
}

// A fresh data directory and a fixed date for one test.
class DataFixture {
public:
    explicit DataFixture(QDate today = QDate(2005, 10, 15));
    virtual ~DataFixture();

    QString dir() const;
    QString path(const QString &name) const;
    // A path in a folder of its own outside the data folder, where an export may go.
    QString outsidePath(const QString &name) const;

    void setToday(QDate date);

    // A ledger prepared outside the program: database name in the settings file,
    // month tables created with the program's own schema, the default category
    // lists where there are none.
    void makeLedger(const QString &name, const QStringList &tables, const QString &majorTable);
    // Inserts an entry straight into a month table; date "yyyy-MM-dd".
    void addEntry(const QString &table, const QString &date, const QString &type, const QString &name,
        const QString &method, int amount, int quantity = 1, const QString &summary = QString(),
        const QString &databaseName = QStringLiteral("Default"));
    // Rows of a statement run on the database file, each row's values joined by '|'.
    QStringList rows(const QString &sql, const QString &databaseName = QStringLiteral("Default")) const;

    // The write-ahead log of another copy of the ledger's file, as a copy on
    // another computer leaves one: the file as it is now is copied, changed
    // there by the statements, and its log read while it is still open.
    // Empty when it could not be made.
    QByteArray logOfAnotherCopy(const QStringList &statements, const QString &databaseName = QStringLiteral("Default"));

    // name: a file of the data folder, or an absolute path.
    QByteArray readFile(const QString &name) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_outside;
    QByteArray m_configHome;
};

// A tmpfs of a given size mounted on a fresh folder, for writes that meet a
// full disk. Mounting needs root; without it mounted() is false and why() says
// what stopped it. Unmounted at the end.
class SmallFilesystem {
public:
    explicit SmallFilesystem(qint64 bytes);
    ~SmallFilesystem();
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // With a trailing '/'.
    QString path() const;
    // Writes a filler file until the file system has no room left.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// While it lives, no file of this process may grow past the given size: a
// write beyond it fails with EFBIG at the moment the bytes reach the file, as
// on a full disk, and needs no privilege.
class FileSizeLimit {
public:
    explicit FileSizeLimit(quint64 bytes);
    ~FileSizeLimit();

private:
    quint64 m_soft = 0;
};
