// SPDX-License-Identifier: GPL-3.0-or-later
// One write path of the program, run as the program runs it, for the fault
// injection test; the test loads the fault library into it.
//
//   faultpath <path> <dir> <yyyy-MM-dd>
//
// The windows start on <dir> as the program starts them; then the path does
// its one change through the same commands the menus call: confirm, edit,
// delete, lists, settings (a start in a new month), firstrun, import, export,
// daily (the start itself), leftover (a start that finds another copy's log
// beside the database), restore, and planted (a list file written without
// checking, to show that the test catches it). The export goes to export.csv
// beside <dir>: an export never goes into the data folder. Every box is
// answered OK (the restore choice: the oldest backup) and printed as
// "message: " or "error: "; "outcome: done" or "outcome: refused" says what
// the program showed the user.
//
//   faultpath dump <dir> <yyyy-MM-dd> [leftover]
//
// prints the state of the data folder, each part on lines of its own
// ("db ...", "lists ...", "settings ...", "backup ...", "export ...", "stray
// ..."), then starts the windows as the next start would and prints "opened".
// With "leftover", each copy kept of a database found with a log is a line
// "backup kept" with the digest of its two files; with no copy yet, a log
// beside the database is "backup pending" with theirs.

#include "core/csv/Csv.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/TextCodec.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/settings/CategoryListsDialog.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

namespace {
void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class AnsweringDialogs : public Dialogs {
public:
    QString answer; // the next input box's answer, once
    int errors = 0;
    // Errors that say a backup failed and the ledger itself is unaffected.
    int backupNotes = 0;
    QString lastError;
    int messages = 0;
    QString lastMessage;

    QString inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        const QString text = answer.isEmpty() ? defaultText : answer;
        answer.clear();
        return text;
    }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        say(QStringLiteral("message: ") + QString(text).replace(u'\n', u' '));
        ++messages;
        lastMessage = text;
        return IdOk;
    }
    int chooseItem(const QString &, const QString &, const QStringList &items) override
    {
        return int(items.size()) - 1;
    }
    void showError(const QString &message) override
    {
        ++errors;
        if (message.contains(QStringLiteral("帳簿本身的資料都在，沒有受到影響")))
            ++backupNotes;
        lastError = message;
        say(QStringLiteral("error: ") + QString(message).replace(u'\n', u' '));
    }
};

AnsweringDialogs g_dialogs;

void outcome(bool done)
{
    say(done ? QStringLiteral("outcome: done") : QStringLiteral("outcome: refused"));
}

QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
}

// Every entry of every table, one line per table.
QStringList tableLines(const QString &connection)
{
    QStringList out;
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QStringList tables = db.tables();
    tables.sort();
    for (const QString &table : tables) {
        if (table.startsWith(QStringLiteral("sqlite_")))
            continue;
        QSqlQuery q(db);
        QStringList rows;
        if (q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(LedgerDatabase::quoted(table))))
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(u'|');
            }
        // A change record holds a random identity and the time: two runs agree on how many there are.
        if (table == QStringLiteral("變更紀錄") || table == QStringLiteral("列識別"))
            out << QStringLiteral("%1 %2 rows").arg(table).arg(rows.size());
        else
            out << QStringLiteral("%1 %2 rows %3").arg(table).arg(rows.size()).arg(digest(rows.join(u'\n').toUtf8()));
    }
    return out;
}

// The entries of a database file, opened on its own read-only connection.
QString fileEntries(const QString &path)
{
    const QString connection = QStringLiteral("dump-file");
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        text = db.open() ? tableLines(connection).join(QStringLiteral("; ")) : QStringLiteral("unreadable");
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return text;
}

QString exportPath(const QString &dir)
{
    return QDir::cleanPath(dir + QStringLiteral("/../export.csv"));
}

// The database and its log, byte for byte.
QString asFound(const QString &database)
{
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? digest(file.readAll()) : QStringLiteral("none");
    };
    return bytes(database) + u'+' + bytes(database + QStringLiteral("-wal"));
}

void dump(const QString &dir, bool leftover)
{
    const QString settings = dir + QStringLiteral("/ledger.ini");
    const bool hasSettings = QFileInfo::exists(settings);
    say(QStringLiteral("settings ")
        + (hasSettings ? digest(QFile::exists(settings) ? readFileBytes(settings) : QByteArray())
                       : QStringLiteral("none")));
    for (const QString &name : { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut }) {
        const QString path = ListFiles::path(name);
        say(QStringLiteral("lists %1 %2")
                .arg(name, QFileInfo::exists(path) ? ListFiles::load(name).join(u',') : QStringLiteral("none")));
    }
    const QString export_ = exportPath(dir);
    say(QStringLiteral("export ")
        + (QFileInfo::exists(export_) ? digest(readFileBytes(export_, 1 << 26)) : QStringLiteral("none")));
    const QString database = LedgerDatabase::filePath(QStringLiteral("Default"));
    QStringList known = { QStringLiteral("ledger.ini"), QStringLiteral("import.csv"), QStringLiteral("Default.db"),
        QStringLiteral("Default.db.lock"), QStringLiteral("backups") };
    for (const QString &name : { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut })
        known << name;
    // The database as the next start reads it: a restore a crash interrupted
    // finished first, as the start does, and its log replayed.
    try {
        Backups::finishInterruptedRestore(database);
    } catch (const Exception &e) {
        say(QStringLiteral("db restore not finished ") + e.message());
    }
    // The backups before the database is opened, which may add one.
    QStringList kept;
    for (const Backups::Backup &b : Backups::list(database)) {
        known << QFileInfo(b.path).fileName();
        if (leftover && b.kind == Backups::Kind::LeftoverLog)
            kept << asFound(b.path);
        else
            say(QStringLiteral("backup %1 %2 %3")
                    .arg(int(b.kind))
                    .arg(b.taken.date().toString(Qt::ISODate), fileEntries(b.path)));
    }
    if (leftover) {
        // Once a copy is kept, what SQLite later does to the files is the next start's to copy again.
        if (kept.isEmpty() && QFileInfo(database + QStringLiteral("-wal")).size() > 32)
            say(QStringLiteral("backup pending ") + asFound(database));
        kept.removeDuplicates();
        for (const QString &copy : kept)
            say(QStringLiteral("backup kept ") + copy);
    }
    if (QFileInfo::exists(database)) {
        try {
            LedgerDatabase::open(QStringLiteral("dump"), database, false);
            for (const QString &line : tableLines(QStringLiteral("dump")))
                say(QStringLiteral("db ") + line);
            LedgerDatabase::close(QStringLiteral("dump"));
        } catch (const Exception &e) {
            say(QStringLiteral("db unreadable ") + e.message());
        }
    } else {
        say(QStringLiteral("db none"));
    }
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (!known.contains(name) && !name.endsWith(QStringLiteral("-wal")) && !name.endsWith(QStringLiteral("-shm")))
            say(QStringLiteral("stray ") + QDir(dir).relativeFilePath(path));
    }
}

template <class T> T *child(QObject *parent, const char *name)
{
    auto *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        say(QStringLiteral("error: no control ") + QString::fromLatin1(name));
        std::exit(3);
    }
    return w;
}

void trigger(MainWindow &form, const char *action)
{
    child<QAction>(&form, action)->trigger();
}

// The entry dialog as the new and edit commands use it.
void enterEntry(MainWindow &form, bool edit)
{
    auto dialog = std::make_unique<EntryDialog>(form.monthView(), &form);
    if (edit) {
        form.monthView().setCurrentRow(0);
        const auto row = form.monthView().currentEntry();
        if (!row) {
            outcome(false);
            return;
        }
        dialog->prepareEdit(*row);
    } else {
        dialog->prepareNew(today());
    }
    child<QLineEdit>(dialog.get(), "unitPriceEdit")->setText(QStringLiteral("345"));
    child<QLineEdit>(dialog.get(), "summaryEdit")->setText(edit ? QStringLiteral("改過") : QStringLiteral("新的"));
    runGuarded([&] { dialog->confirm(); });
    outcome(dialog->result() == QDialog::Accepted);
}

void run(const QString &path, const QString &dir, MainWindow &form)
{
    const int errorsBefore = g_dialogs.errors;
    const bool startIsThePath = path == QStringLiteral("firstrun") || path == QStringLiteral("settings")
        || path == QStringLiteral("daily") || path == QStringLiteral("leftover");
    // A start that failed (and said so) never reached the path.
    if (!startIsThePath && errorsBefore > 0) {
        outcome(false);
        return;
    }
    if (path == QStringLiteral("confirm") || path == QStringLiteral("edit")) {
        enterEntry(form, path == QStringLiteral("edit"));
    } else if (path == QStringLiteral("delete")) {
        form.monthView().setCurrentRow(0);
        const int messagesBefore = g_dialogs.messages;
        trigger(form, "deleteAction");
        // The question, and after it at most a note that the change is saved.
        outcome(g_dialogs.errors == errorsBefore
            && (g_dialogs.messages == messagesBefore + 1
                || g_dialogs.lastMessage.contains(QStringLiteral("已經存入"))));
    } else if (path == QStringLiteral("lists")) {
        CategoryListsDialog *dialog = form.categoryListsDialog();
        child<QLineEdit>(dialog, "newNameEdit")->setText(QStringLiteral("新項目"));
        runGuarded([&] {
            dialog->addExpenseName();
            dialog->applyLists();
        });
        outcome(g_dialogs.errors == errorsBefore);
    } else if (path == QStringLiteral("import")) {
        runGuarded([&] {
            const QByteArray bytes = readFileBytes(dir + QStringLiteral("/import.csv"), 1 << 26);
            const QList<Csv::Record> records = Csv::parse(Csv::decode(bytes, Csv::Encoding::Automatic));
            CsvImport::Options o;
            o.columns = *CsvImport::ownColumns(records.first().fields);
            const CsvImport::Plan plan = CsvImport::plan(form.document().connectionName(), records, o);
            form.document().importEntries(plan, false);
        });
        outcome(g_dialogs.errors == errorsBefore);
    } else if (path == QStringLiteral("export")) {
        g_dialogs.answer = exportPath(dir);
        trigger(form, "exportAllAction");
        outcome(g_dialogs.errors == errorsBefore);
    } else if (path == QStringLiteral("restore")) {
        trigger(form, "restoreBackupAction");
        // Restored, but the ledger could not be opened again: said as restored.
        outcome(g_dialogs.errors == errorsBefore || g_dialogs.lastError.startsWith(QStringLiteral("已還原備份")));
    } else if (path == QStringLiteral("planted")) {
        // The fault the test must catch: a file rewritten in place, nothing checked.
        QFile file(ListFiles::path(ListFiles::NameOut));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(encodeText(joinLines({ QStringLiteral("早餐"), QStringLiteral("新項目") })));
        file.close();
        outcome(true);
    } else if (path == QStringLiteral("settings")) {
        // A start in a new month saves the settings, then makes the day's copy:
        // a copy that failed, said as such, leaves the start done.
        outcome(g_dialogs.errors == g_dialogs.backupNotes);
    } else {
        // firstrun, daily and leftover: the start itself was the path.
        outcome(g_dialogs.errors == 0);
    }
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        say(QStringLiteral("usage: faultpath <path> <dir> <yyyy-MM-dd>"));
        return 1;
    }
    Dialogs::install(&g_dialogs);
    setDataDir(args[2]);
    setToday(QDate::fromString(args[3], Qt::ISODate));
    initApplication(app);
    if (args[1] == QStringLiteral("dump")) {
        dump(args[2], args.size() >= 5 && args[4] == QStringLiteral("leftover"));
        if (!QFileInfo::exists(settingsPath())) {
            say(QStringLiteral("opened"));
            return 0;
        }
    }
    std::unique_ptr<MainWindow> form(createWindows());
    // The day's backup, which the program makes once the window is painted.
    form->startDailyBackup();
    form->document().waitForBackground();
    if (args[1] == QStringLiteral("dump")) {
        if (g_dialogs.errors == 0)
            say(QStringLiteral("opened"));
        return 0;
    }
    run(args[1], args[2], *form);
    form.reset();
    say(QStringLiteral("closed"));
    return 0;
}
