// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/RecordValues.h"

#include "core/ledger/EntryRecord.h"
#include "core/ledger/Period.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonValue>
#include <limits>

namespace RecordValues {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("RecordValues", text);
}

// Anything that is not a JSON object throws, including text that fails to parse and a top-level
// array.
QJsonObject object(const QString &json)
{
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (!d.isObject())
        throw Exception(tr("內容不是 JSON 物件"));
    return d.object();
}

QString text(const QJsonObject &o, const QString &key)
{
    // A missing key gives an undefined value rather than null, so it fails the string test and
    // throws. A key is required even when its value is empty.
    const QJsonValue v = o.value(key);
    // An empty column may be stored as NULL, which a record holds as null.
    if (v.isNull())
        return {};
    if (!v.isString())
        throw Exception(tr("缺少「%1」").arg(key));
    return v.toString();
}

qint64 integer(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    // The 0.5 default can never pass the whole-number test, so it cannot slip through as a value.
    // Only an exact integer within int range is accepted: 12 passes, while 12.5 and 3e9 throw.
    const double d = v.toDouble(0.5);
    if (!v.isDouble() || d != double(qint64(d)) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        throw Exception(tr("「%1」不是整數").arg(key));
    return qint64(d);
}

int month(const QString &yyyymm)
{
    // Only six-character names reach Schedule::monthIndex, and a negative index means the month is
    // rejected. The message clips the bad text to 20 characters.
    const int m = yyyymm.size() == 6 ? Schedule::monthIndex(yyyymm) : -1;
    if (m < 0)
        throw Exception(tr("月份「%1」不正確").arg(yyyymm.left(20)));
    return m;
}
}

QString json(const QJsonObject &object)
{
    // An empty object becomes an empty string rather than "{}". Readers here treat an empty string
    // as no values.
    return object.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString budgetKey(const Budgets::Setting &s)
{
    // Joins four fields with '|': the whole-month flag, the item (empty for a whole-month budget),
    // the first month's name and the only-this-month flag. budgetFrom reads this layout back.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(s.wholeMonth ? 1 : 0)
        .arg(s.wholeMonth ? QString() : s.item, Schedule::monthName(s.fromMonth))
        .arg(s.onlyThisMonth ? 1 : 0);
}

QString budgetJson(const std::optional<Budgets::Setting> &s)
{
    // A missing setting, or an only-this-month one without an amount, stores no values. budgetFrom
    // then rebuilds it from the key alone.
    if (!s || (s->onlyThisMonth && !s->amount))
        return {};
    return json({ { QStringLiteral("整月"), s->wholeMonth }, { QStringLiteral("帳目名稱"), s->item },
        { QStringLiteral("起始月份"), Schedule::monthName(s->fromMonth) },
        { QStringLiteral("僅此月"), s->onlyThisMonth },
        { QStringLiteral("金額"), s->amount ? QJsonValue(*s->amount) : QJsonValue() } });
}

QString ruleJson(const std::optional<Rules::Rule> &r)
{
    if (!r)
        return {};
    // Rule texts are trimmed before they are stored, so stored rules carry no surrounding spaces.
    return json({ { QStringLiteral("文字"), r->text.trimmed() }, { QStringLiteral("帳目名稱"), r->name.trimmed() },
        { QStringLiteral("結帳方式"), r->method.trimmed() } });
}

Budgets::Setting budgetFrom(const QString &key, const QString &values)
{
    Budgets::Setting s;
    if (values.isEmpty()) {
        // "整月|帳目名稱|起始月份|僅此月": the name may hold '|' itself.
        const QStringList parts = key.split(QLatin1Char('|'));
        if (parts.size() < 4 || (parts.first() != QStringLiteral("0") && parts.first() != QStringLiteral("1"))
            || (parts.last() != QStringLiteral("0") && parts.last() != QStringLiteral("1")))
            throw Exception(tr("預算的識別不正確"));
        s.wholeMonth = parts.first() == QStringLiteral("1");
        s.item = parts.mid(1, parts.size() - 3).join(QLatin1Char('|'));
        s.fromMonth = month(parts[parts.size() - 2]);
        s.onlyThisMonth = parts.last() == QStringLiteral("1");
    } else {
        // In the JSON form the 金額 key must be present. A null value leaves the amount unset, while
        // a missing key is not null and reaches integer(), which throws.
        const QJsonObject o = object(values);
        s.wholeMonth = o.value(QStringLiteral("整月")).toBool();
        s.item = s.wholeMonth ? QString() : text(o, QStringLiteral("帳目名稱"));
        s.fromMonth = month(text(o, QStringLiteral("起始月份")));
        s.onlyThisMonth = o.value(QStringLiteral("僅此月")).toBool();
        if (!o.value(QStringLiteral("金額")).isNull())
            s.amount = integer(o, QStringLiteral("金額"));
    }
    // Both forms pass through the same checks: a negative amount is refused, and an item's length
    // is measured against the Name column width.
    if (s.amount && *s.amount < 0)
        throw Exception(tr("預算不可為負數"));
    if (!s.wholeMonth && LedgerDatabase::textLength(s.item) > MonthTable::width(MonthTable::Column::Name, 0))
        throw Exception(tr("帳目名稱太長"));
    if (values.isEmpty())
        s.onlyThisMonth = true; // only such a budget is ever removed
    return s;
}

std::optional<Rules::Rule> ruleFrom(const QString &values)
{
    // An empty string means no rule. Otherwise all three keys must be present as strings or null,
    // and any problem Rules::problem names is thrown as the message.
    if (values.isEmpty())
        return std::nullopt;
    const QJsonObject o = object(values);
    const Rules::Rule r { text(o, QStringLiteral("文字")), text(o, QStringLiteral("帳目名稱")),
        text(o, QStringLiteral("結帳方式")) };
    if (const QString problem = Rules::problem(r); !problem.isEmpty())
        throw Exception(problem);
    return r;
}

Entry entryFrom(const QString &values)
{
    const QJsonObject o = object(values);
    // Only the key count is compared here. A key with the wrong name still fails afterwards, when
    // text() or integer() cannot find the expected one.
    if (o.size() != MonthTable::stored().size())
        throw Exception(tr("帳目的欄位不符"));
    EntryRecord::Input input;
    input.name = text(o, MonthTable::name(MonthTable::Column::Name));
    input.date = text(o, MonthTable::name(MonthTable::Column::Date));
    input.type = text(o, MonthTable::name(MonthTable::Column::Type));
    input.method = text(o, MonthTable::name(MonthTable::Column::Method));
    input.summary = text(o, MonthTable::name(MonthTable::Column::Summary));
    // Amount and quantity go back to decimal text so that EntryRecord::check validates them the
    // way it validates typed input.
    input.amount = QString::number(integer(o, MonthTable::name(MonthTable::Column::Amount)));
    input.quantity = QString::number(integer(o, MonthTable::name(MonthTable::Column::Quantity)));
    const QDate date = QDate::fromString(input.date, Qt::ISODate);
    // The date must be an ISO date from kFirstEntryDate to year 9999. The message clips the bad
    // text to 20 characters.
    if (!date.isValid() || date < Period::kFirstEntryDate || date.year() > 9999)
        throw Exception(tr("日期「%1」不正確").arg(input.date.left(20)));
    if (input.type != QStringLiteral("收入") && input.type != QStringLiteral("支出"))
        throw Exception(tr("收支類型「%1」不正確").arg(input.type.left(10)));
    const Entry e = EntryRecord::check(input, MonthTable::kLaterSummaryWidth);
    // The total is recomputed by check() from amount and quantity and must equal the stored total,
    // so a record whose figures disagree is refused.
    if (e.total != integer(o, MonthTable::name(MonthTable::Column::Total)))
        throw Exception(tr("總計與金額、數量不符"));
    return e;
}

}
