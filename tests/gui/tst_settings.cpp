// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/categories/CategoryLists.h"
#include "core/store/ListFiles.h"
#include "core/util/TextCodec.h"
#include "core/util/UserText.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/settings/CategoryListsDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {
// Returns what a list widget in the settings dialog shows, unlike fileItems, which reads what has
// been saved.
QStringList items(const char *name)
{
    return ::items(child<QListWidget>(settingsDialog(), name));
}

QStringList fileItems(const QString &name)
{
    // Reads the saved list file of that name; the entry dialog's combo boxes are checked against
    // the same content.
    return ListFiles::load(name);
}

void click(const char *button)
{
    // Presses one of the settings dialog's buttons with a real left click, so its clicked handling
    // runs.
    QTest::mouseClick(child<QPushButton>(settingsDialog(), button), Qt::LeftButton);
}

void type(const char *edit, const QString &text)
{
    retype(child<QLineEdit>(settingsDialog(), edit), text);
}

void showPage(const char *page)
{
    // Switches pages by clicking the tab named page, as a user would.
    clickTab(child<QTabWidget>(settingsDialog(), "listPages"), page);
}

// Double-clicks a list on its row, or below its items when row is -1: a
// click, then the second press that the window system reports as a double click.
void doubleClick(const char *list, int row)
{
    // With row -1, the point is 10 px from the left and 4 px above the bottom of the viewport; the
    // tests take that to be below the last item, and doubleClickBesideTheItemsKeepsTheSelectedOne
    // checks that no item is there in incomeNameList.
    auto *box = child<QListWidget>(settingsDialog(), list);
    const QPoint at
        = row >= 0 ? box->visualItemRect(box->item(row)).center() : QPoint(10, box->viewport()->height() - 4);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
}

// Opens the settings dialog from the menu as the user does and runs inside
// while it is up; a dialog inside left open is closed by its close box.
bool openSettings(MainWindow *form, const std::function<void()> &inside)
{
    bool ran = false;
    // The poll is handed each modal widget it finds; any modal that is not the settings dialog,
    // such as a message box, is passed over.
    ModalPoll poll([&](QWidget *modal) {
        if (modal != settingsDialog())
            return;
        // Stopping before inside runs makes the callback act once per opening, even if inside
        // brings up further modal windows.
        poll.stop();
        ran = true;
        inside();
        // If inside left the dialog open, it is closed here by the close box, which saves no list
        // file, so trigger can return.
        if (settingsDialog()->isVisible())
            settingsDialog()->close();
    });
    // ran is read as soon as trigger returns, so the poll has to be running before the dialog
    // comes up; false means inside never ran.
    poll.start();
    child<QAction>(form, "settingsAction")->trigger();
    return ran;
}
}

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void designOfTheDialog()
    {
        Fixture f;
        MainWindow *form = f.start();
        // The dialog already exists once the program has started, before it is opened for the
        // first time.
        QVERIFY(settingsDialog());
        QCOMPARE(settingsDialog()->windowTitle(), QStringLiteral("個人設定"));
        QCOMPARE(settingsDialog()->palette().color(QPalette::Window), QColor(216, 228, 248));
        auto *pages = child<QTabWidget>(settingsDialog(), QStringLiteral("listPages"));
        QCOMPARE(pages->tabText(0), QStringLiteral("設定帳目名稱"));
        QCOMPARE(pages->tabText(1), QStringLiteral("設定結帳方式"));
        // Exact positions and sizes are compared, so any layout change must update these
        // rectangles.
        QCOMPARE(pages->geometry(), QRect(8, 8, 297, 249));
        QCOMPARE(child<QLineEdit>(settingsDialog(), "newNameEdit")->toolTip(),
            QStringLiteral("按>>>鍵加到收入資料名稱，\n按<<<加到支出資料名稱，\n點兩下刪除"));
        QCOMPARE(child<QLineEdit>(settingsDialog(), "newMethodEdit")->toolTip(),
            QStringLiteral("按>>>鍵加到收入結帳方式，\n按<<<加到支出結帳方式，\n點兩下刪除"));
        const QList<std::pair<QString, QString>> buttons
            = { { "addIncomeNameButton", ">>>" }, { "addExpenseNameButton", "<<<" }, { "addIncomeMethodButton", ">>>" }, { "addExpenseMethodButton", "<<<" },
                  { "okButton", "確定" }, { "cancelButton", "取消" }, { "applyButton", "套用" } };
        // All seven buttons are checked: the four arrow buttons and OK, Cancel and Apply.
        for (const auto &[name, text] : buttons) {
            auto *b = child<QPushButton>(settingsDialog(), name);
            QCOMPARE(b->text(), text);
            // Plain buttons; Enter in an input field must not press one of them.
            QCOMPARE(QByteArray(b->metaObject()->className()), QByteArray("QPushButton"));
            QVERIFY(!b->autoDefault());
        }
        QCOMPARE(child<QPushButton>(settingsDialog(), "okButton")->geometry(), QRect(104, 263, 57, 25));
        QCOMPARE(child<QPushButton>(settingsDialog(), "applyButton")->geometry(), QRect(248, 264, 57, 25));
        QCOMPARE(child<QListWidget>(settingsDialog(), "incomeMethodList")->geometry(), QRect(176, 64, 97, 153));
        QStringList labels;
        for (QLabel *l : child<QWidget>(settingsDialog(), "namesPage")->findChildren<QLabel *>())
            labels << l->text();
        // The labels are compared in the order findChildren returns them.
        QCOMPARE(labels, (QStringList { "新增資料名稱： ", "支出資料名稱： ", "收入資料名稱： " }));

        // The methods page comes first; afterwards the page last shown stays.
        QString first, second;
        // The first opening records the page shown and then switches to the names page; the second
        // opening records whether that page stayed.
        QVERIFY(openSettings(form, [&] {
            first = pages->currentWidget()->objectName();
            showPage("namesPage");
        }));
        QVERIFY(openSettings(form, [&] { second = pages->currentWidget()->objectName(); }));
        QCOMPARE(first, QStringLiteral("methodsPage"));
        QCOMPARE(second, QStringLiteral("namesPage"));
    }

    void listsComeFromTheirFiles()
    {
        Fixture f;
        f.start();
        // With each file holding its default list, every widget shows those defaults and no read
        // error is shown.
        QCOMPARE(items("expenseNameList"), ListFiles::defaults(ListFiles::NameOut));
        QCOMPARE(items("incomeNameList"), ListFiles::defaults(ListFiles::NameIn));
        QCOMPARE(items("expenseMethodList"), ListFiles::defaults(ListFiles::MethOut));
        QCOMPARE(items("incomeMethodList"), ListFiles::defaults(ListFiles::MethIn));
        QVERIFY(f.dialogs.texts("error").isEmpty());
    }

    void eachButtonAddsToItsList_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::addRow("expense names") << "namesPage"
                                       << "newNameEdit"
                                       << "addExpenseNameButton"
                                       << "expenseNameList" << ListFiles::NameOut;
        QTest::addRow("income names") << "namesPage"
                                      << "newNameEdit"
                                      << "addIncomeNameButton"
                                      << "incomeNameList" << ListFiles::NameIn;
        QTest::addRow("expense methods") << "methodsPage"
                                         << "newMethodEdit"
                                         << "addExpenseMethodButton"
                                         << "expenseMethodList" << ListFiles::MethOut;
        QTest::addRow("income methods") << "methodsPage"
                                        << "newMethodEdit"
                                        << "addIncomeMethodButton"
                                        << "incomeMethodList" << ListFiles::MethIn;
    }
    void eachButtonAddsToItsList()
    {
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, file);
        Fixture f;
        MainWindow *form = f.start();
        // The other three lists are captured as well, to show that this button changes only its
        // own list.
        const QStringList before = items(qPrintable(list));
        QStringList others;
        for (const char *l : { "expenseNameList", "incomeNameList", "expenseMethodList", "incomeMethodList" })
            if (list != QLatin1String(l))
                others << items(l);
        QVERIFY(openSettings(form, [&] {
            showPage(qPrintable(page));
            type(qPrintable(edit), QStringLiteral("房租"));
            // The same text twice is refused the second time; nothing at all is taken.
            click(qPrintable(button));
            click(qPrintable(button));
            // The edit is emptied; the third click then adds an empty item and shows no message.
            child<QLineEdit>(settingsDialog(), edit)->clear();
            click(qPrintable(button));
            click("applyButton");
        }));
        // Only the refused duplicate produced a message.
        QCOMPARE(f.dialogs.texts("message"), QStringList { quoteInput("房租") + "已在清單中，沒有再加入。" });
        // The list gains 房租 once and then the empty item, both in the widget and in the saved
        // file.
        const QStringList expected = before + QStringList { "房租", "" };
        QCOMPARE(items(qPrintable(list)), expected);
        QCOMPARE(fileItems(file), expected);
        // The empty last item is saved as an empty line, so the file ends with two CR LF pairs.
        QVERIFY(f.readFile(file).endsWith("\r\n\r\n"));
        QStringList othersAfter;
        for (const char *l : { "expenseNameList", "incomeNameList", "expenseMethodList", "incomeMethodList" })
            if (list != QLatin1String(l))
                othersAfter << items(l);
        QCOMPARE(othersAfter, others);
    }

    void inputFieldKeepsItsText()
    {
        Fixture f;
        MainWindow *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("房租"));
            click("addExpenseNameButton");
            // Adding does not clear the edit, so the same text can go on to the other arrow
            // button.
            QCOMPARE(child<QLineEdit>(settingsDialog(), "newNameEdit")->text(), QStringLiteral("房租"));
            // Enter in the field presses no button.
            QTest::keyClick(child<QLineEdit>(settingsDialog(), "newNameEdit"), Qt::Key_Return);
            QVERIFY(settingsDialog()->isVisible());
        }));
        // Enter neither closed the dialog nor added 房租 a second time.
        QCOMPARE(items("expenseNameList").count(QStringLiteral("房租")), 1);
    }

    void doubleClickDeletesTheSelectedItem()
    {
        Fixture f;
        MainWindow *form = f.start();
        QStringList nothingSelected, rowClicked, belowAfterDelete, lastRow, emptyList;
        QVERIFY(openSettings(form, [&] {
            auto *box = child<QListWidget>(settingsDialog(), "expenseMethodList");
            QVERIFY(box->selectedItems().isEmpty());
            // A double click below the items with nothing selected deletes nothing.
            doubleClick("expenseMethodList", -1);
            nothingSelected = items("expenseMethodList");
            // Row 1 of the two default methods is 信用卡, and that item is the one deleted.
            doubleClick("expenseMethodList", 1);
            rowClicked = items("expenseMethodList");
            // The deleted item took its selection with it.
            doubleClick("expenseMethodList", -1);
            belowAfterDelete = items("expenseMethodList");
            // Row 0 is now the last item, and deleting it leaves the list empty, so the final
            // double click hits an empty list.
            doubleClick("expenseMethodList", 0);
            lastRow = items("expenseMethodList");
            doubleClick("expenseMethodList", -1);
            emptyList = items("expenseMethodList");
        }));
        QCOMPARE(nothingSelected, (QStringList { "現金", "信用卡" }));
        QCOMPARE(rowClicked, QStringList { "現金" });
        QCOMPARE(belowAfterDelete, QStringList { "現金" });
        QCOMPARE(lastRow, QStringList());
        QCOMPARE(emptyList, QStringList());

        // A row in the middle: only it goes, and no neighbour is left selected for the next double click.
        QStringList middleDeleted, thenBelow;
        QVERIFY(openSettings(form, [&] {
            // Row 2 lies in the middle of the default income names.
            doubleClick("incomeNameList", 2);
            middleDeleted = items("incomeNameList");
            QVERIFY(child<QListWidget>(settingsDialog(), "incomeNameList")->selectedItems().isEmpty());
            doubleClick("incomeNameList", -1);
            thenBelow = items("incomeNameList");
        }));
        // The expected list is the defaults without their third item.
        QStringList expected = ListFiles::defaults(ListFiles::NameIn);
        expected.removeAt(2);
        QCOMPARE(middleDeleted, expected);
        QCOMPARE(thenBelow, expected);
        // Nothing saved yet.
        QCOMPARE(fileItems(ListFiles::MethOut), ListFiles::defaults(ListFiles::MethOut));
    }

    // A double click beside the items deletes nothing, even with an item selected.
    void doubleClickBesideTheItemsKeepsTheSelectedOne()
    {
        Fixture f;
        MainWindow *form = f.start();
        QStringList afterBeside;
        bool stillSelected = false;
        QVERIFY(openSettings(form, [&] {
            auto *box = child<QListWidget>(settingsDialog(), "incomeNameList");
            // A single click makes row 1 both current and selected.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
            QCOMPARE(box->currentRow(), 1);
            const QPoint beside(10, box->viewport()->height() - 4);
            // Nothing lies under the point, so a double click there has no item to act on.
            QVERIFY(!box->itemAt(beside));
            QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, beside);
            afterBeside = items("incomeNameList");
            stillSelected = box->currentRow() == 1;
        }));
        // The list is unchanged, and row 1 is still current.
        QCOMPARE(afterBeside, ListFiles::defaults(ListFiles::NameIn));
        QVERIFY(stillSelected);
    }

    // The arrow buttons say which list they add to, to the mouse and to a screen reader.
    void arrowButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addRow(">>> names") << "addIncomeNameButton" << QStringLiteral("收入資料名稱");
        QTest::addRow("<<< names") << "addExpenseNameButton" << QStringLiteral("支出資料名稱");
        QTest::addRow(">>> methods") << "addIncomeMethodButton" << QStringLiteral("收入結帳方式");
        QTest::addRow("<<< methods") << "addExpenseMethodButton" << QStringLiteral("支出結帳方式");
    }
    void arrowButtonsSayWhatTheyDo()
    {
        QFETCH(QString, button);
        QFETCH(QString, list);
        Fixture f;
        f.start();
        auto *b = child<QPushButton>(settingsDialog(), button);
        // The tooltip and the accessible name must each contain the label of the list that button
        // adds to.
        QVERIFY2(b->toolTip().contains(list), qPrintable(b->toolTip()));
        QVERIFY2(b->accessibleName().contains(list), qPrintable(b->accessibleName()));
    }

    void cancelReloadsTheFiles()
    {
        Fixture f;
        MainWindow *form = f.start();
        QStringList afterCancel, afterApplyCancel;
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("宵夜2"));
            click("addExpenseNameButton");
            // The first income name is deleted as well, so Cancel has to restore two lists.
            doubleClick("incomeNameList", 0);
            // Cancel leaves the dialog open: the steps after it run within the same opening.
            click("cancelButton");
            afterCancel = items("expenseNameList") + items("incomeNameList");
            type("newNameEdit", QStringLiteral("applied"));
            click("addExpenseNameButton");
            // Apply saves "applied"; the "dropped" added after it exists only in the widget.
            click("applyButton");
            type("newNameEdit", QStringLiteral("dropped"));
            click("addExpenseNameButton");
            click("cancelButton");
            afterApplyCancel = items("expenseNameList");
        }));
        QCOMPARE(afterCancel, ListFiles::defaults(ListFiles::NameOut) + ListFiles::defaults(ListFiles::NameIn));
        // Cancel goes back to what Apply last saved, not to the defaults.
        QCOMPARE(afterApplyCancel, ListFiles::defaults(ListFiles::NameOut) + QStringList { "applied" });
        QCOMPARE(fileItems(ListFiles::NameOut), afterApplyCancel);
    }

    void okSavesAllFourFilesAndCloses()
    {
        Fixture f;
        MainWindow *form = f.start();
        bool closedByOk = false;
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("房租"));
            click("addExpenseNameButton");
            // The one text in the edit goes to both name lists, through the two arrow buttons.
            click("addIncomeNameButton");
            showPage("methodsPage");
            type("newMethodEdit", QStringLiteral("轉帳"));
            click("addExpenseMethodButton");
            // The first income method is deleted, so MethIn is saved as its defaults without their
            // first item.
            doubleClick("incomeMethodList", 0);
            click("okButton");
            closedByOk = !settingsDialog()->isVisible();
        }));
        QVERIFY(closedByOk);
        // OK closes the dialog with Accepted.
        QCOMPARE(settingsDialog()->result(), int(QDialog::Accepted));
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut) + QStringList { "房租" });
        QCOMPARE(fileItems(ListFiles::NameIn), ListFiles::defaults(ListFiles::NameIn) + QStringList { "房租" });
        QCOMPARE(fileItems(ListFiles::MethOut), ListFiles::defaults(ListFiles::MethOut) + QStringList { "轉帳" });
        QCOMPARE(fileItems(ListFiles::MethIn), ListFiles::defaults(ListFiles::MethIn).mid(1));
        // Big5 bytes and CR LF, as the rest of the program writes them.
        QCOMPARE(f.readFile(ListFiles::MethOut), QByteArray("\xB2\x7B\xAA\xF7\x0D\x0A\xAB\x48\xA5\xCE\xA5\x64\x0D\x0A\xC2\xE0\xB1\x62\x0D\x0A") /* 現金 信用卡 轉帳 in Big5 */);
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(f.dialogs.texts("message").isEmpty());

        // The next entry dialog offers exactly the saved lists.
        EntryDialog entry(form->monthView(), form);
        // The entry dialog is built after the save, so it reads the new files.
        entry.prepareNew(QDate(2005, 10, 15));
        // Its combo boxes offer the expense lists exactly as they were saved.
        QCOMPARE(items(child<QComboBox>(&entry, "nameBox")), fileItems(ListFiles::NameOut));
        QCOMPARE(items(child<QComboBox>(&entry, "methodBox")), fileItems(ListFiles::MethOut));
    }

    void closeBoxKeepsUnsavedLists()
    {
        Fixture f;
        MainWindow *form = f.start();
        // The file's bytes are kept from before the dialog opens, to compare after the close box.
        const QByteArray file = f.readFile(ListFiles::NameOut);
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("宵夜2"));
            click("addExpenseNameButton");
            // The close box is used, not Cancel or OK.
            settingsDialog()->close();
        }));
        QCOMPARE(f.readFile(ListFiles::NameOut), file);
        QStringList reopened;
        // Reopening still shows 宵夜2, though it was never saved.
        QVERIFY(openSettings(form, [&] { reopened = items("expenseNameList"); }));
        QCOMPARE(reopened, ListFiles::defaults(ListFiles::NameOut) + QStringList { "宵夜2" });
        // The entry lists read the files, which still hold the old list.
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut));
        EntryDialog entry(form->monthView(), form);
        entry.prepareNew(QDate(2005, 10, 15));
        // The entry dialog reads the file, so it offers only the defaults.
        QCOMPARE(items(child<QComboBox>(&entry, "nameBox")), ListFiles::defaults(ListFiles::NameOut));
    }

    void unwritableFileKeepsTheDialogOpen()
    {
        Fixture f;
        MainWindow *form = f.start();
        // Saved second: the first file is written, the ones after it are not.
        QVERIFY(QFile::remove(f.path(ListFiles::NameIn)));
        QVERIFY(QDir(f.dir()).mkdir(ListFiles::NameIn));
        // MethOut's bytes are kept to show that the failed save never rewrote it.
        const QByteArray methOut = f.readFile(ListFiles::MethOut);
        bool openAfterOk = false;
        QStringList listAfterOk;
        QVERIFY(openSettings(form, [&] {
            type("newMethodEdit", QStringLiteral("轉帳"));
            click("addExpenseMethodButton");
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("房租"));
            click("addExpenseNameButton");
            // With a save failing, OK leaves the dialog open with its edits still in the lists.
            click("okButton");
            openAfterOk = settingsDialog()->isVisible();
            listAfterOk = items("expenseMethodList");
        }));
        QVERIFY(openAfterOk);
        QCOMPARE(listAfterOk, ListFiles::defaults(ListFiles::MethOut) + QStringList { "轉帳" });
        // Told when the dialog opens and reads the files, and again when it saves.
        const QStringList errors = f.dialogs.texts("error");
        // Exactly two errors are shown, and each must name NameIn.
        QCOMPARE(errors.size(), 2);
        for (const QString &error : errors)
            QVERIFY2(error.contains(ListFiles::NameIn), qPrintable(error));
        // NameOut is saved before NameIn, so it already holds 房租.
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut) + QStringList { "房租" });
        // MethOut comes after NameIn, so it is left as it was.
        QCOMPARE(f.readFile(ListFiles::MethOut), methOut);
        QVERIFY(QFileInfo(f.path(ListFiles::NameIn)).isDir());
    }

    void unreadableFileAtStartLeavesLaterListsEmpty()
    {
        Fixture f;
        MainWindow *form = f.start();
        // After NameIn's file is removed, the program is started again so the lists are read anew
        // at start.
        QVERIFY(QFile::remove(f.path(ListFiles::NameIn)));
        f.dialogs.shown.clear();
        form = f.start();
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error")[0].contains(ListFiles::NameIn));
        // NameOut, read before the failure, is filled; every list after it stays empty.
        QCOMPARE(items("expenseNameList"), ListFiles::defaults(ListFiles::NameOut));
        for (const char *l : { "incomeNameList", "expenseMethodList", "incomeMethodList" })
            QCOMPARE(items(l), QStringList());
        // Opening reads the lists whose files are there; Cancel with the file
        // still missing keeps what the lists hold.
        f.dialogs.shown.clear();
        QStringList afterCancel;
        QVERIFY(openSettings(form, [&] {
            showPage("methodsPage");
            type("newMethodEdit", QStringLiteral("轉帳"));
            click("addExpenseMethodButton");
            click("cancelButton");
            afterCancel = items("expenseMethodList");
        }));
        // One error, from opening the dialog; Cancel reported nothing more.
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        // The expense methods read when the dialog opened, plus 轉帳, are what the list still holds
        // after Cancel.
        QCOMPARE(afterCancel, ListFiles::defaults(ListFiles::MethOut) + QStringList { "轉帳" });
    }

    void itemsTooLongForAnEntryAreRefused_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warned");
        QTest::addRow("name of 10") << "namesPage"
                                    << "newNameEdit"
                                    << "addExpenseNameButton"
                                    << "expenseNameList"
                                    << "一二三四五六七八九十" << false;
        // Eleven characters, one over the limit of 10 for names.
        QTest::addRow("name of 11") << "namesPage"
                                    << "newNameEdit"
                                    << "addIncomeNameButton"
                                    << "incomeNameList"
                                    << "一二三四五六七八九十一" << true;
        // Characters outside the basic plane count once, as the database counts them.
        QTest::addRow("name of 10 wide characters") << "namesPage"
                                                    << "newNameEdit"
                                                    << "addExpenseNameButton"
                                                    << "expenseNameList" << QString("𠀀").repeated(10) << false;
        // "%2打折%1優惠券%3折扣碼" is 14 characters, over 10; because the message must contain the text
        // exactly as typed, its %1-style sequences have to reach the message unchanged.
        QTest::addRow("name with percent signs") << "namesPage"
                                                 << "newNameEdit"
                                                 << "addExpenseNameButton"
                                                 << "expenseNameList"
                                                 << "%2打折%1優惠券%3折扣碼" << true;
        // Methods may have 3 characters, so "悠遊卡" passes and the four-character "電子支付" below is
        // refused.
        QTest::addRow("method of 3") << "methodsPage"
                                     << "newMethodEdit"
                                     << "addExpenseMethodButton"
                                     << "expenseMethodList"
                                     << "悠遊卡" << false;
        QTest::addRow("method of 4") << "methodsPage"
                                     << "newMethodEdit"
                                     << "addIncomeMethodButton"
                                     << "incomeMethodList"
                                     << "電子支付" << true;
    }
    void itemsTooLongForAnEntryAreRefused()
    {
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(bool, warned);
        Fixture f;
        MainWindow *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage(qPrintable(page));
            type(qPrintable(edit), text);
            click(qPrintable(button));
        }));
        const QStringList messages = f.dialogs.texts("message");
        // A refused text produces exactly one message; an accepted one produces none.
        QCOMPARE(messages.size(), warned ? 1 : 0);
        if (warned) {
            // The message names the text and the limit of its column.
            QVERIFY2(messages[0].contains(text), qPrintable(messages[0]));
            // The limit quoted depends on which page's list the text was meant for.
            const QString limit = page == "namesPage" ? QStringLiteral("帳目名稱最多 10 個字") : QStringLiteral("結帳方式最多 3 個字");
            QVERIFY2(messages[0].contains(limit), qPrintable(messages[0]));
        }
        // A name no entry could store is not added.
        QCOMPARE(items(qPrintable(list)).contains(text), !warned);
    }

    void lineBreaksCannotBecomeItems()
    {
        Fixture f;
        MainWindow *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            // setText puts a line break into the edit directly.
            child<QLineEdit>(settingsDialog(), "newNameEdit")->setText(QStringLiteral("早\n餐"));
            click("addExpenseNameButton");
            click("applyButton");
        }));
        // The add is refused with one message, and Apply then leaves the file at its defaults.
        QCOMPARE(f.dialogs.texts("message").size(), 1);
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut));
    }

    void realWarningBox()
    {
        Fixture f;
        MainWindow *form = f.start();
        RealMessageBoxes real(f.dialogs);
        QVERIFY(openSettings(form, [&] {
            type("newMethodEdit", QStringLiteral("電子支付"));
            // "電子支付" is four characters, over the limit of 3 for methods; the methods page is the
            // one shown first, so no page switch is needed.
            click("addIncomeMethodButton");
        }));
        // One real box is shown and it names the text, and the list is unchanged.
        QCOMPARE(real.texts.size(), 1);
        QVERIFY(real.texts[0].contains(QStringLiteral("電子支付")));
        QCOMPARE(items("incomeMethodList"), ListFiles::defaults(ListFiles::MethIn));
    }

    // Another copy of the program saved its lists after this one started.
    void dialogReadsTheFilesWhenItOpens()
    {
        Fixture f;
        MainWindow *form = f.start();
        // The file is saved after the program has started, as another copy would save it.
        ListFiles::save(ListFiles::NameOut, ListFiles::defaults(ListFiles::NameOut) << "宵夜2");
        QStringList shown;
        QVERIFY(openSettings(form, [&] { shown = items("expenseNameList"); }));
        QCOMPARE(shown, ListFiles::defaults(ListFiles::NameOut) << "宵夜2");
    }

    void saveKeepsWhatAnotherCopySavedMeanwhile()
    {
        Fixture f;
        MainWindow *form = f.start();
        QStringList shown;
        QVERIFY(openSettings(form, [&] {
            showPage("namesPage");
            type("newNameEdit", QStringLiteral("房租"));
            click("addExpenseNameButton");
            // Meanwhile the other copy adds one item and takes another away.
            QStringList theirs = ListFiles::defaults(ListFiles::NameOut);
            theirs.removeOne("早餐");
            ListFiles::save(ListFiles::NameOut, theirs << "宵夜2");
            // OK saves while the other copy's version is on disk.
            click("okButton");
            shown = items("expenseNameList");
        }));
        // Merging base = defaults, ours = defaults + 房租, and theirs = defaults without 早餐 plus 宵夜2
        // gives the defaults without 早餐, then 房租, then 宵夜2.
        QStringList expected = ListFiles::defaults(ListFiles::NameOut);
        expected.removeOne("早餐");
        expected << "房租" << "宵夜2";
        QCOMPARE(fileItems(ListFiles::NameOut), expected);
        QCOMPARE(shown, expected);
        // NameIn was touched by neither side, so it keeps its defaults.
        QCOMPARE(fileItems(ListFiles::NameIn), ListFiles::defaults(ListFiles::NameIn));
        const QStringList told = f.dialogs.texts("message");
        QCOMPARE(told.size(), 1);
        // One message tells of the merge: it names the file and contains 合併.
        QVERIFY2(told[0].contains(ListFiles::NameOut) && told[0].contains("合併"), qPrintable(told[0]));
    }

    void mergedLists_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("merged");
        using L = QStringList;
        // Each row gives the list as last read (base), this dialog's list (ours), the file as now
        // on disk (theirs), and the expected merge.
        QTest::addRow("unchanged elsewhere") << L { "a", "b" } << L { "a", "b", "c" } << L { "a", "b" } << L { "a", "b", "c" };
        QTest::addRow("added elsewhere") << L { "a", "b" } << L { "a", "b", "c" } << L { "a", "b", "d" } << L { "a", "b", "c", "d" };
        // An item removed by the other copy stays removed, even though this side left it in place.
        QTest::addRow("removed elsewhere") << L { "a", "b" } << L { "a", "b", "c" } << L { "b" } << L { "b", "c" };
        // When the other copy emptied the list, only this side's addition, c, survives.
        QTest::addRow("emptied elsewhere") << L { "a", "b" } << L { "a", "b", "c" } << L {} << L { "c" };
        QTest::addRow("added on both sides") << L { "a" } << L { "a", "x" } << L { "a", "x" } << L { "a", "x" };
        QTest::addRow("removed on both sides") << L { "a", "b" } << L { "b" } << L { "b" } << L { "b" };
        // Our removal of a and their addition of c both hold.
        QTest::addRow("removed here, added there") << L { "a", "b" } << L { "b" } << L { "a", "b", "c" } << L { "b", "c" };
        // Duplicates are counted: the other copy has one more a than this side, so there are
        // three.
        QTest::addRow("one more twin there") << L { "a" } << L { "a", "a" } << L { "a", "a", "a" } << L { "a", "a", "a" };
        // When only the other copy reordered, this side's order is kept.
        QTest::addRow("reordered elsewhere") << L { "a", "b" } << L { "a", "b" } << L { "b", "a" } << L { "a", "b" };
    }
    void mergedLists()
    {
        QFETCH(QStringList, base);
        QFETCH(QStringList, ours);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, merged);
        // The arguments are passed in the order base, ours, theirs.
        QCOMPARE(CategoryLists::merged(base, ours, theirs), merged);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
