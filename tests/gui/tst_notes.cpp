// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "core/util/UserText.h"
#include "Gui.h"

#include "core/ledger/MonthView.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MonthPage.h"
#include "gui/reports/NotesPage.h"
#include "gui/widgets/Fonts.h"

#include "core/util/TextCodec.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QToolButton>

namespace {
QTextEdit *editor(MainWindow *form)
{
    // The notes editor on the calendar page. It exists only after that page has been visited.
    return child<QTextEdit>(form, "notesEdit");
}

// Picks an item from a box's drop-down list as the user does.
void pickFromList(QComboBox *box, const QString &text)
{
    // findText returns -1 for an absent item, which fails the check here rather than clicking the
    // wrong row.
    const int row = box->findText(text);
    QVERIFY(row >= 0);
    // Opening the popup and clicking the item goes through the same activation signals a user
    // triggers, unlike setCurrentIndex from code.
    box->showPopup();
    QAbstractItemView *view = box->view();
    // Popups open and close through the event loop, so both waits retry until the view's
    // visibility changes.
    QTRY_VERIFY(view->isVisible());
    // The item's rectangle is in viewport coordinates, so the click is sent to the viewport at its
    // centre.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!view->isVisible());
}

// Replaces the text of a box's field by typing and presses Enter.
void typeInto(QComboBox *box, const QString &text)
{
    // retype replaces the field's text, and Enter then commits it as a user would.
    retype(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

QString shownTexts(const Fixture &f)
{
    // One line per dialog shown, as "kind: text", used as a failure message so that any unexpected
    // dialog appears in the output.
    QStringList out;
    for (const auto &s : f.dialogs.shown)
        out << s.kind + ": " + s.text;
    return out.join(u'\n');
}

MainWindow *startOnCalendar(Fixture &f)
{
    // Tab 4 is the calendar page, so this also builds it.
    MainWindow *form = f.startShown();
    clickTab(form, 4);
    return form;
}

bool anyBoldDay(QCalendarWidget *calendar)
{
    // The grid also shows days from the months before and after, so the scan runs from a week
    // before the 1st to two weeks past the month's end.
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    for (QDate d = first.addDays(-7); d < first.addMonths(1).addDays(14); d = d.addDays(1))
        if (calendar->dateTextFormat(d).fontWeight() > QFont::Normal)
            return true;
    return false;
}
}

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    // Installs the interface fonts once for all tests, since the font tests pick families by name.
    void initTestCase() { installInterfaceFonts(); }

    void pageAtStart()
    {
        Fixture f(QDate(2005, 10, 15));
        MainWindow *form = f.start();
        // Built on its first visit, in the state the start-up would have left it.
        QVERIFY(!form->findChild<QCalendarWidget *>(QStringLiteral("calendar")));
        // setActivePage builds the page without a click, in the state the start-up would have left
        // it.
        form->monthPage().setActivePage(child<QWidget>(form, "calendarPage"));
        auto *calendar = child<QCalendarWidget>(form, "calendar");
        QCOMPARE(calendar->selectedDate(), QDate(2005, 10, 15));
        QCOMPARE(calendar->yearShown(), 2005);
        QCOMPARE(calendar->monthShown(), 10);
        QVERIFY(!anyBoldDay(calendar));
        QCOMPARE(child<QComboBox>(form, "notesSizeBox")->currentText(), QStringLiteral("12"));
        QCOMPARE(editor(form)->font().pointSize(), 12);
        QCOMPARE(editor(form)->document()->defaultFont().pointSize(), 12);
        QCOMPARE(child<QComboBox>(form, "notesFontBox")->currentText(), QStringLiteral("細明體"));
        QCOMPARE(editor(form)->font().family(), QStringLiteral("細明體"));
        QVERIFY(editor(form)->toPlainText().isEmpty());
    }

    void calendarShowsNoBoldDay()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        auto *calendar = child<QCalendarWidget>(form, "calendar");
        // The calendar's own next-month button, found by its object name.
        auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"));
        QVERIFY(next);
        // Thirteen clicks from October 2005 end in November 2006, checking each month shown on the
        // way.
        for (int i = 0; i < 13; ++i) {
            QTest::mouseClick(next, Qt::LeftButton);
            QVERIFY2(!anyBoldDay(calendar), qPrintable(QString::number(calendar->monthShown())));
        }
        QCOMPARE(calendar->monthShown(), 11);
        QCOMPARE(calendar->yearShown(), 2006);
        // Browsing the calendar changes nothing else.
        QCOMPARE(calendar->selectedDate(), QDate(2005, 10, 15));
        QCOMPARE(form->monthView().monthTable(), QStringLiteral("200510"));
    }

    void pickedSizeApplies_data()
    {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<int>("size");
        QTest::addRow("20") << QStringList { "20" } << 20;
        // Going back to 12 after 20 still applies, so a smaller size takes effect as well as a
        // larger one.
        QTest::addRow("20 then 12") << QStringList { "20", "12" } << 12;
        QTest::addRow("28") << QStringList { "28" } << 28;
    }
    void pickedSizeApplies()
    {
        QFETCH(QStringList, picks);
        QFETCH(int, size);
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        for (const QString &p : picks)
            pickFromList(child<QComboBox>(form, "notesSizeBox"), p);
        QCOMPARE(editor(form)->font().pointSize(), size);
        QCOMPARE(editor(form)->document()->defaultFont().pointSize(), size);
        QVERIFY2(f.dialogs.texts("error").isEmpty(), qPrintable(shownTexts(f)));
    }

    void typedSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refused");
        // 15 is accepted although the list lacks it. Every refused text leaves the size at 12.
        QTest::addRow("a size not in the list") << "15" << 15 << false;
        QTest::addRow("not a number") << "abc" << 12 << true;
        QTest::addRow("empty") << "" << 12 << true;
        QTest::addRow("zero") << "0" << 12 << true;
        QTest::addRow("far too large") << "5000" << 12 << true;
        // The message must contain %2 as typed, not with an argument put in its place.
        QTest::addRow("percent sign") << "%2" << 12 << true;
    }
    void typedSize()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        QFETCH(bool, refused);
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        auto *box = child<QComboBox>(form, "notesSizeBox");
        typeInto(box, typed);
        QCOMPARE(editor(form)->font().pointSize(), size);
        const QStringList errors = f.dialogs.texts("error");
        // An error appears exactly when the row expects a refusal.
        QVERIFY(!errors.isEmpty() == refused);
        if (refused) {
            // The typed text sits between U+2068 and U+2069, the Unicode isolate marks, so it
            // keeps its own direction inside the message.
            QVERIFY2(errors[0].contains(QStringLiteral("字型大小「\u2068") + typed + QStringLiteral("\u2069」")), qPrintable(errors[0]));
            // The box shows the size the notes still have.
            QCOMPARE(box->currentText(), QStringLiteral("12"));
        }
        // Typed sizes, accepted or refused, are never added to the box's nine items.
        QCOMPARE(box->count(), 9);
    }

    void refusedSizeWithTheRealMessageBox()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        auto *size = child<QComboBox>(form, "notesSizeBox");
        QStringList boxes;
        {
            // Real message boxes are used within this scope only.
            RealMessageBoxes real(f.dialogs);
            typeInto(size, "abc");
            // The box takes the focus from the field; that must not bring a second box.
            QTest::qWait(200);
            boxes = real.texts;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(size->currentText(), QStringLiteral("12"));
        QCOMPARE(editor(form)->font().pointSize(), 12);
    }

    void fontName_data()
    {
        QTest::addColumn<QString>("typed"); // empty: pick the item instead
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("boxText");
        // A leading @ names the vertical form. The editor takes the family without it, while the
        // box keeps the text as picked.
        QTest::addRow("picked vertical Kai") << ""
                                             << "@標楷體"
                                             << "標楷體"
                                             << "@標楷體";
        QTest::addRow("picked vertical Ming") << ""
                                              << "@新細明體"
                                              << "新細明體"
                                              << "@新細明體";
        QTest::addRow("typed Kai") << "標楷體"
                                   << ""
                                   << "標楷體"
                                   << "標楷體";
        // An unknown name falls back to 新細明體, and the box then shows that name.
        QTest::addRow("typed unknown") << "NoSuchFontAnywhere"
                                       << ""
                                       << "新細明體"
                                       << "新細明體";
    }
    void fontName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, item);
        QFETCH(QString, family);
        QFETCH(QString, boxText);
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        // A size is set first, to show that a font change keeps it.
        pickFromList(child<QComboBox>(form, "notesSizeBox"), "20");
        auto *box = child<QComboBox>(form, "notesFontBox");
        if (typed.isEmpty())
            pickFromList(box, item);
        else
            typeInto(box, typed);
        QCOMPARE(editor(form)->font().family(), family);
        QCOMPARE(editor(form)->document()->defaultFont().family(), family);
        QCOMPARE(editor(form)->font().pointSize(), 20);
        QCOMPARE(box->currentText(), boxText);
        // Typed names are not added to the box's three items.
        QCOMPARE(box->count(), 3);
        QVERIFY2(f.dialogs.texts("error").isEmpty(), qPrintable(shownTexts(f)));
    }

    void emptyNameKeepsTheFont()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        auto *box = child<QComboBox>(form, "notesFontBox");
        // Starting from a picked font gives an emptied entry something to keep.
        pickFromList(box, "@標楷體");
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(editor(form)->font().family(), QStringLiteral("標楷體"));
    }

    void boxesSetTheEditorsFontNotASelection()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        QTextEdit *notes = editor(form);
        typeText(notes, QStringLiteral("買菜"));
        // Selecting the text means a box change would reach it if the boxes applied to selections.
        notes->selectAll();
        pickFromList(child<QComboBox>(form, "notesSizeBox"), "24");
        pickFromList(child<QComboBox>(form, "notesFontBox"), "@標楷體");
        QTextCursor cursor(notes->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        // The character carries no size or family of its own.
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontFamilies));
        // It still shows at 24 points through the document's default font.
        QCOMPARE(QFontInfo(cursor.charFormat().font()).pointSize(), 24);
    }

    void notesLastAsLongAsTheWindow()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        typeText(editor(form), QStringLiteral("週五繳電費"));
        // Visits every page in turn, ending back on the calendar.
        for (int page : { 0, 1, 2, 3, 4 })
            clickTab(form, page);
        QCOMPARE(editor(form)->toPlainText(), QStringLiteral("週五繳電費"));
        // A new start of the program shows them again.
        form = f.start();
        form->monthPage().setActivePage(child<QWidget>(form, "calendarPage"));
        QCOMPARE(editor(form)->toPlainText(), QStringLiteral("週五繳電費"));
    }

    // Written a moment after typing stops, before the program ends: a crash
    // or a power cut later loses nothing typed before the pause.
    void notesAreWrittenWhenTypingPauses()
    {
        Fixture f;
        MainWindow *form = startOnCalendar(f);
        typeText(editor(form), QStringLiteral("房租 12,000\n"));
        typeText(editor(form), QStringLiteral("line two"));
        // Retries for up to 5000 ms while the pause timer writes the file.
        QTRY_COMPARE_WITH_TIMEOUT(decodeText(f.readFile("notes.txt")), QStringLiteral("房租 12,000\nline two"), 5000);
        // No temporary file left beside it.
        QCOMPARE(QDir(f.dir()).entryList({ "notes*" }, QDir::Files), QStringList { "notes.txt" });
    }

    // A notes file that cannot be read is reported and never replaced by the empty page.
    void unreadableNotesAreKept()
    {
        Fixture f;
        // A folder named notes.txt cannot be read as a file.
        QVERIFY(QDir(f.dir()).mkdir("notes.txt"));
        MainWindow *form = startOnCalendar(f);
        QCOMPARE(f.dialogs.texts("error").size(), 1);
        QVERIFY2(f.dialogs.texts("error")[0].contains("notes.txt"), qPrintable(shownTexts(f)));
        // Nothing typed there is silently dropped: the editor takes no text and says why.
        QVERIFY(editor(form)->isReadOnly());
        QVERIFY2(editor(form)->placeholderText().contains("notes.txt"), qPrintable(editor(form)->placeholderText()));
        // Typing into the read-only editor adds nothing.
        typeText(editor(form), QStringLiteral("abc"));
        QCOMPARE(editor(form)->toPlainText(), QString());
        // After a new start the folder is still there, not replaced by a notes file.
        form = f.start();
        QVERIFY(QFileInfo(f.path("notes.txt")).isDir());
    }

    void familyForText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addRow("vertical form") << "@細明體"
                                       << "細明體";
        QTest::addRow("plain") << "標楷體"
                               << "標楷體";
        QTest::addRow("unknown") << "@NoSuchFontAnywhere"
                                 << "新細明體";
        // A lone @ leaves no name, so it falls back like an unknown font. Empty or blank text
        // gives an empty family.
        QTest::addRow("only the mark") << "@"
                                       << "新細明體";
        QTest::addRow("empty") << ""
                               << "";
        QTest::addRow("blank") << "  "
                               << "";
    }
    void familyForText()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        // fontFamily is called as a static member, so it is tested without any window.
        QCOMPARE(NotesPage::fontFamily(text), family);
    }
};

// Creates the application object and runs each private slot of TestNotes as a test.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
