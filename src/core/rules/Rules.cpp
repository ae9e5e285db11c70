// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/Rules.h"

#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>

namespace Rules {

namespace {
void ensureTable(const QString &connection)
{
    // 文字 is UNIQUE, so the INSERT OR REPLACE below swaps out any rule with the same text. The
    // CHECKs repeat the widths that problem() enforces.
    execStatement(connection,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 文字 TEXT NOT NULL UNIQUE, "
            "帳目名稱 TEXT NOT NULL CHECK(length(帳目名稱) <= %2), "
            "結帳方式 TEXT NOT NULL DEFAULT '' CHECK(length(結帳方式) <= %3))")
            .arg(LedgerDatabase::quoted(kTable))
            .arg(LedgerDatabase::kNameWidth)
            .arg(LedgerDatabase::kMethodWidth));
}

void insert(const QString &connection, const Rule &rule)
{
    // Values are stored trimmed, so " coffee " and "coffee" end up as the same row.
    if (const QString why = problem(rule); !why.isEmpty())
        throw Exception(why);
    execStatement(connection,
        QStringLiteral("INSERT OR REPLACE INTO %1 (文字, 帳目名稱, 結帳方式) VALUES (?, ?, ?)")
            .arg(LedgerDatabase::quoted(kTable)),
        { rule.text.trimmed(), rule.name.trimmed(), rule.method.trimmed() });
}
}

QList<Rule> load(const QString &connection)
{
    QList<Rule> rules;
    // When the table is missing, the result is an empty list and the table is not created here.
    if (!LedgerDatabase::tableExists(connection, kTable))
        return rules;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(
        QStringLiteral("SELECT 文字, 帳目名稱, 結帳方式 FROM %1 ORDER BY 文字").arg(LedgerDatabase::quoted(kTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        rules << Rule { q.value(r, 0).toString(), q.value(r, 1).toString(), q.value(r, 2).toString() };
    q.close();
    return rules;
}

// Every rule is validated before the table is touched. One bad rule throws before the DELETE, so
// the stored rules stay as they were. Otherwise the whole table is replaced inside the caller's
// transaction.
void save(WriteTransaction &transaction, const QList<Rule> &rules)
{
    const QString &connection = transaction.connection();
    for (const Rule &r : rules)
        if (const QString why = problem(r); !why.isEmpty())
            throw Exception(why);
    ensureTable(connection);
    execStatement(connection, QStringLiteral("DELETE FROM %1").arg(LedgerDatabase::quoted(kTable)));
    for (const Rule &r : rules)
        insert(connection, r);
}

// Adds one rule, or replaces the stored rule that has the same trimmed text.
void put(WriteTransaction &transaction, const Rule &rule)
{
    ensureTable(transaction.connection());
    insert(transaction.connection(), rule);
}

// The trimmed values are checked, and only the first problem is reported. An empty method is
// allowed.
QString problem(const Rule &rule)
{
    const QString text = rule.text.trimmed();
    const QString name = rule.name.trimmed();
    const QString method = rule.method.trimmed();
    if (text.isEmpty())
        return QCoreApplication::translate("Rules", "請輸入規則要找的文字。");
    if (name.isEmpty())
        return QCoreApplication::translate("Rules", "請為「%1」選擇帳目名稱。").arg(text);
    // Name length is measured with LedgerDatabase::textLength against the same width the table's
    // CHECK uses.
    if (LedgerDatabase::textLength(name) > LedgerDatabase::kNameWidth)
        return QCoreApplication::translate("Rules", "帳目名稱「%1」超過 %2 個字。")
            .arg(name)
            .arg(LedgerDatabase::kNameWidth);
    if (LedgerDatabase::textLength(method) > LedgerDatabase::kMethodWidth)
        return QCoreApplication::translate("Rules", "結帳方式「%1」超過 %2 個字。")
            .arg(method)
            .arg(LedgerDatabase::kMethodWidth);
    return {};
}

// The longest trimmed text found in the subject wins, ignoring case. Take rules "coffee" and
// "coffee bean" with the subject "Coffee Bean latte": the result is "coffee bean". On equal
// lengths the earlier rule stays. No match gives nullptr.
const Rule *match(const QList<Rule> &rules, const QString &subject)
{
    const Rule *best = nullptr;
    for (const Rule &r : rules) {
        const QString text = r.text.trimmed();
        // Empty texts would match everything, so they are skipped. Rules no longer than the
        // current best are skipped before the contains() search.
        if (text.isEmpty() || (best && text.size() <= best->text.trimmed().size()))
            continue;
        if (subject.contains(text, Qt::CaseInsensitive))
            best = &r;
    }
    return best;
}

QString label(const Rule &rule)
{
    // The method in full-width parentheses appears only when the rule has one.
    return rule.method.isEmpty() ? QStringLiteral("%1 → %2").arg(rule.text, rule.name)
                                 : QStringLiteral("%1 → %2（%3）").arg(rule.text, rule.name, rule.method);
}

}
