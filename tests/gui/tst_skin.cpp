// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"
#include "Gui.h"

#include "core/util/Exception.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/MonthPage.h"
#include "gui/skin/ButtonLayout.h"
#include "gui/skin/ButtonReaction.h"
#include "gui/skin/SkinManager.h"
#include "gui/skin/SkinnedButtonPainter.h"
#include "gui/widgets/Controls.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

// A button class of its own, derived from the skinned kind.
class FancyButton : public SkinnablePushButton {
    Q_OBJECT
public:
    using SkinnablePushButton::SkinnablePushButton;
};

namespace {
// Colour the tests expect the focus frame to have in the buffer. focusFrame shows it as a
// one-pixel line five pixels in from every edge, and frameAt looks for it there.
const QColor kFrame(230, 230, 230);
// Three plain colours that stand in for faces 0, 1 and 2; index i goes to setBitmap(i, ...). Every
// colour has a channel of 90, so none counts as dark or light, and faceAt can tell them apart by
// exact match.
const QColor kFaces[3] = { QColor(200, 90, 90), QColor(90, 200, 90), QColor(90, 90, 200) };

// An RGB32 image of one colour. It serves as a 36x36 face bitmap, as a glyph bitmap of the glyph's
// size, and as the grey reference background in captionInk.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every pixel names its cell in red and green and its place in the cell in blue.
QImage cellPattern()
{
    QImage image(36, 36, QImage::Format_RGB32);
    // The 36x36 image is the 3x3 grid of 12-pixel cells. Pixel (13, 25) lies in column 13/12 = 1
    // and row 25/12 = 2, so it gets red 120 and green 220. Its blue is 1*12 + 1 = 13. Blue runs
    // from 0 to 11*12 + 11 = 143, one value for each offset inside a cell.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x)
            image.setPixelColor(x, y, QColor(20 + 100 * (x / 12), 20 + 100 * (y / 12), (x % 12) * 12 + y % 12));
    return image;
}

// The face whose test colour is at (2, 2), away from caption and frame; -1 for none.
int faceAt(const QImage &image)
{
    // Only the single pixel (2, 2) is tested. The three test colours differ, so at most one index
    // matches, and any other colour, such as a real skin, gives -1.
    for (int i = 0; i < 3; ++i)
        if (image.pixelColor(2, 2) == kFaces[i])
            return i;
    return -1;
}

// (5, 5) is on the frame line: focusFrame shows that (4, 4) and (6, 6) keep the face colour.
bool frameAt(const QImage &image)
{
    return image.pixelColor(5, 5) == kFrame;
}

QRect inkBox(const QImage &image, const std::function<bool(QColor)> &ink)
{
    // A default QRect is null, and uniting with a null rectangle gives the other one. The box
    // therefore starts from the first inked pixel, and an image without ink gives an empty
    // rectangle.
    QRect box;
    // Every pixel is visited once, so the cost grows with width times height; the images here are
    // at most 65x50.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool dark(QColor c)
{
    // Under 60 in every channel. The grey 128 background and the test face colours (lowest channel
    // 90) are not dark, so only caption ink counts.
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

bool light(QColor c)
{
    // Over 200 in every channel. kFrame (230) would count, but the caption tests paint with the
    // frame off. The test faces reach only 200 in one channel and are not light.
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

void enter(QWidget *w)
{
    // The enter event is delivered at once to the widget at local (5, 5), without moving the real
    // pointer or going through the event queue.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    // A bare Leave event, sent straight to the widget like the others.
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

void move(QWidget *w)
{
    // A move with no button held, at local (6, 6), one pixel away from where enter puts the
    // pointer.
    QMouseEvent e(
        QEvent::MouseMove, QPointF(6, 6), w->mapToGlobal(QPointF(6, 6)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void focus(QWidget *w, QEvent::Type type)
{
    // The focus event is only delivered; it is not a setFocus call, so the widget's focus is not
    // otherwise changed here.
    QFocusEvent e(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

// One window with one skinned push button; the faces are replaced by plain test colours.
struct SkinnedButton {
    explicit SkinnedButton(QSize size = QSize(57, 25), const QString &caption = QString())
    {
        // The 200x100 window leaves room for the outside points used later. The button sits at
        // (10, 10), so button-local (150, 60) is window point (160, 70), inside the window and off
        // the button.
        window.resize(200, 100);
        // The button must exist before skin.apply(), which looks for controls among the window's
        // children.
        button = new SkinnablePushButton(&window);
        button->setGeometry(QRect(QPoint(10, 10), size));
        button->setText(caption);
        skin.apply();
        // The button is the window's only skinnable control, so slot 0 holds its painter.
        sub = skin.painters()[0];
        // The faces are replaced after apply, because the painter exists only once apply has run.
        // Every later paint then uses the test colours.
        for (int i = 0; i < 3; ++i)
            sub->setBitmap(i, solid(QSize(36, 36), kFaces[i]));
    }

    QWidget window;
    SkinnablePushButton *button = nullptr;
    // Members are initialised in declaration order, so window is constructed before skin takes its
    // address. On destruction skin goes first and window last.
    SkinManager skin { &window };
    SkinnedButtonPainter *sub = nullptr;
};

QList<SkinnedButtonPainter *> subclassers(QObject *form)
{
    // Only direct children are found, so painters owned by a nested dialog or page are not
    // counted. The list follows the window's child order.
    return form->findChildren<SkinnedButtonPainter *>(Qt::FindDirectChildrenOnly);
}

// Each value is one user action; the switch in buttonSequences turns it into a synthetic or QTest
// event on the button.
enum class Act { Enter, Leave, Move, Press, Release, ReleaseOutside, KeyDown, Tab, KeyUp, FocusIn, FocusOut };

struct Step {
    Act act;
    int face; // face in the buffer after the step; -1: nothing new painted
    // Whether the frame pixel at (5, 5) is set in the buffer after the step; it is checked only
    // when face is not -1.
    bool frame;
    // hot and down are the painter's isHot() and isDown() expected after the step.
    bool hot;
    bool down;
    int screen; // face shown at the next paint
};
}

// Without this declaration QList<Step> could not be a QTest data column or be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<Step>)

class TestSkin : public QObject {
    Q_OBJECT

private slots:
    void reactionTable_data()
    {
        // Expected output of buttonReaction for each message and each of the four incoming
        // hot/down combinations.
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<bool>("hot");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("face"); // -1: no paint
        QTest::addColumn<bool>("frame");
        QTest::addColumn<bool>("hotAfter");
        QTest::addColumn<bool>("downAfter");

        // Keep passes the incoming flag through; Set and Clear force it to true or false whatever
        // it was.
        enum Flag { Keep, Set, Clear };
        struct Row {
            const char *name;
            unsigned msg;
            int face;
            bool frame;
            Flag hot;
            Flag down;
        };
        // WM_PAINT depends on the flags and has rows of its own below.
        const Row rows[] = {
            { "WM_SETFOCUS", WM_SETFOCUS, 1, true, Keep, Keep },
            { "WM_KILLFOCUS", WM_KILLFOCUS, 0, false, Keep, Keep },
            { "WM_ERASEBKGND", WM_ERASEBKGND, 0, false, Keep, Keep },
            { "WM_NCPAINT", WM_NCPAINT, 0, false, Keep, Keep },
            { "WM_KEYDOWN", WM_KEYDOWN, 2, true, Keep, Set },
            { "WM_KEYUP", WM_KEYUP, 1, true, Keep, Clear },
            { "WM_MOUSEMOVE", WM_MOUSEMOVE, -1, false, Set, Keep },
            { "WM_LBUTTONDOWN", WM_LBUTTONDOWN, 2, true, Keep, Set },
            { "WM_LBUTTONUP", WM_LBUTTONUP, 1, false, Keep, Clear },
            { "WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK, 1, true, Keep, Keep },
            { "CM_MOUSEENTER", CM_MOUSEENTER, 1, false, Set, Keep },
            { "CM_MOUSELEAVE", CM_MOUSELEAVE, 0, false, Clear, Clear },
            { "BM_SETCHECK", BM_SETCHECK, -1, false, Keep, Keep },
            { "BM_GETCHECK", BM_GETCHECK, -1, false, Keep, Keep },
            { "WM_NULL", WM_NULL, -1, false, Keep, Keep },
            { "WM_RBUTTONDOWN", 0x0204, -1, false, Keep, Keep },
        };
        // Example: CM_MOUSELEAVE from hot = true, down = true gives after(Clear, true) = false for
        // both. WM_MOUSEMOVE from hot = false gives after(Set, false) = true.
        const auto after = [](Flag f, bool before) { return f == Keep ? before : f == Set; };
        // 16 rows times 4 flag combinations gives 64 test rows, named like "WM_KEYUP hot=1
        // down=0". The four WM_PAINT rows bring the total to 68.
        for (const Row &r : rows)
            for (bool hot : { false, true })
                for (bool down : { false, true })
                    QTest::addRow("%s hot=%d down=%d", r.name, hot, down)
                        << r.msg << hot << down << r.face << r.frame << after(r.hot, hot) << after(r.down, down);
        // Paint picks its face from the flags alone. Down wins over hot and brings the frame (face
        // 2), hot alone gives face 1 without the frame, and neither gives face 0. Paint changes
        // neither flag.
        QTest::addRow("WM_PAINT idle") << unsigned(WM_PAINT) << false << false << 0 << false << false << false;
        QTest::addRow("WM_PAINT hot") << unsigned(WM_PAINT) << true << false << 1 << false << true << false;
        QTest::addRow("WM_PAINT down") << unsigned(WM_PAINT) << false << true << 2 << true << false << true;
        QTest::addRow("WM_PAINT hot down") << unsigned(WM_PAINT) << true << true << 2 << true << true << true;
    }

    void reactionTable()
    {
        QFETCH(unsigned, msg);
        QFETCH(bool, hot);
        QFETCH(bool, down);
        QFETCH(int, face);
        QFETCH(bool, frame);
        QFETCH(bool, hotAfter);
        QFETCH(bool, downAfter);
        // The three-argument form is tested here; reactionWithFocusOrDisabled calls the
        // five-argument form with focus and enabled given.
        const ButtonReaction r = buttonReaction(msg, hot, down);
        QCOMPARE(r.paint, face >= 0);
        // face and frame are compared only when something is painted, since a reaction with no
        // paint carries no meaningful face.
        if (r.paint) {
            QCOMPARE(r.face, face);
            QCOMPARE(r.frame, frame);
        }
        QCOMPARE(r.hot, hotAfter);
        QCOMPARE(r.down, downAfter);
    }

    void messageSets_data()
    {
        // Which messages the push-button handler and the glyph handler take. They differ only in
        // BM_GETCHECK and BM_SETCHECK, which only the glyph handler takes, and WM_KILLFOCUS, which
        // only the button handler takes; losingFocusRepaintsOnlyPushButtons shows the latter on
        // screen.
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("glyph");
        QTest::addRow("WM_SETFOCUS") << unsigned(WM_SETFOCUS) << true << true;
        QTest::addRow("WM_KILLFOCUS") << unsigned(WM_KILLFOCUS) << true << false;
        QTest::addRow("WM_PAINT") << unsigned(WM_PAINT) << true << true;
        QTest::addRow("WM_ERASEBKGND") << unsigned(WM_ERASEBKGND) << true << true;
        QTest::addRow("WM_NCPAINT") << unsigned(WM_NCPAINT) << true << true;
        QTest::addRow("BM_GETCHECK") << unsigned(BM_GETCHECK) << false << true;
        QTest::addRow("BM_SETCHECK") << unsigned(BM_SETCHECK) << false << true;
        QTest::addRow("WM_KEYDOWN") << unsigned(WM_KEYDOWN) << true << true;
        QTest::addRow("WM_KEYUP") << unsigned(WM_KEYUP) << true << true;
        QTest::addRow("WM_MOUSEMOVE") << unsigned(WM_MOUSEMOVE) << true << true;
        QTest::addRow("WM_LBUTTONDOWN") << unsigned(WM_LBUTTONDOWN) << true << true;
        QTest::addRow("WM_LBUTTONUP") << unsigned(WM_LBUTTONUP) << true << true;
        QTest::addRow("WM_LBUTTONDBLCLK") << unsigned(WM_LBUTTONDBLCLK) << true << true;
        QTest::addRow("CM_MOUSEENTER") << unsigned(CM_MOUSEENTER) << true << true;
        QTest::addRow("CM_MOUSELEAVE") << unsigned(CM_MOUSELEAVE) << true << true;
        // WM_NULL and the two raw numbers, named WM_CLOSE and WM_RBUTTONDOWN by their rows, are
        // handled by neither.
        QTest::addRow("WM_NULL") << unsigned(WM_NULL) << false << false;
        QTest::addRow("WM_CLOSE") << 0x0010u << false << false;
        QTest::addRow("WM_RBUTTONDOWN") << 0x0204u << false << false;
    }

    void messageSets()
    {
        QFETCH(unsigned, msg);
        QFETCH(bool, button);
        QFETCH(bool, glyph);
        QCOMPARE(buttonHandles(msg), button);
        QCOMPARE(glyphHandles(msg), glyph);
    }

    void tilePlan_data()
    {
        // columns and rows are the multiples of 12 up to and including the extent. right is width
        // minus 12 and bottom is height minus 12.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        // 57x25 gives columns 0 to 48 (60 is over 57) and rows 0, 12, 24, with right = 45 and
        // bottom = 13.
        QTest::addRow("entry dialog 57x25")
            << QSize(57, 25) << QList<int> { 0, 12, 24, 36, 48 } << QList<int> { 0, 12, 24 } << 45 << 13;
        QTest::addRow("calendar page 65x25")
            << QSize(65, 25) << QList<int> { 0, 12, 24, 36, 48, 60 } << QList<int> { 0, 12, 24 } << 53 << 13;
        // With 48x24 the last column and row lie exactly on the extent (48 and 24) and are still
        // listed.
        QTest::addRow("exact multiple 48x24")
            << QSize(48, 24) << QList<int> { 0, 12, 24, 36, 48 } << QList<int> { 0, 12, 24 } << 36 << 12;
    }

    void tilePlan()
    {
        QFETCH(QSize, size);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, rows);
        QFETCH(int, right);
        QFETCH(int, bottom);
        // cell(c, r) is the source rectangle of column c, row r in the 36x36 face bitmap.
        const auto cell = [](int c, int r) { return QRect(12 * c, 12 * r, 12, 12); };
        // The comparison is ordered. Centre cells come first over the whole grid, x outer and y
        // inner. Then come the top, bottom, left and right edges, and last the four corners
        // top-left, bottom-left, top-right and bottom-right, so edge and corner copies come after
        // the centre.
        QList<TileCopy> expected;
        for (int x : columns)
            for (int y : rows)
                expected << TileCopy { cell(1, 1), QPoint(x, y) };
        for (int x : columns)
            expected << TileCopy { cell(1, 0), QPoint(x, 0) };
        for (int x : columns)
            expected << TileCopy { cell(1, 2), QPoint(x, bottom) };
        for (int y : rows)
            expected << TileCopy { cell(0, 1), QPoint(0, y) };
        for (int y : rows)
            expected << TileCopy { cell(2, 1), QPoint(right, y) };
        expected << TileCopy { cell(0, 0), QPoint(0, 0) } << TileCopy { cell(0, 2), QPoint(0, bottom) }
                 << TileCopy { cell(2, 0), QPoint(right, 0) } << TileCopy { cell(2, 2), QPoint(right, bottom) };
        // For 57x25 this is 15 centre, 5 top, 5 bottom, 3 left, 3 right and 4 corner copies: 35 in
        // all.
        QCOMPARE(buttonTiles(size.width(), size.height()), expected);
    }

    // The composed face, pixel by pixel: the outer 12 pixels come from the
    // corner and edge cells placed flush with the button's edges, the rest
    // from the cells repeated from the top-left.
    void composedFace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("57x25") << QSize(57, 25);
        QTest::addRow("65x25") << QSize(65, 25);
        QTest::addRow("tall 40x50") << QSize(40, 50);
    }

    void composedFace()
    {
        QFETCH(QSize, size);
        SkinnedButton s(size);
        // Face 0 is replaced by the cell pattern, so every buffer pixel tells which source cell
        // and which offset in it were copied there.
        s.sub->setBitmap(0, cellPattern());
        s.sub->paintPushButton(0, 0);
        const int w = size.width();
        const int h = size.height();
        QCOMPARE(s.sub->buffer().size(), size);
        // place maps a coordinate to a cell and an offset. Below 12 it is the first cell at offset
        // p. From extent minus 12 on it is the last cell at offset p minus (extent minus 12).
        // Between, it is the middle cell at p modulo 12, because centre tiles start at multiples
        // of 12. For width 57, x = 50 gives cell 2, offset 5, and x = 30 gives cell 1, offset 6.
        const auto place = [](int p, int extent, int &cell) {
            if (p < 12) {
                cell = 0;
                return p;
            }
            if (p >= extent - 12) {
                cell = 2;
                return p - (extent - 12);
            }
            cell = 1;
            return p % 12;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int column = 0;
                int row = 0;
                const int i = place(x, w, column);
                const int j = place(y, h, row);
                // This rebuilds cellPattern's colour from the expected cell and offset. i and j
                // play the parts of x % 12 and y % 12 there.
                const QColor want(20 + 100 * column, 20 + 100 * row, i * 12 + j);
                // The first wrong pixel fails the test, with its position and both colours in the
                // message.
                if (s.sub->buffer().pixelColor(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(s.sub->buffer().pixelColor(x, y).name(), want.name())));
            }
    }

    void captionOrigin_data()
    {
        QTest::addColumn<QSize>("button");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("origin");
        // The origin is (button minus text) / 2 on each axis: (57 - 24) / 2 = 16 and (25 - 12) / 2
        // = 6. The pressed face 2 adds one pixel on each axis, giving (17, 7).
        QTest::addRow("face 0") << QSize(57, 25) << QSize(24, 12) << 0 << QPoint(16, 6);
        QTest::addRow("face 1") << QSize(57, 25) << QSize(24, 12) << 1 << QPoint(16, 6);
        QTest::addRow("face 2") << QSize(57, 25) << QSize(24, 12) << 2 << QPoint(17, 7);
        // Integer division truncates toward zero: (20 - 31) / 2 = -11 / 2 = -5 and (10 - 13) / 2 =
        // -1, so a caption larger than the button starts left of and above it.
        QTest::addRow("wider than the button") << QSize(20, 10) << QSize(31, 13) << 0 << QPoint(-5, -1);
    }

    void captionOrigin()
    {
        QFETCH(QSize, button);
        QFETCH(QSize, text);
        QFETCH(int, face);
        QFETCH(QPoint, origin);
        QCOMPARE(::captionOrigin(button, text, face), origin);
    }

    // The caption drawn in the buffer: black where the layout puts it, the
    // white copy one pixel down and right on the hot and pressed faces.
    void captionInk_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<bool>("whiteCopy");
        QTest::addRow("normal") << 0 << QPoint(0, 0) << false;
        QTest::addRow("hot") << 1 << QPoint(0, 0) << true;
        QTest::addRow("pressed") << 2 << QPoint(1, 1) << true;
    }

    void captionInk()
    {
        QFETCH(int, face);
        QFETCH(QPoint, shift);
        QFETCH(bool, whiteCopy);
        SkinnedButton s(QSize(57, 25), QStringLiteral("Abc"));
        // A fixed font at 12 pixels is set on both the button and the reference painter, so both
        // measure and draw the caption alike.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(12);
        s.button->setFont(font);
        // Every face is plain grey 128, which is neither dark nor light, so only caption ink
        // passes the dark and light tests.
        for (int i = 0; i < 3; ++i)
            s.sub->setBitmap(i, solid(QSize(36, 36), QColor(128, 128, 128)));
        s.sub->paintPushButton(face, 0);

        // Where the caption's text cell lies, measured on an image like the buffer.
        QImage reference = solid(QSize(57, 25), QColor(128, 128, 128));
        QPainter p(&reference);
        p.setFont(font);
        const QFontMetrics fm = p.fontMetrics();
        // The same centring as captionOrigin for face 0. drawText takes the baseline, hence the
        // ascent added to the top of the text cell.
        const QPoint origin((57 - fm.horizontalAdvance("Abc")) / 2, (25 - fm.height()) / 2);
        p.setPen(Qt::black);
        p.drawText(origin + QPoint(0, fm.ascent()), QStringLiteral("Abc"));
        p.end();

        const QRect black = inkBox(s.sub->buffer(), dark);
        QVERIFY(!black.isEmpty());
        // The black ink box must equal the reference's, moved by the face's shift: (1, 1) when
        // pressed, none otherwise.
        QCOMPARE(black, inkBox(reference, dark).translated(shift));
        const QRect white = inkBox(s.sub->buffer(), light);
        // Only the bottom-right corners are compared, since where the black and white copies
        // overlap one can hide the other.
        if (whiteCopy)
            QCOMPARE(white.bottomRight(), black.bottomRight() + QPoint(1, 1));
        else
            QVERIFY(white.isEmpty());
    }

    void captionIsBlackUnderAnyFontColour()
    {
        SkinnedButton s(QSize(57, 25), QStringLiteral("OK"));
        QPalette pal = s.button->palette();
        // ButtonText and WindowText are both set to red, so a caption drawn in either palette
        // colour would show up as red ink.
        pal.setColor(QPalette::ButtonText, Qt::red);
        pal.setColor(QPalette::WindowText, Qt::red);
        s.button->setPalette(pal);
        for (int i = 0; i < 3; ++i)
            s.sub->setBitmap(i, solid(QSize(36, 36), QColor(128, 128, 128)));
        for (int face = 0; face < 3; ++face) {
            s.sub->paintPushButton(face, 0);
            QVERIFY(!inkBox(s.sub->buffer(), dark).isEmpty());
            // A pixel is reddish when its red beats green and blue by more than 40. Grey 128 and
            // black are not, so any hit means the palette colour reached the caption.
            QVERIFY(inkBox(s.sub->buffer(), [](QColor c) {
                return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
            }).isEmpty());
        }
    }

    void focusFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("57x25") << QSize(57, 25);
        QTest::addRow("65x25") << QSize(65, 25);
    }

    void focusFrame()
    {
        QFETCH(QSize, size);
        SkinnedButton s(size);
        // Face 1 is painted with the frame on.
        s.sub->paintPushButton(1, 1);
        const QImage &b = s.sub->buffer();
        const int w = size.width();
        const int h = size.height();
        // The frame pixels are five in from each edge: w - 6 is five pixels from the last column w
        // - 1. The middle points check the long edges.
        for (QPoint p : { QPoint(5, 5), QPoint(w - 6, 5), QPoint(5, h - 6), QPoint(w - 6, h - 6), QPoint(w / 2, 5),
                 QPoint(5, h / 2) })
            QCOMPARE(b.pixelColor(p), kFrame);
        // The points one pixel outside or inside the frame keep the face colour, so the frame is a
        // single line. (w - 5, 5) lies just right of the right edge's line.
        for (QPoint p : { QPoint(4, 4), QPoint(w - 5, 5), QPoint(5, h - 5), QPoint(6, 6), QPoint(w - 7, h - 7) })
            QCOMPARE(b.pixelColor(p), kFaces[1]);
        // Painting again with the frame off must clear it; b still refers to the buffer, so it
        // sees the new paint.
        s.sub->paintPushButton(1, 0);
        QCOMPARE(b.pixelColor(5, 5), kFaces[1]);
    }

    // A real button driven by mouse, keyboard and focus: the face each message
    // paints, the flags afterwards, and what the next paint shows.
    void buttonSequences_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("clicks");
        // Every entry gives, in order: the act, the buffer face after it (-1 if nothing was
        // painted), the buffer frame, hot, down, and the face shown at the next paint.
        QTest::addRow("hover, press, release, leave")
            << QList<Step> { { Act::Enter, 1, false, true, false, 1 }, { Act::Press, 2, true, true, true, 2 },
                   { Act::Release, 1, false, true, false, 1 }, { Act::Leave, 0, false, false, false, 0 } }
            << 1;
        // Leaving while held clears both flags. The release outside still paints face 1 into the
        // buffer, but the screen shows 0 and no click is counted.
        QTest::addRow("press, then leave")
            << QList<Step> { { Act::Enter, 1, false, true, false, 1 }, { Act::Press, 2, true, true, true, 2 },
                   { Act::Leave, 0, false, false, false, 0 }, { Act::ReleaseOutside, 1, false, false, false, 0 } }
            << 0;
        // A move alone sets hot without painting, so the buffer stays unchanged while the next
        // paint shows face 1.
        QTest::addRow("mouse move alone") << QList<Step> { { Act::Move, -1, false, true, false, 1 } } << 0;
        // The window moves the focus on Tab; the button must not stay pressed.
        QTest::addRow("tab") << QList<Step> { { Act::FocusIn, 1, true, false, false, 0 },
            { Act::Tab, -1, false, false, false, 0 } }
                             << 0;
        QTest::addRow("focus and space key")
            << QList<Step> { { Act::FocusIn, 1, true, false, false, 0 }, { Act::KeyDown, 2, true, false, true, 2 },
                   { Act::KeyUp, 1, true, false, false, 1 }, { Act::FocusOut, 0, false, false, false, 0 } }
            << 1;
    }

    void buttonSequences()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, clicks);
        SkinnedButton s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QApplication::processEvents();
        // A known face in the buffer, so the first step's "nothing painted" check has something
        // definite to compare against.
        s.sub->paintPushButton(0, 0); // a known face before the first step
        const QPoint inside(20, 12);
        for (int n = 0; n < steps.size(); ++n) {
            const Step &step = steps[n];
            // A deep copy of the buffer before the act, for the face = -1 check.
            const QImage before = s.sub->buffer().copy();
            switch (step.act) {
            case Act::Enter:
                enter(s.button);
                break;
            case Act::Leave:
                leave(s.button);
                break;
            case Act::Move:
                move(s.button);
                break;
            case Act::Press:
                QTest::mousePress(s.button, Qt::LeftButton, {}, inside);
                break;
            case Act::Release:
                QTest::mouseRelease(s.button, Qt::LeftButton, {}, inside);
                break;
            case Act::ReleaseOutside:
                // Button-local (150, 60) lies outside the 57x25 button but inside the window.
                QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(150, 60));
                break;
            case Act::KeyDown:
                QTest::keyPress(s.button, Qt::Key_Space);
                break;
            case Act::Tab:
                QTest::keyPress(s.button, Qt::Key_Tab);
                break;
            case Act::KeyUp:
                QTest::keyRelease(s.button, Qt::Key_Space);
                break;
            case Act::FocusIn:
                focus(s.button, QEvent::FocusIn);
                break;
            case Act::FocusOut:
                focus(s.button, QEvent::FocusOut);
                break;
            }
            const QByteArray at = "step " + QByteArray::number(n);
            // The buffer is checked right after the act, before any queued event runs, so it shows
            // what the message itself painted.
            if (step.face < 0) {
                QVERIFY2(s.sub->buffer() == before, at.constData());
            } else {
                QVERIFY2(faceAt(s.sub->buffer()) == step.face, at.constData());
                QVERIFY2(frameAt(s.sub->buffer()) == step.frame, at.constData());
            }
            QVERIFY2(s.sub->isHot() == step.hot, at.constData());
            QVERIFY2(s.sub->isDown() == step.down, at.constData());
            // Queued events run first; then grab() renders the button again, so shown is what a
            // fresh paint draws.
            QApplication::processEvents();
            const QImage shown = s.button->grab().toImage();
            QVERIFY2(faceAt(shown) == step.screen, at.constData());
            // Pressed, or hot after a key: the frame stays in sight.
            QVERIFY2(frameAt(shown) == (step.screen == 2 || (step.screen == 1 && step.frame)), at.constData());
        }
        // Clicks are counted over the whole sequence: one for a release on the button or a
        // completed space key, none otherwise.
        QCOMPARE(clicked.size(), clicks);
    }

    // A repaint keeps a focused button's frame face; a disabled one answers no mouse message.
    void reactionWithFocusOrDisabled_data()
    {
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("face"); // -1: no paint
        QTest::addColumn<bool>("frame");
        // With focus on and neither flag set, a paint gives face 1 with the frame. With the button
        // disabled and unfocused, it gives face 0 without the frame.
        QTest::addRow("paint, focused") << unsigned(WM_PAINT) << true << true << 1 << true;
        QTest::addRow("paint, disabled") << unsigned(WM_PAINT) << false << false << 0 << false;
        // Each mouse message on a disabled button paints nothing; the row name shows the message
        // in hex.
        for (unsigned msg : { WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, CM_MOUSEENTER, CM_MOUSELEAVE })
            QTest::addRow("mouse message %x, disabled", msg) << msg << false << false << -1 << false;
    }
    void reactionWithFocusOrDisabled()
    {
        QFETCH(unsigned, msg);
        QFETCH(bool, focused);
        QFETCH(bool, enabled);
        QFETCH(int, face);
        QFETCH(bool, frame);
        // Both flags go in false, and the check below shows none of these messages sets either.
        const ButtonReaction r = buttonReaction(msg, false, false, focused, enabled);
        QCOMPARE(r.paint, face >= 0);
        if (r.paint) {
            QCOMPARE(r.face, face);
            QCOMPARE(r.frame, frame);
        }
        QVERIFY(!r.hot && !r.down);
    }

    // Real mouse moves while the button is held: Qt sends no Leave or Enter then.
    void dragOffAndBackWhileHeld_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addRow("released back on the button") << true;
        QTest::addRow("released off the button") << false;
    }
    void dragOffAndBackWhileHeld()
    {
        QFETCH(bool, back);
        SkinnedButton s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        const QPoint inside(20, 12);
        // Button-local (120, 60) lies off the 57x25 button.
        const QPoint outside(120, 60);
        // Queued events run before the grab, so the result is the face a fresh paint shows.
        const auto shown = [&] {
            QApplication::processEvents();
            return faceAt(s.button->grab().toImage());
        };
        QTest::mouseMove(s.button, inside);
        QTest::mousePress(s.button, Qt::LeftButton, {}, inside);
        QCOMPARE(shown(), 2);
        // Moving off while held paints face 0 into the buffer at once and clears down, as the next
        // three checks show.
        QTest::mouseMove(s.button, outside);
        QCOMPARE(faceAt(s.sub->buffer()), 0);
        QCOMPARE(shown(), 0);
        QVERIFY(!s.sub->isDown());
        if (back) {
            // Moving back with the button still held sets down again and shows face 2.
            QTest::mouseMove(s.button, inside);
            QCOMPARE(shown(), 2);
            QVERIFY(s.sub->isDown());
        }
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, back ? inside : outside);
        QCOMPARE(clicked.size(), back ? 1 : 0);
        // After a release on the button it shows hot (face 1) and counts one click; off the button
        // it shows face 0 and counts none.
        QCOMPARE(shown(), back ? 1 : 0);
    }

    void disabledButtonIgnoresTheMouse()
    {
        SkinnedButton s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // The button is disabled after it has been shown and skinned; processEvents lets the
        // change take effect before the mouse acts.
        s.button->setEnabled(false);
        QApplication::processEvents();
        const QPoint inside(20, 12);
        enter(s.button);
        QTest::mouseMove(s.button, inside);
        QTest::mousePress(s.button, Qt::LeftButton, {}, inside);
        // Neither the enter, the move nor the press may set a flag while the button is disabled.
        QVERIFY(!s.sub->isHot() && !s.sub->isDown());
        QApplication::processEvents();
        QCOMPARE(faceAt(s.button->grab().toImage()), 0);
        // The release and leave balance the press and enter; nothing is checked after them.
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, inside);
        leave(s.button);
    }

    void glyphByState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QRect>("area");
        // area is the rectangle of the grabbed control that must show the glyph colour. At 17 high
        // the radio area is cut to the control's height.
        QTest::addRow("radio unchecked") << "radio" << int(Qt::Unchecked) << 17 << 0 << QRect(0, 0, 18, 17);
        QTest::addRow("radio checked") << "radio" << int(Qt::Checked) << 17 << 1 << QRect(0, 0, 18, 17);
        QTest::addRow("radio checked, 30 high") << "radio" << int(Qt::Checked) << 30 << 1 << QRect(0, 7, 18, 19);
        // For the check box the area is 17x19, and its top is (height - 19) / 2: 5 at 30 high, 10
        // at 40. The 20x22 bitmap is larger than the area.
        QTest::addRow("check unchecked") << "check" << int(Qt::Unchecked) << 30 << 0 << QRect(0, 5, 17, 19);
        QTest::addRow("check checked") << "check" << int(Qt::Checked) << 30 << 1 << QRect(0, 5, 17, 19);
        QTest::addRow("check grayed") << "check" << int(Qt::PartiallyChecked) << 30 << 2 << QRect(0, 5, 17, 19);
        QTest::addRow("check grayed, 40 high")
            << "check" << int(Qt::PartiallyChecked) << 40 << 2 << QRect(0, 10, 17, 19);
    }

    // The glyph follows the check state as soon as it changes and at every
    // paint, at its place left of the caption.
    void glyphByState()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(int, height);
        QFETCH(int, glyph);
        QFETCH(QRect, area);
        QWidget window;
        window.resize(200, 100);
        QAbstractButton *control = nullptr;
        SkinnableCheckBox *box = nullptr;
        // glyphSize is the size of the replacement bitmaps: 18x19 for the radio button, 20x22 for
        // the check box.
        QSize glyphSize(18, 19);
        if (kind == "radio") {
            control = new SkinnableRadioButton(QStringLiteral("現金"), &window);
            control->setAutoExclusive(false); // alone, it could not be unchecked
        } else {
            control = box = new SkinnableCheckBox(QStringLiteral("信用卡"), &window);
            box->setTristate(true);
            glyphSize = QSize(20, 22);
        }
        // The control is 105 wide; its height comes from the row.
        control->setGeometry(8, 8, 105, height);
        // An unchecked start, so that every state below is a change.
        if (state == Qt::Unchecked)
            control->setChecked(true);
        SkinManager skin(&window);
        skin.apply();
        SkinnedButtonPainter *sub = skin.painters()[0];
        QCOMPARE(sub->controlClass(), kind == "radio" ? QStringLiteral("SkinnableRadioButton") : QStringLiteral("SkinnableCheckBox"));
        // Radio buttons and check boxes get skin style 0, the style that loadBitmapsByKindAndStyle
        // gives bitmaps for; style 1 gives none for them.
        QCOMPARE(sub->skinStyle(), 0);
        // Bitmaps are replaced after apply and before the window is shown, so the first and every
        // later paint use the test colours.
        for (int i = 0; i < 3; ++i)
            sub->setBitmap(i, solid(glyphSize, kFaces[i]));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (box)
            box->setCheckState(Qt::CheckState(state));
        else
            control->setChecked(state == Qt::Checked);
        // The buffer is checked before any event is processed: the state change itself repainted
        // the glyph.
        QCOMPARE(sub->buffer().pixelColor(1, 1), kFaces[glyph]);

        const QImage shown = control->grab().toImage();
        QCOMPARE(shown.pixelColor(area.topLeft()), kFaces[glyph]);
        QCOMPARE(shown.pixelColor(area.bottomRight()), kFaces[glyph]);
        // The pixel just right of the area must differ, so the glyph ends at the area's right
        // edge. The next two checks do the same above and below when there is room.
        QVERIFY(shown.pixelColor(area.topRight() + QPoint(1, 0)) != kFaces[glyph]);
        if (area.top() > 0)
            QVERIFY(shown.pixelColor(area.topLeft() - QPoint(0, 1)) != kFaces[glyph]);
        if (area.bottom() + 1 < height)
            QVERIFY(shown.pixelColor(area.bottomLeft() + QPoint(0, 1)) != kFaces[glyph]);
    }

    // A radio button or check box does not change its look when it loses the
    // focus; a push button does.
    void losingFocusRepaintsOnlyPushButtons()
    {
        QWidget window;
        auto *radio = new SkinnableRadioButton(QStringLiteral("a"), &window);
        radio->setGeometry(0, 0, 60, 17);
        SkinManager skin(&window);
        skin.apply();
        SkinnedButtonPainter *sub = skin.painters()[0];
        // Only glyph 0, the unchecked one, is replaced, and with face 2's colour, so seeing that
        // colour at (1, 1) means glyph 0 was drawn.
        sub->setBitmap(0, solid(QSize(18, 19), kFaces[2]));
        // The radio button is never shown; the focus events reach it directly.
        focus(radio, QEvent::FocusOut);
        // Losing the focus leaves the buffer without the glyph.
        QVERIFY(sub->buffer().pixelColor(1, 1) != kFaces[2]);
        focus(radio, QEvent::FocusIn);
        // Gaining the focus repaints the unchecked glyph.
        QCOMPARE(sub->buffer().pixelColor(1, 1), kFaces[2]);
    }

    void skinResources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The six push-button faces are 36x36, the three-by-three cells of 12 pixels that
        // buttonTiles uses.
        for (const char *n : { "BLUEENERGY0", "BLUEENERGY1", "BLUEENERGY2", "MACOS0", "MACOS1", "MACOS2" })
            QTest::addRow("%s", n) << QString::fromLatin1(n) << QSize(36, 36);
        for (const char *n : { "MACOSRADIO0", "MACOSRADIO1" })
            QTest::addRow("%s", n) << QString::fromLatin1(n) << QSize(18, 19);
        for (const char *n : { "MACOSCHECK0", "MACOSCHECK1", "MACOSCHECK2" })
            QTest::addRow("%s", n) << QString::fromLatin1(n) << QSize(20, 22);
    }

    // Uncompressed 24-bit bitmaps of the stated sizes, found by a mixed-case name.
    void skinResources()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // The loader is given the lower-case name, while the resource path below uses the
        // upper-case one.
        QCOMPARE(loadSkinBitmap(name.toLower()).size(), size);
        QFile file(QStringLiteral(":/skins/%1.bmp").arg(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("BM"));
        // Little-endian readers at byte offsets in the file, which the BMP headers use.
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        const auto i32 = [&](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
        // Offsets 18 and 22 of the BMP info header hold width and height. A positive height means
        // the rows are stored bottom-up.
        QCOMPARE(i32(18), size.width());
        QCOMPARE(i32(22), size.height());
        // Offset 28 holds bits per pixel, and offset 30 the compression, where 0 means none.
        QCOMPARE(u16(28), quint16(24));
        QCOMPARE(i32(30), 0);
    }

    void missingBitmapIsAnError()
    {
        // A missing bitmap must throw; reaching QFAIL means it returned instead.
        try {
            loadSkinBitmap(QStringLiteral("blueEnergy3"));
            QFAIL("no error");
        } catch (const Exception &e) {
            // The message repeats the name as it was given, in its own case.
            QCOMPARE(e.message(), QStringLiteral("Resource blueEnergy3 not found"));
        }
    }

    void loadBitmapsByKindAndStyle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("names");
        QTest::addRow("button, blueEnergy")
            << "SkinnablePushButton" << 1 << QStringList { "BLUEENERGY0", "BLUEENERGY1", "BLUEENERGY2" };
        QTest::addRow("button, macOS") << "SkinnablePushButton" << 0 << QStringList { "MACOS0", "MACOS1", "MACOS2" };
        QTest::addRow("radio, macOS") << "SkinnableRadioButton" << 0 << QStringList { "MACOSRADIO0", "MACOSRADIO1" };
        // A style with no bitmaps for the kind leaves all three slots empty, as do an unknown
        // style number and an unknown class name.
        QTest::addRow("radio, blueEnergy") << "SkinnableRadioButton" << 1 << QStringList {};
        QTest::addRow("check, macOS") << "SkinnableCheckBox" << 0
                                      << QStringList { "MACOSCHECK0", "MACOSCHECK1", "MACOSCHECK2" };
        QTest::addRow("check, blueEnergy") << "SkinnableCheckBox" << 1 << QStringList {};
        QTest::addRow("button, unknown style") << "SkinnablePushButton" << 7 << QStringList {};
        QTest::addRow("unknown kind") << "TPanel" << 0 << QStringList {};
    }

    void loadBitmapsByKindAndStyle()
    {
        QFETCH(QString, kind);
        QFETCH(int, style);
        QFETCH(QStringList, names);
        // The painter has no parent here and lives on the stack; class and style must be set
        // before loadBitmaps.
        SkinnedButtonPainter sub(nullptr);
        sub.setControlClass(kind);
        sub.setSkinStyle(style);
        sub.loadBitmaps();
        // Slots past the listed names must hold null images. A radio button uses only slots 0 and
        // 1.
        for (int i = 0; i < 3; ++i) {
            if (i < names.size())
                QCOMPARE(sub.bitmap(i), loadSkinBitmap(names[i]));
            else
                QVERIFY(sub.bitmap(i).isNull());
        }
    }

    // Every message reaches the previous procedure once; one outside the set
    // or of an unknown kind does nothing more.
    void previousProcedureSeesEveryMessage()
    {
        QWidget window;
        auto *button = new SkinnablePushButton(&window);
        button->resize(57, 25);
        QList<unsigned> seen;
        // windowProc() returns a reference, so the assignment replaces the button's procedure.
        // Installed before apply, this recording hook is what the painter finds and calls on.
        const WindowProcedure original = button->windowProc();
        button->windowProc() = [&seen, original](WindowMessage &m) {
            seen << m.Msg;
            original(m);
        };
        SkinManager skin(&window);
        skin.apply();
        SkinnedButtonPainter *sub = skin.painters()[0];
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // A click at button-local (10, 10), inside the 57x25 button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1); // the control still handles its own events
        // Each mouse message is recorded exactly once, so the painter passes it on a single time
        // and does not repeat it.
        QCOMPARE(seen.count(WM_LBUTTONDOWN), 1);
        QCOMPARE(seen.count(WM_LBUTTONUP), 1);

        const QImage before = sub->buffer().copy();
        // The raw number, listed as WM_CLOSE in messageSets, is in neither handled set: it must be
        // passed on and paint nothing.
        button->perform(0x0010);
        QCOMPARE(seen.last(), 0x0010u);
        QCOMPARE(sub->buffer(), before);

        // An unknown class name. Enter still reaches the previous procedure, but the painter
        // neither paints nor turns hot.
        sub->setControlClass(QStringLiteral("tbutton"));
        enter(button);
        QCOMPARE(seen.last(), unsigned(CM_MOUSEENTER));
        QCOMPARE(sub->buffer(), before);
        QVERIFY(!sub->isHot());
    }

    void applyAttachesInComponentOrder()
    {
        QWidget window;
        auto *pages = new QTabWidget(&window);
        auto *page = new QWidget;
        pages->addTab(page, QStringLiteral("月曆"));
        auto *first = new SkinnablePushButton(QStringLiteral("確認"), &window);
        // The tab widget was created before first, so a depth-first walk reaches second, inside
        // the tab widget's page, before first and third.
        auto *second = new SkinnablePushButton(QStringLiteral("清除"), page); // on a page: still the window's
        auto *third = new SkinnablePushButton(QStringLiteral("離開"), &window);
        for (SkinnablePushButton *b : { first, second, third })
            b->resize(57, 25);
        // Counted before apply, to show that apply adds exactly one child per skinned button.
        const int before = window.children().size();
        SkinManager skin(&window);
        // Constructing the manager skins nothing; apply does.
        QCOMPARE(skin.count(), 0);
        skin.apply();

        QCOMPARE(skin.count(), 3);
        QCOMPARE(window.children().size(), before + 3);
        const QList<SkinnedButtonPainter *> owned = subclassers(&window);
        QCOMPARE(owned.size(), 3);
        // Depth first, as a form description lists them: the page's button comes with its page.
        const QList<SkinnablePushButton *> found { second, first, third };
        for (int i = 0; i < 3; ++i) {
            SkinnedButtonPainter *sub = skin.painters()[i];
            QCOMPARE(sub, owned[i]);
            // Every painter belongs to the window, also the one for the button on the page.
            QCOMPARE(sub->parent(), &window);
            QCOMPARE(sub->pushButton(), found[i]);
            QVERIFY(!sub->radioButton() && !sub->checkBox());
            QCOMPARE(sub->controlClass(), QStringLiteral("SkinnablePushButton"));
            // Push buttons get skin style 1, which selects the BLUEENERGY bitmaps per
            // loadBitmapsByKindAndStyle.
            QCOMPARE(sub->skinStyle(), 1);
            // The buffer and the mask both match the button's 57x25.
            QCOMPARE(sub->buffer().size(), QSize(57, 25));
            QCOMPARE(found[i]->property("doubleBuffered"), QVariant(true));
            QCOMPARE(found[i]->mask(), QRegion(0, 0, 57, 25));
        }
        // Slots past the three used ones are null.
        QVERIFY(std::all_of(skin.painters().begin() + 3, skin.painters().end(), [](auto *p) { return !p; }));
        // The hook is in place: the subclasser follows the mouse.
        enter(second);
        // second is the first found, so its painter sits in slot 0 and turns hot; slot 1 (first)
        // stays cold.
        QVERIFY(skin.painters()[0]->isHot());
        QVERIFY(!skin.painters()[1]->isHot());
    }

    void applySkipsOtherControls()
    {
        QWidget window;
        auto *group = new QGroupBox(QStringLiteral("排序方式"), &window);
        new QRadioButton(QStringLiteral("遞增"), group);
        new QRadioButton(QStringLiteral("遞減"), group);
        new QToolButton(&window);
        // FancyButton derives from SkinnablePushButton, yet it gets no painter: the match is on
        // the exact class, not on inheritance.
        new FancyButton(&window);
        new QPushButton(&window);
        new QCheckBox(&window);
        // A dialog of its own inside the window: its controls are not the window's.
        auto *dialog = new QDialog(&window);
        new SkinnablePushButton(dialog);
        const int direct = window.children().size();
        const int all = window.findChildren<QObject *>().size();
        SkinManager skin(&window);
        skin.apply();
        QCOMPARE(skin.count(), 0);
        QVERIFY(std::all_of(skin.painters().begin(), skin.painters().end(), [](auto *p) { return !p; }));
        // Neither count changes, so no painter was created anywhere under the window, not even
        // inside the dialog.
        QCOMPARE(window.children().size(), direct);
        QCOMPARE(window.findChildren<QObject *>().size(), all);
        // apply left FancyButton untouched: it has no doubleBuffered property.
        QVERIFY(!window.findChild<FancyButton *>()->property("doubleBuffered").isValid());
    }

    void applyHandlesEveryKind()
    {
        QWidget window;
        auto *radio = new SkinnableRadioButton(QStringLiteral("收入"), &window);
        auto *box = new SkinnableCheckBox(QStringLiteral("信用卡"), &window);
        auto *button = new SkinnablePushButton(&window);
        radio->setGeometry(0, 0, 80, 17);
        box->setGeometry(0, 20, 80, 17);
        button->setGeometry(0, 40, 65, 25);
        SkinManager skin(&window);
        skin.apply();
        // The slots follow creation order here: radio button, check box, push button.
        QCOMPARE(skin.count(), 3);
        SkinnedButtonPainter *r = skin.painters()[0];
        SkinnedButtonPainter *c = skin.painters()[1];
        SkinnedButtonPainter *b = skin.painters()[2];
        QCOMPARE(r->controlClass(), QStringLiteral("SkinnableRadioButton"));
        QCOMPARE(r->radioButton(), radio);
        QVERIFY(!r->pushButton() && !r->checkBox());
        QCOMPARE(r->buffer().size(), QSize(80, 17));
        QCOMPARE(c->controlClass(), QStringLiteral("SkinnableCheckBox"));
        QCOMPARE(c->checkBox(), box);
        QVERIFY(!c->pushButton() && !c->radioButton());
        QCOMPARE(b->controlClass(), QStringLiteral("SkinnablePushButton"));
        QCOMPARE(b->pushButton(), button);
        // Only push buttons get a mask; the radio button and the check box have none but are still
        // double-buffered.
        QVERIFY(radio->mask().isEmpty() && box->mask().isEmpty());
        for (QWidget *w : { static_cast<QWidget *>(radio), static_cast<QWidget *>(box) })
            QCOMPARE(w->property("doubleBuffered"), QVariant(true));
    }

    void moreControlsThanSlots()
    {
        QWidget window;
        // Three more skinnable buttons than the manager has slots.
        const int total = SkinManager::Capacity + 3;
        for (int i = 0; i < total; ++i)
            new SkinnablePushButton(&window);
        SkinManager skin(&window);
        skin.apply();
        // count() stops at Capacity, but the next check shows a painter is still made for every
        // button.
        QCOMPARE(skin.count(), SkinManager::Capacity);
        const QList<SkinnablePushButton *> buttons = window.findChildren<SkinnablePushButton *>();
        const QList<SkinnedButtonPainter *> owned = subclassers(&window);
        QCOMPARE(owned.size(), total);
        // The first Capacity painters fill the slots in child order.
        for (int i = 0; i < SkinManager::Capacity; ++i)
            QCOMPARE(skin.painters()[i], owned[i]);
        // The ones past the last slot are skinned all the same.
        for (int i = SkinManager::Capacity; i < total; ++i) {
            QCOMPARE(owned[i]->pushButton(), buttons[i]);
            enter(buttons[i]);
            QVERIFY(owned[i]->isHot());
        }
    }

    // A subclasser that goes while its control stays gives the control its
    // old window procedure back; one that outlives its control leaves it alone.
    void subclasserGoingAwayRestoresTheProcedure()
    {
        SkinnedButton s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QApplication::processEvents();
        // Deleting the painter alone leaves the button and the window alive.
        delete s.sub;
        WindowMessage nothing;
        // A default-constructed message goes through the restored procedure without the painter.
        s.button->windowProc()(nothing); // the restored procedure is callable
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
        enter(s.button);
        QApplication::processEvents();
        const QImage shown = s.button->grab().toImage();
        // -1: the plain drawing shows none of the test faces.
        QCOMPARE(faceAt(shown), -1); // the plain button again

        // A second window, in which the button goes first.
        SkinnedButton t;
        QPointer<SkinnedButtonPainter> sub = t.sub;
        // The painter outlives its button, as the next check shows.
        delete t.button;
        QVERIFY(sub); // the window still owns it
        // It is deleted by hand; when t goes out of scope the window has nothing left to delete.
        delete sub.data();
    }

    void windowFreesItsSubclassers()
    {
        auto *window = new QWidget;
        new SkinnablePushButton(window);
        SkinManager skin(window);
        skin.apply();
        // QPointer becomes null when the painter is destroyed, so the check after delete window
        // shows the window's destruction deleted it too.
        QPointer<SkinnedButtonPainter> sub = skin.painters()[0];
        QVERIFY(sub);
        delete window;
        QVERIFY(!sub);
    }

    // Drawing on a control outside its paint event shows at the next paint,
    // once, and asks for no further paints.
    void drawingOutsideAPaintEvent()
    {
        QWidget window;
        auto *button = new SkinnablePushButton(QStringLiteral("OK"), &window);
        button->setGeometry(10, 10, 57, 25);
        int paints = 0;
        const WindowProcedure original = button->windowProc();
        button->windowProc() = [&paints, original](WindowMessage &m) {
            // Counts the paint messages reaching the button's procedure, while still passing every
            // message on.
            paints += m.Msg == WM_PAINT;
            original(m);
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        // The count is reset after the first paints of showing, so only paints caused by
        // copyToWindow are counted.
        paints = 0;
        // Copies a 20x10 red block to button-local (3, 4) while no paint event is running.
        button->copyToWindow(solid(QSize(20, 10), kFaces[0]), QRect(0, 0, 20, 10), QPoint(3, 4));
        // QTRY_VERIFY waits for the event loop to deliver at least one paint.
        QTRY_VERIFY(paints > 0);
        const int settled = paints;
        // 50 ms more with no new paint shows the copy does not keep asking to be painted.
        QTest::qWait(50);
        QCOMPARE(paints, settled);
        // The window rectangle (10, 10, 57, 25) is the button's area.
        QImage shown = window.grab(QRect(10, 10, 57, 25)).toImage();
        // grab() paints once more: the copy was already shown and is gone now.
        QVERIFY(shown.pixelColor(3, 4) != kFaces[0]);

        // Inside a paint event it is drawn at once, over the control's own drawing.
        button->windowProc() = [original, button](WindowMessage &m) {
            original(m);
            if (m.Msg == WM_PAINT)
                button->copyToWindow(solid(QSize(20, 10), kFaces[1]), QRect(0, 0, 20, 10), QPoint(3, 4));
        };
        shown = button->grab().toImage();
        // The block covers x 3 to 3 + 20 - 1 = 22 and y 4 to 4 + 10 - 1 = 13, so (22, 13) is its
        // last pixel and (23, 14) lies just outside.
        QCOMPARE(shown.pixelColor(3, 4), kFaces[1]);
        QCOMPARE(shown.pixelColor(22, 13), kFaces[1]);
        QVERIFY(shown.pixelColor(23, 14) != kFaces[1]);
    }

    void eventsBecomeMessages_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<qintptr>("lParam");
        QTest::addRow("focus in") << int(QEvent::FocusIn) << unsigned(WM_SETFOCUS) << qintptr(0);
        QTest::addRow("focus out") << int(QEvent::FocusOut) << unsigned(WM_KILLFOCUS) << qintptr(0);
        QTest::addRow("key press") << int(QEvent::KeyPress) << unsigned(WM_KEYDOWN) << qintptr(0);
        QTest::addRow("key release") << int(QEvent::KeyRelease) << unsigned(WM_KEYUP) << qintptr(0);
        // For a mouse message lParam packs y in the high 16 bits and x in the low ones. The events
        // are sent at (7, 5), so 5 << 16 | 7 = 327687.
        QTest::addRow("mouse move") << int(QEvent::MouseMove) << unsigned(WM_MOUSEMOVE) << qintptr(5 << 16 | 7);
        QTest::addRow("left press") << int(QEvent::MouseButtonPress) << unsigned(WM_LBUTTONDOWN)
                                    << qintptr(5 << 16 | 7);
        QTest::addRow("left release") << int(QEvent::MouseButtonRelease) << unsigned(WM_LBUTTONUP)
                                      << qintptr(5 << 16 | 7);
        QTest::addRow("left double click")
            << int(QEvent::MouseButtonDblClick) << unsigned(WM_LBUTTONDBLCLK) << qintptr(5 << 16 | 7);
        // The negated event number is a marker no QEvent type uses, standing for a press of the
        // right button. It becomes WM_NULL.
        QTest::addRow("right press") << -int(QEvent::MouseButtonPress) << unsigned(WM_NULL) << qintptr(0);
        QTest::addRow("enter") << int(QEvent::Enter) << unsigned(CM_MOUSEENTER) << qintptr(0);
        QTest::addRow("leave") << int(QEvent::Leave) << unsigned(CM_MOUSELEAVE) << qintptr(0);
        QTest::addRow("paint") << int(QEvent::Paint) << unsigned(WM_PAINT) << qintptr(0);
        QTest::addRow("resize") << int(QEvent::Resize) << unsigned(WM_NULL) << qintptr(0);
    }

    void eventsBecomeMessages()
    {
        QFETCH(int, event);
        QFETCH(unsigned, msg);
        QFETCH(qintptr, lParam);
        // A bare, unskinned button: the messages come from the control's own event handling.
        SkinnablePushButton button;
        button.resize(57, 25);
        QList<WindowMessage> seen;
        const WindowProcedure original = button.windowProc();
        button.windowProc() = [&seen, original](WindowMessage &m) {
            seen << m;
            original(m);
        };
        const QPointF at(7, 5);
        const auto mouse = [&](QEvent::Type type, Qt::MouseButton b) {
            QMouseEvent e(type, at, at, b, b, Qt::NoModifier);
            QCoreApplication::sendEvent(&button, &e);
        };
        switch (event) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            focus(&button, QEvent::Type(event));
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QKeyEvent e(QEvent::Type(event), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(&button, &e);
            break;
        }
        case QEvent::MouseMove:
            mouse(QEvent::MouseMove, Qt::NoButton);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            mouse(QEvent::Type(event), Qt::LeftButton);
            break;
        case -int(QEvent::MouseButtonPress):
            mouse(QEvent::MouseButtonPress, Qt::RightButton);
            break;
        case QEvent::Enter:
            enter(&button);
            break;
        case QEvent::Leave:
            leave(&button);
            break;
        case QEvent::Paint:
            button.grab();
            break;
        case QEvent::Resize:
            // The button is shown first, so that the resize reaches it as an event at once.
            button.show();
            button.resize(60, 30);
            break;
        }
        QVERIFY(!seen.isEmpty());
        // One event can yield several messages, so the first one with the expected number is
        // checked.
        const auto it = std::find_if(seen.begin(), seen.end(), [&](const WindowMessage &m) { return m.Msg == msg; });
        QVERIFY(it != seen.end());
        QCOMPARE(it->LParam, lParam);
        // Every message carries its source event.
        QVERIFY(it->Event);
        if (msg == WM_KEYDOWN || msg == WM_KEYUP)
            QCOMPARE(it->WParam, quintptr(Qt::Key_A));
        if (msg == WM_NULL)
            QVERIFY(it->WParam != 0);
    }

    // The check message comes after the state has changed, whoever changed it.
    void checkChangesBecomeMessages()
    {
        SkinnableRadioButton radio;
        radio.setAutoExclusive(false);
        SkinnableCheckBox box;
        box.setTristate(true);
        QList<QPair<quintptr, bool>> radioSeen;
        QList<QPair<quintptr, int>> boxSeen;
        const WindowProcedure radioProc = radio.windowProc();
        radio.windowProc() = [&, radioProc](WindowMessage &m) {
            // Recorded inside the hook, so the pair shows the check value sent together with the
            // state the control already has.
            if (m.Msg == BM_SETCHECK)
                radioSeen << qMakePair(m.WParam, radio.isChecked());
            radioProc(m);
        };
        const WindowProcedure boxProc = box.windowProc();
        box.windowProc() = [&, boxProc](WindowMessage &m) {
            if (m.Msg == BM_SETCHECK)
                boxSeen << qMakePair(m.WParam, int(box.checkState()));
            boxProc(m);
        };
        // Each state change yields exactly one check message. No skin is applied, so the messages
        // come from the controls themselves.
        radio.setChecked(true);
        radio.setChecked(false);
        box.setCheckState(Qt::PartiallyChecked);
        box.setCheckState(Qt::Checked);
        box.setCheckState(Qt::Unchecked);
        // Every recorded state equals the new one, so the message always came after the change.
        QCOMPARE(radioSeen, (QList<QPair<quintptr, bool>> { { BST_CHECKED, true }, { BST_UNCHECKED, false } }));
        QCOMPARE(boxSeen,
            (QList<QPair<quintptr, int>> { { BST_INDETERMINATE, Qt::PartiallyChecked }, { BST_CHECKED, Qt::Checked },
                { BST_UNCHECKED, Qt::Unchecked } }));
    }

    void entryDialogSkinsItsThreeButtons()
    {
        Fixture f;
        MainWindow *form = f.start();
        // Each construction skins its own instance; the subclassers belong to that dialog.
        for (int round = 0; round < 2; ++round) {
            EntryDialog dialog(form->monthView(), form);
            // Direct children of the dialog: the painters belong to it, not to the main window.
            const QList<SkinnedButtonPainter *> owned = dialog.findChildren<SkinnedButtonPainter *>(Qt::FindDirectChildrenOnly);
            QCOMPARE(owned.size(), 3);
            QStringList order;
            for (SkinnedButtonPainter *s : owned) {
                QCOMPARE(s->controlClass(), QStringLiteral("SkinnablePushButton"));
                QCOMPARE(s->pushButton()->property("doubleBuffered"), QVariant(true));
                order << s->pushButton()->objectName();
            }
            // The painters follow the buttons' order in the dialog: confirm, clear, leave.
            QCOMPARE(order, (QStringList { "confirmButton", "clearButton", "leaveButton" }));
        }
    }

    void calendarPageSkinsItsButton()
    {
        Fixture f;
        MainWindow *form = f.start();
        // The page and its skin are made when the page is first shown.
        QVERIFY(!form->findChild<SkinnablePushButton *>(QStringLiteral("calendarButton")));
        form->monthPage().setActivePage(child<QWidget>(form, "calendarPage"));
        auto *button = form->findChild<SkinnablePushButton *>(QStringLiteral("calendarButton"));
        QVERIFY(button);
        // The page is found under its own object name, which differs from the one passed to
        // setActivePage.
        QWidget *page = child<QWidget>(form, "CalendarPage");
        const QList<SkinnedButtonPainter *> owned = page->findChildren<SkinnedButtonPainter *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(owned.size(), 1);
        QCOMPARE(owned[0]->pushButton(), button);
        // The buffer follows the page button's 65x25.
        QCOMPARE(owned[0]->buffer().size(), QSize(65, 25));
        QCOMPARE(button->property("doubleBuffered"), QVariant(true));
        const QImage normal = button->grab().toImage();
        // At 25 high, y = 12 falls in the middle band (12 < 25 - 12 = 13) at offset 0. The pixel
        // therefore comes from the left-edge cell at its (3, 0), which is the bitmap's own (3,
        // 12).
        QCOMPARE(normal.pixelColor(3, 12), owned[0]->bitmap(0).pixelColor(3, 12));
        enter(button);
        QVERIFY(owned[0]->isHot());
        const QImage hot = button->grab().toImage();
        QCOMPARE(hot.pixelColor(3, 12), owned[0]->bitmap(1).pixelColor(3, 12));
        // Only when the variable names a folder, the hot face is saved there, four times enlarged.
        if (const QString folder = qEnvironmentVariable("SKIN_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(hot.scaled(hot.size() * 4).save(folder + QStringLiteral("/skin-main-button1.png")));
    }

    // The real skins reach the screen. With SKIN_SCREENSHOTS set to a folder,
    // the faces are also saved there as pictures to look at.
    void realSkinsOnScreen()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        // A light window background, painted because autoFillBackground is on.
        pal.setColor(QPalette::Window, QColor(216, 228, 248));
        window.setPalette(pal);
        window.setGeometry(300, 300, 240, 120); // away from the pointer
        auto *button = new SkinnablePushButton(QStringLiteral("確認"), &window);
        button->setGeometry(8, 8, 65, 25);
        auto *radio = new SkinnableRadioButton(QStringLiteral("收入"), &window);
        radio->setGeometry(8, 44, 80, 17);
        // The radio button starts checked, so its glyph is glyph 1, which is checked below.
        radio->setChecked(true);
        auto *box = new SkinnableCheckBox(QStringLiteral("信用卡"), &window);
        box->setGeometry(8, 68, 90, 24);
        box->setChecked(true);
        SkinManager skin(&window);
        skin.apply();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Creation order puts the push button in slot 0, the radio button in 1 and the check box
        // in 2.
        SkinnedButtonPainter *sub = skin.painters()[0];
        const QString folder = qEnvironmentVariable("SKIN_SCREENSHOTS");
        // check grabs the button after queued events have run and compares one left-edge pixel
        // with the given face's bitmap. It saves the picture when a folder is set.
        const auto check = [&](int face) {
            QApplication::processEvents();
            const QImage shown = button->grab().toImage();
            // Left edge, below the top corner: from the face's left-edge cell.
            QCOMPARE(shown.pixelColor(3, 12), sub->bitmap(face).pixelColor(3, 12));
            if (!folder.isEmpty()) {
                QVERIFY(shown.scaled(shown.size() * 4).save(folder + QStringLiteral("/skin-face%1.png").arg(face)));
            }
        };
        check(0);
        // Hover shows face 1, and the press after it shows face 2.
        enter(button);
        check(1);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 12));
        check(2);
        // The release restores the button before the radio button is grabbed.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 12));
        const QImage radioShown = radio->grab().toImage();
        // The checked radio button's grabbed pixel (7, 9) must match the same pixel of its glyph
        // 1.
        QCOMPARE(radioShown.pixelColor(7, 9), skin.painters()[1]->bitmap(1).pixelColor(7, 9));
        if (!folder.isEmpty())
            QVERIFY(window.grab().toImage().scaled(window.size() * 3).save(folder + "/skin-window.png"));
    }
};

// QTEST_MAIN builds the application and runs every private slot of TestSkin. Each _data slot feeds
// its test's rows, and the moc include supplies the meta-object code for the Q_OBJECT classes
// defined here.
QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
