// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/TextCollation.h"

#include "core/store/SqliteHandle.h"
#include "core/util/Exception.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <sqlite3.h>

namespace TextCollation {

namespace {
const QCollator &taiwanCollator()
{
    // Opening an ICU collator takes far longer than a comparison: one for the
    // process, opened at the first text sort rather than at start-up.
    static const QCollator collator(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    return collator;
}

int compare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // SQLite hands both texts over as UTF-16 in the machine's byte order (SQLITE_UTF16).
    const QStringView textA(static_cast<const char16_t *>(a), lengthA / 2);
    const QStringView textB(static_cast<const char16_t *>(b), lengthB / 2);
    // A month repeats a few item names many times over; equal texts need no collator.
    if (textA == textB)
        return 0;
    return taiwanCollator().compare(textA, textB);
}
}

void install(const QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    const int rc = sqlite3_create_collation_v2(connection, kName, SQLITE_UTF16, nullptr, compare, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(QCoreApplication::translate("Database", "資料庫連線無法設定中文排序：%1")
                                .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

}
