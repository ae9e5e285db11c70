// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/UndoStep.h"

#include "core/csv/CsvImport.h"
#include "core/ledger/EntryMove.h"
#include "core/recurring/RecurringEntries.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/ShownText.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <map>

namespace {

// Builds the short label for an entry from its name, as shownText renders it, and its total. The
// refusal clause and description() both use it.
QString entryLabel(const EntryRecord::Values &values)
{
    return QStringLiteral("%1 %2").arg(shownText(values.name)).arg(values.total);
}

QString entryClause(const EntryRecord::Values &values)
{
    // The stored date is ISO text. It is split into year, month and day only to fill the message
    // that names the entry whose row no longer matches.
    const QDate date = QDate::fromString(values.date, Qt::ISODate);
    return QCoreApplication::translate(
        "UndoStep", "%1 年 %2 月 %3 日的「%4」在那之後已在另一個視窗或執行中的個人記帳簿被修改或刪除")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(entryLabel(values));
}

// Numbers as base-128 digits, low first, the sign folded into the lowest bit:
// small amounts take one or two bytes.
void putNumber(QByteArray &out, qint64 n)
{
    // Zigzag mapping: 0→0, -1→1, 1→2, -2→3. For example, 150 becomes 300, which is written as the
    // two bytes 0xAC 0x02: the low seven bits 0x2C with the continuation bit set, then 300 >> 7 =
    // 2.
    quint64 z = (quint64(n) << 1) ^ quint64(n >> 63);
    // Every byte but the last has its high bit set, so the reader knows another seven bits follow.
    while (z >= 0x80) {
        out.append(char(z | 0x80));
        z >>= 7;
    }
    out.append(char(z));
}

qint64 takeNumber(const char *&p)
{
    quint64 z = 0;
    // Collects seven bits per byte, lowest first, until it reaches a byte without the high bit. On
    // return, p points just past the number, so the next field can be read from it.
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*p++);
        z |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    // Reverses the zigzag mapping. For example, 300 gives 150, and 3 gives 1 ^ -1 = -2.
    return qint64(z >> 1) ^ -qint64(z & 1);
}

// A text as its UTF-8 length plus one (0: a null text, which is written as NULL), then the bytes.
void putText(QByteArray &out, const QString &text)
{
    // A null text writes 0 and an empty text writes 1, so a NULL column comes back as a null
    // QString rather than an empty one.
    if (text.isNull()) {
        putNumber(out, 0);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    putNumber(out, utf8.size() + 1);
    out.append(utf8);
}

QString takeText(const char *&p)
{
    // A stored 0 gives -1 here and returns a null text. Otherwise p advances by the byte count
    // that putText wrote.
    const qint64 size = takeNumber(p) - 1;
    if (size < 0)
        return {};
    const char *start = p;
    p += size;
    return QString::fromUtf8(start, size);
}

// One statement prepared once and run for many rows.
class Statement {
public:
    Statement(const QString &connection, const QString &sql)
    {
        m_query.setConnectionName(connection);
        m_query.setSql(sql);
        m_query.keepPrepared();
    }
    // Replaces the bound values with this row's, in placeholder order, and runs the prepared
    // statement again.
    void run(const QVariantList &values)
    {
        m_query.setBindValues(values);
        m_query.execute();
    }
    // Read after an insert that passed a null ID, to learn which ID the row received.
    QVariant lastId() const { return m_query.lastInsertId(); }

private:
    SqlQuery m_query;
};

// The entries of a month table, packed, and where each is by ID; an ID held
// twice (a table made outside the program) counts as changed (-1).
struct Rows {
    PackedEntries values;
    // Maps an ID to its offset in values. A value of -1 means the ID is held by more than one row;
    // during apply it also means the ID is already taken.
    QHash<qint64, qsizetype> byId;
};

Rows entriesOf(const QString &connection, const QString &monthTable)
{
    Rows rows;
    // A month table that does not exist gives no rows, so every entry the step expects in it
    // counts as gone.
    if (!LedgerDatabase::tableExists(connection, monthTable))
        return rows;
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT ID, %1 FROM %2")
                 .arg(MonthTable::list(MonthTable::stored()), LedgerDatabase::quoted(monthTable)));
    q.open();
    const EntryReader reader(q);
    for (int r = 0; r < q.rowCount(); ++r) {
        const ::Entry entry = reader.at(r);
        // The second row with an ID sets its offset to -1. Any further row with that ID leaves it
        // at -1, so that entry can never match.
        if (rows.byId.contains(entry.id))
            rows.byId[entry.id] = -1;
        else
            rows.byId.insert(entry.id, rows.values.add(entry));
    }
    return rows;
}

// The outcome recorded for an occurrence, or an empty text.
QString recordedOutcome(const QString &connection, const UndoStep::Occurrence &o)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(QStringLiteral("SELECT 處理 FROM %1 WHERE 重複帳目 = ? AND 月份 = ?")
                 .arg(LedgerDatabase::quoted(RecurringEntries::kRecordTable)));
    q.addBindValue(o.series);
    q.addBindValue(o.month);
    q.open();
    // Having no record row gives an empty text, which apply treats as "not handled".
    return q.atEnd() ? QString() : q.fieldValue(QStringLiteral("處理")).toString();
}

bool invoiceRecorded(const QString &connection, const QString &number)
{
    SqlQuery q;
    q.setConnectionName(connection);
    q.setSql(
        QStringLiteral("SELECT 1 FROM %1 WHERE 發票號碼 = ?").arg(LedgerDatabase::quoted(CsvImport::kInvoiceTable)));
    q.addBindValue(number);
    q.open();
    return !q.atEnd();
}

void apply(WriteTransaction &transaction, UndoStep &step, bool forward)
{
    const QString &connection = transaction.connection();
    const bool undo = !forward;
    // Redo expects the values from before the change and writes the ones after it; undo does the
    // reverse. -1 on either side means the entry must not exist or must not be written.
    const auto expectedOf = [&](const UndoStep::Entry &e) { return forward ? e.before : e.after; };
    const auto targetOf = [&](const UndoStep::Entry &e) { return forward ? e.after : e.before; };

    // Everything is checked before anything is written.
    std::map<QString, Rows> tables;
    // Each distinct month table is read once, however many of the step's entries are in it.
    for (const UndoStep::Entry &e : step.entries)
        if (!tables.contains(e.monthTable))
            tables.emplace(e.monthTable, entriesOf(connection, e.monthTable));
    for (const UndoStep::Entry &e : step.entries) {
        if (expectedOf(e) < 0)
            continue;
        const EntryRecord::Values expected = step.values.at(expectedOf(e));
        const Rows &rows = tables[e.monthTable];
        // A missing ID and a duplicated ID both give -1 here, so the step is refused unless
        // exactly one row holds exactly the expected values.
        const qsizetype found = rows.byId.value(e.id, -1);
        if (found < 0 || !(rows.values.at(found) == expected))
            throw Exception(UndoSteps::refused(step, undo, entryClause(expected)));
    }
    if (!step.occurrences.isEmpty())
        RecurringEntries::ensureTables(transaction);
    for (const UndoStep::Occurrence &o : step.occurrences) {
        const QString outcome = recordedOutcome(connection, o);
        // Undo needs the record to still hold the outcome the step wrote. Redo needs no outcome
        // recorded for that series and month, since it is about to insert one.
        if (undo ? outcome != o.outcome : !outcome.isEmpty())
            throw Exception(UndoSteps::refused(step, undo,
                QCoreApplication::translate(
                    "UndoStep", "重複帳目在 %1 年 %2 月的那一次在那之後已在另一個視窗或執行中的個人記帳簿被處理或取消")
                    .arg(o.month.left(4), o.month.mid(4))));
    }
    if (!step.invoices.isEmpty())
        CsvImport::ensureInvoiceTable(transaction);
    // Only redo inserts invoice rows, so only redo can collide with a number imported meanwhile.
    // Undo deletes by number and needs no check.
    if (forward)
        for (const UndoStep::Invoice &i : step.invoices)
            if (invoiceRecorded(connection, i.number))
                throw Exception(UndoSteps::refused(step, undo,
                    QCoreApplication::translate("UndoStep", "發票 %1 在那之後已由另一個視窗或執行中的個人記帳簿匯入")
                        .arg(i.number)));

    // Holds each entry's ID after this run. It starts with the step's IDs and changes only where
    // an entry must come back under a new one.
    QList<qint64> ids;
    for (const UndoStep::Entry &e : step.entries)
        ids << e.id;
    std::map<QString, Statement> removers;
    std::map<QString, Statement> inserters;
    // All deletions run before any insert, so an ID freed by this step's own deletions counts as
    // free when an entry is put back.
    for (const UndoStep::Entry &e : step.entries) {
        if (expectedOf(e) < 0)
            continue;
        auto it = removers.find(e.monthTable);
        if (it == removers.end())
            it = removers
                     .try_emplace(e.monthTable, connection,
                         QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(LedgerDatabase::quoted(e.monthTable)))
                     .first;
        it->second.run({ e.id });
        // Removing the ID from the map marks it free for the inserts that follow.
        tables[e.monthTable].byId.remove(e.id);
    }
    for (qsizetype n = 0; n < step.entries.size(); ++n) {
        const UndoStep::Entry &e = step.entries[n];
        if (targetOf(e) < 0)
            continue;
        const EntryRecord::Values target = step.values.at(targetOf(e));
        auto &rows = tables[e.monthTable].byId;
        // An ID another entry holds meanwhile: the entry comes back under a new one.
        const bool free = !rows.contains(e.id);
        auto it = inserters.find(e.monthTable);
        if (it == inserters.end()) {
            // The table is created if needed before its first insert, since the table an entry
            // returns to may no longer exist.
            LedgerDatabase::ensureMonthTable(transaction, e.monthTable, LedgerDatabase::kLaterSummaryWidth);
            it = inserters
                     .try_emplace(e.monthTable, connection,
                         QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(LedgerDatabase::quoted(e.monthTable), MonthTable::list(MonthTable::stored())))
                     .first;
        }
        // A taken ID is replaced by a null ID, and the ID the row received is then read back
        // through lastId().
        it->second.run(
            QVariantList { free ? QVariant(e.id) : QVariant(QMetaType::fromType<qint64>()) } + target.storedValues());
        ids[n] = free ? e.id : it->second.lastId().toLongLong();
        // Marking the ID as taken means a later entry of the same step with the same ID gets a new
        // one instead of colliding.
        rows.insert(ids[n], -1); // taken now; its values are not looked at again
    }

    const QString invoiceTable = LedgerDatabase::quoted(CsvImport::kInvoiceTable);
    // Redo writes each invoice row with its entry's ID from ids, because the entry may have come
    // back under a new ID.
    for (const UndoStep::Invoice &i : step.invoices) {
        if (undo)
            execStatement(
                connection, QStringLiteral("DELETE FROM %1 WHERE 發票號碼 = ?").arg(invoiceTable), { i.number });
        else
            execStatement(connection,
                QStringLiteral("INSERT INTO %1 (發票號碼, 月份, ID, 匯入時間) VALUES (?, ?, ?, ?)").arg(invoiceTable),
                { i.number, i.monthTable, i.entry >= 0 ? QVariant(ids[i.entry]) : QVariant(), i.importedAt });
    }
    const QString recordTable = LedgerDatabase::quoted(RecurringEntries::kRecordTable);
    // An occurrence without an entry is recorded with an empty month-table text and a NULL entry
    // ID.
    for (const UndoStep::Occurrence &o : step.occurrences) {
        if (undo)
            execStatement(connection, QStringLiteral("DELETE FROM %1 WHERE 重複帳目 = ? AND 月份 = ?").arg(recordTable),
                { o.series, o.month });
        else
            execStatement(connection,
                QStringLiteral("INSERT INTO %1 (重複帳目, 月份, 處理, 月份資料表, 帳目ID) VALUES (?, ?, ?, ?, ?)")
                    .arg(recordTable),
                { o.series, o.month, o.outcome,
                    o.entry >= 0 ? QVariant(step.entries[o.entry].monthTable) : QVariant(QString()),
                    o.entry >= 0 ? QVariant(ids[o.entry]) : QVariant() });
    }
    removers.clear();
    inserters.clear();
    // References move from the row that was left to the row that was written. The "from" side
    // still uses the step's stored ID, because references still hold it; the "to" side uses the ID
    // just written.
    for (const UndoStep::Move &m : step.moves) {
        const qsizetype from = forward ? m.from : m.to;
        const qsizetype to = forward ? m.to : m.from;
        EntryMove::moveReferences(
            transaction, step.entries[from].monthTable, step.entries[from].id, step.entries[to].monthTable, ids[to]);
    }
    // The step's IDs are replaced only after every statement has run, so a throw earlier in apply
    // leaves the step as it was.
    for (qsizetype n = 0; n < step.entries.size(); ++n)
        step.entries[n].id = ids[n];
}

}

qsizetype PackedEntries::add(const EntryRecord::Values &values)
{
    // The offset is the buffer's size before writing. The field order here must match the order in
    // which at() reads them back.
    const qsizetype where = m_bytes.size();
    putText(m_bytes, values.name);
    putText(m_bytes, values.date);
    putText(m_bytes, values.type);
    putText(m_bytes, values.method);
    putNumber(m_bytes, values.amount);
    putNumber(m_bytes, values.quantity);
    putNumber(m_bytes, values.total);
    putText(m_bytes, values.summary);
    return where;
}

EntryRecord::Values PackedEntries::at(qsizetype where) const
{
    // where must be an offset that add() returned; reading from any other offset would misread the
    // fields.
    const char *p = m_bytes.constData() + where;
    EntryRecord::Values values;
    values.name = takeText(p);
    values.date = takeText(p);
    values.type = takeText(p);
    values.method = takeText(p);
    values.amount = takeNumber(p);
    values.quantity = takeNumber(p);
    values.total = takeNumber(p);
    values.summary = takeText(p);
    return values;
}

UndoStep UndoStep::ofEntry(Kind kind, const QString &monthTable, qint64 id,
    const std::optional<EntryRecord::Values> &before, const std::optional<EntryRecord::Values> &after)
{
    UndoStep step;
    step.kind = kind;
    step.add(monthTable, id, before, after);
    return step;
}

void UndoStep::add(const QString &monthTable, qint64 id, const std::optional<EntryRecord::Values> &before,
    const std::optional<EntryRecord::Values> &after)
{
    // Each side's values are packed only when present; an absent side is stored as -1.
    entries << Entry { monthTable, id, before ? values.add(*before) : -1, after ? values.add(*after) : -1 };
}

std::optional<EntryRecord::Values> UndoStep::before(const Entry &entry) const
{
    if (entry.before < 0)
        return std::nullopt;
    return values.at(entry.before);
}

std::optional<EntryRecord::Values> UndoStep::after(const Entry &entry) const
{
    if (entry.after < 0)
        return std::nullopt;
    return values.at(entry.after);
}

QString UndoStep::description() const
{
    switch (kind) {
    case Kind::New:
    case Kind::Edit:
    case Kind::Delete:
    case Kind::DateChange: {
        // A moved entry is two rows of the step, still one entry.
        const qsizetype count = entries.size() - moves.size();
        if (kind == Kind::Delete && count > 1)
            return QCoreApplication::translate("UndoStep", "刪除 %n 筆", nullptr, int(count));
        if (kind == Kind::DateChange && count > 1)
            return QCoreApplication::translate("UndoStep", "更改日期 %n 筆", nullptr, int(count));
        // With no entries, value(0) returns a default Entry whose sides are both -1, so the label
        // is empty.
        const Entry &e = entries.value(0);
        // Shows the values after the change, or the values before it when the step deleted the
        // entry.
        const auto shown = e.after >= 0 ? after(e) : before(e);
        const QString label = shown ? entryLabel(*shown) : QString();
        if (kind == Kind::New)
            return QCoreApplication::translate("UndoStep", "新增 %1").arg(label);
        if (kind == Kind::Edit)
            return QCoreApplication::translate("UndoStep", "修改 %1").arg(label);
        if (kind == Kind::DateChange)
            return QCoreApplication::translate("UndoStep", "更改日期 %1").arg(label);
        return QCoreApplication::translate("UndoStep", "刪除 %1").arg(label);
    }
    case Kind::CsvImport:
        return QCoreApplication::translate("UndoStep", "匯入 CSV %1 筆").arg(entries.size());
    case Kind::InvoiceImport:
        return QCoreApplication::translate("UndoStep", "匯入電子發票 %1 筆").arg(entries.size());
    case Kind::Recurring:
        // A recurring step with no entries only recorded skipped occurrences, so it counts those
        // instead.
        return entries.isEmpty() ? QCoreApplication::translate("UndoStep", "略過重複帳目 %1 筆").arg(occurrences.size())
                                 : QCoreApplication::translate("UndoStep", "寫入重複帳目 %1 筆").arg(entries.size());
    case Kind::CategoryLists:
        return QCoreApplication::translate("UndoStep", "變更類別清單");
    case Kind::Sync:
        return QCoreApplication::translate("UndoStep", "同步收到 %n 筆", nullptr, int(entries.size()));
    }
    return {};
}

namespace UndoSteps {

void undo(WriteTransaction &transaction, UndoStep &step)
{
    apply(transaction, step, false);
}

void redo(WriteTransaction &transaction, UndoStep &step)
{
    apply(transaction, step, true);
}

QString refused(const UndoStep &step, bool undo, const QString &what)
{
    // The step's description names what was refused, and what says which row or record changed
    // since.
    return QCoreApplication::translate("UndoStep", "無法%1「%2」：%3。為免蓋掉那邊的變更，沒有變更任何資料。")
        .arg(undo ? QCoreApplication::translate("UndoStep", "復原") : QCoreApplication::translate("UndoStep", "重做"),
            step.description(), what);
}

}
