// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/CsvImport.h"

#include "core/csv/CsvExport.h"
#include "core/ledger/Period.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/Numbers.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"
#include "core/util/TypedDate.h"
#include "core/util/UserText.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace CsvImport {

namespace {
// Turns CSV records into ledger entries in two stages. plan reads the text once with Csv::Reader
// and checks each record with checkRecord. It sorts each record as refused, new, duplicate or
// likely duplicate against the entries already in its month table. A plan made from text keeps
// only a small mark per record (offset, line, outcome) plus the text and options; Lines rebuilds a
// full Line on demand by reading and checking that record again. Plan holds counts, months, types
// and the user's choices by index. write walks the chosen lines inside the caller's
// WriteTransaction, with one inserter per month.
const QString kIncome = QStringLiteral("收入");
const QString kExpense = QStringLiteral("支出");
const QString kOtherExpense = QStringLiteral("其他支出");
const QString kOtherIncome = QStringLiteral("其他收入");

// Joins the eight compared values with U+001F so that field boundaries stay part of the key; two
// entries with equal values give equal keys.
QString key(const EntryRecord::Values &v)
{
    return QStringList { v.name, v.date, v.type, v.method, QString::number(v.amount), QString::number(v.quantity),
        QString::number(v.total), v.summary }
        .join(QChar(0x1F));
}

// The same without the summary: a line that differs from an entry only there
// is likely that entry written another way (a repeating entry, typed by hand).
QString looseKey(const EntryRecord::Values &v)
{
    return QStringList { v.name, v.date, v.type, v.method, QString::number(v.amount) }.join(QChar(0x1F));
}

// The entries of a month table not yet matched by a line of the file.
struct MonthEntries {
    QHash<QString, int> exact; // how often each entry's values occur
    // Entries grouped by looseKey, in the order the query returned them; takeLoose hands them out
    // from the front.
    QHash<QString, QList<Entry>> loose;

    // Takes the entry equal to values; false when none is left.
    bool takeExact(const EntryRecord::Values &values)
    {
        const auto left = exact.find(key(values));
        // Looked up, not inserted: a million new lines would each leave a key behind.
        if (left == exact.end() || *left == 0)
            return false;
        --*left;
        // Removes one entry with the same full key from its loose group, so a later line that
        // differs from it only in the summary is not matched to it as well.
        QList<Entry> &same = loose[looseKey(values)];
        for (qsizetype i = 0; i < same.size(); ++i)
            if (key(same[i]) == key(values)) {
                same.removeAt(i);
                break;
            }
        return true;
    }
    // Hands out the first remaining entry whose name, date, type, method and amount match; it
    // leaves the group, so the next such line gets the next entry or none.
    std::optional<Entry> takeLoose(const EntryRecord::Values &values)
    {
        const auto it = loose.find(looseKey(values));
        if (it == loose.end() || it->isEmpty())
            return std::nullopt;
        return it->takeFirst();
    }
};

// Loads every entry of one month table, reading the stored columns rather than the shown ones.
// Each full key is counted and each entry is grouped by loose key. The planner calls this once per
// month, on the first line that falls in that month.
MonthEntries monthEntries(const QString &connection, const QString &table)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(
        QStringLiteral("SELECT %1 FROM %2").arg(MonthTable::list(MonthTable::stored()), LedgerDatabase::quoted(table)));
    q.open();
    MonthEntries entries;
    const EntryReader reader(q);
    for (int r = 0; r < q.rowCount(); ++r) {
        Entry entry = reader.at(r);
        entry.monthTable = table;
        ++entries.exact[key(entry)];
        entries.loose[looseKey(entry)] << std::move(entry);
    }
    return entries;
}

QString likelyDuplicateReason(const Entry &match)
{
    return QCoreApplication::translate("CsvImport", "只有摘要不同於帳簿中的「%1」；勾選才會匯入。")
        .arg(EntryRecord::describe(match));
}

// True when any digit after the decimal point is not zero: "12.50" has cents, "12.00" does not.
bool hasCents(const Numbers::Decimal &d)
{
    return std::any_of(d.fraction.begin(), d.fraction.end(), [](QChar c) { return c != u'0'; });
}

// An empty cell, or one that reads as zero with no nonzero fraction digit ("0", "0.00"), holds no
// amount. "0.40" counts as an amount though it rounds to 0. Text that does not read as a number
// also counts as an amount.
bool isZeroOrEmpty(const QString &cell)
{
    const auto d = Numbers::readDecimal(cell);
    if (cell.isEmpty())
        return true;
    return d && Numbers::roundedInteger(*d) == QStringLiteral("0") && !hasCents(*d);
}

// A quantity is never rounded: "1.5" stays as written, for the entry check to refuse.
QString wholeQuantity(const QString &text)
{
    const auto d = Numbers::readDecimal(text.trimmed());
    // For example "3.00" becomes "3", while "1.5" and unreadable text come back unchanged and
    // untrimmed.
    return d && !hasCents(*d) ? Numbers::roundedInteger(*d) : text;
}

// The checked values of one record; throws Exception with the reason it is refused.
// The rule fields go into line when one is given.
EntryRecord::Values checkRecord(const QStringList &fields, const Options &options,
    const std::function<int(const QString &)> &summaryWidthOf, Line *line)
{
    const Columns &col = options.columns;
    // The record must reach the highest column any option names, withdrawal and deposit included;
    // unmapped ones are -1 and add nothing. Date in column 0 and amount in column 4 give needed 5.
    int needed = std::max(options.withdrawalColumn, options.depositColumn) + 1;
    for (int c : col)
        needed = std::max(needed, c + 1);
    if (fields.size() < needed)
        throw Exception(QCoreApplication::translate("CsvImport", "這一行只有 %1 欄，應有 %2 欄。").arg(fields.size()).arg(needed));
    // A mapped field is read as written, untrimmed; an unmapped one gives the fallback, such as
    // the default method or quantity "1".
    const auto value
        = [&](Field f, const QString &otherwise = QString()) { return col[f] >= 0 ? fields[col[f]] : otherwise; };

    const QString dateText = value(Date).trimmed();
    const QDate date = parseDate(dateText);
    if (!date.isValid())
        throw Exception(QCoreApplication::translate("CsvImport", "日期「%1」不是可讀的日期（例如 2026-12-17、2026/12/17 或 民國 115/12/17）。")
                            .arg(shortInput(dateText)));
    // Period decides which dates are allowed relative to today; its message is thrown as it
    // stands.
    if (const QString outside = Period::entryDateError(dateText, date, today()); !outside.isEmpty())
        throw Exception(outside);

    EntryRecord::Input input;
    input.date = TypedDate::iso(date);
    // Unguarded, so a cell exported with a protective apostrophe comes back as it was stored.
    input.name = Csv::unguardCell(value(Name));
    input.method = Csv::unguardCell(value(Method, options.method));
    // A name the file carries stands; rules name the rest.
    const bool named = !input.name.trimmed().isEmpty();
    QString subject;
    // The joined fields are built only when a Line wants them for display, or when rules must pick
    // a name; a first-pass record that names itself skips the join.
    if (line || (!named && !options.rules.isEmpty()))
        subject = fields.join(u' ');
    if (line) {
        line->ruleSubject = subject;
        // The hint is the summary, or the name when the summary is blank.
        line->ruleHint = value(Summary).trimmed().isEmpty() ? value(Name).trimmed() : value(Summary).trimmed();
    }
    // A rule is sought only for an unnamed record. It supplies the name, and it supplies the
    // method only when no Method column is mapped.
    const Rules::Rule *rule = named ? nullptr : Rules::match(options.rules, subject);
    if (rule) {
        input.name = rule->name;
        if (col[Method] < 0 && !rule->method.isEmpty())
            input.method = rule->method;
        if (line)
            line->rule = Rules::label(*rule);
    }
    input.quantity = wholeQuantity(value(Quantity, QStringLiteral("1")));
    input.summary = Csv::unguardCell(value(Summary));

    // The amount and, where the file says it, the type.
    QString amountCell = value(Amount);
    QString written = amountCell.trimmed(); // the bank's own figure, for the note
    std::optional<QString> typeByColumn;
    // With withdrawal or deposit columns, the column holding a nonzero amount sets both the amount
    // and the type. A row with both columns set is refused. A row with neither falls back to the
    // Amount column when one is mapped, with the type then decided below.
    if (options.withdrawalColumn >= 0 || options.depositColumn >= 0) {
        const auto cell = [&](int c) { return c >= 0 ? fields[c].trimmed() : QString(); };
        const QString out = cell(options.withdrawalColumn);
        const QString in = cell(options.depositColumn);
        const bool hasOut = !isZeroOrEmpty(out);
        const bool hasIn = !isZeroOrEmpty(in);
        if (hasOut && hasIn)
            throw Exception(QCoreApplication::translate("CsvImport", "支出金額「%1」和存入金額「%2」都有數字，無法判斷是支出還是收入。").arg(shortInput(out), shortInput(in)));
        if (hasOut || hasIn) {
            typeByColumn = hasOut ? kExpense : kIncome;
            amountCell = hasOut ? out : in;
            written = amountCell;
            // A bank that writes withdrawals with a minus sign means the same amount.
            if (amountCell.startsWith(u'-') || amountCell.startsWith(u'－'))
                amountCell.remove(0, 1);
        } else if (col[Amount] < 0) {
            throw Exception(QCoreApplication::translate("CsvImport", "支出金額和存入金額都是空的。"));
        }
    }
    const std::optional<Numbers::Decimal> decimal = Numbers::readDecimal(amountCell.trimmed());
    // Rounded to a whole number; text that is not a number passes through unchanged.
    input.amount = plainNumber(amountCell);
    if (decimal && hasCents(*decimal)) {
        // Whole dollars only; the bank's own figure stays with the entry.
        const QString note = QCoreApplication::translate("CsvImport", "原金額 %1").arg(written);
        // The note is appended after a full-width semicolon when the file already has a summary,
        // and stands alone otherwise.
        input.summary = input.summary.isEmpty() ? note : input.summary + QStringLiteral("；") + note;
    }
    // The type comes from the first source that applies, in this order: the withdrawal or deposit
    // columns, then a mapped Type column (which must hold exactly 收入 or 支出 after trimming), then
    // the sign rule, then the fixed all-expense or all-income rule.
    if (typeByColumn) {
        input.type = *typeByColumn;
    } else if (col[Type] >= 0) {
        input.type = value(Type).trimmed();
        if (input.type != kIncome && input.type != kExpense)
            throw Exception(QCoreApplication::translate("CsvImport", "帳目類型必須是「收入」或「支出」，「%1」不是。").arg(shortInput(input.type)));
    } else if (options.typeRule == TypeRule::BySign) {
        // The sign as written: -0.40 is an expense, though it rounds to 0.
        const bool negative = decimal ? decimal->negative : input.amount.startsWith(u'-');
        input.type = negative ? kExpense : kIncome;
        if (input.amount.startsWith(u'-'))
            input.amount.remove(0, 1);
    } else {
        input.type = options.typeRule == TypeRule::AllExpense ? kExpense : kIncome;
    }
    // Without a Name column and without a rule, the name is the generic other-expense or
    // other-income one for the type; a mapped but blank Name column is not replaced here.
    if (col[Name] < 0 && !rule)
        input.name = input.type == kExpense ? kOtherExpense : kOtherIncome;

    if (const QString missing = EntryRecord::missingField(input); !missing.isEmpty())
        throw Exception(missing + QCoreApplication::translate("CsvImport", "。"));
    // The summary width comes from the month the date falls in; in the first pass the callback
    // also records it for the rebuilt Line.
    const EntryRecord::Values values = EntryRecord::check(input, summaryWidthOf(LedgerDatabase::monthTableName(date)));
    // A Total column is only compared, never stored. After rounding, it must equal the total that
    // check computed; for example, 30 against amount 10 × quantity 3.
    if (col[Total] >= 0) {
        const QString total = plainNumber(value(Total));
        if (total != QString::number(values.total))
            throw Exception(QCoreApplication::translate("CsvImport", "總計「%1」不等於單價 × 數量（%2）。")
                                .arg(shortInput(total))
                                .arg(values.total));
    }
    return values;
}
}

Columns noColumns()
{
    // -1 marks a field that has no column.
    Columns c;
    c.fill(-1);
    return c;
}

QString fieldName(Field field)
{
    return CsvExport::columns().value(field);
}

// Maps every field to the column whose header is the exported name. A header that lacks any one of
// them gives no mapping; a name that appears twice maps to its first column.
std::optional<Columns> ownColumns(const QStringList &header)
{
    Columns c = noColumns();
    for (int f = 0; f < FieldCount; ++f) {
        c[f] = int(header.indexOf(fieldName(Field(f))));
        if (c[f] < 0)
            return std::nullopt;
    }
    return c;
}

QString missingColumn(const Options &options)
{
    // Date is always required. Amount is required only when neither a withdrawal nor a deposit
    // column is set.
    for (Field f : { Date, Amount }) {
        if (f == Amount && (options.withdrawalColumn >= 0 || options.depositColumn >= 0))
            continue;
        if (options.columns[f] < 0)
            return QCoreApplication::translate("CsvImport", "請指定「%1」在哪一欄。").arg(shownText(fieldName(f)));
    }
    return {};
}

QDate parseDate(const QString &text)
{
    return TypedDate::read(text);
}

QString plainNumber(const QString &text)
{
    const auto d = Numbers::readDecimal(text.trimmed());
    // Unreadable text is returned as given, untrimmed.
    return d ? Numbers::roundedInteger(*d) : text;
}

QString typeRuleWarning(const Plan &plan, const Options &options)
{
    // The warning applies only when the sign alone decides the type. It appears when at least two
    // lines are new or duplicate and every accepted line has the same type.
    if (options.columns[Type] >= 0 || options.withdrawalColumn >= 0 || options.depositColumn >= 0
        || options.typeRule != TypeRule::BySign)
        return {};
    const int lines = plan.count(Outcome::Add) + plan.count(Outcome::Duplicate);
    if (lines < 2 || plan.types.size() != 1)
        return {};
    return *plan.types.begin() == kIncome
        ? QCoreApplication::translate("CsvImport", "注意：依「負數為支出」的規則，每一筆都成為收入。如果檔案裡的支出沒有負號，"
             "請改選「全部為支出」，或指定支出金額欄和存入金額欄。")
        : QCoreApplication::translate("CsvImport", "注意：依「負數為支出」的規則，每一筆都成為支出。如果這不對，"
             "請改選其他規則，或指定支出金額欄和存入金額欄。");
}

std::function<int(const QString &)> summaryWidths(const QString &connection, const QStringList &tables)
{
    // A caching lookup: each existing table's width is read once and then served from the captured
    // hash, which is why the lambda is mutable.
    return [connection, tables, widths = QHash<QString, int>()](const QString &table) mutable {
        auto it = widths.find(table);
        if (it == widths.end())
            // A month the import creates gets the width of every table after the first.
            it = widths.insert(table,
                tables.contains(table) ? LedgerDatabase::summaryWidth(connection, table)
                                       : LedgerDatabase::kLaterSummaryWidth);
        return *it;
    };
}

QStringList Plan::months(bool withDuplicates) const
{
    // The months to write: those of new lines and other choosable lines always. Duplicate months
    // are added only with withDuplicates, or once the user has made any choice, since a choice may
    // pick a duplicate.
    QSet<QString> months = addMonths;
    months.unite(heldMonths);
    if (withDuplicates || !choices.isEmpty())
        months.unite(duplicateMonths);
    QStringList sorted(months.begin(), months.end());
    sorted.sort();
    return sorted;
}

void Plan::add(Line line)
{
    // Whole lines must all come before any marks, because Lines indexes m_whole first and the
    // marks after it.
    Q_ASSERT(lines.m_marks.isEmpty());
    ++counts[int(line.outcome)];
    if (line.outcome != Outcome::Refused && line.outcome != Outcome::Skipped) {
        if (!line.monthTable.isEmpty())
            (line.outcome == Outcome::Add                ? addMonths
                    : line.outcome == Outcome::Duplicate ? duplicateMonths
                                                         : heldMonths)
                .insert(line.monthTable);
        if (!line.values.type.isEmpty())
            types.insert(line.values.type);
    }
    lines.m_whole << std::move(line);
}

namespace {
bool chosenByDefault(Outcome outcome, bool withDuplicates)
{
    // New lines are chosen unless the user unchecks them; duplicates are chosen only with
    // withDuplicates; likely duplicates only when chosen by hand.
    return outcome == Outcome::Add || (outcome == Outcome::Duplicate && withDuplicates);
}
}

bool Plan::choosable(qsizetype index) const
{
    const Outcome outcome = lines.outcome(index);
    return outcome != Outcome::Refused && outcome != Outcome::Skipped;
}

bool Plan::chosen(qsizetype index, bool withDuplicates) const
{
    if (!choosable(index))
        return false;
    // An explicit choice wins; otherwise the outcome's default applies.
    return choices.value(index, chosenByDefault(lines.outcome(index), withDuplicates));
}

void Plan::choose(qsizetype index, bool chosen)
{
    // choose never stores a choice for an out-of-range index or for a refused or skipped line.
    if (index < 0 || index >= lines.size() || !choosable(index))
        return;
    choices.insert(index, chosen);
}

int Plan::chosenCount(bool withDuplicates) const
{
    // Starts from the default count and corrects it for each choice that differs from its default.
    // Unchecking one of 10 new lines gives 9; then checking one likely duplicate gives 10.
    int n = count(Outcome::Add) + (withDuplicates ? count(Outcome::Duplicate) : 0);
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        if (it.value() != chosenByDefault(lines.outcome(it.key()), withDuplicates))
            n += it.value() ? 1 : -1;
    return n;
}

// Lines are made here; a line's values are read again from the text by Lines.
class PlanMaker {
public:
    static Plan make(const QString &connection, const QString &text, const Options &options,
        const Progress &progress, const QList<int> &recordLines);
    static Line line(const Lines &lines, qsizetype index);
};

namespace {
// How many lines between two calls of the progress function.
constexpr int kProgressStep = 1024;
}

Plan PlanMaker::make(const QString &connection, const QString &text, const Options &options,
    const Progress &progress, const QList<int> &recordLines)
{
    if (const QString missing = missingColumn(options); !missing.isEmpty())
        throw Exception(missing);

    Plan p;
    Lines &lines = p.lines;
    lines.m_text = text;
    lines.m_options = options;
    const QStringList tables = LedgerDatabase::tableList(connection);
    const auto widthOf = summaryWidths(connection, tables);
    // Kept with the lines, which are checked again when read.
    const auto summaryWidthOf
        = [&](const QString &table) { return lines.m_summaryWidths[table] = widthOf(table); };
    QHash<QString, MonthEntries> existing;

    // Progress is measured in characters of text, not records; a callback that returns false
    // aborts with Cancelled.
    const auto goOn = [&](qint64 done) {
        if (progress && !progress(done, text.size()))
            throw Cancelled(QCoreApplication::translate("CsvImport", "已停止檢查檔案。"));
    };
    goOn(0);
    Csv::Reader reader(text);
    Csv::Record record;
    // Records are indexed from 0, header included, so recordLines, which holds one line per
    // record, is indexed the same way.
    for (qsizetype index = 0; reader.next(record); ++index) {
        if (index > 0 && index % kProgressStep == 0)
            goOn(reader.position());
        if (index == 0 && options.hasHeader)
            continue;
        // The line shown is the record's own line for raw text, or the caller's line when the
        // records overload rebuilt the text.
        Lines::Mark mark { record.offset, recordLines.isEmpty() ? record.line : recordLines.value(index),
            Outcome::Refused };
        EntryRecord::Values values;
        try {
            // The reason is dropped here; PlanMaker::line checks again and gives it.
            values = checkRecord(record.fields, options, summaryWidthOf, nullptr);
        } catch (const Exception &) {
            lines.m_marks << mark;
            ++p.counts[int(Outcome::Refused)];
            continue;
        }
        const QString monthTable = LedgerDatabase::monthTableName(QDate::fromString(values.date, Qt::ISODate));
        mark.outcome = Outcome::Add;
        // Only existing tables are searched: every line of a month the import would create is new.
        // Each table is loaded on its first line and kept.
        if (tables.contains(monthTable)) {
            auto it = existing.find(monthTable);
            if (it == existing.end())
                it = existing.insert(monthTable, monthEntries(connection, monthTable));
            if (it->takeExact(values)) {
                mark.outcome = Outcome::Duplicate;
            } else if (std::optional<Entry> match = it->takeLoose(values)) {
                mark.outcome = Outcome::LikelyDuplicate;
                // Keyed by this mark's index, which is the size of m_marks before the append
                // below.
                lines.m_matches.insert(lines.m_marks.size(), std::move(*match));
            }
        }
        (mark.outcome == Outcome::Add                ? p.addMonths
                : mark.outcome == Outcome::Duplicate ? p.duplicateMonths
                                                     : p.heldMonths)
            .insert(monthTable);
        p.types.insert(values.type);
        ++p.counts[int(mark.outcome)];
        lines.m_marks << mark;
    }
    // A final report at full length; its result is ignored because the work is done.
    if (progress)
        progress(text.size(), text.size());
    return p;
}

Line PlanMaker::line(const Lines &lines, qsizetype index)
{
    const Lines::Mark &mark = lines.m_marks[index];
    // Starts at the record's offset with its line number, so lines counted inside a quoted field
    // stay right; only this one record is read.
    Csv::Reader reader(lines.m_text, mark.offset, mark.line);
    Csv::Record record;
    reader.next(record);
    Line line;
    line.line = mark.line;
    line.outcome = mark.outcome;
    line.source = record.fields;
    // Widths from the first pass; a month not seen then gets the width that write gives new month
    // tables.
    const auto summaryWidthOf = [&](const QString &table) {
        return lines.m_summaryWidths.value(table, LedgerDatabase::kLaterSummaryWidth);
    };
    try {
        // Passing the line also fills in the rule fields, which the first pass skipped.
        line.values = checkRecord(record.fields, lines.m_options, summaryWidthOf, &line);
        line.monthTable = LedgerDatabase::monthTableName(QDate::fromString(line.values.date, Qt::ISODate));
    } catch (const Exception &e) {
        line.reason = e.message();
    }
    // A likely duplicate has valid values and still gets a reason, naming the entry it resembles.
    if (const auto match = lines.m_matches.constFind(index); match != lines.m_matches.constEnd())
        line.reason = likelyDuplicateReason(*match);
    return line;
}

Line Lines::operator[](qsizetype index) const
{
    // Whole lines added by Plan::add come first; later indexes are rebuilt from marks.
    if (index < m_whole.size())
        return m_whole[index];
    return PlanMaker::line(*this, index - m_whole.size());
}

Outcome Lines::outcome(qsizetype index) const
{
    return index < m_whole.size() ? m_whole[index].outcome : m_marks[index - m_whole.size()].outcome;
}

Plan plan(const QString &connection, const QString &text, const Options &options, const Progress &progress)
{
    return PlanMaker::make(connection, text, options, progress, {});
}

Plan plan(const QString &connection, const QList<Csv::Record> &records, const Options &options)
{
    QString text;
    QList<int> recordLines;
    for (const Csv::Record &record : records) {
        // One empty field would be written as a blank line, which is no record.
        text += record.fields.size() == 1 && record.fields[0].isEmpty() ? QStringLiteral("\"\"\r\n")
                                                                         : Csv::record(record.fields);
        // Kept so each line is shown at its place in the source, not in this rebuilt text.
        recordLines << record.line;
    }
    return PlanMaker::make(connection, text, options, {}, recordLines);
}

void ensureInvoiceTable(WriteTransaction &transaction)
{
    // The invoice number is the primary key, so a second row for the same invoice is refused by
    // the table itself.
    execStatement(transaction.connection(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (發票號碼 TEXT PRIMARY KEY, 月份 TEXT NOT NULL, ID INTEGER, "
                       "匯入時間 TEXT NOT NULL)")
            .arg(LedgerDatabase::quoted(kInvoiceTable)));
}

QSet<QString> importedInvoices(const QString &connection)
{
    QSet<QString> numbers;
    if (!LedgerDatabase::tableExists(connection, kInvoiceTable))
        return numbers;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 發票號碼 FROM %1").arg(LedgerDatabase::quoted(kInvoiceTable)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        numbers << q.value(r, 0).toString();
    q.close();
    return numbers;
}

int write(WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress,
    const std::function<void(Written &&)> &each)
{
    const QString &connection = transaction.connection();
    // total is the chosen count, used for progress. looked counts the chosen lines seen and
    // written counts those inserted; the two differ when an invoice was already imported.
    const int total = plan.chosenCount(withDuplicates);
    const auto goOn = [&](int done) {
        if (progress && !progress(done, total))
            throw Cancelled(QCoreApplication::translate("CsvImport", "已取消匯入，沒有寫入任何資料。"));
    };
    // What is kept of each entry written holds the same few names, types,
    // methods, dates and months on most lines: each kept once.
    QSet<QString> pool;
    // Swaps a string for an equal one already pooled, so through QString's implicit sharing the
    // Written items hold one copy of each repeated value.
    const auto shared = [&pool](QString &text) {
        const auto it = pool.constFind(text);
        if (it == pool.constEnd())
            pool.insert(text);
        else
            text = *it;
    };
    int written = 0;
    int looked = 0;
    {
        // One prepared statement per month: a million lines write in seconds.
        std::map<QString, std::unique_ptr<EntryRecord::Inserter>> inserters;
        bool invoiceTableReady = false;
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        for (qsizetype i = 0; i < plan.lines.size(); ++i) {
            if (!plan.chosen(i, withDuplicates))
                continue;
            // Progress is checked on the first chosen line and then every 1024.
            if (looked++ % kProgressStep == 0)
                goOn(written);
            const Line line = plan.lines[i];
            // The invoice row is claimed before the entry is inserted. When the insert reports no
            // row, the invoice is already there and the line is skipped. The ID is set after the
            // entry exists.
            if (!line.invoice.isEmpty()) {
                if (!invoiceTableReady) {
                    ensureInvoiceTable(transaction);
                    invoiceTableReady = true;
                }
                // Another copy may have imported the same invoice since the preview.
                if (execStatement(connection,
                        QStringLiteral("INSERT OR IGNORE INTO %1 (發票號碼, 月份, 匯入時間) VALUES (?, ?, ?)")
                            .arg(LedgerDatabase::quoted(kInvoiceTable)),
                        { line.invoice, line.monthTable, now })
                    == 0)
                    continue;
            }
            if (line.monthTable.isEmpty())
                // A line read again from the same text fails the same checks again: never.
                throw Exception(line.reason);
            auto it = inserters.find(line.monthTable);
            if (it == inserters.end()) {
                // The month table is ensured only on the first line of that month in this write,
                // with the width for months the import makes.
                LedgerDatabase::ensureMonthTable(transaction, line.monthTable, LedgerDatabase::kLaterSummaryWidth);
                it = inserters
                         .emplace(
                             line.monthTable, std::make_unique<EntryRecord::Inserter>(transaction, line.monthTable))
                         .first;
            }
            // Inserters live until the inner scope ends, before the final progress call.
            const qint64 id = it->second->insert(line.values);
            if (!line.invoice.isEmpty())
                execStatement(connection,
                    QStringLiteral("UPDATE %1 SET ID = ? WHERE 發票號碼 = ?").arg(LedgerDatabase::quoted(kInvoiceTable)),
                    { id, line.invoice });
            ++written;
            if (each) {
                // The import time is recorded only for lines with an invoice.
                Written w { line.monthTable, id, line.values, line.invoice, line.invoice.isEmpty() ? QString() : now };
                for (QString *text : { &w.monthTable, &w.values.name, &w.values.type, &w.values.method, &w.values.date })
                    shared(*text);
                each(std::move(w));
            }
        }
    }
    // A cancel here still throws, after every chosen row has been written in the transaction.
    goOn(total);
    return written;
}

QList<Written> write(WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress)
{
    QList<Written> written;
    // Collects every Written item; the callback form avoids holding them all for a large import.
    write(transaction, plan, withDuplicates, progress, [&](Written &&w) { written << std::move(w); });
    return written;
}

int apply(WriteTransaction &transaction, const Plan &plan, bool withDuplicates, const Progress &progress)
{
    // Writes without keeping anything of each entry.
    return write(transaction, plan, withDuplicates, progress, {});
}

}
