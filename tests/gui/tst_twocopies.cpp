// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program on one ledger, the second a process of its own:
// a change made from what one window showed never silently replaces what the
// other confirmed meanwhile, and a ledger file replaced under the window by
// rename (as a sync tool does) is never written blind.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/ledger/EntryRecord.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerFile.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/SqlQuery.h"
#include "gui/budget/BudgetDialog.h"
#include "gui/entry/EntryCommands.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/Guard.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdio>

namespace {

const QString kToday = QStringLiteral("2005-10-15");
const QString kRow = QStringLiteral("SELECT 帳目名稱, 金額, 數量, 總計, 摘要 FROM \"200510\" ORDER BY ID");

// The other copy: the test program, started beside this one as --new-instance starts it.
void otherCopy(Fixture &f, const QStringList &args)
{
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(QStringLiteral(RELIABILITY_CHILD), QStringList { args[0], f.dir(), kToday } + args.mid(1));
    if (!copy.waitForFinished(60000))
        copy.kill();
    const QString said = QString::fromUtf8(copy.readAllStandardOutput());
    QVERIFY2(!said.contains(QStringLiteral("error:")), qPrintable(said));
    QCOMPARE(copy.exitCode(), 0);
}

MainWindow *startWithBreakfast(Fixture &f)
{
    f.dialogs.inputAnswers.push_back(std::nullopt);
    MainWindow *form = f.startShown();
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-03"), QStringLiteral("支出"), QStringLiteral("早餐"),
        QStringLiteral("現金"), 80, 1, QStringLiteral("蛋餅"));
    form->monthView().listWholeMonth();
    form->monthView().setCurrentRow(0);
    f.dialogs.shown.clear();
    return form;
}
}

class TestTwoCopies : public QObject {
    Q_OBJECT
private slots:
    void editMeetsTheOtherCopysEdit_data();
    void editMeetsTheOtherCopysEdit();
    void deleteMeetsTheOtherCopysEdit();
    void budgetMeetsTheOtherCopysBudget_data();
    void budgetMeetsTheOtherCopysBudget();
    void fileReplacedUnderTheWindow();
};

void TestTwoCopies::editMeetsTheOtherCopysEdit_data()
{
    QTest::addColumn<QString>("myAmount");
    QTest::addColumn<QString>("mySummary");
    QTest::addColumn<int>("answer"); // to the question, when one comes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    // The other copy changes the summary 蛋餅 to B改 while this one's dialog is open.
    QTest::addRow("same field, theirs kept") << "80"
                                             << "A改" << 0 << true << "早餐|80|1|80|B改" << false;
    QTest::addRow("same field, mine stored") << "80"
                                             << "A改" << 1 << true << "早餐|80|1|80|A改" << true;
    QTest::addRow("same field, undecided") << "80"
                                           << "A改" << -1 << true << "早餐|80|1|80|B改" << false;
    QTest::addRow("other field, both kept") << "95"
                                            << "蛋餅" << 0 << false << "早餐|95|1|95|B改" << true;
    QTest::addRow("same field, same value") << "80"
                                            << "B改" << 0 << false << "早餐|80|1|80|B改" << true;
}

void TestTwoCopies::editMeetsTheOtherCopysEdit()
{
    QFETCH(QString, myAmount);
    QFETCH(QString, mySummary);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startWithBreakfast(f);
    EntryDialog dialog(form->monthView(), form);
    dialog.prepareEdit(*form->monthView().currentEntry());
    child<QLineEdit>(&dialog, "unitPriceEdit")->setText(myAmount);
    child<QLineEdit>(&dialog, "summaryEdit")->setText(mySummary);

    otherCopy(f, { QStringLiteral("edit"), QStringLiteral("蛋餅"), QStringLiteral("B改") });
    if (answer >= 0)
        f.dialogs.choiceAnswers.push_back(answer);
    runGuarded([&] { dialog.confirm(); });

    QCOMPARE(f.rows(kRow), QStringList { stored });
    const QStringList choices = f.dialogs.prompts();
    QCOMPARE(choices.size(), asked ? 1 : 0);
    if (asked) {
        // Both versions in full, theirs first.
        const QString question = choices.first();
        QVERIFY2(
            question.contains(QStringLiteral("2005-10-03 支出 早餐（現金）80 × 1 = 80 B改")), qPrintable(question));
        QVERIFY2(
            question.contains(QStringLiteral("2005-10-03 支出 早餐（現金）80 × 1 = 80 A改")), qPrintable(question));
    }
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // Undecided: what the user typed stays in the dialog.
    if (answer < 0)
        QCOMPARE(child<QLineEdit>(&dialog, "summaryEdit")->text(), mySummary);
    QVERIFY(gridRows(form).join(u'\n').contains(stored.section(u'|', 4)));
}

void TestTwoCopies::deleteMeetsTheOtherCopysEdit()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startWithBreakfast(f);
    // The grid still shows 蛋餅 when the other copy's change arrives.
    otherCopy(f, { QStringLiteral("edit"), QStringLiteral("蛋餅"), QStringLiteral("B改") });

    f.dialogs.choiceAnswers.push_back(0);
    runGuarded([&] { EntryCommands::deleteEntry(form->monthView()); });
    QCOMPARE(f.rows(kRow), QStringList { QStringLiteral("早餐|80|1|80|B改") });
    QCOMPARE(f.dialogs.prompts().size(), 1);
    QVERIFY2(f.dialogs.prompts().first().contains(QStringLiteral("80 × 1 = 80 B改")),
        qPrintable(f.dialogs.prompts().first()));

    // Told what it is now, the user may still delete it.
    otherCopy(f, { QStringLiteral("edit"), QStringLiteral("B改"), QStringLiteral("B再改") });
    f.dialogs.choiceAnswers.push_back(1);
    runGuarded([&] { EntryCommands::deleteEntry(form->monthView()); });
    QCOMPARE(f.rows(kRow), QStringList());
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestTwoCopies::budgetMeetsTheOtherCopysBudget_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("stored");
    // The other copy sets 早餐 to 500 from October while this window shows no budget.
    QTest::addRow("same item, theirs kept") << "早餐" << 0 << QStringList { "0|早餐|200510|0|500" };
    QTest::addRow("same item, mine stored") << "早餐" << 1 << QStringList { "0|早餐|200510|0|300" };
    QTest::addRow("other item, both kept")
        << "中餐" << -1 << QStringList { "0|中餐|200510|0|300", "0|早餐|200510|0|500" };
}

void TestTwoCopies::budgetMeetsTheOtherCopysBudget()
{
    QFETCH(QString, item);
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startWithBreakfast(f);
    BudgetDialog dialog(form->document(), form);
    dialog.showMonth(Schedule::monthIndex(QStringLiteral("200510")));
    auto *table = child<QTableWidget>(&dialog, "budgetTable");
    bool typed = false;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == item) {
            table->item(r, 1)->setText(QStringLiteral("300"));
            typed = true;
        }
    QVERIFY(typed);

    otherCopy(f, { QStringLiteral("budget"), QStringLiteral("早餐"), QStringLiteral("500") });
    if (answer >= 0)
        f.dialogs.choiceAnswers.push_back(answer);
    runGuarded([&] { dialog.apply(); });
    QCOMPARE(
        f.rows(QStringLiteral("SELECT 整月, 帳目名稱, 起始月份, 僅此月, 金額 FROM 預算 ORDER BY 帳目名稱")), stored);
    const QStringList choices = f.dialogs.prompts();
    QCOMPARE(choices.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0)
        QVERIFY2(choices.first().contains(QStringLiteral("對方設定的：500"))
                && choices.first().contains(QStringLiteral("您的：300")),
            qPrintable(choices.first()));
}

void TestTwoCopies::fileReplacedUnderTheWindow()
{
    Fixture f(QDate::fromString(kToday, Qt::ISODate));
    MainWindow *form = startWithBreakfast(f);
    // Another computer's copy of the book, put in place by rename as a sync tool does.
    const QString db = f.path(QStringLiteral("Default.db"));
    const QString staged = f.path(QStringLiteral(".Default.db.synctmp"));
    {
        // SQLite's own copy: a file handle of this process on the open ledger would drop its locks.
        LedgerFile copier(QStringLiteral("copier"));
        copier.open(db, false);
        execStatement(copier.connection(), QStringLiteral("VACUUM INTO ?"), { staged });
    }
    f.addEntry(QStringLiteral("200510"), QStringLiteral("2005-10-05"), QStringLiteral("支出"), QStringLiteral("午餐"),
        QStringLiteral("現金"), 120, 1, QStringLiteral("只在這台"));
    {
        LedgerFile other(QStringLiteral("other"));
        other.open(staged, false);
        writeDirectly(other.connection(), [&](WriteTransaction &tx) {
            return EntryRecord::insert(tx, QStringLiteral("200510"),
                { QStringLiteral("晚餐"), QStringLiteral("2005-10-06"), QStringLiteral("支出"), QStringLiteral("現金"),
                    200, 1, 200, QStringLiteral("另一台") });
        });
        other.checkpoint();
    }
    QVERIFY(::rename(QFile::encodeName(staged).constData(), QFile::encodeName(db).constData()) == 0);

    EntryDialog dialog(form->monthView(), form);
    dialog.prepareNew(today());
    child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("35"));
    child<QLineEdit>(&dialog, "summaryEdit")->setText(QStringLiteral("豆漿"));
    runGuarded([&] { dialog.confirm(); });

    // Nothing written anywhere; the user is told and the window shows the new file.
    QCOMPARE(f.rows(QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")),
        (QStringList { QStringLiteral("蛋餅"), QStringLiteral("另一台") }));
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("被另一個檔案取代")), qPrintable(errors.first()));
    QVERIFY(gridRows(form).join(u'\n').contains(QStringLiteral("另一台")));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(child<QLineEdit>(&dialog, "summaryEdit")->text(), QStringLiteral("豆漿"));

    // Confirmed again, it goes into the file that is there now.
    runGuarded([&] { dialog.confirm(); });
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.rows(QStringLiteral("SELECT 摘要 FROM \"200510\" ORDER BY ID")),
        (QStringList { QStringLiteral("蛋餅"), QStringLiteral("另一台"), QStringLiteral("豆漿") }));
}

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
