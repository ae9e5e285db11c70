// SPDX-License-Identifier: GPL-3.0-or-later
// Three computers keep one book through folders that a hostile sync service
// keeps in step: it delivers late, out of order, twice, half and later whole,
// under its own conflict-copy names, or deletes files. After every schedule,
// once the service has delivered everything, all computers hold the same book,
// and every confirmed change is in it, was changed again on top of it, or is
// in a conflict list.
#include "Fixture.h"

#include "core/budget/Budgets.h"
#include "core/ledger/ChangeLog.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/RecordValues.h"
#include "core/recurring/Schedule.h"
#include "core/rules/Rules.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/sync/SyncBook.h"
#include "core/sync/SyncFolder.h"
#include "core/util/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The one month table each ledger here starts with, used both as its only table and as the table
// it opens on. add() dates every entry in October 2005, so new entries land here unless an edit
// moves them a month on.
const QString kOctober = QStringLiteral("200510");

// Joins the fields a user sees with '|' and leaves out the row id, the month table and the total,
// so two computers' copies of one entry give the same string although their ids differ. For
// example, the first add() on computer 0 gives "2005-10-07|支出|早餐|現金|101|1|k0".
QString described(const Entry &e)
{
    return QStringList { e.date, e.type, e.name, e.method, QString::number(e.amount), QString::number(e.quantity),
        e.summary }
        .join(QLatin1Char('|'));
}

// A change the user confirmed on one computer: the entry as it was shown and as it became.
struct Confirmed {
    QString before; // empty: a new entry
    QString after; // empty: deleted
};

// One simulated computer: its open ledger, its sync place (folder, display name and computer id),
// and the outcome of its latest setUpSync or sync, whose problems the tests read.
struct Computer {
    std::unique_ptr<LedgerDocument> doc;
    SyncFolder::Place place;
    SyncBook::Outcome last;

    // Lists every entry of every month table, table by table and by id within each. It sets id and
    // monthTable itself so that edit() and remove() can address the row they picked.
    QList<Entry> entries() const
    {
        QList<Entry> out;
        for (const QString &t : doc->monthTables()) {
            SqlQuery q;
            q.setConnectionName(doc->connectionName());
            q.setSql(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(LedgerDatabase::quoted(t)));
            q.open();
            for (int r = 0; r < q.rowCount(); ++r) {
                // The id was just listed from this same table on this same connection, so a record
                // is expected to be there for it.
                Entry e = *EntryRecord::read(doc->connectionName(), t, q.value(r, 0).toLongLong());
                e.id = q.value(r, 0).toLongLong();
                e.monthTable = t;
                out << e;
            }
        }
        return out;
    }
    // The whole ledger as sorted entry strings. Row ids and table order drop out, so books from
    // different computers compare directly. Duplicates stay, so an entry held twice shows as two
    // equal lines.
    QStringList book() const
    {
        QStringList out;
        for (const Entry &e : entries())
            out << described(e);
        out.sort();
        return out;
    }
    // One string per conflict in this ledger. A conflict with no values becomes an empty string,
    // and checkConverged looks for that empty string when it asks whether a deletion was kept as a
    // conflict.
    QStringList conflictValues() const
    {
        QStringList out;
        for (const SyncBook::Conflict &c : SyncBook::conflicts(doc->connectionName()))
            out << (c.values.isEmpty() ? QString() : described(RecordValues::entryFrom(c.values)));
        return out;
    }
};

// Puts several computers on copies of one ledger and plays the sync service between their folders.
// Each step is written to a log that goes into failure messages, and each confirmed change is
// recorded so that checkConverged can test the promise once heal() has run.
class Household {
public:
    // Every computer starts from a byte copy of the same Default ledger, with its own folder and a
    // fresh computer id. setUpSync runs in a second loop, once all the ledgers are open.
    explicit Household(int computers)
    {
        m_data.makeLedger(QStringLiteral("Default"), { kOctober }, kOctober);
        for (int k = 0; k < computers; ++k) {
            const QString db = m_data.path(QStringLiteral("c%1.db").arg(k));
            // The copies are made before any computer has set up sync, so every book starts out
            // identical.
            QFile::copy(LedgerDatabase::filePath(QStringLiteral("Default")), db);
            Computer c;
            c.doc = std::make_unique<LedgerDocument>();
            c.doc->file().open(db, false);
            // The display names are CJK text, so naming and folder handling meet non-ASCII input.
            c.place = { m_folders.filePath(QStringLiteral("F%1").arg(k)), QStringLiteral("電腦%1").arg(k),
                SyncRecord::newComputerId() };
            // The folder must exist before setUpSync is given this place.
            QDir().mkpath(c.place.folder);
            m_computers.push_back(std::move(c));
        }
        for (Computer &c : m_computers)
            c.last = c.doc->setUpSync(c.place);
    }
    ~Household()
    {
        for (Computer &c : m_computers)
            c.doc->file().close();
    }

    Computer &at(int k) { return m_computers[k]; }
    int size() const { return int(m_computers.size()); }
    const QList<Confirmed> &confirmed() const { return m_confirmed; }

    // Keeps the outcome in last for tests that read its problems, and logs "s<k>" in the same
    // notation the fixed schedules use.
    void sync(int k)
    {
        at(k).last = at(k).doc->sync(at(k).place);
        m_log << QStringLiteral("s%1").arg(k);
    }
    // The steps so far, for a failure's message.
    void log(const QString &step) { m_log << step; }

    // Each new entry takes the next amount (101, then 102, and so on) as both amount and total,
    // and its computer as summary. No two added entries ever describe alike, so an entry that is
    // lost or duplicated shows in the book. The day is zero-padded: day 7 gives 2005-10-07.
    void add(int k, int day)
    {
        const Entry e { QStringLiteral("早餐"), QStringLiteral("2005-10-%1").arg(day, 2, 10, QLatin1Char('0')),
            QStringLiteral("支出"), QStringLiteral("現金"), ++m_amount, 1, m_amount, QStringLiteral("k%1").arg(k) };
        at(k).doc->addEntry(kOctober, e);
        m_log << QStringLiteral("a%1").arg(k);
        m_confirmed << Confirmed { QString(), described(e) };
    }
    // Changes the n-th entry (of those the computer has); a new month moves it.
    void edit(int k, int n, bool nextMonth = false)
    {
        const QList<Entry> all = at(k).entries();
        if (all.isEmpty())
            return;
        const Entry base = all[n % all.size()];
        // Logs e.g. "e1(101)" or "m0(101)": the letter, the computer, and the amount of the entry
        // as it was shown.
        m_log << QStringLiteral("%1%2(%3)").arg(nextMonth ? u'm' : u'e').arg(k).arg(base.amount);
        Entry changed = base;
        // A fresh amount makes the changed entry unlike any other ever written, so checkConverged
        // can tell the new value from the old one.
        changed.amount = changed.total = ++m_amount;
        if (nextMonth)
            changed.date = QDate::fromString(base.date, Qt::ISODate).addMonths(1).toString(Qt::ISODate);
        // left(7) is year and month, so "2005-10" against "2005-11" takes the remove-and-add path.
        if (changed.date.left(7) != base.date.left(7)) {
            // A new date is a new month's entry: removed here and made there, as the window's move does.
            QCOMPARE(
                at(k).doc->removeEntry(base.monthTable, base.id, base).result, LedgerDocument::EntryOutcome::Written);
            // The target table is named from the new date, not from kOctober.
            at(k).doc->addEntry(LedgerDatabase::monthTableName(QDate::fromString(changed.date, Qt::ISODate)), changed);
            // A move is confirmed as a deletion plus an addition, so checkConverged expects the
            // old value gone and the new value present.
            m_confirmed << Confirmed { described(base), QString() } << Confirmed { QString(), described(changed) };
            return;
        }
        // In the same month the entry is updated in place, with base passed as the value the user
        // was shown.
        QCOMPARE(at(k).doc->updateEntry(base.monthTable, base.id, base, changed).result,
            LedgerDocument::EntryOutcome::Written);
        m_confirmed << Confirmed { described(base), described(changed) };
    }
    // Picks the entry the same way edit() does. The deletion is confirmed with an empty after, and
    // nothing happens on an empty ledger.
    void remove(int k, int n)
    {
        const QList<Entry> all = at(k).entries();
        if (all.isEmpty())
            return;
        const Entry base = all[n % all.size()];
        m_log << QStringLiteral("x%1(%2)").arg(k).arg(base.amount);
        QCOMPARE(at(k).doc->removeEntry(base.monthTable, base.id, base).result, LedgerDocument::EntryOutcome::Written);
        m_confirmed << Confirmed { described(base), QString() };
    }

    // The service: copies computer i's own files into computer j's folder.
    enum class Delivery { Whole, Half, ConflictCopy, Damaged, NewestOnly };
    // Copies the files in computer i's own subfolder of i's folder, named by i's computer id, into
    // the subfolder of the same name in j's folder, shaped by how. The log letter is the enum's
    // position in "dhczn", so the enum's order and that string must match; Damaged logs as 'z'.
    void deliver(int i, int j, Delivery how)
    {
        m_log << QStringLiteral("%1%2%3").arg(QStringLiteral("dhczn").at(int(how))).arg(i).arg(j);
        const QString id = at(i).place.computerId;
        const QDir from(QDir(at(i).place.folder).filePath(id));
        QDir to(QDir(at(j).place.folder).filePath(id));
        QDir().mkpath(to.path());
        // Name order also sorts the batches by number, since their names are zero-padded numbers
        // such as 0000000001.changes.
        QStringList files = from.entryList(QDir::Files, QDir::Name);
        if (how == Delivery::NewestOnly)
            files = files.filter(QStringLiteral(".changes")).mid(files.filter(QStringLiteral(".changes")).size() - 1);
        for (const QString &name : files) {
            QFile in(from.filePath(name));
            in.open(QIODevice::ReadOnly);
            QByteArray bytes = in.readAll();
            QString target = name;
            // Half cuts every file, not just .changes files: a file of 301 bytes arrives as 150.
            if (how == Delivery::Half)
                bytes.truncate(bytes.size() / 2);
            // Damaged flips the third byte from the end between 'x' and 'y'. The size stays the
            // same, so only the content gives the damage away.
            if (how == Delivery::Damaged && name.endsWith(QStringLiteral(".changes")))
                bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == 'x' ? 'y' : 'x';
            // The copy keeps its .changes ending but arrives under a different name. Any other
            // file arrives under its own name.
            if (how == Delivery::ConflictCopy && name.endsWith(QStringLiteral(".changes")))
                target = QString(name).replace(
                    QStringLiteral(".changes"), QStringLiteral(".sync-conflict-20261218-101010-ABCDEFG.changes"));
            QFile out(to.filePath(target));
            // Truncate lets a later whole delivery replace a half or damaged copy of the same
            // name.
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(bytes);
        }
    }
    // The service loses i's files in j's folder (i == j: the owner's own).
    void lose(int i, int j)
    {
        m_log << QStringLiteral("l%1%2").arg(i).arg(j);
        QDir dir(QDir(at(j).place.folder).filePath(at(i).place.computerId));
        // Only .changes files are removed; any other file in the subfolder stays.
        for (const QString &name : dir.entryList({ QStringLiteral("*.changes") }, QDir::Files))
            dir.remove(name);
    }

    // Everything delivered whole in the end, and synced until quiet.
    void heal()
    {
        // "|" in the log marks where healing begins.
        m_log << QStringLiteral("|");
        // Each round lets a change travel one hop further. Sync writes it, the delivery carries
        // it, and the next round's sync reads it and may answer it. The last loop reads what the
        // third round delivered.
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < size(); ++k)
                sync(k);
            for (int i = 0; i < size(); ++i)
                for (int j = 0; j < size(); ++j)
                    if (i != j) {
                        // A damaged or half copy is replaced by the whole one, as the service finally does.
                        lose(i, j);
                        deliver(i, j, Delivery::Whole);
                    }
        }
        for (int k = 0; k < size(); ++k)
            sync(k);
    }

    // First every computer's book must equal computer 0's. Then each confirmed change must be in
    // the book, changed again, or in a conflict list.
    void checkConverged()
    {
        const QStringList book = at(0).book();
        for (int k = 1; k < size(); ++k)
            QVERIFY2(at(k).book() == book,
                qPrintable(QStringLiteral("computer %1 holds\n%2\ncomputer 0 holds\n%3\nafter %4")
                               .arg(k)
                               .arg(at(k).book().join(u'\n'), book.join(u'\n'), m_log.join(u' '))));
        QStringList lost;
        for (const Confirmed &c : m_confirmed) {
            // Searches every confirmed change, earlier or later, for one that started from this
            // change's result. Such a change explains why this result is gone.
            bool changedAgain = false;
            for (const Confirmed &d : m_confirmed)
                changedAgain |= !c.after.isEmpty() && d.before == c.after;
            // deletionInConflicts is true when any computer lists any conflict without values; it
            // is not tied to this change's own entry.
            bool inConflicts = false, deletionInConflicts = false;
            for (int k = 0; k < size(); ++k) {
                const QStringList conflicts = at(k).conflictValues();
                inConflicts |= !c.after.isEmpty() && conflicts.contains(c.after);
                deletionInConflicts |= conflicts.contains(QString());
            }
            if (c.after.isEmpty()) {
                // A deletion holds unless an edit made apart from it kept the entry; then it is a conflict.
                if (book.contains(c.before) && !deletionInConflicts)
                    lost << QStringLiteral("deletion of ") + c.before;
            } else if (!book.contains(c.after) && !changedAgain && !inConflicts) {
                // A value that is not in the book, was not changed again and is not in any
                // conflict list was lost.
                lost << c.after;
            }
        }
        // Every lost change is reported at once, one per line.
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    }

private:
    // Declared first, so it and m_folders are destroyed after m_computers, whose destructor has
    // already closed every ledger.
    DataFixture m_data;
    QTemporaryDir m_folders;
    std::vector<Computer> m_computers;
    QList<Confirmed> m_confirmed;
    QStringList m_log;
    // The first add or edit takes 101; the amount only grows, so every written value is unique.
    int m_amount = 100;
};
}

// Each test runs against fresh ledgers and folders; nothing carries over between rows.
class TestSync : public QObject {
    Q_OBJECT
private slots:
    void fixedSchedules_data();
    void fixedSchedules();
    void randomSchedules_data();
    void randomSchedules();
    void concurrentEditsPickOneWinnerAndKeepTheOther();
    void damagedAndHostileFilesAreNamedAndNeverApplied();
    void mergingTwoBooksKeepsEqualEntriesOnce();
    void budgetsAndRulesFollow();
    void incomingChangesAreOneUndoStep();
    void aRestoreReachesTheOthers();
};

void TestSync::fixedSchedules_data()
{
    // a: add, e: edit, m: move to the next month, x: delete, s: sync, then the
    // service: d whole, h half, c conflict-copy name, n newest file only, l
    // lost (d/h/c/n/l take the writer and the receiver: "d01").
    QTest::addColumn<QString>("schedule");
    // Two adds reach both other computers in order; computer 1's edit then travels back to 0 and
    // on to 2.
    QTest::addRow("in order") << "a0 a0 s0 d01 d02 s1 s2 e1 s1 d10 d12 s0 s2";
    // Computer 1 first reads half of computer 0's file and adds its own entry, then the whole file
    // arrives.
    QTest::addRow("half first, whole later") << "a0 s0 h01 s1 a1 s1 d01 s1 d10 s0";
    QTest::addRow("conflict-copy names only") << "a0 s0 c01 c02 s1 s2 e2 s2 c20 c21 s0 s1";
    QTest::addRow("out of order") << "a0 s0 e0 s0 e0 s0 n01 s1 d01 s1";
    QTest::addRow("delivered twice") << "a0 s0 d01 s1 d01 d01 s1 e1 s1 d10 d10 s0";
    // Computer 0 loses its own files from its own folder and syncs again before anything is
    // delivered.
    QTest::addRow("owner's files lost") << "a0 a0 s0 l00 s0 d01 s1";
    // Computer 1's copy vanishes before its sync reads it, and it arrives again later.
    QTest::addRow("receiver's copy lost before it read it") << "a0 s0 d01 l01 s1 s0 d01 s1";
    // Computer 1 edits and computer 2 deletes the same entry before either hears of the other.
    QTest::addRow("edit against delete") << "a0 s0 d01 d02 s1 s2 e1 x2 s1 s2 d12 d21 s1 s2";
    QTest::addRow("same entry edited on all three") << "a0 s0 d01 d02 s1 s2 e0 e1 e2 s0 s1 s2";
    QTest::addRow("moved to another month on one, edited on another") << "a0 s0 d01 s1 m0 e1 s0 s1 d01 d10 s0 s1";
    // Every computer writes before any has synced, so three books are made apart and meet only at
    // heal().
    QTest::addRow("made apart, met late") << "a0 a1 a2 e0 x1 s0 s1 s2 a0 s0";
}

// Each step is a letter and one or two digits; the second digit is -1 when absent and only
// delivery and loss use it. Adds always use day 7; edits, moves and deletions always pick entry 0.
void TestSync::fixedSchedules()
{
    QFETCH(QString, schedule);
    Household h(3);
    for (const QString &step : schedule.split(QLatin1Char(' '))) {
        const int a = step.at(1).digitValue();
        const int b = step.size() > 2 ? step.at(2).digitValue() : -1;
        switch (step.at(0).toLatin1()) {
        case 'a':
            h.add(a, 7);
            break;
        case 'e':
            h.edit(a, 0);
            break;
        case 'm':
            h.edit(a, 0, true);
            break;
        case 'x':
            h.remove(a, 0);
            break;
        case 's':
            h.sync(a);
            break;
        case 'd':
            h.deliver(a, b, Household::Delivery::Whole);
            break;
        case 'h':
            h.deliver(a, b, Household::Delivery::Half);
            break;
        case 'c':
            h.deliver(a, b, Household::Delivery::ConflictCopy);
            break;
        case 'n':
            h.deliver(a, b, Household::Delivery::NewestOnly);
            break;
        case 'l':
            h.lose(a, b);
            break;
        }
        // A QCOMPARE failing inside a Household helper returns only from that helper, so the loop
        // stops here rather than going on over a failed state.
        if (QTest::currentTestFailed())
            return;
    }
    // Whatever the schedule left behind, healing delivers everything whole before the promise is
    // checked.
    h.heal();
    h.checkConverged();
}

void TestSync::randomSchedules_data()
{
    QTest::addColumn<quint32>("seed");
    // 24 seeds; each row replays the same schedule every run, and the log in a failure message
    // shows its steps.
    for (quint32 seed = 1; seed <= 24; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestSync::randomSchedules()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    Household h(3);
    // 60 steps. k acts; other is k+1 or k+2 mod 3, never k: for k = 2 it is 0 or 1.
    for (int step = 0; step < 60; ++step) {
        const int k = random.bounded(3);
        const int other = (k + 1 + random.bounded(2)) % 3;
        // Out of ten: two adds, one edit, one deletion, two syncs, two deliveries of a random
        // kind, one whole delivery and one loss.
        switch (random.bounded(10)) {
        case 0:
        case 1:
            // Days 1 to 28 keep every date valid in October and in the month after it.
            h.add(k, 1 + random.bounded(28));
            break;
        case 2:
            // n from 0 to 9 wraps over the entries; one edit in four moves its entry to the next
            // month.
            h.edit(k, random.bounded(10), random.bounded(4) == 0);
            break;
        case 3:
            h.remove(k, random.bounded(10));
            break;
        case 4:
        case 5:
            h.sync(k);
            break;
        case 6:
        case 7:
            // Picks evenly among the five kinds, Damaged included, which the fixed schedules
            // cannot spell.
            h.deliver(k, other,
                std::array { Household::Delivery::Whole, Household::Delivery::Half, Household::Delivery::ConflictCopy,
                    Household::Delivery::NewestOnly, Household::Delivery::Damaged }[random.bounded(5)]);
            break;
        case 8:
            h.deliver(k, other, Household::Delivery::Whole);
            break;
        case 9:
            // One loss in four takes k's own files from its own folder; the rest take k's files
            // from the other computer's folder.
            h.lose(k, random.bounded(4) == 0 ? k : other);
            break;
        }
        if (QTest::currentTestFailed())
            return;
    }
    h.heal();
    h.checkConverged();
}

// Both computers edit the one synced entry before they exchange anything. After heal exactly one
// version is the entry, and the other is the only conflict on both computers.
void TestSync::concurrentEditsPickOneWinnerAndKeepTheOther()
{
    Household h(2);
    h.add(0, 7);
    h.sync(0);
    h.deliver(0, 1, Household::Delivery::Whole);
    h.sync(1);
    h.edit(0, 0);
    h.edit(1, 0);
    // Each book holds the single entry, so first() is that computer's own edit.
    const QString mine = h.at(0).book().first();
    const QString theirs = h.at(1).book().first();
    h.heal();
    const QStringList book = h.at(0).book();
    QCOMPARE(book.size(), 1);
    QVERIFY(book.first() == mine || book.first() == theirs);
    // Whichever version did not become the entry must be the one in the conflict lists.
    const QString loser = book.first() == mine ? theirs : mine;
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(h.at(k).conflictValues(), QStringList { loser });
        QCOMPARE(h.at(k).book(), book);
    }

    // Taking the losing version makes it the entry everywhere; the other takes its place in the list.
    QSignalSpy changed(h.at(1).doc.get(), &LedgerDocument::entriesChanged);
    // The one conflict is the loser's, so its number takes the losing version.
    h.at(1).doc->takeConflict(SyncBook::conflicts(h.at(1).doc->connectionName()).first().number);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(h.at(1).book(), QStringList { loser });
    QCOMPARE(h.at(1).conflictValues(), QStringList { book.first() });
    // A second heal carries the taken version to computer 0, so both end with the loser as their
    // entry.
    h.heal();
    QCOMPARE(h.at(0).book(), QStringList { loser });
}

void TestSync::damagedAndHostileFilesAreNamedAndNeverApplied()
{
    Household h(2);
    h.add(0, 7);
    h.sync(0);
    // The damaged first batch reaches computer 1; its sync must apply nothing and report one
    // problem that names the file.
    h.deliver(0, 1, Household::Delivery::Damaged);
    h.sync(1);
    QVERIFY(h.at(1).book().isEmpty());
    QCOMPARE(h.at(1).last.problems.size(), 1);
    QVERIFY(h.at(1).last.problems.first().contains(QStringLiteral("0000000001.changes")));

    // Files of a well-formed header whose records are hostile: each refused with
    // its file named, the rest of the book untouched.
    const QString id = h.at(0).place.computerId;
    const QDir dir(QDir(h.at(1).place.folder).filePath(id));
    // Every hostile record shares this key and header fields; only the after value differs between
    // them.
    const auto record = [&](const QString &after) {
        return SyncRecord::Record { QStringLiteral("entry"), QStringLiteral("0123456789abcdef0123456789abcdef"),
            { { id, 9 } }, 1, id, after };
    };
    // Each pair is a label and an entry value with one field out of bounds: a month of 13, a type
    // that is no type, a long name, a total of 5 where 1 × 2 gives 2, and an extra ID column.
    const QList<QPair<QString, QString>> hostile {
        { QStringLiteral("date"),
            QStringLiteral(
                R"({"帳目名稱":"x","日期":"2005-13-01","帳目類型":"支出","結帳方式":"現金","金額":1,"數量":1,"總計":1,"摘要":""})") },
        { QStringLiteral("type"),
            QStringLiteral(
                R"({"帳目名稱":"x","日期":"2005-10-01","帳目類型":"DROP TABLE","結帳方式":"現金","金額":1,"數量":1,"總計":1,"摘要":""})") },
        { QStringLiteral("width"),
            QStringLiteral(
                R"({"帳目名稱":"一二三四五六七八九十十一","日期":"2005-10-01","帳目類型":"支出","結帳方式":"現金","金額":1,"數量":1,"總計":1,"摘要":""})") },
        { QStringLiteral("total"),
            QStringLiteral(
                R"({"帳目名稱":"x","日期":"2005-10-01","帳目類型":"支出","結帳方式":"現金","金額":1,"數量":2,"總計":5,"摘要":""})") },
        { QStringLiteral("extra column"),
            QStringLiteral(
                R"({"帳目名稱":"x","日期":"2005-10-01","帳目類型":"支出","結帳方式":"現金","金額":1,"數量":1,"總計":1,"摘要":"","ID":1})") },
    };
    // Batches 101 to 105 come after the damaged batch 1, so each is a file not seen before.
    qint64 number = 100;
    for (const auto &[why, after] : hostile) {
        ++number;
        // Written straight into computer 1's copy of computer 0's subfolder, as if the service had
        // delivered them.
        SyncFolder::write(dir.filePath(SyncFolder::batchName(number)),
            SyncFolder::encode(id, number, { record(SyncRecord::canonical(after)) }));
    }
    // Another computer's file put into this one's folder, and a link out of the folder.
    const QString stranger = SyncRecord::newComputerId();
    // A file made under the stranger's id but put in computer 0's subfolder.
    SyncFolder::write(dir.filePath(SyncFolder::batchName(200)), SyncFolder::encode(stranger, 200, {}));
    // A link named like batch 300 that points at computer 0's ledger file, outside the sync
    // folder.
    QFile::link(h.at(0).doc->file().path(), dir.filePath(QStringLiteral("0000000300.changes")));
    // Kept so the check can show that no month table was made, not even for the date in month 13.
    const QStringList tablesBefore = h.at(1).doc->monthTables();
    h.sync(1);
    QVERIFY(h.at(1).book().isEmpty());
    QCOMPARE(h.at(1).doc->monthTables(), tablesBefore);
    // The count is the five hostile files plus the stranger's file and the link, and every problem
    // must name a .changes file.
    QCOMPARE(h.at(1).last.problems.size(), hostile.size() + 2);
    for (const QString &p : h.at(1).last.problems)
        QVERIFY2(p.contains(QStringLiteral(".changes")), qPrintable(p));
}

// Both ledgers hold rent. A also holds lunch and B also holds salary. After A sets up, B sets up
// with A's files in its folder, and then A reads B's files. Each ledger must list the three names,
// with rent only once.
void TestSync::mergingTwoBooksKeepsEqualEntriesOnce()
{
    DataFixture f;
    f.makeLedger(QStringLiteral("Default"), { kOctober }, kOctober);
    QTemporaryDir folder;
    const QString other = f.path(QStringLiteral("other.db"));
    QFile::copy(LedgerDatabase::filePath(QStringLiteral("Default")), other);
    const Entry rent { QStringLiteral("房租"), QStringLiteral("2005-10-01"), QStringLiteral("支出"),
        QStringLiteral("轉帳"), 12000, 1, 12000, {} };
    const Entry lunch { QStringLiteral("午餐"), QStringLiteral("2005-10-02"), QStringLiteral("支出"),
        QStringLiteral("現金"), 90, 1, 90, {} };
    const Entry salary { QStringLiteral("薪資"), QStringLiteral("2005-10-05"), QStringLiteral("收入"),
        QStringLiteral("轉帳"), 50000, 1, 50000, {} };
    LedgerDocument a, b;
    a.file().open(LedgerDatabase::filePath(QStringLiteral("Default")), false);
    b.file().open(other, false);
    a.addEntry(kOctober, rent);
    a.addEntry(kOctober, lunch);
    b.addEntry(kOctober, rent);
    b.addEntry(kOctober, salary);
    const SyncFolder::Place pa { folder.filePath(QStringLiteral("A")), QStringLiteral("A"),
        SyncRecord::newComputerId() };
    const SyncFolder::Place pb { folder.filePath(QStringLiteral("B")), QStringLiteral("B"),
        SyncRecord::newComputerId() };
    a.setUpSync(pa);
    // The service carries A's files over; B merges with the book it finds.
    QDir().mkpath(QDir(pb.folder).filePath(pa.computerId));
    for (const QString &n : QDir(QDir(pa.folder).filePath(pa.computerId)).entryList(QDir::Files))
        QFile::copy(
            QDir(pa.folder).filePath(pa.computerId + u'/' + n), QDir(pb.folder).filePath(pa.computerId + u'/' + n));
    // B's setUpSync finds A's files already in its folder, so B merges there; only A syncs
    // afterwards.
    b.setUpSync(pb);
    QDir().mkpath(QDir(pa.folder).filePath(pb.computerId));
    for (const QString &n : QDir(QDir(pb.folder).filePath(pb.computerId)).entryList(QDir::Files))
        QFile::copy(
            QDir(pb.folder).filePath(pb.computerId + u'/' + n), QDir(pa.folder).filePath(pb.computerId + u'/' + n));
    // A takes in B's files without a problem.
    QVERIFY(a.sync(pa).problems.isEmpty());
    for (LedgerDocument *d : { &a, &b }) {
        QStringList names;
        // Reads the October table through the fixture by each ledger's name; the names come back
        // sorted.
        for (const QString &row :
            QStringList(f.rows(QStringLiteral("SELECT 帳目名稱 FROM \"200510\" ORDER BY 帳目名稱"),
                d == &a ? QStringLiteral("Default") : QStringLiteral("other"))))
            names << row;
        QCOMPARE(names.join(u' '), QStringLiteral("午餐 房租 薪資"));
    }
    a.file().close();
    b.file().close();
}

void TestSync::budgetsAndRulesFollow()
{
    Household h(2);
    // An October 2005 budget of 20000 is set on computer 0, and setBudgets returns an empty list
    // for it.
    QCOMPARE(h.at(0).doc->setBudgets({ { true, {}, Schedule::monthIndex(2005, 10), false, 20000 } }, {}).size(), 0);
    h.at(0).doc->putRule({ QStringLiteral("全聯"), QStringLiteral("日用品"), QString() });
    QSignalSpy budgets(h.at(1).doc.get(), &LedgerDocument::budgetsChanged);
    QSignalSpy rules(h.at(1).doc.get(), &LedgerDocument::rulesChanged);
    h.heal();
    // Each change reaches computer 1 with exactly one signal, not one per round of heal.
    QCOMPARE(budgets.size(), 1);
    QCOMPARE(rules.size(), 1);
    QCOMPARE(Budgets::settings(h.at(1).doc->connectionName()), Budgets::settings(h.at(0).doc->connectionName()));
    QCOMPARE(Rules::load(h.at(1).doc->connectionName()), Rules::load(h.at(0).doc->connectionName()));

    // Saving an empty rule list on computer 1 removes every rule, and heal carries that removal
    // back to computer 0.
    h.at(1).doc->saveRules({}, Rules::load(h.at(1).doc->connectionName()));
    h.heal();
    QVERIFY(Rules::load(h.at(0).doc->connectionName()).isEmpty());
}

// Two entries arriving in one sync make a single undo step of kind Sync that holds both. Undoing
// it empties the book, and heal carries that undo back to the first computer.
void TestSync::incomingChangesAreOneUndoStep()
{
    Household h(2);
    h.add(0, 3);
    h.add(0, 4);
    h.sync(0);
    h.deliver(0, 1, Household::Delivery::Whole);
    QList<UndoStep> steps;
    // Collects every step computer 1 reports, so the test can count how many one sync produced.
    connect(h.at(1).doc.get(), &LedgerDocument::stepDone, this, [&](const UndoStep &s) { steps << s; });
    h.sync(1);
    QCOMPARE(steps.size(), 1);
    UndoStep step = steps.first();
    QCOMPARE(step.kind, UndoStep::Kind::Sync);
    QCOMPARE(step.entries.size(), 2);
    h.at(1).doc->undo(step);
    QVERIFY(h.at(1).book().isEmpty());
    // The undo is a change of this computer like any other: it reaches the first one.
    h.heal();
    QVERIFY(h.at(0).book().isEmpty());
}

void TestSync::aRestoreReachesTheOthers()
{
    Household h(2);
    h.add(0, 3);
    h.heal();
    // The backup holds the first entry as added, taken after every computer has it.
    const QString backup = Backups::copy(h.at(0).doc->connectionName(), Backups::Kind::Daily);
    h.add(0, 4);
    // Computer 1 edits that first entry; computer 0's second entry has not reached it yet.
    h.edit(1, 0);
    h.heal();
    // After heal both computers hold the edited first entry and the second one.
    QCOMPARE(h.at(1).book().size(), 2);
    const QStringList before = h.at(0).book();

    // Back to the copy with only the first entry as it was: the other computer follows.
    h.at(0).doc->restoreBackup(h.at(0).doc->file().path(), backup, kOctober);
    QCOMPARE(h.at(0).book().size(), 1);
    h.heal();
    QCOMPARE(h.at(0).book().size(), 1);
    QCOMPARE(h.at(1).book(), h.at(0).book());
    // The restored entry is the unedited one, which the book before the restore did not hold.
    QVERIFY(!before.contains(h.at(0).book().first()));
}

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
