// A copy of the program that the reliability tests start, kill and restart.
// It brings up the real windows on the data directory it is given and does one
// kind of work over and over, printing a line once each step has returned:
//
//   reliability_child start   <dir> <yyyy-MM-dd>
//   reliability_child entries <dir> <yyyy-MM-dd> <tag> <count>
//   reliability_child lists   <dir> <yyyy-MM-dd> <count>
//   reliability_child journal <dir> <yyyy-MM-dd>
//
// "journal" starts nothing: it opens Default.db, changes it inside a
// transaction big enough to reach the file, prints "holding" and waits to be
// killed, which leaves the database's log behind as a crash does.
//
// Every box the program shows is answered with its default (OK, or the default
// text); an error display prints "error: <text>" and ends the process with 2.

#include "app/Startup.h"
#include "app/Unit1.h"
#include "entry/Unit2.h"
#include "platform/Clock.h"
#include "platform/DataDir.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "settings/Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <cstdlib>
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
    QString inputBox(const QString &, const QString &, const QString &defaultText) override { return defaultText; }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        say(QStringLiteral("message: ") + text);
        return IdOk;
    }
    void showError(const QString &message) override
    {
        say(QStringLiteral("error: ") + message);
        std::_Exit(2);
    }
};

template <class T> T *child(QObject *parent, const char *name)
{
    auto *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        say(QStringLiteral("error: no control ") + QString::fromLatin1(name));
        std::_Exit(3);
    }
    return w;
}

// What the new command does for one entry: a fresh dialog owned by the main
// window, the fields typed, 確認, and the listing opened again.
void confirmEntries(TForm1 &form, const QString &tag, int count)
{
    for (int n = 1; n <= count; ++n) {
        std::unique_ptr<TForm2> dialog(new TForm2(&form));
        Form2 = dialog.get();
        dialog->prepareNew(today());
        child<QLineEdit>(dialog.get(), "Edit1")->setText(QString::number(n));
        child<QLineEdit>(dialog.get(), "Edit3")->setText(QStringLiteral("%1 n=%2").arg(tag).arg(n));
        runGuarded([&] { dialog->Button1Click(); });
        if (dialog->result() != QDialog::Accepted) {
            say(QStringLiteral("error: entry %1 was not confirmed").arg(n));
            std::_Exit(2);
        }
        Form2 = nullptr;
        dialog.reset();
        runGuarded([&] { form.RefreshTotals(form.SortedListing(false)); });
        say(QStringLiteral("confirmed %1 n=%2").arg(tag).arg(n));
    }
}

// Odd rounds add "項目<n>" to every list, even rounds take it off again; each
// round ends with 套用, so the files alternate between two contents.
void saveLists(int count)
{
    TForm3 *dialog = Form3;
    auto *edit1 = child<QLineEdit>(dialog, "Edit1");
    auto *edit2 = child<QLineEdit>(dialog, "Edit2");
    for (int n = 1; n <= count; ++n) {
        if (n % 2 == 1) {
            const QString item = QStringLiteral("項目%1").arg(n);
            edit1->setText(item);
            edit2->setText(item);
            runGuarded([&] {
                dialog->Button1Click();
                dialog->Button2Click();
                dialog->Button6Click();
                dialog->Button7Click();
            });
        } else {
            for (const char *name : { "ListBox1", "ListBox2", "ListBox3", "ListBox4" }) {
                auto *box = child<QListWidget>(dialog, name);
                box->setCurrentRow(box->count() - 1);
            }
            runGuarded([&] {
                dialog->ListBox1DblClick();
                dialog->ListBox2DblClick();
                dialog->ListBox3DblClick();
                dialog->ListBox4DblClick();
            });
        }
        runGuarded([&] { dialog->Button3Click(); });
        say(QStringLiteral("saved %1").arg(n));
    }
}

[[noreturn]] void holdTransaction(const QString &dir)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(dir + QStringLiteral("/Default.db"));
    if (!db.open()) {
        say(QStringLiteral("error: cannot open the database"));
        std::_Exit(2);
    }
    QSqlQuery q(db);
    for (const char *sql : { "PRAGMA cache_size=10", "BEGIN", "CREATE TABLE filler (x TEXT)" })
        q.exec(QString::fromLatin1(sql));
    const QString row(2000, u'x');
    for (int i = 0; i < 2000; ++i) {
        q.prepare(QStringLiteral("INSERT INTO filler VALUES (?)"));
        q.addBindValue(row);
        q.exec();
    }
    say(QStringLiteral("holding"));
    for (;;)
        QThread::sleep(1);
}
}

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        say(QStringLiteral("error: usage: start|entries|lists <dir> <yyyy-MM-dd> ..."));
        return 1;
    }
    const QString mode = args[1];
    if (mode == QStringLiteral("journal"))
        holdTransaction(args[2]);
    AnsweringDialogs dialogs;
    Dialogs::install(&dialogs);
    setDataDir(args[2]);
    setToday(QDate::fromString(args[3], Qt::ISODate));
    initApplication(app);

    // When start-up begins and ends, from the start of main: where a kill hits start-up.
    say(QStringLiteral("creating at %1").arg(clock.elapsed()));
    std::unique_ptr<TForm1> form(createWindows());
    say(QStringLiteral("started at %1").arg(clock.elapsed()));
    if (mode == QStringLiteral("entries") && args.size() >= 6)
        confirmEntries(*form, args[4], args[5].toInt());
    else if (mode == QStringLiteral("lists") && args.size() >= 5)
        saveLists(args[4].toInt());
    else if (mode != QStringLiteral("start")) {
        say(QStringLiteral("error: unknown mode ") + mode);
        return 1;
    }
    say(QStringLiteral("done"));
    return 0;
}
