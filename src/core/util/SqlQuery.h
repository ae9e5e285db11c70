// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QSqlQuery;

// The one path of every statement: a statement text, open (rows read into
// memory at once, so the database is never left with an open statement),
// execute, close, and a current row. Failures throw DatabaseError with the
// database's own text.
class SqlQuery : public QObject {
    Q_OBJECT
public:
    explicit SqlQuery(QObject *parent = nullptr);
    ~SqlQuery() override;

    void setConnectionName(const QString &name) { m_connection = name; }
    QString connectionName() const { return m_connection; }

    void setSql(const QString &text);
    QString sql() const { return m_sql; }
    // Positional values for the '?' placeholders of the statement.
    void addBindValue(const QVariant &value) { m_binds << value; }
    void setBindValues(const QVariantList &values) { m_binds = values; }

    // With a page size, open reads only the first page and the rest is read
    // as asked for (fetchMore), each page by a statement of its own: nothing
    // stays open between pages, so writes and checkpoints never wait on it.
    // The rows read are the same as a single read would give while the
    // database does not change; whoever writes opens the listing again.
    void setPageSize(int rows) { m_pageSize = rows; }
    void open();
    bool canFetchMore() const { return m_active && m_more; }
    // Reads the next page; rowsAboutToBeAppended and rowsAppended frame it.
    // Const: it reads more of the same rows, it changes none.
    void fetchMore() const;
    // Reads every row not read yet.
    void fetchAll() const;
    // Runs a statement without rows; returns the rows it changed. After
    // keepPrepared() the statement is prepared once and run again with each
    // new set of values (many inserts), until setSql or close.
    int execute();
    void keepPrepared() { m_keepPrepared = true; }
    // The row ID the last execute inserted on this connection.
    qint64 lastInsertId() const { return m_lastInsertId; }
    void close();
    bool isActive() const { return m_active; }

    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void next();
    bool atEnd() const { return !m_active || m_currentRow >= m_rows.size(); }

    const QStringList &fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const { return int(m_fields.indexOf(name)); }
    // Current row's field; throws when the query is closed, has no current row
    // or has no such field.
    QVariant fieldValue(const QString &name) const;
    QVariant value(int row, int field) const { return m_rows[row][field]; }

signals:
    // The rows were replaced (opened or closed).
    void changed();
    void rowsAboutToBeAppended(int first, int last) const;
    void rowsAppended() const;

private:
    QString m_connection;
    QString m_sql;
    QVariantList m_binds;
    bool m_keepPrepared = false;
    std::unique_ptr<QSqlQuery> m_prepared;
    qint64 m_lastInsertId = -1;
    // Reads the rows from offset on, a page of them when paged.
    void read(int offset) const;
    void clearRows();

    bool m_active = false;
    int m_pageSize = 0;
    mutable bool m_more = false;
    mutable QStringList m_fields;
    mutable QVector<QVariantList> m_rows;
    int m_currentRow = 0;
};

// Runs one statement without rows on a connection, with positional values,
// through a SqlQuery; returns the number of rows it changed.
int execStatement(const QString &connection, const QString &sql, const QVariantList &binds = {});
// Turns a failed statement into a user-facing message (CHECK failures name the field and its limit).
QString databaseMessage(const class QSqlError &error);
