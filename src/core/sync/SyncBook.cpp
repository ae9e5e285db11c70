// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sync/SyncBook.h"

#include "core/ledger/ChangeLog.h"
#include "core/ledger/EntryRecord.h"
#include "core/ledger/RecordValues.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace SyncBook {

namespace {
using LedgerDatabase::quoted;
using SyncRecord::Record;

// Where an entry row lives: its month table and its ID there, looked up by the row's sync
// identity.
struct Place {
    QString table;
    qint64 id = 0;
};

// Returns at once unless the transaction's firstTime check on kVersions passes. Otherwise the
// CREATE TABLE IF NOT EXISTS statements leave any table that already exists untouched.
void ensureTables(WriteTransaction &t)
{
    if (!t.firstTime(kVersions))
        return;
    const QString &c = t.connection();
    // One row per synced identity holds the encoded version list and the kind. 之後 holds the shown
    // values, NULL for a deletion, so conflicts() and reconcile() can read them without decoding
    // the list.
    execStatement(c,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (識別 TEXT PRIMARY KEY, 種類 TEXT NOT NULL, 版本 BLOB NOT NULL, 之後 TEXT)")
            .arg(quoted(kVersions)));
    // A batch file applied here is keyed by computer, batch number and checksum. A file that
    // reappears under the same number with a different checksum is therefore a new key and is read
    // again.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (電腦 TEXT NOT NULL, 批次 INTEGER NOT NULL, 核對 TEXT NOT NULL, "
                       "PRIMARY KEY (電腦, 批次, 核對))")
            .arg(quoted(kRead)));
    // Every batch this computer wrote, kept whole so that a file missing from the folder can be
    // written again by send.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (批次 INTEGER PRIMARY KEY, 內容 BLOB NOT NULL)")
            .arg(quoted(kSent)));
    // Losing versions, listed for the user. AUTOINCREMENT keeps 序號 from being reused after a
    // dismiss, so a number the user was shown never comes to name another conflict.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (序號 INTEGER PRIMARY KEY AUTOINCREMENT, 種類 TEXT NOT NULL, "
                       "識別 TEXT NOT NULL, 之後 TEXT, 時鐘 INTEGER NOT NULL, 電腦 TEXT NOT NULL, 時間 TEXT NOT NULL)")
            .arg(quoted(kConflicts)));
    // Named counters: "sent" is the last change record number already synced and "clock" the
    // highest stamp seen from any computer.
    execStatement(c,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (鍵 TEXT PRIMARY KEY, 值 INTEGER NOT NULL)")
            .arg(quoted(kProgress)));
}

// A key never set reads as 0 through coalesce. A first sync therefore sends every change record
// and starts its clock from 0.
qint64 progress(const QString &connection, const QString &key)
{
    return LedgerDatabase::firstRow(connection,
        QStringLiteral("SELECT coalesce((SELECT 值 FROM %1 WHERE 鍵 = '%2'), 0)").arg(quoted(kProgress), key))
        .value(0)
        .toLongLong();
}

// The key is the primary key, so INSERT OR REPLACE overwrites the earlier value instead of adding
// a row.
void setProgress(WriteTransaction &t, const QString &key, qint64 value)
{
    execStatement(t.connection(),
        QStringLiteral("INSERT OR REPLACE INTO %1 (鍵, 值) VALUES (?, ?)").arg(quoted(kProgress)), { key, value });
}

// UTC with milliseconds, the same form that conflicts() parses back with Qt::ISODateWithMs.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// An empty text becomes a NULL of string type, so a deletion's empty values are stored as SQL NULL
// rather than as an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// The book's rows as the sync sees them, loaded once per sync.
class Book {
public:
    // Runs ensureTables first because m_put's statement and versions() both need kVersions. m_put
    // is prepared once and reused by every put of this Book.
    Book(WriteTransaction &transaction, Outcome &outcome)
        : m_t(transaction), m_c(transaction.connection()), m_out(outcome)
    {
        ensureTables(transaction);
        m_get.setConnectionName(m_c);
        m_put.setConnectionName(m_c);
        m_put.setSql(QStringLiteral("INSERT OR REPLACE INTO %1 (識別, 種類, 版本, 之後) VALUES (?, ?, ?, ?)")
                         .arg(quoted(kVersions)));
        m_put.keepPrepared();
        // The month tables known at start. changeEntry adds any table it creates, so sameUnsynced
        // and the next entry for the same month see it.
        m_tables = LedgerDatabase::monthTables(LedgerDatabase::tableList(m_c));
    }

    // The row's versions synced so far; none for a row never synced.
    const SyncRecord::Versions *versions(const QString &identity)
    {
        // A cache miss queries kVersions once. An identity with no stored row is cached as empty
        // Versions, so each identity is read from the table at most once per Book.
        auto it = m_versions.find(identity);
        if (it == m_versions.end()) {
            m_get.setSql(QStringLiteral("SELECT 版本 FROM %1 WHERE 識別 = ?").arg(quoted(kVersions)));
            m_get.addBindValue(identity);
            m_get.open();
            it = m_versions.insert(identity,
                m_get.atEnd() ? SyncRecord::Versions {}
                              : SyncRecord::Versions::decode(m_get.value(0, 0).toByteArray()));
        }
        // An empty record list means the row was never synced and is reported as nullptr. The
        // pointer points into m_versions, so it holds only until a later versions() or put()
        // inserts into the hash.
        return it->records.isEmpty() ? nullptr : &*it;
    }

    void put(const QString &kind, const QString &identity, const SyncRecord::Versions &versions)
    {
        // The cache and the table are written together, so a later versions() for this identity
        // sees the new list. 之後 gets the shown version's values.
        m_versions.insert(identity, versions);
        m_put.setBindValues({ identity, kind, versions.encode(), textOrNull(versions.shown()->after) });
        m_put.execute();
    }

    // The losing version is stored with the time it was found and counted in the outcome's
    // conflicts.
    void addConflict(const Record &loser)
    {
        execStatement(m_c,
            QStringLiteral("INSERT INTO %1 (種類, 識別, 之後, 時鐘, 電腦, 時間) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(quoted(kConflicts)),
            { loser.kind, loser.identity, textOrNull(loser.after), loser.stamp, loser.computer, now() });
        ++m_out.conflicts;
    }

    // Makes the row hold the values (none: no row), with its change record.
    void change(const QString &kind, const QString &identity, const QString &after, bool adoptSame)
    {
        // Kinds other than entry, budget and rule fall through and change nothing.
        if (kind == ChangeLog::kEntry)
            changeEntry(identity, after, adoptSame);
        else if (kind == ChangeLog::kBudget)
            changeBudget(identity, after);
        else if (kind == ChangeLog::kRule)
            changeRule(identity, after);
    }

private:
    // The identity-to-row map is read once per Book. A book without the identities table starts
    // with no places, and placeEntry adds each row it places.
    void loadPlaces()
    {
        if (m_placesLoaded)
            return;
        m_placesLoaded = true;
        if (!LedgerDatabase::tableExists(m_c, ChangeLog::kIdentities))
            return;
        SqlQuery q;
        q.setConnectionName(m_c);
        q.setSql(QStringLiteral("SELECT 識別, 資料表, ID FROM %1").arg(quoted(ChangeLog::kIdentities)));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            m_places.insert(q.value(r, 0).toString(), Place { q.value(r, 1).toString(), q.value(r, 2).toLongLong() });
    }

    void placeEntry(const QString &identity, const QString &table, qint64 id)
    {
        // Whatever identity the row had (a merged book's own entry) gives way to the one that came in.
        ChangeLog::identity(m_t, table, id);
        // Any other row still holding the incoming identity loses it first, so one identity names
        // one row. Then the target row, given an identity by the call above if it had none, takes
        // the incoming one over.
        execStatement(
            m_c, QStringLiteral("DELETE FROM %1 WHERE 識別 = ?").arg(quoted(ChangeLog::kIdentities)), { identity });
        execStatement(m_c,
            QStringLiteral("UPDATE %1 SET 識別 = ? WHERE 資料表 = ? AND ID = ?").arg(quoted(ChangeLog::kIdentities)),
            { identity, table, id });
        // Keeps the cached place in step with the identities table for later records of this sync.
        m_places.insert(identity, Place { table, id });
    }

    // An entry of the table equal in every value (the import's duplicate rule)
    // that was never synced: a merged book's own copy of the same entry.
    qint64 sameUnsynced(const QString &table, const Entry &e)
    {
        // A month table that does not exist yet has no entries. 0 stands for no match, which the
        // caller's if reads as false.
        if (!m_tables.contains(table))
            return 0;
        SqlQuery q;
        q.setConnectionName(m_c);
        // Date and total narrow the candidates in SQL. Full equality and the never-synced test
        // then run on each candidate in ID order, so the lowest matching ID wins.
        q.setSql(QStringLiteral("SELECT ID FROM %1 WHERE 日期 = ? AND 總計 = ? ORDER BY ID").arg(quoted(table)));
        q.setBindValues({ e.date, e.total });
        q.open();
        for (int r = 0; r < q.rowCount(); ++r) {
            const qint64 id = q.value(r, 0).toLongLong();
            if (EntryRecord::read(m_c, table, id) == e && !versions(ChangeLog::identity(m_t, table, id)))
                return id;
        }
        return 0;
    }

    void changeEntry(const QString &identity, const QString &after, bool adoptSame)
    {
        loadPlaces();
        // Empty values mean the version that won is a deletion.
        const std::optional<Entry> values
            = after.isEmpty() ? std::nullopt : std::optional(RecordValues::entryFrom(after));
        const auto it = m_places.constFind(identity);
        std::optional<Place> was;
        std::optional<Entry> before;
        // A place whose row cannot be read counts as no row. A deletion of it is then a no-op, and
        // new values are inserted fresh.
        if (it != m_places.constEnd() && (before = EntryRecord::read(m_c, it->table, it->id)))
            was = *it;
        if (!values) {
            if (!was)
                return;
            // The before JSON must be read before remove, while the row still exists. The change
            // record gets it and the undo step gets the old values.
            const QString beforeJson = ChangeLog::entryValues(m_t, was->table, was->id);
            EntryRecord::remove(m_t, was->table, was->id);
            ChangeLog::entryChanged(m_t, was->table, was->id, beforeJson);
            m_out.step.add(was->table, was->id, before, std::nullopt);
            m_out.monthTables << was->table;
            return;
        }
        // The entry's date picks its month table, so a changed date moves the entry to another
        // table.
        const QString table = LedgerDatabase::monthTableName(QDate::fromString(values->date, Qt::ISODate));
        if (was && was->table == table) {
            // Same table with identical values: the row, the change log and the undo step are all
            // left untouched.
            if (*before == *values)
                return;
            const QString beforeJson = ChangeLog::entryValues(m_t, table, was->id);
            EntryRecord::update(m_t, table, was->id, *values);
            ChangeLog::entryChanged(m_t, table, was->id, beforeJson);
            m_out.step.add(table, was->id, before, values);
            m_out.monthTables << table;
            return;
        }
        QString beforeJson;
        // Moving between tables: the old row is removed and its before JSON is carried to the new
        // row's change record below. The log therefore shows one change, while the undo step
        // records both the removal and the insert.
        if (was) {
            beforeJson = ChangeLog::entryValues(m_t, was->table, was->id);
            EntryRecord::remove(m_t, was->table, was->id);
            m_out.step.add(was->table, was->id, before, std::nullopt);
            m_out.monthTables << was->table;
        }
        // A month table first made by the sync is created with kLaterSummaryWidth. It is flagged
        // in the outcome so the caller learns a table was added.
        if (!m_tables.contains(table)) {
            LedgerDatabase::ensureMonthTable(m_t, table, LedgerDatabase::kLaterSummaryWidth);
            m_tables << table;
            m_out.madeMonthTables = true;
        }
        // Only when merging, and only for an identity with no row here. An equal, never-synced
        // entry takes the incoming identity instead of a second insert, with no change record or
        // undo step, because its values stay the same.
        if (const qint64 same = adoptSame && !was ? sameUnsynced(table, *values) : 0) {
            placeEntry(identity, table, same);
            return;
        }
        const qint64 id = EntryRecord::insert(m_t, table, *values);
        placeEntry(identity, table, id);
        ChangeLog::entryChanged(m_t, table, id, beforeJson);
        m_out.step.add(table, id, std::nullopt, values);
        m_out.monthTables << table;
    }

    void changeBudget(const QString &key, const QString &after)
    {
        // The key must equal what budgetKey derives from the values themselves. A mismatch throws,
        // and receive catches it, reports the record and skips it.
        const Budgets::Setting s = RecordValues::budgetFrom(key, after);
        if (RecordValues::budgetKey(s) != key)
            throw Exception(QCoreApplication::translate("Sync", "預算的識別與內容不符"));
        // Any setting with the same key becomes the before value; was stays empty when none
        // matches.
        std::optional<Budgets::Setting> was;
        for (const Budgets::Setting &b : Budgets::settings(m_c))
            if (RecordValues::budgetKey(b) == key)
                was = b;
        const QString before = RecordValues::budgetJson(was);
        Budgets::write(m_t, { s });
        ChangeLog::changed(m_t, ChangeLog::kBudget, key, before, RecordValues::budgetJson(s));
        m_out.budgets = true;
    }

    void changeRule(const QString &text, const QString &after)
    {
        // No rule means a deletion. A rule that is present must have trimmed text equal to its
        // identity, or the record is refused.
        const std::optional<Rules::Rule> rule = RecordValues::ruleFrom(after);
        if (rule && rule->text.trimmed() != text)
            throw Exception(QCoreApplication::translate("Sync", "規則的識別與內容不符"));
        QList<Rules::Rule> rules = Rules::load(m_c);
        std::optional<Rules::Rule> was;
        // Walks backward so takeAt leaves the unvisited indexes valid. Every rule with that
        // trimmed text is taken out, and was ends as the earliest of them in list order.
        for (qsizetype i = rules.size() - 1; i >= 0; --i)
            if (rules[i].text.trimmed() == text)
                was = rules.takeAt(i);
        // A surviving rule is handed to Rules::put. A deleted one is removed by saving the list
        // that no longer holds it.
        if (rule)
            Rules::put(m_t, *rule);
        else
            Rules::save(m_t, rules);
        ChangeLog::changed(m_t, ChangeLog::kRule, text, RecordValues::ruleJson(was), RecordValues::ruleJson(rule));
        m_out.rules = true;
    }

    WriteTransaction &m_t;
    QString m_c;
    Outcome &m_out;
    // Cache behind versions(); put writes through it, so both stay in step within one sync.
    QHash<QString, SyncRecord::Versions> m_versions;
    SqlQuery m_get;
    QHash<QString, Place> m_places;
    bool m_placesLoaded = false;
    QStringList m_tables;
    SqlQuery m_put;
};

// Only entries, budgets and rules travel between computers; other change-record kinds stay local.
bool isSynced(const QString &kind)
{
    return kind == ChangeLog::kEntry || kind == ChangeLog::kBudget || kind == ChangeLog::kRule;
}

// Wall-clock milliseconds, but always at least one above the last stamp, so stamps keep rising
// when the clock goes back. For example, clock 1000 with the time reading 900 gives 1001.
qint64 nextStamp(qint64 &clock)
{
    clock = std::max(QDateTime::currentMSecsSinceEpoch(), clock + 1);
    return clock;
}
}

void send(WriteTransaction &transaction, const SyncFolder::Place &place, Outcome &outcome)
{
    const QString &c = transaction.connection();
    Book book(transaction, outcome);
    // The newest values of each row changed here since the last sync, in the order changed.
    QStringList order;
    QHash<QString, ChangeLog::Record> last;
    // Later records of an identity overwrite earlier ones in last, while order keeps its first
    // position. Each row is therefore sent once, with its newest values.
    for (const ChangeLog::Record &r : ChangeLog::since(c, progress(c, QStringLiteral("sent")))) {
        if (!isSynced(r.kind))
            continue;
        if (!last.contains(r.identity))
            order << r.identity;
        last.insert(r.identity, r);
    }
    // Continues from the highest stamp saved, which includes stamps received from other computers,
    // so the new versions sort after them.
    qint64 clock = progress(c, QStringLiteral("clock"));
    QList<Record> records;
    for (const QString &identity : order) {
        const ChangeLog::Record &r = last[identity];
        // The values are put into SyncRecord's canonical form before the comparison below. A row
        // changed back to what is already synced then sends nothing.
        const QString after = SyncRecord::canonical(r.after);
        const SyncRecord::Versions *now = book.versions(identity);
        if (now && now->shown()->after == after)
            continue;
        // Made on top of every version seen here: it replaces them all.
        Record v { r.kind, identity, now ? now->vector() : SyncRecord::Vector {}, 0, place.computerId, after };
        // The vector starts as the merge of all known versions, and this computer's count goes up
        // by one so the new vector is above each of them. For example, {A:2, B:1} changed on A
        // becomes {A:3, B:1}.
        v.vector[place.computerId] += 1;
        v.stamp = nextStamp(clock);
        // The row's version list becomes this record alone.
        book.put(r.kind, identity, { { v } });
        records << v;
    }
    setProgress(transaction, QStringLiteral("clock"), clock);

    // Batch numbers already in this computer's subfolder. The next number is one above both these
    // and every number in kSent, so no number is used twice.
    const QList<qint64> there = SyncFolder::ownNumbers(place.folder, place.computerId);
    const QDir mine(QDir(place.folder).filePath(place.computerId));
    if (!records.isEmpty()) {
        qint64 number
            = LedgerDatabase::firstRow(c, QStringLiteral("SELECT coalesce(max(批次), 0) FROM %1").arg(quoted(kSent)))
                  .value(0)
                  .toLongLong();
        for (const qint64 n : there)
            number = std::max(number, n);
        ++number;
        const QByteArray bytes = SyncFolder::encode(place.computerId, number, records);
        // Stored in kSent in the same transaction, so the pass below can rewrite it should the
        // folder lose it.
        execStatement(
            c, QStringLiteral("INSERT INTO %1 (批次, 內容) VALUES (?, ?)").arg(quoted(kSent)), { number, bytes });
        SyncFolder::write(mine.filePath(SyncFolder::batchName(number)), bytes);
        outcome.sent = int(records.size());
    }
    // A file of ours the folder lost (deleted by the service or by hand) is written again.
    SqlQuery lost;
    lost.setConnectionName(c);
    // The NOT IN list always holds 0, so it is never empty when the folder has none of our files.
    lost.setSql(QStringLiteral("SELECT 批次, 內容 FROM %1 WHERE 批次 NOT IN (%2)").arg(quoted(kSent), [&] {
        QStringList n { QStringLiteral("0") };
        for (const qint64 x : there)
            n << QString::number(x);
        return n.join(QLatin1Char(','));
    }()));
    lost.open();
    for (int r = 0; r < lost.rowCount(); ++r) {
        const qint64 number = lost.value(r, 0).toLongLong();
        // Only files missing from our subfolder are written. The batch just written is in kSent
        // but not in there, so this exists check skips it.
        if (!mine.exists(SyncFolder::batchName(number)))
            SyncFolder::write(mine.filePath(SyncFolder::batchName(number)), lost.value(r, 1).toByteArray());
    }
    // Records this computer's id, name and the time of this send in the folder.
    SyncFolder::writeComputer(place.folder, { place.computerId, place.computerName, QDateTime::currentDateTimeUtc() });
}

void receive(WriteTransaction &transaction, const SyncFolder::Place &place, Outcome &outcome, bool adoptSame)
{
    const QString &c = transaction.connection();
    Book book(transaction, outcome);
    // Keys computer/number/checksum of every batch applied in an earlier sync.
    QSet<QString> read;
    {
        SqlQuery q;
        q.setConnectionName(c);
        q.setSql(QStringLiteral("SELECT 電腦, 批次, 核對 FROM %1").arg(quoted(kRead)));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            read << QStringLiteral("%1/%2/%3")
                        .arg(q.value(r, 0).toString(), q.value(r, 1).toString(), q.value(r, 2).toString());
    }
    qint64 clock = progress(c, QStringLiteral("clock"));
    for (const SyncFolder::Found &f : SyncFolder::changeFiles(place.folder, place.computerId)) {
        const SyncFolder::Read file = SyncFolder::read(f.path, f.computer);
        // A damaged file is reported. Any file that is not Whole, damaged or not, is skipped
        // without being marked read, so it is tried again on the next sync.
        if (file.state == SyncFolder::Read::State::Damaged)
            outcome.problems << file.problem;
        if (file.state != SyncFolder::Read::State::Whole)
            continue;
        const SyncFolder::Batch &b = file.batch;
        const QString key
            = QStringLiteral("%1/%2/%3").arg(b.computer).arg(b.number).arg(QString::fromLatin1(b.checksum));
        if (read.contains(key))
            continue;
        int changed = 0;
        for (const Record &r : b.records) {
            // The clock takes the highest stamp seen, even from records refused below, so stamps
            // sent later from here sort after them.
            clock = std::max(clock, r.stamp);
            const SyncRecord::Versions *now = book.versions(r.identity);
            // A record whose kind differs from the kind already synced for its identity is refused
            // and reported.
            if (now && now->records.first().kind != r.kind) {
                outcome.problems << QCoreApplication::translate(
                    "Sync", "同步檔案 %1 中有一筆記錄的種類與先前不同，沒有套用。")
                                        .arg(QDir::toNativeSeparators(f.path));
                continue;
            }
            SyncRecord::Versions next = now ? *now : SyncRecord::Versions {};
            const std::optional<Record> before = now ? std::optional(*now->shown()) : std::nullopt;
            // When add reports false, the record is skipped, leaving the row and its stored
            // versions as they were.
            if (!next.add(r))
                continue;
            const Record &shown = *next.shown();
            // Made apart from another version: the one not shown is kept in the list.
            if (next.records.size() > 1) {
                // The incoming record is the shown one when both its vector and its computer
                // match.
                const bool rShown = shown.vector == r.vector && shown.computer == r.computer;
                // If the incoming version lost, it goes to the conflict list. If it won, the
                // previously shown version goes there, but only while it is still in the list,
                // that is, when it was concurrent rather than superseded.
                if (!rShown)
                    book.addConflict(r);
                else if (before && next.records.size() > 1)
                    for (const Record &v : std::as_const(next.records))
                        if (v.vector == before->vector && v.computer == before->computer)
                            book.addConflict(*before);
            }
            try {
                // The row is written only when the shown values differ from those shown before. A
                // version that loses leaves the row alone.
                if (!before || shown.after != before->after) {
                    book.change(r.kind, r.identity, shown.after, adoptSame);
                    ++changed;
                }
            } catch (const Exception &e) {
                outcome.problems << QCoreApplication::translate("Sync", "同步檔案 %1 中有一筆記錄沒有套用：%2")
                                        .arg(QDir::toNativeSeparators(f.path), e.message());
                // A record that cannot be applied is reported and skipped before put, so its
                // version is not stored for this row.
                continue;
            }
            book.put(r.kind, r.identity, next);
        }
        // The batch counts as read even when some of its records were refused. INSERT OR IGNORE
        // keeps a key already stored.
        execStatement(c,
            QStringLiteral("INSERT OR IGNORE INTO %1 (電腦, 批次, 核對) VALUES (?, ?, ?)").arg(quoted(kRead)),
            { b.computer, b.number, QString::fromLatin1(b.checksum) });
        read << key;
        // Only computers whose batches changed rows here appear in received.
        if (changed)
            outcome.received[b.computer] += changed;
    }
    setProgress(transaction, QStringLiteral("clock"), clock);
    // Marked as a sync step whether or not anything came in.
    outcome.step.kind = UndoStep::Kind::Sync;
}

void markSynced(WriteTransaction &transaction)
{
    const QString &c = transaction.connection();
    // Moves "sent" up to the highest change record number, so the next send starts after it. A
    // book without a change log keeps its old value.
    if (LedgerDatabase::tableExists(c, ChangeLog::kTable))
        setProgress(transaction, QStringLiteral("sent"),
            LedgerDatabase::firstRow(
                c, QStringLiteral("SELECT coalesce(max(序號), 0) FROM %1").arg(quoted(ChangeLog::kTable)))
                .value(0)
                .toLongLong());
}

void reconcile(WriteTransaction &transaction)
{
    const QString &c = transaction.connection();
    ensureTables(transaction);
    // What every computer shows now, by row.
    QHash<QString, QPair<QString, QString>> synced;
    {
        SqlQuery q;
        q.setConnectionName(c);
        q.setSql(QStringLiteral("SELECT 識別, 種類, 之後 FROM %1").arg(quoted(kVersions)));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            synced.insert(q.value(r, 0).toString(), { q.value(r, 1).toString(), q.value(r, 2).toString() });
    }
    // Logs a change from the last synced values to the current ones when they differ; an identity
    // never synced counts as empty. Removing the identity leaves in synced only the rows gone from
    // this book.
    const auto compare = [&](const QString &kind, const QString &identity, const QString &values) {
        const QString now = SyncRecord::canonical(values);
        const auto it = synced.constFind(identity);
        const QString was = it == synced.constEnd() ? QString() : it->second;
        if (was != now)
            ChangeLog::changed(transaction, kind, identity, was, now);
        synced.remove(identity);
    };
    for (const QString &table :
        LedgerDatabase::entryTables(c, LedgerDatabase::monthTables(LedgerDatabase::tableList(c)), nullptr)) {
        // Rows that never changed since an older version made them get their identity now.
        const qint64 first
            = LedgerDatabase::firstRow(c, QStringLiteral("SELECT coalesce(min(ID), 0) FROM %1").arg(quoted(table)))
                  .value(0)
                  .toLongLong();
        // The table's lowest ID, 0 for an empty table, goes through ChangeLog::identity first.
        ChangeLog::identity(transaction, table, first);
        // Each row is offered a random identity of 16 bytes written as 32 lowercase hex digits.
        // INSERT OR IGNORE drops those the identities table rejects.
        execStatement(c,
            QStringLiteral(
                "INSERT OR IGNORE INTO %1 (資料表, ID, 識別) SELECT ?, ID, lower(hex(randomblob(16))) FROM %2")
                .arg(quoted(ChangeLog::kIdentities), quoted(table)),
            { table });
        SqlQuery q;
        q.setConnectionName(c);
        // The table name is bound, so each month's rows join only their own identities.
        q.setSql(QStringLiteral("SELECT r.識別, e.ID FROM %1 AS e JOIN %2 AS r ON r.資料表 = ? AND r.ID = e.ID")
                     .arg(quoted(table), quoted(ChangeLog::kIdentities)));
        q.addBindValue(table);
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            compare(ChangeLog::kEntry, q.value(r, 0).toString(),
                ChangeLog::entryValues(transaction, table, q.value(r, 1).toLongLong()));
    }
    // Budgets and rules are identified by budgetKey and by the rule's trimmed text, the same
    // identities changeBudget and changeRule check.
    for (const Budgets::Setting &s : Budgets::settings(c))
        compare(ChangeLog::kBudget, RecordValues::budgetKey(s), RecordValues::budgetJson(s));
    for (const Rules::Rule &r : Rules::load(c))
        compare(ChangeLog::kRule, r.text.trimmed(), RecordValues::ruleJson(r));
    // Synced rows this book no longer has.
    for (auto it = synced.cbegin(); it != synced.cend(); ++it)
        if (!it->second.isEmpty())
            ChangeLog::changed(transaction, it->first, it.key(), it->second, QString());
}

void carryOver(WriteTransaction &transaction, const QString &schema)
{
    const QString &c = transaction.connection();
    // The attached schema's sqlite_master shows whether the restored book ever synced. The table
    // name is written into the statement where ? stood.
    if (LedgerDatabase::firstRow(c,
            QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                .arg(quoted(schema))
                .replace(QLatin1Char('?'), QStringLiteral("'%1'").arg(kVersions)))
            .value(0)
            .toLongLong()
        == 0)
        return;
    ensureTables(transaction);
    // Each sync table is emptied and refilled from the attached copy. SELECT * copies columns by
    // position, so both copies must have the same columns in the same order.
    for (const QString &table : { kVersions, kRead, kSent, kConflicts, kProgress }) {
        execStatement(c, QStringLiteral("DELETE FROM main.%1").arg(quoted(table)));
        execStatement(c, QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(quoted(table), quoted(schema)));
    }
    // The restored book's own records are history: only its differences are news.
    markSynced(transaction);
    // markSynced runs first, so the restored change log counts as already sent. reconcile then
    // logs only where the book differs from the carried versions, and the next send picks those
    // up.
    reconcile(transaction);
}

QList<Conflict> conflicts(const QString &connection)
{
    QList<Conflict> out;
    // A book that never synced has no conflict table and so no conflicts.
    if (!LedgerDatabase::tableExists(connection, kConflicts))
        return out;
    SqlQuery q;
    q.setConnectionName(connection);
    // The LEFT JOIN adds the values now shown for the row, which are empty when deleted. The
    // newest conflict comes first.
    q.setSql(QStringLiteral("SELECT c.序號, c.種類, c.識別, c.之後, c.電腦, c.時間, v.之後 FROM %1 AS c "
                            "LEFT JOIN %2 AS v ON v.識別 = c.識別 ORDER BY c.序號 DESC")
                 .arg(quoted(kConflicts), quoted(kVersions)));
    q.open();
    for (int r = 0; r < q.rowCount(); ++r)
        out << Conflict { q.value(r, 0).toLongLong(), q.value(r, 1).toString(), q.value(r, 2).toString(),
            q.value(r, 3).toString(), q.value(r, 4).toString(),
            QDateTime::fromString(q.value(r, 5).toString(), Qt::ISODateWithMs), q.value(r, 6).toString() };
    return out;
}

void take(WriteTransaction &transaction, qint64 number, Outcome &outcome)
{
    const QString &c = transaction.connection();
    Book book(transaction, outcome);
    std::optional<Conflict> chosen;
    // Looked up by number among the listed conflicts; a number already dismissed or taken is not
    // found.
    for (const Conflict &x : conflicts(c))
        if (x.number == number)
            chosen = x;
    if (!chosen)
        throw Exception(QCoreApplication::translate("Sync", "這筆衝突已不在清單中。"));
    // The values now shown go to the list before they are replaced, so the user can take them back
    // the same way.
    if (const SyncRecord::Versions *now = book.versions(chosen->identity)) {
        const Record current = *now->shown();
        book.addConflict(current);
    }
    // adoptSame is off, so the chosen values are applied as they stand. change writes the row and
    // its change record but not kVersions, so the next send sees the difference and sends it as a
    // new version on top of all known ones.
    book.change(chosen->kind, chosen->identity, chosen->values, false);
    dismiss(transaction, number);
    outcome.step.kind = UndoStep::Kind::Sync;
}

void dismiss(WriteTransaction &transaction, qint64 number)
{
    // Removes only the list entry; the row and its stored versions stay as they are.
    execStatement(
        transaction.connection(), QStringLiteral("DELETE FROM %1 WHERE 序號 = ?").arg(quoted(kConflicts)), { number });
}

}
