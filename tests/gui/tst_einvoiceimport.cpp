// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/ledger/LedgerDocument.h"
#include "core/rules/Rules.h"
#include "core/store/Backups.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/UserText.h"
#include "gui/entry/CsvImportDialog.h"
#include "gui/entry/EInvoiceImportDialog.h"
#include "gui/entry/ImportPreviewModel.h"
#include "gui/entry/RuleDialog.h"
#include "gui/entry/RulesDialog.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

namespace {
// Carrier export in the pipe-separated layout the dialog reads. A 表頭=M line names the invoice
// fields and a 明細=D line names the detail fields. Then come M rows for invoices and D rows tied to
// an invoice by its number. The first invoice has two D rows, 100 + 50 = 150, which is its total.
// The second is 作廢 and so is skipped. The third total, "1,280", has a thousands separator and is
// stored as 1280. Dates are seven digits: the expected rows show 1151103 stored as 2026-11-03.
const QString kFile = QStringLiteral("表頭=M|載具名稱|載具號碼|發票日期|商店統編|商店店名|發票號碼|總金額|發票狀態|\r\n"
                                     "明細=D|發票號碼|小計|品項名稱|\r\n"
                                     "M|手機條碼|/ABC|1151103|1|全聯福利中心|AB00000001|150|開立|\r\n"
                                     "D|AB00000001|100|鮮奶|\r\n"
                                     "D|AB00000001|50|吐司|\r\n"
                                     "M|手機條碼|/ABC|1151104|2|某商店|CD00000002|99|作廢|\r\n"
                                     "M|手機條碼|/ABC|1151105|3|全聯福利中心|EF00000003|1,280|開立|\r\n");

// Reads a preview cell's display text through the view's model, so checks see what the grid shows
// rather than any parsed value behind it.
QString cell(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// Encodes in code page 950 rather than UTF-8. The first test therefore also covers a file whose
// text must be decoded from Big5 before any field can be read.
QByteArray big5(const QString &text)
{
    QStringEncoder encoder("cp950");
    return encoder.encode(text);
}
}

// QTest runs each private slot as one test. Each test builds its own Fixture with a fixed today,
// so no ledger, list or dialog answer passes from one test to the next.
class TestEInvoiceImport : public QObject {
    Q_OBJECT
private slots:
    // Preview, a rule made from a row, the import with its backup, and a second import that adds nothing.
    void previewRuleImport()
    {
        // Today is fixed in November 2026, the month of every invoice date in kFile, so every
        // entry falls in the ledger's single month table 202611.
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        // Written as raw bytes after big5() has encoded the text, so the dialog must find the
        // encoding itself.
        f.writeFile("invoices.csv", big5(kFile));
        MainWindow *form = f.startShown();
        EInvoiceImportDialog dialog(form->document(), form);
        dialog.show();
        // Queued before the click because the browse handler asks the fixture's dialogs for a path
        // and takes this answer at once, with no file chooser shown.
        f.dialogs.inputAnswers.push_back(f.path("invoices.csv"));
        QTest::mouseClick(child<QPushButton>(&dialog, "browseButton"), Qt::LeftButton);
        auto *grid = child<QTableView>(&dialog, "previewGrid");
        // Three rows, one per M line. The D lines fold into their invoice's summary instead of
        // adding rows of their own.
        QCOMPARE(grid->model()->rowCount(), 3);
        // Two invoices are new, the voided one is counted among the skipped, and no line was
        // refused.
        QCOMPARE(child<QLabel>(&dialog, "outcomeLabel")->text(),
            "將新增 2 筆支出；已匯入過的發票 0 張、作廢的發票 1 張略過；拒絕 0 行（原因見「說明」欄）。");
        // Column 3 is the item name. With no rule matching, each row gets 其他支出.
        QCOMPARE(cell(grid, 0, 3), "其他支出");
        // Column 9, the summary, is the seller followed by the detail items of that invoice joined
        // with 、.
        QCOMPARE(cell(grid, 0, 9), "全聯福利中心：鮮奶、吐司");
        // The voided invoice stays in the grid, with 略過 in column 1, the outcome column.
        QCOMPARE(cell(grid, 1, 1), "略過");
        // Picking a method rewrites column 5 of the preview, so the entries are written with the
        // method chosen here.
        QVERIFY(pick(child<QComboBox>(&dialog, "methodBox"), "信用卡"));
        QCOMPARE(cell(grid, 0, 5), "信用卡");

        // 以後都這樣分類: the row's seller is offered as the text to look for.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QString offered;
        // The rule dialog is modal and blocks inside the button click. ModalPoll calls this for
        // each modal widget that comes up, and any widget that is not a RuleDialog is passed over.
        ModalPoll poll([&](QWidget *w) {
            auto *ruleDialog = qobject_cast<RuleDialog *>(w);
            if (!ruleDialog)
                return;
            // Recorded before it is overwritten, so the check below sees what the dialog offered,
            // not what the test typed.
            offered = child<QLineEdit>(w, "textEdit")->text();
            // A shorter piece of the seller's name, so the rule matches every row whose seller
            // contains it, not row 0 alone.
            retype(child<QLineEdit>(w, "textEdit"), "全聯");
            child<QComboBox>(w, "nameBox")->setCurrentText("日用品");
            child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        QTest::mouseClick(child<QPushButton>(&dialog, "addRuleButton"), Qt::LeftButton);
        poll.stop();
        // Only the seller of row 0 is offered, not its whole summary with the detail items.
        QCOMPARE(offered, "全聯福利中心");
        // Adding the rule re-applies the rules to every row. Row 2 has the same seller, so it
        // changes too, and its column 10 names the rule as "text → name".
        QCOMPARE(cell(grid, 0, 3), "日用品");
        QCOMPARE(cell(grid, 2, 3), "日用品");
        QCOMPARE(cell(grid, 2, 10), "全聯 → 日用品");
        // The preview is rebuilt after the rule is added, yet the current row stays where the user
        // left it.
        QCOMPARE(grid->currentIndex().row(), 0);

        // Lists the ledger file's backups and drops every kind but BeforeImport, so the count
        // reflects only backups an import makes.
        const auto beforeImport = [] {
            QList<Backups::Backup> found = Backups::list(LedgerDatabase::filePath("Default"));
            found.removeIf([](const Backups::Backup &b) { return b.kind != Backups::Kind::BeforeImport; });
            return found.size();
        };
        QCOMPARE(beforeImport(), 0);
        QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("message").last(), "已匯入 2 張發票。");
        // Rows in ID order. 1151103 became 2026-11-03 and "1,280" became 1280. Quantity is 1, so
        // the total equals the amount. The method is the one picked above. The third invoice has
        // no D rows, so its summary is the seller alone.
        QCOMPARE(f.rows("SELECT 日期, 帳目名稱, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要 FROM \"202611\" ORDER BY ID"),
            QStringList({ "2026-11-03|日用品|支出|信用卡|150|1|150|全聯福利中心：鮮奶、吐司",
                "2026-11-05|日用品|支出|信用卡|1280|1|1280|全聯福利中心" }));
        // The import made exactly one backup before it wrote anything.
        QCOMPARE(beforeImport(), 1);
        QCOMPARE(gridRows(form).size(), 2);
        // The rules and invoice tables are no months.
        QCOMPARE(items(child<QComboBox>(form, "yearBox")), QStringList({ "2026" }));
        QCOMPARE(items(child<QComboBox>(form, "monthBox")), QStringList({ "11" }));

        // A second dialog on the same document, loaded through loadFile directly with no browse
        // question.
        EInvoiceImportDialog again(form->document(), form);
        again.loadFile(f.path("invoices.csv"));
        // Both invoices written above are now recognized as already imported. Nothing is left to
        // add, so the import button stays disabled.
        QCOMPARE(child<QLabel>(&again, "outcomeLabel")->text(),
            "將新增 0 筆支出；已匯入過的發票 2 張、作廢的發票 1 張略過；拒絕 0 行（原因見「說明」欄）。");
        QVERIFY(!child<QPushButton>(&again, "importButton")->isEnabled());
    }

    // An invoice of unknown status is shown apart, unticked, and imported once
    // ticked in the preview; a right-to-left override in a shop's name shows
    // as a visible code in the preview and the grid, and is stored as read.
    void unknownStatusTickedAndControlsShown()
    {
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        // Only the six fields the dialog needs, with no D section. The file is UTF-8 and the dates
        // are eight digits. The second shop name begins with U+202E, and its status 已退貨 is neither
        // 開立 nor 作廢.
        f.writeFile("invoices.csv",
            QStringLiteral("表頭=M|發票日期|商店店名|發票號碼|總金額|發票狀態|\r\n"
                           "M|20261103|全聯福利中心|AB00000001|150|開立|\r\n"
                           "M|20261104|\u202Elive|CD00000002|99|已退貨|\r\n")
                .toUtf8());
        MainWindow *form = f.startShown();
        EInvoiceImportDialog dialog(form->document(), form);
        dialog.show();
        f.dialogs.inputAnswers.push_back(f.path("invoices.csv"));
        QTest::mouseClick(child<QPushButton>(&dialog, "browseButton"), Qt::LeftButton);
        auto *grid = child<QTableView>(&dialog, "previewGrid");
        auto *label = child<QLabel>(&dialog, "outcomeLabel");
        // ImportPreviewModel's column constants name the columns here instead of bare numbers.
        QCOMPARE(cell(grid, 1, ImportPreviewModel::Outcome), "狀態不明");
        // The control character is shown as its code point in angle brackets, so it cannot reverse
        // the text around it in the cell.
        QCOMPARE(cell(grid, 1, ImportPreviewModel::Summary), "<U+202E>live");
        QCOMPARE(cell(grid, 1, ImportPreviewModel::Reason), "發票狀態「已退貨」不是開立或作廢；勾選才會匯入。");
        // Reads the check state of the Outcome column, the tick the user toggles, as an int so
        // QCOMPARE can compare it with Qt::Checked.
        const auto checked = [&](int row) {
            return grid->model()->index(row, ImportPreviewModel::Outcome).data(Qt::CheckStateRole).toInt();
        };
        QCOMPARE(checked(0), int(Qt::Checked));
        QCOMPARE(checked(1), int(Qt::Unchecked));
        // Only the ticked row counts as new. A second sentence reports the unknown invoice, using
        // its status as the example.
        QCOMPARE(label->text(),
            "將新增 1 筆支出；已匯入過的發票 0 張、作廢的發票 0 張略過；拒絕 0 行（原因見「說明」欄）。"
            "狀態不明的發票 1 張（例如已退貨），勾選的才會匯入。");

        // Space toggles the check of the current cell only while the grid has the focus, so both
        // are set before the key is sent.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, ImportPreviewModel::Outcome));
        QTest::keyClick(grid, Qt::Key_Space);
        // Ticking makes the row count: the label is recomputed at once and now reports two
        // expenses.
        QCOMPARE(checked(1), int(Qt::Checked));
        QVERIFY(label->text().startsWith("將新增 2 筆支出；"));
        QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("message").last(), "已匯入 2 張發票。");
        // The stored summary keeps the U+202E character itself. Only the display turns it into a
        // visible code.
        QCOMPARE(f.rows("SELECT 摘要 FROM \"202611\" ORDER BY ID"),
            QStringList({ "全聯福利中心", QString::fromUtf8("\u202Elive") }));
        // The main window's grid shows the same visible code. The joined rows are printed if the
        // check fails.
        QVERIFY2(gridRows(form).join(u'/').contains("<U+202E>live"), qPrintable(gridRows(form).join(u'/')));
    }

    // A long file is read, checked and written with a progress bar and a
    // stop button, as the CSV import is; a line past the cap is refused with
    // its length instead of freezing the window.
    void longFileShowsProgressAndStops()
    {
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        QString text = QStringLiteral("表頭=M|發票日期|商店店名|發票號碼|總金額|發票狀態|\r\n");
        // 20000 invoices with unique numbers, each AB plus i padded to eight digits, e.g. i = 42
        // gives AB00000042.
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("M|20261103|商店%1|AB%2|10|開立|\r\n").arg(i).arg(i, 8, 10, QLatin1Char('0'));
        text += "M|20261104|" + QString(2'000'000, u'長') + "|ZZ00000001|10|開立|\r\n";
        f.writeFile("long.csv", text.toUtf8());
        MainWindow *form = f.startShown();
        EInvoiceImportDialog dialog(form->document(), form);
        dialog.show();
        auto *bar = child<QProgressBar>(&dialog, "progressBar");
        auto *stop = child<QPushButton>(&dialog, "stopButton");
        auto *label = child<QLabel>(&dialog, "outcomeLabel");
        auto *grid = child<QTableView>(&dialog, "previewGrid");
        // Both stay hidden until a read starts.
        QVERIFY(!bar->isVisible() && !stop->isVisible());
        QStringList seen;
        std::function<void()> during;
        // A zero-interval timer fires whenever the event loop runs, which loadFile lets it do
        // while reading. Each tick that sees the bar records the bar's value, " stop" if the stop
        // button shows, and " open" if browse is enabled.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!bar->isVisible())
                return;
            seen << QStringLiteral("%1%2%3")
                        .arg(bar->value())
                        .arg(stop->isVisible() ? " stop" : "")
                        .arg(child<QPushButton>(&dialog, "browseButton")->isEnabled() ? " open" : "");
            if (during)
                std::exchange(during, nullptr)();
        });
        watch.start(0);

        // Stops the read at its first progress tick.
        during = [&] { QTest::mouseClick(stop, Qt::LeftButton); };
        dialog.loadFile(f.path("long.csv"));
        // A stopped read leaves no rows, no bar and nothing to import.
        QCOMPARE(label->text(), "已停止讀取檔案。");
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(!bar->isVisible() && !child<QPushButton>(&dialog, "importButton")->isEnabled());

        seen.clear();
        dialog.loadFile(f.path("long.csv"));
        // This read runs to the end. At least two ticks were seen. Neither the first nor the last
        // shows " open", so browse stays disabled while reading.
        QVERIFY2(seen.size() >= 2, qPrintable(seen.join(u'/')));
        QCOMPARE(seen.first(), "0 stop");
        // The bar went from 0 to 1000, and the stop button showed at both ends.
        QCOMPARE(seen.last(), "1000 stop");
        // 20001 rows: the 20000 invoices plus one row for the refused line.
        QCOMPARE(grid->model()->rowCount(), 20001);
        QCOMPARE(cell(grid, 20000, ImportPreviewModel::Reason),
            "第 20002 行有 2,000,029 個字元，超過每行 10,000 個字元的上限，這一行沒有讀取。");
        QVERIFY(label->text().startsWith("將新增 20000 筆支出；"));

        // Stopping during the write cancels the whole import. The only message says nothing was
        // written, the table stays empty and the dialog stays open.
        during = [&] { QTest::mouseClick(stop, Qt::LeftButton); };
        QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("message"), QStringList({ "已取消匯入，沒有寫入任何資料。" }));
        QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202611\"").value(0), "0");
        QVERIFY(dialog.isVisible());

        // Closed while reading: stopped, and closed once it has.
        during = [&] { dialog.close(); };
        // Closing while reading first stops the read, then the dialog closes with the result
        // Rejected and nothing written.
        dialog.loadFile(f.path("long.csv"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.rows("SELECT COUNT(*) FROM \"202611\"").value(0), "0");
    }

    // A file without a 表頭=M line is refused with an error before any row is read. The preview
    // stays empty and there is nothing to import.
    void notAnInvoiceFile()
    {
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        f.writeFile("bank.csv", "date,amount\r\n2026-11-01,100\r\n");
        MainWindow *form = f.startShown();
        EInvoiceImportDialog dialog(form->document(), form);
        f.dialogs.inputAnswers.push_back(f.path("bank.csv"));
        QTest::mouseClick(child<QPushButton>(&dialog, "browseButton"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts("error"),
            QStringList({ "這不是電子發票的載具消費明細檔：找不到以「表頭=M」開頭的表頭行。" }));
        QCOMPARE(child<QTableView>(&dialog, "previewGrid")->model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(&dialog, "importButton")->isEnabled());
    }

    // The rules window: rows added and removed, saved at once; a rule an entry cannot hold keeps it open.
    void rulesWindow()
    {
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        MainWindow *form = f.startShown();
        // Counts openings of the rules window. The first opening edits and saves; the second
        // checks what the save kept.
        int round = 0;
        ModalPoll poll([&](QWidget *w) {
            auto *rules = qobject_cast<RulesDialog *>(w);
            if (!rules)
                return;
            auto *table = child<QTableWidget>(w, "rulesTable");
            auto *save = child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Save);
            if (round == 0) {
                QCOMPARE(table->rowCount(), 0);
                // Three rules, each written into the row the add button appends at the end. The
                // third is there only to be removed.
                for (const auto &[text, name, method] : { std::tuple { "全聯", "日用品", "" },
                         std::tuple { "中油", "加油", "信用卡" }, std::tuple { "多餘", "刪掉", "" } }) {
                    child<QPushButton>(w, "addButton")->click();
                    const int row = table->rowCount() - 1;
                    table->item(row, 0)->setText(text);
                    table->item(row, 1)->setText(name);
                    table->item(row, 2)->setText(method);
                }
                table->setCurrentCell(2, 0);
                child<QPushButton>(w, "removeButton")->click();
                child<QPushButton>(w, "addButton")->click(); // left empty: no rule
                // Eleven characters, one over the limit of ten. The save refuses with an error and
                // the window stays open.
                table->item(0, 1)->setText("一二三四五六七八九十一");
                save->click();
                QVERIFY(w->isVisible());
                // A typo names no item of the lists.
                table->item(0, 1)->setText("品");
                save->click();
                QVERIFY(w->isVisible());
                table->item(0, 1)->setText("日用品");
                // A name from the list, so this save goes through and closes the window.
                save->click();
            } else {
                // Two rules were kept: the removed row and the empty row are gone, and the rule
                // with a method comes back first.
                QCOMPARE(table->rowCount(), 2);
                QCOMPARE(table->item(0, 0)->text(), "中油");
                child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
            }
            ++round;
        });
        poll.start();
        child<QAction>(form, "rulesAction")->trigger();
        // The over-long name is reported as an error; the unlisted name as a plain message.
        QCOMPARE(f.dialogs.texts("error"), QStringList({ "帳目名稱「一二三四五六七八九十一」超過 10 個字。" }));
        QCOMPARE(f.dialogs.texts("message"),
            QStringList({ "規則" + quoteInput("全聯") + "的帳目名稱" + quoteInput("品")
                + "不在帳目名稱清單中，沒有儲存；請改成清單中的名稱。" }));
        // Stored under the ledger's connection in the order shown above, with the empty method
        // kept as an empty string.
        QCOMPARE(Rules::load(form->document().connectionName()),
            QList<Rules::Rule>({ { "中油", "加油", "信用卡" }, { "全聯", "日用品", "" } }));
        child<QAction>(form, "rulesAction")->trigger();
        poll.stop();
        // Exactly two openings, one per trigger.
        QCOMPARE(round, 2);
    }

    // A rule's item is one of the list: a name typed that the list lacks is
    // refused with a message and the dialog stays for the user to pick one.
    void ruleNamesComeFromTheList()
    {
        Fixture f(QDate(2026, 11, 20));
        f.makeLedger("Default", { "202611" }, "202611");
        MainWindow *form = f.startShown();
        // Seeded with a rule, the item names it may choose from and the methods. The name box
        // lists exactly those names.
        RuleDialog dialog({ "全聯", "其他支出", QString() }, { "日用品", "其他支出" }, { "現金" }, form);
        dialog.show();
        auto *names = child<QComboBox>(&dialog, "nameBox");
        QCOMPARE(items(names), QStringList({ "日用品", "其他支出" }));
        // A name typed into the editable box that the list lacks is refused when OK is clicked.
        retype(names->lineEdit(), "品");
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(f.dialogs.texts("message"),
            QStringList({ "帳目名稱" + quoteInput("品") + "不在清單中，請從清單選一個。" }));
        QVERIFY(dialog.isVisible());
        QVERIFY(pick(names, "日用品"));
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted rule keeps its text, takes the picked name and leaves the method empty.
        QCOMPARE(dialog.rule(), (Rules::Rule { "全聯", "日用品", QString() }));
    }

    // The CSV import offers the same rules: a line without a name gets the rule's.
    void csvRuleFromRow()
    {
        // A bank export for January 2025, with spending as negative amounts.
        Fixture f(QDate(2025, 1, 20));
        f.makeLedger("Default", { "202501" }, "202501");
        f.writeFile("bank.csv",
            QStringLiteral("日期,說明,金額\r\n2025/1/5,全聯福利中心 刷卡,-300\r\n2025/1/6,全聯福利中心 刷卡,-200\r\n")
                .toUtf8());
        MainWindow *form = f.startShown();
        CsvImportDialog dialog(form->document(), form);
        dialog.show();
        dialog.loadFile(f.path("bank.csv"));
        // Columns are mapped by the text each box shows: the column number followed by its header.
        pick(child<QComboBox>(&dialog, "dateColumnBox"), "第 1 欄：日期");
        pick(child<QComboBox>(&dialog, "summaryColumnBox"), "第 2 欄：說明");
        pick(child<QComboBox>(&dialog, "amountColumnBox"), "第 3 欄：金額");
        auto *grid = child<QTableView>(&dialog, "previewGrid");
        QCOMPARE(cell(grid, 0, 3), "其他支出");
        // Row 1 is made current, and the dialog offers that row's whole description as the text to
        // look for.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        ModalPoll poll([&](QWidget *w) {
            if (!qobject_cast<RuleDialog *>(w))
                return;
            QCOMPARE(child<QLineEdit>(w, "textEdit")->text(), "全聯福利中心 刷卡");
            retype(child<QLineEdit>(w, "textEdit"), "全聯");
            child<QComboBox>(w, "nameBox")->setCurrentText("日用品");
            child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        QTest::mouseClick(child<QPushButton>(&dialog, "addRuleButton"), Qt::LeftButton);
        poll.stop();
        // The rule applies to row 0 as well, and row 1's column 10 names it.
        QCOMPARE(cell(grid, 0, 3), "日用品");
        QCOMPARE(cell(grid, 1, 10), "全聯 → 日用品");
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs the class's private
// slots as tests.
QTEST_MAIN(TestEInvoiceImport)
#include "tst_einvoiceimport.moc"
