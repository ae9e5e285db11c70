// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/Totals.h"

#include "core/store/LedgerDatabase.h"

MonthTotals computeTotals(const QString &connection, const QString &monthTable)
{
    // One pass over the table instead of four; expenses count as cash or credit
    // card only with exactly those method texts.
    const QString sql = QStringLiteral(
                            "SELECT"
                            " COALESCE(SUM(CASE WHEN 帳目類型='收入' THEN 總計 END), 0),"
                            " COALESCE(SUM(CASE WHEN 帳目類型='支出' THEN 總計 END), 0),"
                            " COALESCE(SUM(CASE WHEN 帳目類型='支出' AND 結帳方式='現金' THEN 總計 END), 0),"
                            " COALESCE(SUM(CASE WHEN 帳目類型='支出' AND 結帳方式='信用卡' THEN 總計 END), 0)"
                            " FROM %1")
                            .arg(LedgerDatabase::quoted(monthTable));
    // The aggregate query yields one row even for an empty table, and COALESCE turns each sum with
    // no matching rows into 0. An empty month therefore gives four zeros, not NULLs.
    const QVariantList row = LedgerDatabase::firstRow(connection, sql);
    MonthTotals t;
    t.income = row.value(0).toLongLong();
    t.expense = row.value(1).toLongLong();
    t.cash = row.value(2).toLongLong();
    t.creditCard = row.value(3).toLongLong();
    return t;
}

QString captionForMonth(const QString &caption, const QString &monthTable)
{
    // The fifth and sixth characters of the table name are taken as the month. For example, "03"
    // turns the caption "12月份個人記帳簿" into "03月份個人記帳簿", since everything from the first 月 on is
    // kept.
    const QString month = monthTable.mid(4, 2);
    const qsizetype at = caption.indexOf(u'月');
    // A caption with no 月 is replaced outright by the default caption for that month.
    if (at < 0)
        return month + QStringLiteral("月份個人記帳簿");
    return month + caption.mid(at);
}
