// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reports/Statistics.h"

#include "core/store/LedgerDatabase.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"

#include <QCoreApplication>
#include <QDate>

namespace Statistics {

namespace {
// label is the grouped column and the first one selected. where and order are SQL fragments
// appended as they stand; an empty text adds nothing.
struct Definition {
    const char *title;
    const char16_t *label;
    const char16_t *where;
    const char16_t *order;
};

// The index of a statistic is its place in this list. Each title is a translation key, translated
// when title() is called.
const Definition kDefinitions[kCount] = {
    { QT_TRANSLATE_NOOP("Statistics", "本月收支統計"), u"帳目類型", u"", u"" },
    { QT_TRANSLATE_NOOP("Statistics", "本月單日收入"), u"日期", u" WHERE 帳目類型='收入'", u" ORDER BY 日期" },
    { QT_TRANSLATE_NOOP("Statistics", "本月單日支出"), u"日期", u" WHERE 帳目類型='支出'", u" ORDER BY 日期" },
    { QT_TRANSLATE_NOOP("Statistics", "本月收入類型"), u"帳目名稱", u" WHERE 帳目類型='收入'", u"" },
    { QT_TRANSLATE_NOOP("Statistics", "本月支出類型"), u"帳目名稱", u" WHERE 帳目類型='支出'", u"" },
    { QT_TRANSLATE_NOOP("Statistics", "本月收支查詢"), u"日期", u"", u" ORDER BY 日期" },
};
// The statistic whose groups hold a day's income and its expenses.
constexpr int kDaily = 5;

const Definition &definition(int index)
{
    // Only debug builds assert; callers are expected to check exists() first.
    Q_ASSERT(exists(index));
    return kDefinitions[index];
}
}

bool exists(int index)
{
    return index >= 0 && index < kCount;
}

QString title(int index)
{
    return QCoreApplication::translate("Statistics", definition(index).title);
}

QString statement(int index, const QString &monthTable)
{
    const Definition &d = definition(index);
    // The daily statistic groups by date with two conditional sums. A date with only income still
    // gets an expense of 0.
    if (index == kDaily)
        return QStringLiteral("SELECT 日期,SUM(CASE WHEN 帳目類型='收入' THEN 總計 ELSE 0 END) AS 收入,"
                              "SUM(CASE WHEN 帳目類型='支出' THEN 總計 ELSE 0 END) AS 支出 FROM %1 GROUP BY 日期%2")
            .arg(LedgerDatabase::quoted(monthTable), QString::fromUtf16(d.order));
    const QString label = QString::fromUtf16(d.label);
    // For example, index 1 builds SELECT 日期,SUM(總計) AS 總計 FROM the quoted table, then WHERE
    // 帳目類型='收入' GROUP BY 日期 ORDER BY 日期.
    return QStringLiteral("SELECT %1,SUM(總計) AS 總計 FROM %2%3 GROUP BY %1%4")
        .arg(label, LedgerDatabase::quoted(monthTable), QString::fromUtf16(d.where), QString::fromUtf16(d.order));
}

// These names match the aliases of the daily statement, and bars() uses them to find the value
// columns.
QStringList setNames(int index)
{
    // Column names and the legend at once: stored words, never translated.
    if (index == kDaily)
        return { QStringLiteral("收入"), QStringLiteral("支出") };
    return {};
}

QList<Bar> bars(const SqlQuery &query, int index)
{
    // Fields are looked up by name, so the statement's column names and aliases must match the
    // ones used here.
    const QString labelField = QString::fromUtf16(definition(index).label);
    const int label = query.fieldIndex(labelField);
    QList<int> valueFields;
    for (const QString &name : index == kDaily ? setNames(index) : QStringList { QStringLiteral("總計") })
        valueFields << query.fieldIndex(name);
    QList<Bar> out;
    // An inactive query, or any column not found, gives no bars rather than values read from the
    // wrong field.
    if (!query.isActive() || label < 0 || valueFields.contains(-1))
        return out;
    const bool isDate = labelField == QStringLiteral("日期");
    for (int r = 0; r < query.rowCount(); ++r) {
        QString text = query.value(r, label).toString();
        // A date text that does not parse keeps its stored form.
        if (isDate) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            // Month and day: the month is the one shown, and a month's 31 bars must each keep a readable label.
            if (date.isValid())
                text = date.toString(QStringLiteral("M/d"));
        } else if (labelField == QStringLiteral("帳目類型")) {
            // Types are stored words, shown through shownText.
            text = shownText(text);
        }
        Bar bar { text, {} };
        // Each bar gets one value per set: two for the daily statistic, one for all others.
        for (int field : valueFields)
            bar.values << query.value(r, field).toLongLong();
        out << bar;
    }
    return out;
}

}
