/*
 * Drives the settings dialog Form3 through its own widgets and checks both what its four lists
 * show and what ListFiles reads back from disk. Each test builds a Fixture, calls start to get the
 * main form, then opens the dialog with openSettings, which waits for Form3 to come up modal, runs
 * the test's actions inside it and closes it if it is still showing. The helpers find Form3's
 * children by object name, and Form3 is still reachable after openSettings returns, so lists are
 * also read after the dialog is closed. Message and error texts are checked through f.dialogs.
 */
#include "Fixture.h"
#include "Gui.h"

#include "app/Unit1.h"
#include "entry/Unit2.h"
#include "platform/TextCodec.h"
#include "settings/Unit3.h"
#include "store/ListFiles.h"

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
// Returns the texts of Form3's list with that object name. The leading :: picks the global
// overload, because the local one of the same name would otherwise call itself.
QStringList items(const char *name)
{
    return ::items(child<QListWidget>(Form3, name));
}

// Reads the file through ListFiles::load, not through the dialog, so comparing against it checks
// what was saved rather than what is shown.
QStringList fileItems(const QString &name)
{
    return ListFiles::load(name);
}

void click(const char *button)
{
    // A real mouse click, so the button reacts as it does for the user.
    QTest::mouseClick(child<QPushButton>(Form3, button), Qt::LeftButton);
}

void type(const char *edit, const QString &text)
{
    // Enters text into the named line edit of Form3 with the shared retype helper.
    retype(child<QLineEdit>(Form3, edit), text);
}

void showPage(const char *page)
{
    // Switches pages by clicking the tab whose page has the given object name, e.g. "TbAcName".
    clickTab(child<QTabWidget>(Form3, "PageControl1"), page);
}

// Double-clicks a list on its row, or below its items when row is -1: a
// click, then the second press that the window system reports as a double click.
void doubleClick(const char *list, int row)
{
    auto *box = child<QListWidget>(Form3, list);
    // For -1 the point is 10 pixels in from the left and 4 above the viewport's bottom, which
    // lands below the items only while they do not fill the list.
    const QPoint at
        = row >= 0 ? box->visualItemRect(box->item(row)).center() : QPoint(10, box->viewport()->height() - 4);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
}

// Opens the settings dialog from the menu as the user does and runs inside
// while it is up; a dialog inside left open is closed by its close box.
bool openSettings(TForm1 *form, const std::function<void()> &inside)
{
    // Stays false if Form3 never appears, so each caller's QVERIFY fails instead of the test
    // passing without running inside.
    bool ran = false;
    ModalPoll poll([&](QWidget *modal) {
        // Other modal widgets are ignored, and polling goes on until Form3 itself is up.
        if (modal != Form3)
            return;
        // Stopped before inside runs, so events processed by its clicks cannot re-enter this
        // callback.
        poll.stop();
        ran = true;
        inside();
        // Closing ends the modal loop; without it trigger would never return and the test would
        // hang.
        if (Form3->isVisible())
            Form3->close();
    });
    // Started before trigger, because inside runs while the dialog is up during trigger, and
    // trigger only returns once the dialog has closed.
    poll.start();
    child<QAction>(form, "P1")->trigger();
    return ran;
}
}

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name, which reads them with QFETCH.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void designOfTheDialog()
    {
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(Form3);
        // Title, window colour, tab texts and geometries are pinned exactly, so any layout change
        // shows up here.
        QCOMPARE(Form3->windowTitle(), QStringLiteral("個人設定"));
        QCOMPARE(Form3->palette().color(QPalette::Window), QColor(216, 228, 248));
        auto *pages = child<QTabWidget>(Form3, QStringLiteral("PageControl1"));
        QCOMPARE(pages->tabText(0), QStringLiteral("設定帳目名稱"));
        QCOMPARE(pages->tabText(1), QStringLiteral("設定結帳方式"));
        QCOMPARE(pages->geometry(), QRect(8, 8, 297, 249));
        QCOMPARE(child<QLineEdit>(Form3, "Edit1")->toolTip(),
            QStringLiteral("按>>>鍵加到收入資料名稱，\n按<<<加到支出資料名稱，\n點兩下刪除"));
        QCOMPARE(child<QLineEdit>(Form3, "Edit2")->toolTip(),
            QStringLiteral("按>>>鍵加到收入結帳方式，\n按<<<加到支出結帳方式，\n點兩下刪除"));
        const QList<std::pair<QString, QString>> buttons
            = { { "Button1", ">>>" }, { "Button2", "<<<" }, { "Button7", ">>>" }, { "Button6", "<<<" },
                  { "Button5", "確定" }, { "Button4", "取消" }, { "Button3", "套用" } };
        for (const auto &[name, text] : buttons) {
            auto *b = child<QPushButton>(Form3, name);
            QCOMPARE(b->text(), text);
            // Plain buttons; Enter in an input field must not press one of them.
            QCOMPARE(QByteArray(b->metaObject()->className()), QByteArray("QPushButton"));
            // In a QDialog a QPushButton defaults to autoDefault, which would let Enter press it;
            // each button must have it turned off.
            QVERIFY(!b->autoDefault());
        }
        QCOMPARE(child<QPushButton>(Form3, "Button5")->geometry(), QRect(104, 263, 57, 25));
        QCOMPARE(child<QPushButton>(Form3, "Button3")->geometry(), QRect(248, 264, 57, 25));
        QCOMPARE(child<QListWidget>(Form3, "ListBox4")->geometry(), QRect(176, 64, 97, 153));
        QStringList labels;
        // findChildren returns the labels in child order, so the expected list is in that order
        // and not in screen order.
        for (QLabel *l : child<QWidget>(Form3, "TbAcName")->findChildren<QLabel *>())
            labels << l->text();
        QCOMPARE(labels, (QStringList { "新增資料名稱： ", "支出資料名稱： ", "收入資料名稱： " }));

        // The methods page comes first; afterwards the page last shown stays.
        QString first, second;
        // Both openings use the same Form3, so the second sees the page the first left showing.
        QVERIFY(openSettings(form, [&] {
            first = pages->currentWidget()->objectName();
            showPage("TbAcName");
        }));
        QVERIFY(openSettings(form, [&] { second = pages->currentWidget()->objectName(); }));
        QCOMPARE(first, QStringLiteral("TbAcMeth"));
        QCOMPARE(second, QStringLiteral("TbAcName"));
    }

    // Right after start each list holds its file's defaults: ListBox1 expense names, ListBox2
    // income names, ListBox3 expense methods, ListBox4 income methods, and no error was recorded.
    void listsComeFromTheirFiles()
    {
        Fixture f;
        f.start();
        QCOMPARE(items("ListBox1"), ListFiles::defaults(ListFiles::NameOut));
        QCOMPARE(items("ListBox2"), ListFiles::defaults(ListFiles::NameIn));
        QCOMPARE(items("ListBox3"), ListFiles::defaults(ListFiles::MethOut));
        QCOMPARE(items("ListBox4"), ListFiles::defaults(ListFiles::MethIn));
        QVERIFY(f.dialogs.texts("error").isEmpty());
    }

    // Each row pairs an input field and button with the one list and file it must change; <<<
    // (Button2, Button6) adds to the expense side and >>> (Button1, Button7) to the income side.
    void eachButtonAddsToItsList_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::addRow("expense names") << "TbAcName"
                                       << "Edit1"
                                       << "Button2"
                                       << "ListBox1" << ListFiles::NameOut;
        QTest::addRow("income names") << "TbAcName"
                                      << "Edit1"
                                      << "Button1"
                                      << "ListBox2" << ListFiles::NameIn;
        QTest::addRow("expense methods") << "TbAcMeth"
                                         << "Edit2"
                                         << "Button6"
                                         << "ListBox3" << ListFiles::MethOut;
        QTest::addRow("income methods") << "TbAcMeth"
                                        << "Edit2"
                                        << "Button7"
                                        << "ListBox4" << ListFiles::MethIn;
    }
    void eachButtonAddsToItsList()
    {
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, file);
        Fixture f;
        TForm1 *form = f.start();
        const QStringList before = items(qPrintable(list));
        // The other three lists are taken beforehand to prove the button changes only its own
        // list.
        QStringList others;
        for (const char *l : { "ListBox1", "ListBox2", "ListBox3", "ListBox4" })
            if (list != QLatin1String(l))
                others << items(l);
        QVERIFY(openSettings(form, [&] {
            showPage(qPrintable(page));
            type(qPrintable(edit), QStringLiteral("宵夜"));
            // The same text twice, then nothing at all: no check is made.
            click(qPrintable(button));
            click(qPrintable(button));
            child<QLineEdit>(Form3, edit)->clear();
            click(qPrintable(button));
            // Apply (Button3) writes the files while the dialog stays open.
            click("Button3");
        }));
        // Two copies and one empty item are appended: a list of 4 defaults becomes 7 items, the
        // last three being the text, the text and "".
        const QStringList expected = before + QStringList { "宵夜", "宵夜", "" };
        QCOMPARE(items(qPrintable(list)), expected);
        QCOMPARE(fileItems(file), expected);
        // Each item ends in CR LF, so an empty last item leaves the file ending in two CR LF pairs
        // in a row.
        QVERIFY(f.readFile(file).endsWith("\r\n\r\n"));
        QStringList othersAfter;
        for (const char *l : { "ListBox1", "ListBox2", "ListBox3", "ListBox4" })
            if (list != QLatin1String(l))
                othersAfter << items(l);
        QCOMPARE(othersAfter, others);
    }

    void inputFieldKeepsItsText()
    {
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcName");
            type("Edit1", QStringLiteral("宵夜"));
            click("Button2");
            // The field keeps its text after adding, so the same item can be added again with one
            // more click.
            QCOMPARE(child<QLineEdit>(Form3, "Edit1")->text(), QStringLiteral("宵夜"));
            // Enter in the field presses no button.
            QTest::keyClick(child<QLineEdit>(Form3, "Edit1"), Qt::Key_Return);
            QVERIFY(Form3->isVisible());
        }));
        QCOMPARE(items("ListBox1").count(QStringLiteral("宵夜")), 2);
    }

    // A double click deletes the selected item, not the row under the pointer, and a double click
    // with nothing selected deletes nothing.
    void doubleClickDeletesTheSelectedItem()
    {
        Fixture f;
        TForm1 *form = f.start();
        QStringList nothingSelected, rowClicked, belowAfterDelete, lastRow, emptyList;
        QVERIFY(openSettings(form, [&] {
            auto *box = child<QListWidget>(Form3, "ListBox3");
            QVERIFY(box->selectedItems().isEmpty());
            doubleClick("ListBox3", -1);
            nothingSelected = items("ListBox3");
            doubleClick("ListBox3", 1);
            rowClicked = items("ListBox3");
            // The deleted item took its selection with it.
            doubleClick("ListBox3", -1);
            belowAfterDelete = items("ListBox3");
            doubleClick("ListBox3", 0);
            lastRow = items("ListBox3");
            doubleClick("ListBox3", -1);
            emptyList = items("ListBox3");
        }));
        // Traced on ListBox3's two defaults: below the rows with no selection nothing goes; row 1
        // removes the second item; below again nothing goes because the selection left with it;
        // row 0 empties the list; a double click on the empty list changes nothing.
        QCOMPARE(nothingSelected, (QStringList { "現金", "信用卡" }));
        QCOMPARE(rowClicked, QStringList { "現金" });
        QCOMPARE(belowAfterDelete, QStringList { "現金" });
        QCOMPARE(lastRow, QStringList());
        QCOMPARE(emptyList, QStringList());

        // A row in the middle: only it goes, and no neighbour is left selected for the next double click.
        QStringList middleDeleted, thenBelow;
        // The second opening works on ListBox2, whose default row 2 is removed and its neighbours
        // kept.
        QVERIFY(openSettings(form, [&] {
            doubleClick("ListBox2", 2);
            middleDeleted = items("ListBox2");
            QVERIFY(child<QListWidget>(Form3, "ListBox2")->selectedItems().isEmpty());
            doubleClick("ListBox2", -1);
            thenBelow = items("ListBox2");
        }));
        QStringList expected = ListFiles::defaults(ListFiles::NameIn);
        expected.removeAt(2);
        QCOMPARE(middleDeleted, expected);
        QCOMPARE(thenBelow, expected);
        // Nothing saved yet.
        QCOMPARE(fileItems(ListFiles::MethOut), ListFiles::defaults(ListFiles::MethOut));
    }

    // Cancel (Button4) throws away edits since the last save by reloading the lists from the
    // files, so an applied item survives it and a later one does not.
    void cancelReloadsTheFiles()
    {
        Fixture f;
        TForm1 *form = f.start();
        QStringList afterCancel, afterApplyCancel;
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcName");
            type("Edit1", QStringLiteral("宵夜2"));
            click("Button2");
            doubleClick("ListBox2", 0);
            click("Button4");
            afterCancel = items("ListBox1") + items("ListBox2");
            type("Edit1", QStringLiteral("applied"));
            click("Button2");
            click("Button3");
            type("Edit1", QStringLiteral("dropped"));
            click("Button2");
            click("Button4");
            afterApplyCancel = items("ListBox1");
        }));
        // Both the added expense name and the deleted income name are undone by the first cancel.
        QCOMPARE(afterCancel, ListFiles::defaults(ListFiles::NameOut) + ListFiles::defaults(ListFiles::NameIn));
        // "applied" was written by Button3 before the second cancel, and "dropped" was added after
        // it, so only "applied" remains.
        QCOMPARE(afterApplyCancel, ListFiles::defaults(ListFiles::NameOut) + QStringList { "applied" });
        QCOMPARE(fileItems(ListFiles::NameOut), afterApplyCancel);
    }

    void okSavesAllFourFilesAndCloses()
    {
        Fixture f;
        TForm1 *form = f.start();
        bool closedByOk = false;
        // Traced edits: one name goes to both name lists through Button2 and Button1, one method
        // to the expense methods, and row 0 of the income methods is deleted, hence mid(1) below.
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcName");
            type("Edit1", QStringLiteral("房租"));
            click("Button2");
            click("Button1");
            showPage("TbAcMeth");
            type("Edit2", QStringLiteral("轉帳"));
            click("Button6");
            doubleClick("ListBox4", 0);
            click("Button5");
            closedByOk = !Form3->isVisible();
        }));
        QVERIFY(closedByOk);
        // OK (Button5) closes the dialog with Accepted after saving each of the four files.
        QCOMPARE(Form3->result(), int(QDialog::Accepted));
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut) + QStringList { "房租" });
        QCOMPARE(fileItems(ListFiles::NameIn), ListFiles::defaults(ListFiles::NameIn) + QStringList { "房租" });
        QCOMPARE(fileItems(ListFiles::MethOut), ListFiles::defaults(ListFiles::MethOut) + QStringList { "轉帳" });
        QCOMPARE(fileItems(ListFiles::MethIn), ListFiles::defaults(ListFiles::MethIn).mid(1));
        // Big5 bytes and CR LF, as the rest of the program writes them.
        QCOMPARE(f.readFile(ListFiles::MethOut), encodeText(QStringLiteral("現金\r\n信用卡\r\n轉帳\r\n")));
        QVERIFY(f.dialogs.texts("error").isEmpty());
        QVERIFY(f.dialogs.texts("message").isEmpty());

        // The next entry dialog offers exactly the saved lists.
        TForm2 entry(form);
        entry.prepareNew(QDate(2005, 10, 15));
        QCOMPARE(items(child<QComboBox>(&entry, "ComboBox3")), fileItems(ListFiles::NameOut));
        QCOMPARE(items(child<QComboBox>(&entry, "ComboBox2")), fileItems(ListFiles::MethOut));
    }

    // The close box neither saves nor reloads: the file keeps its old bytes while the list keeps
    // the unsaved item, so the two differ until the next save.
    void closeBoxKeepsUnsavedLists()
    {
        Fixture f;
        TForm1 *form = f.start();
        const QByteArray file = f.readFile(ListFiles::NameOut);
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcName");
            type("Edit1", QStringLiteral("宵夜2"));
            click("Button2");
            Form3->close();
        }));
        QCOMPARE(f.readFile(ListFiles::NameOut), file);
        QStringList reopened;
        // Reopening shows the unsaved item, since nothing reloaded the list in between.
        QVERIFY(openSettings(form, [&] { reopened = items("ListBox1"); }));
        QCOMPARE(reopened, ListFiles::defaults(ListFiles::NameOut) + QStringList { "宵夜2" });
        // The entry lists read the files, which still hold the old list.
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut));
        TForm2 entry(form);
        entry.prepareNew(QDate(2005, 10, 15));
        QCOMPARE(items(child<QComboBox>(&entry, "ComboBox3")), ListFiles::defaults(ListFiles::NameOut));
    }

    void unwritableFileKeepsTheDialogOpen()
    {
        Fixture f;
        TForm1 *form = f.start();
        // Saved second: the first file is written, the ones after it are not.
        QVERIFY(QFile::remove(f.path(ListFiles::NameIn)));
        QVERIFY(QDir(f.dir()).mkdir(ListFiles::NameIn));
        const QByteArray methOut = f.readFile(ListFiles::MethOut);
        bool openAfterOk = false;
        QStringList listAfterOk;
        // Edits go to the expense methods and the expense names before OK is pressed.
        QVERIFY(openSettings(form, [&] {
            type("Edit2", QStringLiteral("轉帳"));
            click("Button6");
            showPage("TbAcName");
            type("Edit1", QStringLiteral("房租"));
            click("Button2");
            click("Button5");
            // A failed save leaves the dialog open, and the list still holds the unsaved method.
            openAfterOk = Form3->isVisible();
            listAfterOk = items("ListBox3");
        }));
        QVERIFY(openAfterOk);
        QCOMPARE(listAfterOk, ListFiles::defaults(ListFiles::MethOut) + QStringList { "轉帳" });
        const QStringList errors = f.dialogs.texts("error");
        QCOMPARE(errors.size(), 1);
        // Exactly one error is recorded, and it names the file that failed.
        QVERIFY2(errors[0].contains(ListFiles::NameIn), qPrintable(errors[0]));
        // The expense names file, saved before the failure, holds the new name; the expense
        // methods file, due after it, keeps its old bytes.
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut) + QStringList { "房租" });
        QCOMPARE(f.readFile(ListFiles::MethOut), methOut);
        QVERIFY(QFileInfo(f.path(ListFiles::NameIn)).isDir());
    }

    void unreadableFileAtStartLeavesLaterListsEmpty()
    {
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(QFile::remove(f.path(ListFiles::NameIn)));
        // Cleared so that only the dialogs of the second start are counted.
        f.dialogs.shown.clear();
        // form is reassigned to what the second start returns, and the dialog is then opened from
        // it.
        form = f.start();
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY(f.dialogs.texts("error")[0].contains(ListFiles::NameIn));
        // The first list loads; the missing file fails and the three lists after it stay empty.
        QCOMPARE(items("ListBox1"), ListFiles::defaults(ListFiles::NameOut));
        for (const char *l : { "ListBox2", "ListBox3", "ListBox4" })
            QCOMPARE(items(l), QStringList());
        // Cancel with the file still missing keeps what the lists hold.
        f.dialogs.shown.clear();
        QStringList afterCancel;
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcMeth");
            type("Edit2", QStringLiteral("轉帳"));
            click("Button6");
            click("Button4");
            afterCancel = items("ListBox3");
        }));
        // The cancel adds no second error, and the list keeps the item added before it.
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QCOMPARE(afterCancel, QStringList { "轉帳" });
    }

    // Over-long items raise one message naming the item but are still added, as the test's last
    // check shows. The rows put names at 10 characters and 11, and methods at 3 and 4.
    void itemsTooLongForAnEntryAreWarnedAbout_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warned");
        QTest::addRow("name of 10") << "TbAcName"
                                    << "Edit1"
                                    << "Button2"
                                    << "ListBox1"
                                    << "一二三四五六七八九十" << false;
        QTest::addRow("name of 11") << "TbAcName"
                                    << "Edit1"
                                    << "Button1"
                                    << "ListBox2"
                                    << "一二三四五六七八九十一" << true;
        // Characters outside the basic plane count once, as the database counts them.
        QTest::addRow("name of 10 wide characters") << "TbAcName"
                                                    << "Edit1"
                                                    << "Button2"
                                                    << "ListBox1" << QString("𠀀").repeated(10) << false;
        // Fourteen characters, so a warning; the message must still contain the text unchanged,
        // %1, %2 and %3 included.
        QTest::addRow("name with percent signs") << "TbAcName"
                                                 << "Edit1"
                                                 << "Button2"
                                                 << "ListBox1"
                                                 << "%2打折%1優惠券%3折扣碼" << true;
        QTest::addRow("method of 3") << "TbAcMeth"
                                     << "Edit2"
                                     << "Button6"
                                     << "ListBox3"
                                     << "信用卡" << false;
        QTest::addRow("method of 4") << "TbAcMeth"
                                     << "Edit2"
                                     << "Button7"
                                     << "ListBox4"
                                     << "電子支付" << true;
    }
    void itemsTooLongForAnEntryAreWarnedAbout()
    {
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(bool, warned);
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage(qPrintable(page));
            type(qPrintable(edit), text);
            click(qPrintable(button));
        }));
        const QStringList messages = f.dialogs.texts("message");
        QCOMPARE(messages.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(messages[0].contains(text), qPrintable(messages[0]));
        // Added whether or not a warning was shown.
        QCOMPARE(items(qPrintable(list)).last(), text);
    }

    void lineBreaksCannotBecomeItems()
    {
        Fixture f;
        TForm1 *form = f.start();
        QVERIFY(openSettings(form, [&] {
            showPage("TbAcName");
            // Set directly, because typing Return into a QLineEdit does not insert a line break.
            child<QLineEdit>(Form3, "Edit1")->setText(QStringLiteral("早\n餐"));
            click("Button2");
            click("Button3");
        }));
        // One message, and after apply the file still holds only its defaults, so the item was
        // neither saved nor split across two CR LF lines.
        QCOMPARE(f.dialogs.texts("message").size(), 1);
        QCOMPARE(fileItems(ListFiles::NameOut), ListFiles::defaults(ListFiles::NameOut));
    }

    void realWarningBox()
    {
        Fixture f;
        TForm1 *form = f.start();
        // With RealMessageBoxes in scope, real.texts collects the warning texts in place of the
        // recorded dialogs.
        RealMessageBoxes real(f.dialogs);
        QVERIFY(openSettings(form, [&] {
            type("Edit2", QStringLiteral("電子支付"));
            click("Button7");
        }));
        // One warning for the four-character method, and the method is still added as the last
        // item.
        QCOMPARE(real.texts.size(), 1);
        QVERIFY(real.texts[0].contains(QStringLiteral("電子支付")));
        QCOMPARE(items("ListBox4").last(), QStringLiteral("電子支付"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
