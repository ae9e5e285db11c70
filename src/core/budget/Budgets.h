// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Monthly budgets for expenses: one per item name and one for the whole month.
// A figure holds from the month it is set until a later one replaces it, so
// earlier months keep theirs; a month can have its own figure instead. Kept in
// a table of the ledger database made by the first write.
class WriteTransaction;

namespace Budgets {

inline const QString kTable = QStringLiteral("預算");

struct Setting {
    bool wholeMonth = false; // else the budget of the item name
    QString item;
    int fromMonth = 0; // month index (Schedule::monthIndex)
    bool onlyThisMonth = false; // a different figure for fromMonth alone
    std::optional<qint64> amount; // none: no budget from this month on
    bool operator==(const Setting &) const = default;
};

// The budgets that hold in one month.
struct MonthBudget {
    std::optional<qint64> wholeMonth; // as set
    QMap<QString, qint64> items;
    // The whole month's budget as set, else the sum of the item budgets, else none.
    std::optional<qint64> total() const;
};
MonthBudget forMonth(const QList<Setting> &settings, int month);
// The figure of the whole month or of an item in one month.
struct Figure {
    std::optional<qint64> amount; // what holds in the month
    std::optional<qint64> held; // what holds from this or an earlier month on, the month's own figure aside
    bool ownToMonth = false;
};
Figure figure(const QList<Setting> &settings, bool wholeMonth, const QString &item, int month);

// An item with a budget: spent against it.
struct Line {
    QString item;
    qint64 spent = 0;
    qint64 budget = 0;
    bool over() const { return spent > budget; }
    qint64 left() const { return budget - spent; }
    bool operator==(const Line &) const = default;
};
// One line per item budget of the month, by item name; expenses of items
// without a budget do not appear.
QList<Line> lines(const QMap<QString, qint64> &spentByItem, const MonthBudget &budget);

// The month against its total budget.
struct Summary {
    std::optional<qint64> budget;
    qint64 spent = 0;
    std::optional<qint64> left() const { return budget ? std::optional<qint64>(*budget - spent) : std::nullopt; }
};
Summary summary(const QMap<QString, qint64> &spentByItem, const MonthBudget &budget);

// By how much an item is over its budget after an entry raised what it spent
// from before to after; nothing when it is not over or the entry did not raise it.
std::optional<qint64> overBy(qint64 before, qint64 after, const std::optional<qint64> &budget);

// Watches one entry write: made before it, over() then says by how much the
// write took the entry's item over its budget in the entry's month.
class OverBudgetCheck {
public:
    OverBudgetCheck(const QString &connection, const QString &monthTable, const QString &type, const QString &item);
    std::optional<qint64> over() const;
    QString item() const { return m_item; }

private:
    qint64 spent() const;

    QString m_connection;
    QString m_monthTable;
    QString m_item;
    std::optional<qint64> m_budget;
    qint64 m_before = 0;
};

// Each month's expenses by item name; empty when the table does not exist.
QMap<QString, qint64> spentByItem(const QString &connection, const QString &monthTable);
// Every setting kept; none when the ledger has no budget table yet.
QList<Setting> settings(const QString &connection);
// Writes the settings, each replacing the one of the same key (a month's own
// figure without an amount is taken away).
void write(WriteTransaction &transaction, const QList<Setting> &changes);
}
