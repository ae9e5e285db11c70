// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "gui/entry/CsvImportDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/reports/SearchDialog.h"
#include "gui/reports/YearReportDialog.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/QtDialogs.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {
// Whether a drop-down box shows its current text whole: the style elides it
// to the width of the box's edit field.
bool showsWhole(const QComboBox *box)
{
    // The option is filled the way the box fills it for painting, so subControlRect returns the
    // edit field the style actually draws into, after the frame, arrow and margins are taken off.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The text counts as whole only when its full advance in the box's font fits the field's
    // width. For example, 180 pixels of text in a 170-pixel field fails, because the style would
    // elide it.
    return QFontMetrics(box->font()).horizontalAdvance(box->currentText()) <= field.width();
}

// The effective indent Qt gives a label's text.
int indentOf(const QLabel *label)
{
    // A non-negative indent set on the label is used as it stands. A negative one gets half the
    // advance of 'x' when the label has a frame, and zero when it has none.
    if (label->indent() >= 0)
        return label->indent();
    // With no frame the text starts at the contents edge, so nothing is added to the width the
    // caller needs.
    return label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
}

QString family(const QWidget *w)
{
    // QFontInfo gives the family that was actually matched, not the one requested. Two widgets
    // therefore compare equal only when they resolve to the same installed face.
    return QFontInfo(w->font()).family();
}
}

class TestReadable : public QObject {
    Q_OBJECT
private slots:
    // installInterfaceFonts runs once before any test function, so every window built later
    // resolves its fonts in the same way and the family comparisons below mean something.
    void initTestCase() { installInterfaceFonts(); }

    // The database name at the bottom of the main window, whole at the default size.
    void databaseNameShownWhole_data()
    {
        // Each row supplies one database name, and databaseNameShownWhole runs once per row with
        // it.
        QTest::addColumn<QString>("name");
        // The CJK names differ in length, and a Latin one is added because CJK glyphs and Latin
        // letters advance by different widths.
        QTest::addRow("four characters") << QStringLiteral("二十年帳");
        QTest::addRow("seven characters") << QStringLiteral("二十年的家計帳");
        QTest::addRow("latin") << QStringLiteral("Household");
    }
    void databaseNameShownWhole()
    {
        QFETCH(QString, name);
        Fixture f;
        // The ledger takes the row's name, so the main window's label shows that name.
        f.makeLedger(name, { "200510" }, "200510");
        MainWindow *form = f.startShown();
        auto *label = child<QLabel>(form, "databaseName");
        QCOMPARE(label->text(), name);
        // The width needed is the advance of the text plus the indent Qt puts before it. It is
        // compared with contentsRect, which leaves out the frame and margins; for example, 120
        // pixels of text with no indent needs a contents width of at least 120.
        const int needed = label->fontMetrics().horizontalAdvance(name) + indentOf(label);
        QVERIFY2(needed <= label->contentsRect().width(),
            qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(label->contentsRect().width())));
    }

    // A bank's long column names stay whole in the import's column boxes.
    void importColumnBoxesShowTheirNames()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // A header of long CJK column titles and one data row, written as UTF-8 with CR LF line
        // endings.
        f.writeFile("bank.csv",
            QStringLiteral("交易日期時間,交易摘要說明,支出金額（新臺幣）,存入金額（新臺幣）,帳戶餘額\r\n"
                           "2005/10/01,早餐,85,,1000\r\n")
                .toUtf8());
        MainWindow *form = f.startShown();
        CsvImportDialog dialog(form->document(), form);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.loadFile(f.path("bank.csv"));
        // findChildren searches the whole dialog, but only boxes whose object name ends in
        // "ColumnBox" are checked.
        for (QComboBox *box : dialog.findChildren<QComboBox *>()) {
            if (!box->objectName().endsWith("ColumnBox"))
                continue;
            // Every choice is selected in turn, because the box must fit its longest item and not
            // just the first one. The failure message gives the current width and the size hint to
            // compare.
            for (int i = 0; i < box->count(); ++i) {
                box->setCurrentIndex(i);
                QVERIFY2(showsWhole(box),
                    qPrintable(QStringLiteral("%1: %2 in %3 (hint %4)")
                                   .arg(box->objectName(), box->currentText())
                                   .arg(box->width())
                                   .arg(box->sizeHint().width())));
            }
        }
    }

    // The list of backups is wide enough for every entry, and drawn in the interface face.
    void restoreListShowsEntriesWhole()
    {
        Fixture f;
        MainWindow *form = f.startShown();
        // Three labels of growing length; the last is the widest one the list must show.
        const QStringList labels = { QStringLiteral("2026/12/17 09:15:42　每日備份（2.4 MB）"),
            QStringLiteral("2026/12/16 23:59:59　還原前的資料庫（12.8 MB）"),
            QStringLiteral("2026/12/01 08:00:00　匯入前的備份（123.4 MB）") };
        // These variables are shared with the poll callback. looked stops a second inspection,
        // faceShown records the dialog's family, and cut collects every entry that would not fit.
        bool looked = false;
        QString faceShown;
        QStringList cut;
        // The callback is given each modal widget while chooseItem below blocks. It inspects only
        // a QInputDialog, and rejecting that dialog is what lets chooseItem return -1.
        ModalPoll poll([&](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog || looked)
                return;
            looked = true;
            faceShown = family(dialog);
            if (auto *list = dialog->findChild<QListView *>()) {
                // A visible horizontal scroll bar means some row is wider than the viewport, so it
                // is a failure on its own.
                if (list->horizontalScrollBar()->isVisible())
                    cut << QStringLiteral("(a horizontal scroll bar)");
                for (int r = 0; r < list->model()->rowCount(); ++r) {
                    const QString text = list->model()->index(r, 0).data().toString();
                    // Each row needs its text advance plus 8 pixels. For example, a 300-pixel
                    // label needs a viewport at least 308 pixels wide.
                    if (list->fontMetrics().horizontalAdvance(text) + 8 > list->viewport()->width())
                        cut << text;
                }
            } else {
                // Without a list view there is nothing to measure, and that also makes the cut
                // list non-empty.
                cut << QStringLiteral("(no list)");
            }
            dialog->reject();
        });
        poll.start();
        QtDialogs real;
        // The real QtDialogs is used, so the actual Qt dialog is the one measured. The rejection
        // in the callback makes the call return -1.
        QCOMPARE(real.chooseItem(QStringLiteral("還原備份"), QStringLiteral("請選擇要還原的備份："), labels), -1);
        // Without this check, a dialog the poll never saw would pass with an empty cut list.
        QVERIFY(looked);
        QCOMPARE(cut, QStringList());
        QCOMPARE(faceShown, family(form));
    }

    // The search window shows 摘要, the column just searched, without scrolling.
    void searchWindowShowsTheSummary()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        SearchDialog dialog(form->monthView(), form);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *grid = child<QTableView>(&dialog, "resultGrid");
        QHeaderView *header = grid->horizontalHeader();
        // The last header section must be 摘要. summary is its logical index, used for its position
        // and size below.
        const int summary = header->count() - 1;
        QCOMPARE(grid->model()->headerData(summary, Qt::Horizontal).toString(), QStringLiteral("摘要"));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        // right is the section's right edge in viewport coordinates. If it is no greater than the
        // viewport width, the column is fully visible without scrolling.
        const int right = header->sectionViewportPosition(summary) + header->sectionSize(summary);
        QVERIFY2(right <= grid->viewport()->width(), qPrintable(QString::number(right)));
        // Room for a sentence, not a sliver.
        QVERIFY(header->sectionSize(summary)
            >= grid->fontMetrics().horizontalAdvance(QStringLiteral("一二三四五六七八九十")));
        // The other titles whole too.
        for (int c = 0; c < summary; ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The comparison is strict, so each title needs at least one pixel to spare beyond its
            // text.
            QVERIFY2(header->fontMetrics().horizontalAdvance(title) < header->sectionSize(c), qPrintable(title));
        }
        QCOMPARE(family(&dialog), family(form));
    }

    // In 支出項目 the names are whole and the percentages take only the room they need.
    void yearReportItemColumns()
    {
        Fixture f(QDate(2025, 3, 1));
        f.makeLedger("Default", { "202501" }, "202501");
        // Two entries, one of them with a seven-digit amount, so the table's cell texts differ
        // widely in width.
        f.addEntry("202501", "2025-01-05", "支出", "其他食物支出", "現金", 60);
        f.addEntry("202501", "2025-01-06", "支出", "醫療支出", "現金", 1234567);
        MainWindow *form = f.startShown();
        YearReportDialog dialog(form->monthView(), form);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The items page is brought up before the table is looked up and measured.
        clickTab(child<QTabWidget>(&dialog, "reportTabs"), "itemsPage");
        auto *table = child<QTableWidget>(&dialog, "itemTable");
        QCOMPARE(table->rowCount(), 2);
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c) {
                const QString text = table->item(r, c)->text();
                // Each cell needs its text advance plus 6 pixels. For example, a 70-pixel text
                // needs a column at least 76 pixels wide.
                QVERIFY2(table->fontMetrics().horizontalAdvance(text) + 6 <= table->columnWidth(c), qPrintable(text));
            }
        // Column 2 must come out narrower than column 0. The failure message prints both widths.
        QVERIFY2(table->columnWidth(2) < table->columnWidth(0),
            qPrintable(QStringLiteral("%1 / %2").arg(table->columnWidth(2)).arg(table->columnWidth(0))));
        QCOMPARE(family(&dialog), family(form));
    }

    // The windows added beside the designed ones use the main window's face.
    void addedWindowsUseTheInterfaceFace()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        MainWindow *form = f.startShown();
        CsvImportDialog import(form->document(), form);
        // The import dialog is built but never shown; its family and that of its outcomeLabel must
        // still match the main window's.
        QCOMPARE(family(&import), family(form));
        QCOMPARE(family(child<QLabel>(&import, "outcomeLabel")), family(form));
        // The main window's family must contain "Sans".
        QVERIFY2(family(form).contains(QStringLiteral("Sans")), qPrintable(family(form)));
    }
};

// QTEST_MAIN provides main, creates the application object and runs each private slot in order.
QTEST_MAIN(TestReadable)
#include "tst_readable.moc"
