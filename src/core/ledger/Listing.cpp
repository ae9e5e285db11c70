// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/Listing.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/TextCollation.h"

#include <QLocale>

namespace Listing {

using LedgerDatabase::quoted;

namespace {
// Matches the name against the stored columns only, so a name outside them gets no collation. Of a
// stored column, only one that is neither the date nor a number counts as text.
bool isTextColumn(const QString &column)
{
    for (MonthTable::Column c : MonthTable::stored())
        if (MonthTable::name(c) == column)
            return c != MonthTable::Column::Date && !MonthTable::isNumber(c);
    return false;
}
}

// Starts from page(), which leaves All without a WHERE clause, so the day filter must open one
// there and join with AND on the income or expense pages.
QString sorted(const QString &monthTable, int day, const QString &sortField, bool descending, Page page)
{
    QString sql = Listing::page(monthTable, page);
    // The date literal comes from the table name and the day. For monthTable "202403" and day 5
    // the filter is 日期 = '2024-03-05'. A day of 0 adds no filter.
    if (day >= 1 && day <= 31)
        sql += QStringLiteral(" %1 日期 = '%2-%3-%4'")
                   .arg(page == Page::All ? QStringLiteral("WHERE") : QStringLiteral("AND"), monthTable.left(4),
                       monthTable.mid(4, 2))
                   .arg(day, 2, 10, QLatin1Char('0'));
    // The sort column is quoted like the table name. It must still be a column of the table, or
    // the statement fails when it is run.
    sql += QStringLiteral(" ORDER BY ") + quoted(sortField);
    // Dates are ISO texts and numbers are numbers; only the free texts need Chinese order.
    if (isTextColumn(sortField))
        sql += QStringLiteral(" COLLATE ") + QLatin1String(TextCollation::kName);
    if (descending)
        sql += QStringLiteral(" DESC");
    return sql;
}

// Income and Expense filter on 帳目類型. All adds nothing, which is the state sorted() relies on when
// it picks WHERE.
QString page(const QString &monthTable, Page page)
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(monthTable);
    if (page == Page::Income)
        sql += QStringLiteral(" WHERE 帳目類型='收入'");
    else if (page == Page::Expense)
        sql += QStringLiteral(" WHERE 帳目類型='支出'");
    return sql;
}

namespace {
// Without a locale of the user's own, dates read as in the interface's language.
QLocale dateLocale()
{
    const QLocale locale;
    // A default QLocale is the application's default locale. Only the C locale is swapped for
    // Chinese (Taiwan).
    return locale.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::Taiwan) : locale;
}
}

QString shortDateFormat()
{
    QString format = dateLocale().dateFormat(QLocale::ShortFormat);
    // Only a format without "yyyy" is widened, for example "M/d/yy" to "M/d/yyyy". Without the
    // check, an existing "yyyy" would become "yyyyyyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString shortDate(const QDate &date)
{
    // Uses the same locale as the format, so month and day names match the pattern they were taken
    // from.
    return dateLocale().toString(date, shortDateFormat());
}

}
