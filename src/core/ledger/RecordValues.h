// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/budget/Budgets.h"
#include "core/rules/Rules.h"
#include "core/store/MonthTable.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// A row's values as a change record holds them (a JSON object; empty text:
// no row), and back. What is read back comes from files of other computers
// too, so every value is checked as the entry dialog checks what is typed.
namespace RecordValues {

QString json(const QJsonObject &object);

// A budget's identity: the columns of its key, "整月|帳目名稱|起始月份|僅此月".
QString budgetKey(const Budgets::Setting &setting);
// A stored budget row; none when there is no row.
QString budgetJson(const std::optional<Budgets::Setting> &setting);
QString ruleJson(const std::optional<Rules::Rule> &rule);

// Each throws Exception saying what is wrong. A budget without values is the
// removal of its key's row; a rule without values is none.
Budgets::Setting budgetFrom(const QString &key, const QString &json);
std::optional<Rules::Rule> ruleFrom(const QString &json);
Entry entryFrom(const QString &json);

}
