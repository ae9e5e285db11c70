// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The shared query: a statement text, open (rows read into memory at once, so
// the database is never left with an open statement), execute, close, and a
// current row. Failures throw DatabaseError with the database's own text.
class SqlQuery : public QObject {
    Q_OBJECT
public:
    explicit SqlQuery(QObject *parent = nullptr);

    void setConnectionName(const QString &name) { m_connection = name; }
    QString connectionName() const { return m_connection; }

    void setSql(const QString &text);
    QString sql() const { return m_sql; }
    // Positional values for the '?' placeholders of the statement.
    void addBindValue(const QVariant &value) { m_binds << value; }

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
    void execute();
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
    // Reads the rows from offset on, a page of them when paged.
    void read(int offset) const;

    bool m_active = false;
    int m_pageSize = 0;
    mutable bool m_more = false;
    mutable QStringList m_fields;
    mutable QVector<QVariantList> m_rows;
    int m_currentRow = 0;
};

// Runs one statement without rows on a connection, with positional values;
// returns the number of rows it changed.
int execStatement(const QString &connection, const QString &sql, const QVariantList &binds = {});
// Turns a failed statement into a user-facing message (CHECK failures name the field and its limit).
QString databaseMessage(const class QSqlError &error);
