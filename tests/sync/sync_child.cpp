// SPDX-License-Identifier: GPL-3.0-or-later
// The hands of the sync tests on one computer: changes a book's entries as
// the program does, through its ledger document, and prints the book.
//
//   sync_child DIR add YYYY-MM-DD ITEM AMOUNT [income|expense]
//       prints "<month table> <ID>" of the new entry
//   sync_child DIR id YYYY-MM-DD ITEM
//       prints "<month table> <ID>" of the one entry of that day and item
//       (IDs are this computer's own: another may give the entry another)
//   sync_child DIR edit TABLE ID AMOUNT      the entry's amount (its unit price)
//   sync_child DIR delete TABLE ID
//   sync_child DIR dump
//       every entry of every month table, one line each, sorted, without
//       the ID: date, type, item, method, amount, summary, tab between them
//
// "add" starts the book in DIR as the program's first start does when there
// is none; the others need one there. An edit or delete made against a
// version of the entry it did not read, or of an entry gone, fails.
// Exits 0 when done, 1 with a message for a bad call or a refused change.

#include "core/ledger/EntryRecord.h"
#include "core/ledger/LedgerDocument.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerSetup.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/SqlQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
void say(FILE *stream, const QString &line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int refuse(const QString &why)
{
    say(stderr, QStringLiteral("sync_child: ") + why);
    return 1;
}

// A start without a window: the set-up's questions take their suggested
// answers, as a user pressing Enter would, and what it tells goes to stderr.
class QuietSetup : public SetupView {
public:
    void showDatabaseName(const QString &) override { }
    void setCaption(const QString &) override { }
    QString askText(const QString &, const QString &, const QString &suggested) override { return suggested; }
    bool confirm(const QString &, const QString &) override { return true; }
    void tell(const QString &text, const QString &, Notice) override { say(stderr, text); }
};

qint64 number(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("%1 is not a whole number: %2").arg(QLatin1String(what), text));
    return value;
}

// The entry as the book holds it now: the base of an edit or a delete.
Entry current(LedgerDocument &document, const QString &table, qint64 id)
{
    if (!document.monthTables().contains(table))
        throw Exception(QStringLiteral("no month table %1").arg(table));
    const std::optional<Entry> entry = EntryRecord::read(document.connectionName(), table, id);
    if (!entry)
        throw Exception(QStringLiteral("no entry %1 in %2").arg(id).arg(table));
    return *entry;
}

void expectWritten(const LedgerDocument::EntryOutcome &outcome, const QString &table, qint64 id)
{
    if (outcome.result == LedgerDocument::EntryOutcome::Gone)
        throw Exception(QStringLiteral("entry %1 of %2 went before the change").arg(id).arg(table));
    if (outcome.result == LedgerDocument::EntryOutcome::Conflict)
        throw Exception(QStringLiteral("entry %1 of %2 was changed elsewhere meanwhile").arg(id).arg(table));
}

int add(LedgerDocument &document, const QStringList &args)
{
    if (args.size() < 3 || args.size() > 4)
        return refuse(QStringLiteral("add YYYY-MM-DD ITEM AMOUNT [income|expense]"));
    const QDate date = QDate::fromString(args[0], Qt::ISODate);
    if (!date.isValid())
        return refuse(QStringLiteral("not a date: ") + args[0]);
    const QString kind = args.size() == 4 ? args[3] : QStringLiteral("expense");
    if (kind != QStringLiteral("income") && kind != QStringLiteral("expense"))
        return refuse(QStringLiteral("income or expense, not ") + kind);
    const QString table = LedgerDatabase::monthTableName(date);
    EntryRecord::Input input;
    input.name = args[1];
    input.date = date.toString(Qt::ISODate);
    input.type = kind == QStringLiteral("income") ? QStringLiteral("收入") : QStringLiteral("支出");
    input.method = QStringLiteral("現金");
    input.amount = args[2];
    input.quantity = QStringLiteral("1");
    // Empty as the entry dialog's field gives it, which the table stores as
    // '' (a null text would be stored as NULL).
    input.summary = QStringLiteral("");
    const QString missing = EntryRecord::missingField(input);
    if (!missing.isEmpty())
        return refuse(missing);
    const qint64 id = document.addEntry(table, EntryRecord::check(input, document.summaryWidth(table)));
    say(stdout, QStringLiteral("%1 %2").arg(table).arg(id));
    return 0;
}

int edit(LedgerDocument &document, const QStringList &args)
{
    if (args.size() != 3)
        return refuse(QStringLiteral("edit TABLE ID AMOUNT"));
    const QString &table = args[0];
    const qint64 id = number(args[1], "the ID");
    const Entry base = current(document, table, id);
    EntryRecord::Input input { base.name, base.date, base.type, base.method, args[2], QString::number(base.quantity),
        base.summary };
    expectWritten(
        document.updateEntry(table, id, base, EntryRecord::check(input, document.summaryWidth(table))), table, id);
    return 0;
}

int remove(LedgerDocument &document, const QStringList &args)
{
    if (args.size() != 2)
        return refuse(QStringLiteral("delete TABLE ID"));
    const QString &table = args[0];
    const qint64 id = number(args[1], "the ID");
    expectWritten(document.removeEntry(table, id, current(document, table, id)), table, id);
    return 0;
}

// Every entry of the month tables given, each with its table and ID.
QList<Entry> entries(LedgerDocument &document, const QStringList &tables)
{
    QList<Entry> all;
    const QString connection = document.connectionName();
    for (const QString &table : LedgerDatabase::entryTables(connection, tables, nullptr)) {
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(QStringLiteral("SELECT * FROM %1").arg(LedgerDatabase::quoted(table)));
        query.open();
        const EntryReader reader(query);
        for (int row = 0; row < query.rowCount(); ++row) {
            Entry entry = reader.at(row);
            entry.monthTable = table;
            all << entry;
        }
    }
    return all;
}

int find(LedgerDocument &document, const QStringList &args)
{
    if (args.size() != 2)
        return refuse(QStringLiteral("id YYYY-MM-DD ITEM"));
    const QDate date = QDate::fromString(args[0], Qt::ISODate);
    if (!date.isValid())
        return refuse(QStringLiteral("not a date: ") + args[0]);
    const QString table = LedgerDatabase::monthTableName(date);
    QStringList found;
    if (document.monthTables().contains(table)) {
        for (const Entry &e : entries(document, { table }))
            if (e.date == args[0] && e.name == args[1])
                found << QStringLiteral("%1 %2").arg(table).arg(e.id);
    }
    if (found.size() != 1)
        return refuse(QStringLiteral("%1 entries of %2 on %3").arg(found.size()).arg(args[1], args[0]));
    say(stdout, found.first());
    return 0;
}

int dump(LedgerDocument &document)
{
    QStringList lines;
    for (const Entry &e : entries(document, document.monthTables()))
        lines << QStringList { e.date, e.type, e.name, e.method, QString::number(e.amount), e.summary }.join(u'\t');
    lines.sort();
    for (const QString &line : lines)
        say(stdout, line);
    return 0;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return refuse(QStringLiteral("usage: sync_child DIR add|id|edit|delete|dump ..."));
    const QString &mode = args[1];
    const QStringList rest = args.mid(2);
    setDataDir(args[0]);
    try {
        if (mode != QStringLiteral("add") && !QFile::exists(settingsPath()))
            return refuse(QStringLiteral("no book in ") + args[0]);
        // The folder as the program makes it for --data-dir.
        const QString problem = dataDirProblem({ args[0], DataDirSource::CommandLine });
        if (!problem.isEmpty())
            return refuse(problem);
        IniFile ini(settingsPath());
        QuietSetup view;
        LedgerDocument document;
        LedgerSetup(ini, view, document.file()).start(LedgerDatabase::monthTableName(today()));
        if (mode == QStringLiteral("add"))
            return add(document, rest);
        if (mode == QStringLiteral("id"))
            return find(document, rest);
        if (mode == QStringLiteral("edit"))
            return edit(document, rest);
        if (mode == QStringLiteral("delete"))
            return remove(document, rest);
        if (mode == QStringLiteral("dump") && rest.isEmpty())
            return dump(document);
        return refuse(QStringLiteral("unknown mode: ") + args.mid(1).join(u' '));
    } catch (const Exception &e) {
        return refuse(e.message());
    }
}
