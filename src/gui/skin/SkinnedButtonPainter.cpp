// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/skin/SkinnedButtonPainter.h"

#include "core/util/Exception.h"
#include "gui/skin/ButtonLayout.h"
#include "gui/skin/ButtonReaction.h"
#include "gui/widgets/Messages.h"

#include <QFile>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
// The caption as the button shows it: a mnemonic marker is not drawn.
QString shownCaption(const QString &text)
{
    // A '&' followed by another character is dropped and that character is kept as it is. So
    // "&Save" shows as "Save" and "A&&B" as "A&B"; a '&' at the very end stays.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The buffer has the control's size at the time of the call and starts in its window colour, so
// any part a bitmap does not cover shows the background.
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
    // The file name is the resource name in upper case with a .bmp extension, inside the given
    // folder.
    const QString path = folder + u'/' + name.toUpper() + QStringLiteral(".bmp");
    // A missing file and one that fails to decode as BMP both raise the same Exception naming the
    // resource.
    if (!QFile::exists(path) || !image.load(path, "BMP"))
        throw Exception(QStringLiteral("Resource %1 not found").arg(name));
    // The bitmaps are converted to RGB32, the buffer's format.
    return image.convertToFormat(QImage::Format_RGB32);
}

SkinnedButtonPainter::SkinnedButtonPainter(QObject *owner) : QObject(owner) { }

SkinnedButtonPainter::~SkinnedButtonPainter()
{
    // The control's previous procedure is put back only when the control still exists and
    // hookWindowProc saved a procedure.
    if (WindowProcControl *c = control(); c && m_oldWindowProc)
        c->windowProc() = m_oldWindowProc;
}

// The kind follows the class name given to setControlClass. Any other name gives None, for which
// setup, loadBitmaps, control and message handling do nothing.
SkinnedButtonPainter::Kind SkinnedButtonPainter::kind() const
{
    if (m_controlClass == QLatin1String("SkinnablePushButton"))
        return Kind::PushButton;
    if (m_controlClass == QLatin1String("SkinnableRadioButton"))
        return Kind::Radio;
    if (m_controlClass == QLatin1String("SkinnableCheckBox"))
        return Kind::Check;
    return Kind::None;
}

WindowProcControl *SkinnedButtonPainter::control() const
{
    switch (kind()) {
    case Kind::PushButton:
        return m_button.data();
    case Kind::Radio:
        return m_radio.data();
    case Kind::Check:
        return m_check.data();
    case Kind::None:
        break;
    }
    return nullptr;
}

// The control must already be attached, since the buffer takes its size and colour. A push button
// is set to style 1, which loads the blueEnergy faces, paints the normal face and gives a plain
// rectangular mask. Radio buttons and check boxes paint here only under style 0.
void SkinnedButtonPainter::setup()
{
    switch (kind()) {
    case Kind::PushButton:
        m_skinStyle = 1;
        m_buffer = blankBuffer(m_button);
        loadBitmaps();
        if (m_skinStyle == 0 || m_skinStyle == 1) {
            paintPushButton(0, 0);
            setWindowRegion(m_skinStyle == 0 ? 12 : 0);
        }
        break;
    case Kind::Radio:
        m_buffer = blankBuffer(m_radio);
        loadBitmaps();
        if (m_skinStyle == 0)
            paintRadioButton(0);
        break;
    case Kind::Check:
        m_buffer = blankBuffer(m_check);
        loadBitmaps();
        if (m_skinStyle == 0)
            paintCheckBox(0);
        break;
    case Kind::None:
        break;
    }
}

void SkinnedButtonPainter::setWindowRegion(int ellipse)
{
    // The region runs to width + 1 and height + 1 exclusive of its last row
    // and column, so it covers exactly the button.
    const QRect area(0, 0, m_button->width(), m_button->height());
    // Zero gives a plain rectangular mask. Any other value rounds the corners with a radius of
    // half of it, so 12 gives 6-pixel corners.
    if (ellipse == 0) {
        m_button->setMask(QRegion(area));
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(area), ellipse / 2.0, ellipse / 2.0);
    // The rounded path is turned into a polygon for the region, so the corners are stepped at
    // whole pixels.
    m_button->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Push buttons load three faces indexed by face number, radio buttons two glyphs and check boxes
// three. A kind or style without bitmaps loads none.
void SkinnedButtonPainter::loadBitmaps()
{
    QString prefix;
    int count = 0;
    switch (kind()) {
    case Kind::PushButton:
        if (m_skinStyle == 0 || m_skinStyle == 1) {
            prefix = m_skinStyle == 0 ? QStringLiteral("macOS") : QStringLiteral("blueEnergy");
            count = 3;
        }
        break;
    case Kind::Radio:
        if (m_skinStyle == 0) {
            prefix = QStringLiteral("macOSRadio");
            count = 2;
        }
        break;
    case Kind::Check:
        if (m_skinStyle == 0) {
            prefix = QStringLiteral("macOSCheck");
            count = 3;
        }
        break;
    case Kind::None:
        break;
    }
    // The names run prefix plus index, so blueEnergy0 to blueEnergy2 are read from BLUEENERGY0.bmp
    // to BLUEENERGY2.bmp.
    for (int i = 0; i < count; ++i)
        m_bitmaps[i] = loadSkinBitmap(prefix + QString::number(i));
}

void SkinnedButtonPainter::hookWindowProc(WindowProcedure &windowProc)
{
    // The old procedure is kept so each message can still reach it, and so the destructor can
    // restore it.
    m_oldWindowProc = windowProc;
    windowProc = [this](WindowMessage &m) { skinWindowProc(m); };
}

void SkinnedButtonPainter::skinWindowProc(WindowMessage &message)
{
    const Kind k = kind();
    // A handler run by the control may take the window, and this subclasser, down with it.
    const QPointer<SkinnedButtonPainter> alive(this);
    // The previous procedure runs first, so the control's own handling, such as a check state
    // changing, is done before the skin paints over it. It is copied because the member dies with
    // this object if the call destroys it.
    const WindowProcedure previous = m_oldWindowProc;
    if (previous)
        previous(message);
    if (!alive)
        return;
    switch (k) {
    case Kind::PushButton:
        // The focus cue is updated before the reaction, so WM_SETFOCUS and WM_KEYDOWN already
        // paint with the right frame.
        if (buttonHandles(message.Msg)) {
            followFocusCue(message);
            pushButtonMessage(message.Msg);
        }
        break;
    case Kind::Radio:
        if (glyphHandles(message.Msg))
            radioButtonMessage(message.Msg);
        break;
    case Kind::Check:
        if (glyphHandles(message.Msg))
            checkBoxMessage(message.Msg);
        break;
    case Kind::None:
        break;
    }
}

void SkinnedButtonPainter::followFocusCue(const WindowMessage &message)
{
    // As on Windows, the focus frame stays in sight once the keyboard is in use,
    // not after a click.
    switch (message.Msg) {
    case WM_SETFOCUS: {
        const auto *focus = dynamic_cast<const QFocusEvent *>(message.Event);
        const Qt::FocusReason reason = focus ? focus->reason() : Qt::OtherFocusReason;
        // A click gives MouseFocusReason, and a message without a focus event counts as
        // OtherFocusReason; both leave the frame hidden.
        m_focusCue = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        break;
    }
    case WM_KEYDOWN:
        m_focusCue = true;
        break;
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
        m_focusCue = false;
        break;
    default:
        break;
    }
}

void SkinnedButtonPainter::pushButtonMessage(unsigned msg)
{
    // With no button attached, the reaction is worked out as for an enabled, unfocused button.
    const bool enabled = !m_button || m_button->isEnabled();
    const bool focused = m_focusCue && m_button && m_button->hasFocus();
    ButtonReaction r = buttonReaction(msg, m_hot, m_down, focused, enabled);
    // Back over the button with the mouse still held, it is pressed again, as Qt has it.
    if (msg == CM_MOUSEENTER && enabled && m_button && m_button->isDown())
        r = buttonReaction(WM_LBUTTONDOWN, r.hot, r.down, focused, enabled);
    // The flags are updated even when nothing is painted, so a mouse move still marks the button
    // hot.
    if (r.paint)
        paintPushButton(r.face, r.frame ? 1 : 0);
    m_hot = r.hot;
    m_down = r.down;
}

void SkinnedButtonPainter::radioButtonMessage(unsigned)
{
    // Any handled message repaints the glyph from the checked state; the message itself is not
    // looked at.
    if (m_radio)
        paintRadioButton(m_radio->isChecked() ? 1 : 0);
}

void SkinnedButtonPainter::checkBoxMessage(unsigned)
{
    if (!m_check)
        return;
    const Qt::CheckState state = m_check->checkState();
    // Unchecked, checked and partially checked map to glyphs 0, 1 and 2.
    paintCheckBox(state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : 2);
}

void SkinnedButtonPainter::paintPushButton(int face, int frame)
{
    if (!m_button || m_buffer.isNull() || face < 0 || face > 2)
        return;
    const int w = m_button->width();
    const int h = m_button->height();
    // The face number picks the bitmap directly, so m_bitmaps must hold three faces for a push
    // button.
    const QImage &skin = m_bitmaps[face];
    QPainter p(&m_buffer);
    // Tiles are drawn unscaled; any that reach past the button are clipped at the buffer's edges.
    for (const TileCopy &t : buttonTiles(w, h))
        p.drawImage(t.target, skin, t.source);

    p.setFont(m_button->font());
    const QFontMetrics metrics = p.fontMetrics();
    const QString caption = shownCaption(m_button->text());
    const QPoint at = captionOrigin(QSize(w, h), QSize(metrics.horizontalAdvance(caption), metrics.height()), face);
    // drawText takes the baseline, so the ascent is added to the top-left origin.
    const QPoint baseline(0, metrics.ascent());
    p.setBrush(Qt::NoBrush);
    // Hot and pressed faces get a white copy one pixel down and right, under the black caption, as
    // a light shadow.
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
    // The whole button area of the buffer is copied to the window at its top-left corner.
    m_button->copyToWindow(m_buffer, QRect(0, 0, w, h), QPoint(0, 0));
}

void SkinnedButtonPainter::paintRadioButton(int glyph)
{
    if (!m_radio || m_buffer.isNull() || glyph < 0 || glyph > 2)
        return;
    const QImage &g = m_bitmaps[glyph];
    QPainter p(&m_buffer);
    p.drawImage(QPoint(0, 0), g);
    p.end();
    // The glyph is drawn at the buffer's origin and copied with its own size. height / 2 - 8
    // centres a 16-pixel glyph, so a 24-pixel control gets it at y = 4.
    m_radio->copyToWindow(m_buffer, QRect(0, 0, g.width(), g.height()), QPoint(0, m_radio->height() / 2 - 8));
}

void SkinnedButtonPainter::paintCheckBox(int glyph)
{
    if (!m_check || m_buffer.isNull() || glyph < 0 || glyph > 2)
        return;
    const QImage &g = m_bitmaps[glyph];
    // Bitmaps of three pixels or less in either direction are skipped, since the area below would
    // be empty.
    if (g.width() <= 3 || g.height() <= 3)
        return;
    // The glyph is scaled down, smoothed, into an area three pixels narrower and shorter; a 20x20
    // bitmap fills 17x17.
    const QRect area(0, 0, g.width() - 3, g.height() - 3);
    QPainter p(&m_buffer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, g);
    p.end();
    // height / 2 - 10 would centre a 20-pixel glyph, so a 30-pixel control gets it at y = 5.
    m_check->copyToWindow(m_buffer, area, QPoint(0, m_check->height() / 2 - 10));
}
