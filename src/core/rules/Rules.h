// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Rules that name what is imported: a text found in a seller's name, a bank
// line's summary or any column of a CSV line gives the item name, and
// optionally the method. They live in a table of their own in the ledger.
class WriteTransaction;

namespace Rules {

// Not a month table: those are named yyyymm.
inline const QString kTable = QStringLiteral("分類規則");

struct Rule {
    QString text;
    QString name;
    QString method; // empty: the import's own method stays
    bool operator==(const Rule &) const = default;
};

// The rules stored in the ledger, by text; none before the first is saved.
QList<Rule> load(const QString &connection);
// Replaces every rule, making the table on first use.
void save(WriteTransaction &transaction, const QList<Rule> &rules);
// Adds a rule, or replaces the one with the same text.
void put(WriteTransaction &transaction, const Rule &rule);

// Why a rule cannot be stored (an empty text or name, a name or method longer
// than an entry holds), or an empty text.
QString problem(const Rule &rule);

// The rule whose text occurs in the subject (letters' case ignored); the
// longest text wins. Null when none does.
const Rule *match(const QList<Rule> &rules, const QString &subject);
// How the preview names a rule: "全聯 → 日用品".
QString label(const Rule &rule);

}
