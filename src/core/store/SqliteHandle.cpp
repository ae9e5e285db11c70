// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/SqliteHandle.h"

#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

// Only a QVariant typed sqlite3* is unwrapped. A Qt connection that is not valid, another driver's
// handle or a null pointer all end at the throw below, so callers never get a null connection.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    sqlite3 *connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(handle.constData())
        : nullptr;
    if (!connection)
        throw DatabaseError(QCoreApplication::translate("Database", "資料庫尚未開啟"));
    return connection;
}
