// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of the main window and its boxes: whole figures, the grid,
// names for screen readers, colours on a dark desktop, a small screen.
#include "GuiFixture.h"
#include "Gui.h"

#include "gui/main/MainWindow.h"
#include "gui/widgets/WindowLayout.h"
#include "gui/entry/EntryDialog.h"
#include "core/ledger/MonthView.h"
#include "core/ledger/ListingModel.h"
#include "gui/widgets/Colours.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/Fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {
// The five figure labels in left-to-right order: the strip test walks them in this order and
// requires each box to start right of the one before it.
const char *const kFigureBoxes[] = { "incomeTotal", "expenseTotal", "cashTotal", "creditCardTotal", "balanceTotal" };

// Columns of a box's inside that carry ink, i.e. differ clearly from its background.
QPair<int, int> inkColumns(const QImage &image, const QRect &inside)
{
    // The top-right pixel of the inside is taken as the background, so with right-aligned figures
    // that corner must hold no ink.
    const QColor background = image.pixelColor(inside.right(), inside.top());
    int first = -1;
    int last = -1;
    // The scan goes column by column and stops at the first pixel in a column whose contrast
    // exceeds 2. The first inked column is set once and the last is updated on every inked column.
    // With no ink at all, both stay -1.
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (contrastRatio(image.pixelColor(x, y), background) > 2) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}

// The strongest contrast of any pixel in area against the area's most common colour.
double inkContrast(const QImage &image, const QRect &area)
{
    // Each exact RGB value is counted, and the most common one is treated as the background. On a
    // tie the strict comparison keeps whichever the hash iterates first.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // The result starts at 1, so an area of a single colour yields 1 and any ink raises it.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

// Light text on dark window, base and button colours, with a mid-grey placeholder; used by the
// dark-desktop test.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    return p;
}
}

class TestScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, so every test that measures text widths uses the same installed
    // fonts.
    void initTestCase() { installInterfaceFonts(); }

    // In each row the first entry in needed is the name box and the rest are figures; 49 is the
    // designed width passed at the call. For "figures make way", 320 - 120 - 140 leaves 60 spare,
    // giving 12 more to each of five figures. For "short figures", 350 - 49 - 290 leaves 11, and
    // 11/5 gives 2 each, with 1 pixel unused.
    void totalsBoxWidths_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<QList<int>>("widths");
        QTest::addRow("all fit as designed")
            << 300 << QList<int> { 40, 20, 20, 20, 20, 20 } << QList<int> { 49, 49, 49, 49, 49, 49 };
        QTest::addRow("a long name where there is room")
            << 400 << QList<int> { 120, 20, 20, 20, 20, 20 } << QList<int> { 120, 49, 49, 49, 49, 49 };
        // Short figures give up their designed room before the name is cut.
        QTest::addRow("the figures make way for the name")
            << 320 << QList<int> { 120, 60, 20, 20, 20, 20 } << QList<int> { 120, 72, 32, 32, 32, 32 };
        QTest::addRow("the name cut only when the figures need the room")
            << 250 << QList<int> { 120, 60, 30, 30, 30, 30 } << QList<int> { 70, 60, 30, 30, 30, 30 };
        QTest::addRow("short figures give room to a long one")
            << 350 << QList<int> { 40, 130, 10, 10, 10, 130 } << QList<int> { 49, 132, 12, 12, 12, 132 };
        QTest::addRow("no room: figures shrink in proportion")
            << 149 << QList<int> { 40, 100, 100, 100, 100, 100 } << QList<int> { 49, 20, 20, 20, 20, 20 };
    }
    // In the "no room" row, the name keeps 49 and the remaining 100 pixels are split across needs
    // of 500, so each figure gets 20.
    void totalsBoxWidths()
    {
        QFETCH(int, room);
        QFETCH(QList<int>, needed);
        QFETCH(QList<int>, widths);
        // The leading :: calls the free function; an unqualified name inside this slot would find
        // the slot itself.
        QCOMPARE(::totalsBoxWidths(room, 49, needed), widths);
    }

    // Every figure a month can sum to reads whole in the strip at the designed
    // size: right-aligned, nothing of it under the box's left edge.
    void totalsStripShowsWholeFigures_data()
    {
        // The first incomes entries are booked as income and the rest as cash expenses;
        // smallestFont is the lowest pixel size a box's font may fall to.
        QTest::addColumn<QList<int>>("amounts"); // income entries first, then cash expenses
        QTest::addColumn<int>("incomes");
        QTest::addColumn<int>("smallestFont");
        QTest::addRow("twelve million spent") << QList<int> { 85000, 12000000 } << 1 << 10;
        QTest::addRow("two incomes of two thousand million") << QList<int> { 2000000000, 2000000000 } << 2 << 9;
        // Forty incomes of 2,000,000,000 sum to 80,000,000,000, past the 32-bit int range, and the
        // twenty expenses carry negative amounts.
        QTest::addRow("a year of large entries") << QList<int>(40, 2000000000) + QList<int>(20, -2000000000) << 40 << 6;
    }
    void totalsStripShowsWholeFigures()
    {
        QFETCH(QList<int>, amounts);
        QFETCH(int, incomes);
        QFETCH(int, smallestFont);
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        for (int i = 0; i < amounts.size(); ++i)
            f.addEntry("200510", "2005-10-01", i < incomes ? "收入" : "支出", "項目", "現金", amounts[i]);
        MainWindow *form = f.startShown();
        // The widths checked below only hold at the designed client size.
        QCOMPARE(form->centralWidget()->size(), kDesignClientSize);
        // The strip is grabbed once. Box positions are mapped into it by pos(), which is relative
        // to the parent, so the boxes must be direct children of the strip.
        const QImage strip = child<QWidget>(form, "totalsStrip")->grab().toImage();
        int previousRight = -1;
        for (const char *name : kFigureBoxes) {
            auto *box = child<QLabel>(form, name);
            const int textWidth = QFontMetrics(box->font()).horizontalAdvance(box->text());
            // Leaves a 2-pixel margin inside the contents rectangle.
            QVERIFY2(textWidth <= box->contentsRect().width() - 2, name);
            QVERIFY2(QFontInfo(box->font()).pixelSize() >= smallestFont, name);
            const QRect inside = box->contentsRect().translated(box->pos());
            const auto [first, last] = inkColumns(strip, inside);
            // Ink starts clear of the left edge and fills about the text's width.
            QVERIFY2(first > inside.left(), name);
            // Allows 4 pixels for side bearings and antialiased edges that fall below the contrast
            // threshold.
            QVERIFY2(last - first + 1 >= textWidth - 4, name);
            // Boxes must not overlap and must follow the order in kFigureBoxes.
            QVERIFY2(box->geometry().left() > previousRight, name);
            previousRight = box->geometry().right();
        }
        // The last box must end inside the strip.
        QVERIFY(previousRight < child<QWidget>(form, "totalsStrip")->width());
    }

    void longDatabaseNameIsElidedWithTooltip()
    {
        Fixture f;
        // Long enough that it cannot fit at the designed width.
        const QString name = QStringLiteral("我家二〇〇五年到二〇一〇年的家計帳簿，現金信用卡與轉帳都在內");
        f.makeLedger(name, { "200510" }, "200510");
        MainWindow *form = f.startShown();
        auto *box = child<QLabel>(form, "databaseName");
        // U+2026 is the horizontal ellipsis, so the shown text is cut rather than clipped.
        QVERIFY(box->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(box->font()).horizontalAdvance(box->text()) <= box->contentsRect().width());
        QCOMPARE(box->toolTip(), name);
        // The accessible name keeps the whole name, not the elided one.
        QCOMPARE(box->accessibleName(), "資料庫：" + name);
        // Where the window is wide enough the name shows whole.
        form->resize(form->width() + 300, form->height());
        // QTRY waits for the resize to be processed and the label to be re-elided.
        QTRY_COMPARE(box->text(), name);
    }

    void gridMarksTheCurrentRowInCompactRows()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        // One entry per day for 25 days, more rows than a compact grid is expected to need.
        for (int d = 1; d <= 25; ++d)
            f.addEntry(
                "200510", QStringLiteral("2005-10-%1").arg(d, 2, 10, QLatin1Char('0')), "支出", "早餐", "現金", d);
        MainWindow *form = f.startShown();
        auto *grid = child<QTableView>(form, "entryGrid");
        QVERIFY(grid->verticalHeader()->isVisible());
        QVERIFY(grid->verticalHeader()->width() > 0);
        // Compact rows are at most 6 pixels taller than a line of text.
        QVERIFY(grid->rowHeight(0) <= grid->fontMetrics().height() + 6);
        // Either the viewport's bottom line lands on row 20 or later, so at least 21 rows show, or
        // rowAt gives -1 because every row fits above it.
        QVERIFY(grid->rowAt(grid->viewport()->height() - 1) >= 20 || grid->rowAt(grid->viewport()->height() - 1) < 0);
        // On opening, row 0 is current and carries the marker in the vertical header.
        QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), ListingModel::kRowMarker);
        // Clicking row 4 moves the current row; the marker must follow it and leave row 0 blank.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(4, 1)).center());
        QCOMPARE(grid->model()->headerData(4, Qt::Vertical).toString(), ListingModel::kRowMarker);
        QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QString());
        // The marker is drawn beside its row.
        const QImage header = grid->verticalHeader()->grab().toImage();
        const int y = grid->verticalHeader()->sectionViewportPosition(4);
        // A 2-pixel inset skips section borders, so a contrast above 3 can only come from the
        // drawn marker.
        QVERIFY(inkContrast(header, QRect(2, y + 2, header.width() - 4, grid->rowHeight(4) - 4)) > 3);
    }

    // A screen reader announces each control by its visible label or tooltip.
    void everyControlHasAName()
    {
        Fixture f;
        f.makeLedger("Default", { "200510" }, "200510");
        f.addEntry("200510", "2005-10-01", "支出", "晚餐", "現金", 12000);
        MainWindow *form = f.startShown();
        // Yields an empty string when a widget has no accessible interface.
        const auto nameOf = [](QWidget *w) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            return a ? a->text(QAccessible::Name) : QString();
        };
        const QList<QPair<const char *, QString>> expected = {
            { "newButton", "新增資料" },
            { "deleteButton", "刪除資料" },
            { "editButton", "修改資料" },
            { "exitButton", "離開" },
            { "yearBox", "年份" },
            { "monthBox", "月份" },
            { "dayList", "日期" },
            { "expenseTotal", "本月支出：12000" },
            { "databaseName", "資料庫：Default" },
        };
        // Qt on Linux names a combo box by its value and ties its label to it by a relation.
        const auto labelOf = [](QWidget *w) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            // decltype does not evaluate its operand, so naming a->relations() here is fine even
            // when a is null.
            const auto labels = a ? a->relations(QAccessible::Label) : decltype(a->relations()) {};
            // The first relation's first member is the labelling object, and its name is the label
            // text.
            return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
        };
        for (const auto &[name, spoken] : expected) {
            QWidget *w = child<QWidget>(form, name);
            // Combo boxes are checked through their label, whose text ends in a full-width colon.
            if (w->inherits("QComboBox"))
                QCOMPARE(labelOf(w), spoken + "：");
            else
                QCOMPARE(nameOf(w), spoken);
        }
        // The grid only needs some name; its exact wording is not fixed.
        QVERIFY(!nameOf(child<QWidget>(form, "entryGrid")).isEmpty());
        // The page control's tabs carry their captions; a combo box's own text field is the combo box.
        for (QWidget *w : form->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(form) && w->window() == form
                && !w->inherits("QLineEdit") && !w->inherits("QTabWidget"))
                QVERIFY2(!nameOf(w).isEmpty(), qPrintable(w->objectName()));

        // The dialog is never shown; names are read from its hidden widgets after prepareNew fills
        // it for a date.
        EntryDialog dialog(form->monthView(), form);
        dialog.prepareNew(QDate(2005, 10, 15));
        const QList<QPair<const char *, QString>> fields = { { "datePicker", "交易日期" }, { "typeBox", "帳目類型" },
            { "nameBox", "帳目名稱" }, { "methodBox", "結帳方式" }, { "unitPriceEdit", "帳目單價" },
            { "quantityEdit", "數量" }, { "summaryEdit", "摘要" } };
        for (const auto &[name, spoken] : fields) {
            QWidget *w = child<QWidget>(&dialog, name);
            if (w->inherits("QComboBox"))
                QCOMPARE(labelOf(w).remove(u' '), spoken + "：");
            else
                QCOMPARE(nameOf(w), spoken);
        }
    }

    // On a dark desktop palette the fixed light blue keeps dark text on it.
    void darkPaletteKeepsTextReadable()
    {
        // Palette and style are saved so they can be restored; the inner block destroys the
        // fixture and window before restoring them.
        const QPalette light = QApplication::palette();
        const QString style = QApplication::style()->name();
        // Fusion draws from the application palette, so the dark colours actually reach the
        // widgets.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
        {
            Fixture f;
            f.makeLedger("Default", { "200510" }, "200510");
            f.addEntry("200510", "2005-10-01", "支出", "晚餐", "現金", 12000);
            f.addEntry("200510", "2005-10-02", "支出", "早餐", "現金", 60);
            MainWindow *form = f.startShown();
            const auto check = [](QWidget *w, QRect area, const char *what) {
                const QImage image = w->grab().toImage();
                // A null area means the whole grabbed widget.
                const double contrast = inkContrast(image, area.isNull() ? image.rect() : area);
                // 4.5 is the least contrast accepted between the commonest colour and any other.
                QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(what).arg(contrast)));
            };
            auto *grid = child<QTableView>(form, "entryGrid");
            // Checks the cell at row 1, column 1 and item 2 of the day list, not whole views.
            check(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)), "grid row");
            auto *days = child<QListWidget>(form, "dayList");
            check(days->viewport(), days->visualItemRect(days->item(2)), "day list");
            check(form->menuBar(), QRect(), "menu bar");
            for (const char *name : { "expenseLabel", "expenseTotal", "yearLabel" })
                check(child<QWidget>(form, name), QRect(), name);
            check(child<QWidget>(form, "sortByName"), QRect(), "sort item");

            EntryDialog dialog(form->monthView(), form);
            dialog.prepareNew(QDate(2005, 10, 15));
            dialog.show();
            // The dialog is shown and exposed before its labels are grabbed.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (const char *name : { "dateLabel", "quantityLabel" })
                check(child<QWidget>(&dialog, name), QRect(), name);
        }
        QApplication::setPalette(light);
        QApplication::setStyle(style);
    }

    // A small screen (a 1920 x 1080 one at 200 % leaves about 960 x 510): the
    // window fits, and the period panel still shows its sort groups.
    void windowFitsASmallScreen()
    {
        // A screen larger than the design yields exactly the design size.
        QCOMPARE(minimumClientSize(QSize(2000, 2000)), kDesignClientSize);
        // Here the height matches the room exactly and the width is narrower than the room.
        QCOMPARE(minimumClientSize(QSize(900, 480)), QSize(741, 480));
        // Below the floor, the size is clamped to kSmallestClientSize.
        QCOMPARE(minimumClientSize(QSize(300, 200)), kSmallestClientSize);
        QCOMPARE(periodPanelLayout(473, 13, 42).dayListHeight, 116);
        // Short of six days the panel closes up, and the list keeps them.
        const PeriodPanelLayout shortPanel = periodPanelLayout(380, 13, 60);
        QVERIFY(shortPanel.compact);
        QVERIFY(shortPanel.dayListHeight >= 6 * 13);
        QCOMPARE(shortPanel.sortOrderTop + 60, 380 - 7);

        Fixture f;
        MainWindow *form = f.startShown();
        // A little under the 510 of the example screen.
        const QSize room(960, 500);
        form->fitInto(room);
        QVERIFY(form->width() <= room.width());
        // QTRY gives the layout time to settle after fitInto.
        QTRY_VERIFY(form->height() <= room.height());
        // The minimum height must fit too, or the window could be forced taller than the room.
        QVERIFY(form->minimumHeight() <= room.height());
        auto *panel = child<QWidget>(form, "periodPanel");
        auto *order = child<QGroupBox>(form, "sortOrderGroup");
        QVERIFY(order->geometry().bottom() < panel->height());
        // The column group must sit wholly below the day list, with no overlap.
        QVERIFY(child<QWidget>(form, "sortColumnGroup")->geometry().top()
            > child<QWidget>(form, "dayList")->geometry().bottom());
        auto *strip = child<QWidget>(form, "totalsStrip");
        // As designed, the strip's last pixel row lies just past the client area.
        QVERIFY(strip->geometry().bottom() <= form->centralWidget()->height());
        // The pages may end at most one pixel into the strip.
        QVERIFY(child<QWidget>(form, "pages")->geometry().bottom() < strip->geometry().top() + 2);
    }

    // The real message box: its title fits above it, a long unbroken input stays on screen.
    void messageBoxTitleAndLongText()
    {
        Fixture f;
        QtDialogs real;
        // Real dialogs replace the fixture's for this test and are swapped back before the checks.
        Dialogs::install(&real);
        // Three hundred digits with no spaces cannot wrap at a word break.
        const QString longInput(300, u'9');
        QList<QRect> boxes;
        QList<int> titleWidths;
        // Called for each modal widget. Anything other than a message box is ignored. Each message
        // box is measured and its labels checked against its width, then accepted so the blocking
        // messageBox call returns.
        ModalPoll poll([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            boxes << box->frameGeometry();
            titleWidths << box->fontMetrics().horizontalAdvance(box->windowTitle());
            for (const QLabel *label : box->findChildren<QLabel *>())
                QVERIFY(label->geometry().right() < box->width());
            box->accept();
        });
        // Polling runs only around the two blocking calls.
        poll.start();
        Dialogs::instance().messageBox(
            QStringLiteral("確定?"), QStringLiteral("刪除資料"), Dialogs::OkCancel, Dialogs::NoIcon);
        Dialogs::instance().messageBox(
            "「" + longInput + "」不是有效的數字。", QStringLiteral("個人記帳簿"), Dialogs::Ok, Dialogs::Warning);
        poll.stop();
        Dialogs::install(&f.dialogs);
        QCOMPARE(boxes.size(), 2);
        // The box must be at least 100 pixels wider than its title text.
        QVERIFY(boxes[0].width() >= titleWidths[0] + 100);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(boxes[1].width() <= screen.width());
    }
};

// Creates the application object and runs each private slot as a test; the moc include below is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
