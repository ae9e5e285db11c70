/*
 * Skins one push button, radio button or check box by painting into an off-screen Buffer from up
 * to three skin bitmaps and copying the result onto the control's window. ControlClass and the
 * matching control pointer must be set first. Setup then picks the style, loads the bitmaps and
 * paints the start state, and HookWindowProc takes over the control's window procedure.
 * SkinWndProc forwards each message to the saved procedure and repaints for the messages
 * buttonHandles or glyphHandles accept; the destructor hands the saved procedure back.
 */
#include "skin/TControlSubClass.h"

#include "platform/Exception.h"
#include "skin/ButtonLayout.h"
#include "skin/ButtonReaction.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
// The caption as the button shows it: a mnemonic marker is not drawn.
QString shownCaption(const QString &text)
{
    // Each '&' followed by another character is dropped and that character kept: "&Save" shows
    // "Save", "A&&B" shows "A&B", and a trailing '&' stays.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QImage blankBuffer(const QWidget *control)
{
    QImage image(control->size(), QImage::Format_RGB32);
    image.fill(control->palette().color(QPalette::Window));
    return image;
}
}

QImage loadSkinBitmap(const QString &name, const QString &folder)
{
    QImage image;
    // The name is uppercased into the file name: "blueEnergy0" in ":/skins" becomes
    // ":/skins/BLUEENERGY0.bmp".
    const QString path = folder + u'/' + name.toUpper() + QStringLiteral(".bmp");
    if (!QFile::exists(path) || !image.load(path, "BMP"))
        throw Exception(QStringLiteral("Resource %1 not found").arg(name));
    return image.convertToFormat(QImage::Format_RGB32);
}

TControlSubClass::TControlSubClass(QObject *owner) : QObject(owner) { }

TControlSubClass::~TControlSubClass()
{
    // control() yields null once the control is gone, and nothing is written when no procedure was
    // saved.
    if (WindowProcControl *c = control(); c && OldWindowProc)
        c->WindowProc = OldWindowProc;
}

TControlSubClass::Kind TControlSubClass::kind() const
{
    // An unknown ControlClass gives None, which makes Setup, control() and SkinWndProc do nothing.
    if (ControlClass == QLatin1String("TButton"))
        return Kind::Button;
    if (ControlClass == QLatin1String("TRadioButton"))
        return Kind::RadioButton;
    if (ControlClass == QLatin1String("TCheckBox"))
        return Kind::CheckBox;
    return Kind::None;
}

WindowProcControl *TControlSubClass::control() const
{
    switch (kind()) {
    case Kind::Button:
        return Button.data();
    case Kind::RadioButton:
        return RadioButton.data();
    case Kind::CheckBox:
        return CheckBox.data();
    case Kind::None:
        break;
    }
    return nullptr;
}

void TControlSubClass::Setup()
{
    switch (kind()) {
    case Kind::Button:
        // Buttons always take style 1, so they load the blueEnergy bitmaps and get a plain
        // rectangular mask; radio buttons and check boxes keep the style they have.
        SkinStyle = 1;
        Buffer = blankBuffer(Button);
        LoadBitmaps();
        if (SkinStyle == 0 || SkinStyle == 1) {
            PaintButton(0, 0);
            setWindowRegion(SkinStyle == 0 ? 12 : 0);
        }
        break;
    case Kind::RadioButton:
        Buffer = blankBuffer(RadioButton);
        LoadBitmaps();
        if (SkinStyle == 0)
            PaintRadioButton(0);
        break;
    case Kind::CheckBox:
        Buffer = blankBuffer(CheckBox);
        LoadBitmaps();
        if (SkinStyle == 0)
            PaintCheckBox(0);
        break;
    case Kind::None:
        break;
    }
}

void TControlSubClass::setWindowRegion(int ellipse)
{
    // The region runs to width + 1 and height + 1 exclusive of its last row
    // and column, so it covers exactly the button.
    const QRect area(0, 0, Button->width(), Button->height());
    if (ellipse == 0) {
        Button->setMask(QRegion(area));
        return;
    }
    QPainterPath path;
    // The rounded corners have radius ellipse / 2, so 12 gives 6 pixels.
    path.addRoundedRect(QRectF(area), ellipse / 2.0, ellipse / 2.0);
    Button->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TControlSubClass::LoadBitmaps()
{
    QString prefix;
    int count = 0;
    switch (kind()) {
    case Kind::Button:
        if (SkinStyle == 0 || SkinStyle == 1) {
            prefix = SkinStyle == 0 ? QStringLiteral("macOS") : QStringLiteral("blueEnergy");
            count = 3;
        }
        break;
    case Kind::RadioButton:
        if (SkinStyle == 0) {
            prefix = QStringLiteral("macOSRadio");
            count = 2;
        }
        break;
    case Kind::CheckBox:
        if (SkinStyle == 0) {
            prefix = QStringLiteral("macOSCheck");
            count = 3;
        }
        break;
    case Kind::None:
        break;
    }
    // Files are the prefix plus an index, e.g. macOSRadio0 and macOSRadio1; a missing one throws
    // and leaves the earlier slots filled. With a count of zero nothing is loaded.
    for (int i = 0; i < count; ++i)
        Bitmaps[i] = loadSkinBitmap(prefix + QString::number(i));
}

void TControlSubClass::HookWindowProc(TWndMethod &windowProc)
{
    // The saved procedure is the one SkinWndProc forwards to and the destructor restores.
    OldWindowProc = windowProc;
    windowProc = [this](TMessage &m) { SkinWndProc(m); };
}

void TControlSubClass::SkinWndProc(TMessage &message)
{
    const Kind k = kind();
    // A handler run by the control may take the window, and this subclasser, down with it.
    const QPointer<TControlSubClass> alive(this);
    const TWndMethod previous = OldWindowProc;
    if (previous)
        previous(message);
    if (!alive)
        return;
    switch (k) {
    case Kind::Button:
        if (buttonHandles(message.Msg))
            ButtonMessage(message.Msg);
        break;
    case Kind::RadioButton:
        if (glyphHandles(message.Msg))
            RadioButtonMessage(message.Msg);
        break;
    case Kind::CheckBox:
        if (glyphHandles(message.Msg))
            CheckBoxMessage(message.Msg);
        break;
    case Kind::None:
        break;
    }
}

void TControlSubClass::ButtonMessage(unsigned msg)
{
    // buttonReaction takes the message and the current Hot and Down state and says whether and how
    // to repaint, plus the next state, which is stored only after painting.
    const ButtonReaction r = buttonReaction(msg, Hot, Down);
    if (r.paint)
        PaintButton(r.face, r.frame ? 1 : 0);
    Hot = r.hot;
    Down = r.down;
}

void TControlSubClass::RadioButtonMessage(unsigned)
{
    if (RadioButton)
        PaintRadioButton(RadioButton->isChecked() ? 1 : 0);
}

void TControlSubClass::CheckBoxMessage(unsigned)
{
    if (!CheckBox)
        return;
    const Qt::CheckState state = CheckBox->checkState();
    // Unchecked uses glyph 0, checked 1, and partly checked 2.
    PaintCheckBox(state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : 2);
}

void TControlSubClass::PaintButton(int face, int frame)
{
    if (!Button || Buffer.isNull() || face < 0 || face > 2)
        return;
    const int w = Button->width();
    const int h = Button->height();
    const QImage &skin = Bitmaps[face];
    QPainter p(&Buffer);
    for (const TileCopy &t : buttonTiles(w, h))
        p.drawImage(t.target, skin, t.source);

    p.setFont(Button->font());
    const QFontMetrics metrics = p.fontMetrics();
    const QString caption = shownCaption(Button->text());
    // captionOrigin places the caption's top-left from the button size, the text size and the
    // face; the ascent is added because drawText takes a baseline point.
    const QPoint at = captionOrigin(QSize(w, h), QSize(metrics.horizontalAdvance(caption), metrics.height()), face);
    const QPoint baseline(0, metrics.ascent());
    p.setBrush(Qt::NoBrush);
    // Faces 1 and 2 get a white copy one pixel down and right under the black text.
    if (face == 1 || face == 2) {
        p.setPen(QColor(255, 255, 255));
        p.drawText(at + QPoint(1, 1) + baseline, caption);
    }
    // Black on every face: the skins are light, whatever colour the font asks for.
    p.setPen(QColor(0, 0, 0));
    p.drawText(at + baseline, caption);
    if (frame == 1) {
        p.setPen(QColor(230, 230, 230));
        // An outline from (5, 5) to (w - 5, h - 5), right and bottom exclusive.
        p.drawRect(QRect(5, 5, w - 11, h - 11));
    }
    p.end();
    Button->CopyToWindow(Buffer, QRect(0, 0, w, h), QPoint(0, 0));
}

void TControlSubClass::PaintRadioButton(int glyph)
{
    if (!RadioButton || Buffer.isNull() || glyph < 0 || glyph > 2)
        return;
    const QImage &g = Bitmaps[glyph];
    QPainter p(&Buffer);
    p.drawImage(QPoint(0, 0), g);
    p.end();
    // The glyph sits at the left with its top at half the height minus 8, so a 24-pixel-high
    // control puts it at y 4.
    RadioButton->CopyToWindow(Buffer, QRect(0, 0, g.width(), g.height()), QPoint(0, RadioButton->height() / 2 - 8));
}

void TControlSubClass::PaintCheckBox(int glyph)
{
    if (!CheckBox || Buffer.isNull() || glyph < 0 || glyph > 2)
        return;
    const QImage &g = Bitmaps[glyph];
    // A glyph must exceed 3 pixels each way, since the area below trims 3.
    if (g.width() <= 3 || g.height() <= 3)
        return;
    // The glyph is smoothly scaled down by 3 pixels, e.g. 16 by 16 into 13 by 13, and copied with
    // its top at half the height minus 10.
    const QRect area(0, 0, g.width() - 3, g.height() - 3);
    QPainter p(&Buffer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, g);
    p.end();
    CheckBox->CopyToWindow(Buffer, area, QPoint(0, CheckBox->height() / 2 - 10));
}
