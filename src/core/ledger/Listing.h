// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Statement texts of the grid's listings. Table and column names come only
// from the program's own texts.
namespace Listing {

enum class Page { All, Income, Expense };

// The month's listing: a list page's entry type, narrowed to a day when day
// is 1..31, ordered by a column.
QString sorted(const QString &monthTable, int day, const QString &sortField, bool descending, Page page = Page::All);

// A list page's listing: filtered by type, in the database's own order.
QString page(const QString &monthTable, Page page);

// A date as the user's short date format shows it, always with a four-digit year.
QString shortDate(const QDate &date);
QString shortDateFormat();

}
