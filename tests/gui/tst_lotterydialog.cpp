// SPDX-License-Identifier: GPL-3.0-or-later
// The invoice lottery from the menu: a paper invoice's number typed with an
// entry, the winning numbers pasted or typed and kept, the check, and a prize
// recorded as income that shows in its month.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/ledger/MonthView.h"
#include "core/store/ListFiles.h"
#include "gui/entry/EntryDialog.h"
#include "gui/lottery/LotteryDialog.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
const QString kAnnouncement
    = QStringLiteral("115年11月、12月 統一發票中獎號碼單\n"
                     "特別獎\t12345678\t同期統一發票收執聯8位數號碼與特別獎號碼相同者獎金1,000萬元\n"
                     "特獎\t87654321\t同期統一發票收執聯8位數號碼與特獎號碼相同者獎金200萬元\n"
                     "頭獎\t11122233\n44455566\n77788899\t"
                     "同期統一發票收執聯8位數號碼與頭獎號碼相同者獎金20萬元\n"
                     "二獎\t末7 位相同者各得獎金4萬元\n"
                     "增開六獎\t705\n"
                     "領獎期間自116年02月06日起至116年05月05日止\n");

QStringList tableRows(const QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        out << cells.join(u'|');
    }
    return out;
}

// Opens the lottery dialog from its menu and hands it to step; closed after
// it, also when a check in step failed.
void withLotteryDialog(MainWindow *form, const std::function<void(LotteryDialog *)> &step)
{
    bool seen = false;
    ModalPoll poll([&](QWidget *modal) {
        auto *dialog = qobject_cast<LotteryDialog *>(modal);
        if (!dialog || seen)
            return;
        seen = true;
        step(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    child<QAction>(form, "lotteryAction")->trigger();
    poll.stop();
    QVERIFY(seen);
}

// Opens the entry dialog with the tool button and hands it to step while it is up; a
// dialog after it is left.
void withEntryDialog(MainWindow *form, const QString &button, const std::function<void(EntryDialog *)> &step)
{
    bool seen = false;
    ModalPoll poll([&](QWidget *modal) {
        auto *dialog = qobject_cast<EntryDialog *>(modal);
        if (!dialog)
            return;
        // A confirmed new entry opens the next one of the series: it ends there.
        if (!seen) {
            seen = true;
            step(dialog);
        }
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    poll.start();
    QTest::mouseClick(child<QToolButton>(form, button), Qt::LeftButton);
    poll.stop();
    QVERIFY(seen);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    retype(edit, text);
}
}

class TestLotteryDialog : public QObject {
    Q_OBJECT
private slots:
    // The number is checked before anything is written, kept in the invoice
    // table linked to the entry, shown again for an edit and changed there.
    void paperNumberWithAnEntry()
    {
        Fixture f(QDate(2026, 12, 20));
        f.makeLedger("Default", { "202612" }, "202612");
        MainWindow *form = f.startShown();
        f.dialogs.shown.clear();

        withEntryDialog(form, "newButton", [&](EntryDialog *d) {
            typeInto(child<QLineEdit>(d, "unitPriceEdit"), "120");
            typeInto(child<QLineEdit>(d, "summaryEdit"), "便當");
            typeInto(child<QLineEdit>(d, "invoiceEdit"), "ab-1234567");
            QTest::mouseClick(child<QPushButton>(d, "confirmButton"), Qt::LeftButton);
            QCOMPARE(f.dialogs.texts("message").size(), 1);
            QVERIFY2(f.dialogs.texts("message")[0].contains("AB1234567"), qPrintable(f.dialogs.texts("message")[0]));
            QVERIFY(d->isVisible());
            QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202612\""), QStringList { "0" });
            typeInto(child<QLineEdit>(d, "invoiceEdit"), "ab-1234 5678");
            QTest::mouseClick(child<QPushButton>(d, "confirmButton"), Qt::LeftButton);
        });
        QCOMPARE(f.rows("SELECT ID, 摘要 FROM \"202612\""), QStringList { "1|便當" });
        QCOMPARE(f.rows("SELECT 發票號碼, 月份, ID, 紙本 FROM 已匯入發票"), QStringList { "AB12345678|202612|1|1" });

        child<QTableView>(form, "entryGrid")->selectRow(0);
        withEntryDialog(form, "editButton", [&](EntryDialog *d) {
            QCOMPARE(child<QLineEdit>(d, "invoiceEdit")->text(), "AB12345678");
            typeInto(child<QLineEdit>(d, "invoiceEdit"), "ab44455566");
            QTest::mouseClick(child<QPushButton>(d, "confirmButton"), Qt::LeftButton);
        });
        QCOMPARE(f.rows("SELECT 發票號碼, 月份, ID FROM 已匯入發票"), QStringList { "AB44455566|202612|1" });

        // Another entry given the same number is refused before its other changes are written.
        f.addEntry("202612", "2026-12-20", "支出", "晚餐", "現金", 200);
        form->monthView().showWholeMonth();
        f.dialogs.shown.clear();
        child<QTableView>(form, "entryGrid")->selectRow(1);
        withEntryDialog(form, "editButton", [&](EntryDialog *d) {
            QCOMPARE(child<QLineEdit>(d, "invoiceEdit")->text(), "");
            typeInto(child<QLineEdit>(d, "unitPriceEdit"), "250");
            typeInto(child<QLineEdit>(d, "invoiceEdit"), "AB44455566");
            QTest::mouseClick(child<QPushButton>(d, "confirmButton"), Qt::LeftButton);
            QVERIFY(d->isVisible());
        });
        QCOMPARE(f.dialogs.texts("message"),
            QStringList { "發票號碼 AB44455566 已記在 2026/12/20 的「早餐」120 元，沒有寫入。" });
        QCOMPARE(f.rows("SELECT 帳目名稱, 金額 FROM \"202612\" ORDER BY ID"), QStringList({ "早餐|120", "晚餐|200" }));
        QCOMPARE(f.rows("SELECT 發票號碼, ID FROM 已匯入發票"), QStringList { "AB44455566|1" });
        // The month table's columns are as they were.
        QCOMPARE(
            f.rows("SELECT 帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"202612\" WHERE ID = 1"),
            QStringList { "早餐|2026-12-20|支出|現金|120|1|120|便當" });
    }

    // Pasted, read, checked, kept: the invoice typed in December wins 頭獎 in
    // the 11-12月 draw of the next January; recorded as income it is in
    // February's month, and 統一發票, taken off the income names, joins them again.
    void checkAndRecordPrize()
    {
        Fixture f(QDate(2026, 12, 20));
        f.makeLedger("Default", { "202612" }, "202612");
        QStringList incomeNames = ListFiles::load(ListFiles::NameIn);
        QVERIFY(incomeNames.removeAll("統一發票") == 1);
        ListFiles::save(ListFiles::NameIn, incomeNames);
        MainWindow *form = f.startShown();
        f.dialogs.shown.clear();
        withEntryDialog(form, "newButton", [&](EntryDialog *d) {
            typeInto(child<QLineEdit>(d, "unitPriceEdit"), "120");
            typeInto(child<QLineEdit>(d, "invoiceEdit"), "CD44455566");
            QTest::mouseClick(child<QPushButton>(d, "confirmButton"), Qt::LeftButton);
        });
        f.setToday(QDate(2027, 2, 10));

        withLotteryDialog(form, [&](LotteryDialog *d) {
            auto *periodBox = child<QComboBox>(d, "periodBox");
            // Opened on the last period drawn.
            QCOMPARE(periodBox->currentText(), "115年11-12月");
            QCOMPARE(child<QLabel>(d, "deadlineLabel")->text(),
                "開獎日 2027/1/25；領獎期間 2027/2/6 至 2027/5/5（還有 85 天）");
            periodBox->setFocus();
            QTest::keyClick(periodBox, Qt::Key_Down);
            QCOMPARE(periodBox->currentText(), "115年9-10月");
            QCOMPARE(child<QLabel>(d, "deadlineLabel")->text(),
                "開獎日 2026/11/25；領獎期間 2026/12/6 至 2027/3/5（還有 24 天）");

            auto *paste = child<QPlainTextEdit>(d, "announcementEdit");
            paste->setFocus();
            paste->insertPlainText(kAnnouncement);
            QTest::mouseClick(child<QPushButton>(d, "readAnnouncementButton"), Qt::LeftButton);
            // The announcement named its period.
            QCOMPARE(periodBox->currentText(), "115年11-12月");
            QCOMPARE(child<QLineEdit>(d, "firstEdit")->text(), "11122233 44455566 77788899");
            QCOMPARE(child<QLineEdit>(d, "extraSixthEdit")->text(), "705");
            typeInto(child<QLineEdit>(d, "cloudEdit"), "31415899:2000");
            QTest::mouseClick(child<QPushButton>(d, "checkButton"), Qt::LeftButton);

            auto *table = child<QTableWidget>(d, "winsTable");
            QCOMPARE(tableRows(table), QStringList { "CD44455566（紙本）|2026/12/20|早餐|120|頭獎|200000|未記入" });
            QCOMPARE(child<QLabel>(d, "resultLabel")->text(), "這一期的 1 張發票中有 1 張中獎，獎金共 200000 元。");
            auto *record = child<QPushButton>(d, "recordButton");
            QVERIFY(!record->isEnabled());
            QTest::mouseClick(
                table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
            QVERIFY(record->isEnabled());
            QTest::mouseClick(record, Qt::LeftButton);
            QCOMPARE(table->item(0, 6)->text(), "已記入收入");
            QVERIFY(!record->isEnabled());
            child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Close)->click();
        });
        QVERIFY(f.dialogs.texts("message").isEmpty());
        QVERIFY(f.dialogs.texts("error").isEmpty());

        QCOMPARE(f.rows("SELECT 帳目名稱, 日期, 帳目類型, 金額, 數量, 摘要 FROM \"202702\""),
            QStringList { "統一發票|2027-02-10|收入|200000|1|發票 CD44455566 頭獎" });
        QVERIFY(ListFiles::load(ListFiles::NameIn).contains("統一發票"));
        QCOMPARE(f.rows("SELECT 期別, 特別獎, 特獎, 頭獎, 增開六獎, 雲端發票專屬獎 FROM 發票中獎號碼"),
            QStringList { "11511|12345678|87654321|11122233 44455566 77788899|705|31415899:2000" });
        form->monthView().setMonthTable("202702");
        form->monthView().showWholeMonth();
        QCOMPARE(gridRows(form).size(), 1);
        QVERIFY2(gridRows(form)[0].contains("統一發票"), qPrintable(gridRows(form)[0]));

        // Opened again, the numbers are there and the prize is known as recorded.
        withLotteryDialog(form, [&](LotteryDialog *d) {
            QCOMPARE(child<QLineEdit>(d, "specialEdit")->text(), "12345678");
            QCOMPARE(child<QLineEdit>(d, "cloudEdit")->text(), "31415899:2000");
            QCOMPARE(tableRows(child<QTableWidget>(d, "winsTable")),
                QStringList { "CD44455566（紙本）|2026/12/20|早餐|120|頭獎|200000|已記入收入" });
            // A number of the wrong length is refused with a message, nothing written.
            typeInto(child<QLineEdit>(d, "grandEdit"), "8765432");
            QTest::mouseClick(child<QPushButton>(d, "checkButton"), Qt::LeftButton);
        });
        QCOMPARE(f.dialogs.texts("message"), QStringList { "特獎號碼要是 8 位數字。" });
        QCOMPARE(f.rows("SELECT 特獎 FROM 發票中獎號碼"), QStringList { "87654321" });
    }
};

QTEST_MAIN(TestLotteryDialog)
#include "tst_lotterydialog.moc"
