// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <type_traits>

namespace {
// Each coordinate is cut to 16 bits, so an x of -1 becomes 0xFFFF in the low word.
qintptr pointParam(QPoint p)
{
    // Low word x, high word y, as a mouse message carries them.
    return qintptr((quint32(quint16(p.y())) << 16) | quint16(p.x()));
}

WindowMessage toMessage(QEvent *e)
{
    WindowMessage m;
    // The event rides along so the default procedure can hand it to Qt; a message from perform()
    // has none.
    m.Event = e;
    switch (e->type()) {
    case QEvent::FocusIn:
        m.Msg = WM_SETFOCUS;
        break;
    case QEvent::FocusOut:
        m.Msg = WM_KILLFOCUS;
        break;
    case QEvent::Paint:
        m.Msg = WM_PAINT;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Tab belongs to the window, which moves the focus with it; the
        // control never takes it as a key of its own.
        if (e->type() == QEvent::KeyPress && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            // Only WParam is filled, as for any unmapped event, so no key message is made and a
            // procedure never sees Tab pressed.
            m.WParam = quintptr(e->type());
            break;
        }
        m.Msg = e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        m.WParam = quintptr(key);
        break;
    }
    case QEvent::MouseMove:
        m.Msg = WM_MOUSEMOVE;
        m.WParam = quintptr(static_cast<QMouseEvent *>(e)->buttons().toInt());
        m.LParam = pointParam(static_cast<QMouseEvent *>(e)->position().toPoint());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        // Buttons other than the left one are passed on the same way, without a mouse message.
        if (me->button() != Qt::LeftButton) {
            m.WParam = quintptr(e->type());
            break;
        }
        m.Msg = e->type() == QEvent::MouseButtonPress ? WM_LBUTTONDOWN
            : e->type() == QEvent::MouseButtonRelease ? WM_LBUTTONUP
                                                      : WM_LBUTTONDBLCLK;
        m.WParam = quintptr(me->buttons().toInt());
        m.LParam = pointParam(me->position().toPoint());
        break;
    }
    case QEvent::Enter:
        m.Msg = CM_MOUSEENTER;
        break;
    case QEvent::Leave:
        m.Msg = CM_MOUSELEAVE;
        break;
    default:
        m.WParam = quintptr(e->type());
        break;
    }
    return m;
}
}

WindowProcControl::WindowProcControl(QWidget *self) : m_self(self)
{
    // The default procedure is installed until a painter swaps in its own and keeps this one to
    // chain to.
    m_windowProc = [this](WindowMessage &m) { defaultWindowProc(m); };
}

void WindowProcControl::perform(unsigned msg, quintptr wParam, qintptr lParam)
{
    WindowMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    m_windowProc(m);
}

void WindowProcControl::copyToWindow(const QImage &source, const QRect &sourceRect, QPoint target)
{
    // The source rectangle is clipped to the image and the target moves by the amount clipped: a
    // source rect starting at x -5 draws 5 px to the right of target.
    const QRect part = sourceRect & source.rect();
    if (part.isEmpty())
        return;
    const QPoint at = target + (part.topLeft() - sourceRect.topLeft());
    if (m_inPaint) {
        QPainter p(m_self);
        p.drawImage(at, source, part);
        return;
    }
    // Only one copy waits at a time; a second copy before the paint replaces the first.
    m_pending = source.copy(part);
    m_pendingAt = at;
    m_self->update(QRect(at, part.size()));
}

bool WindowProcControl::dispatch(QEvent *event)
{
    WindowMessage m = toMessage(event);
    const bool paint = event->type() == QEvent::Paint;
    // The previous flag is restored afterwards, so a nested dispatch does not end the outer
    // paint's state.
    const bool wasInPaint = m_inPaint;
    if (paint)
        m_inPaint = true;
    m_windowProc(m);
    m_inPaint = wasInPaint;
    // This runs after the procedure, so a CM_MOUSEENTER or CM_MOUSELEAVE it makes comes after the
    // event's own message.
    followMouse(event);
    // A nonzero Result means the procedure recognised the event.
    return m.Result != 0;
}

void WindowProcControl::followMouse(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
        m_mouseInside = true;
        break;
    case QEvent::Leave:
        m_mouseInside = false;
        break;
    case QEvent::MouseMove: {
        const auto *move = static_cast<const QMouseEvent *>(event);
        // Without a held button Qt sends Enter and Leave itself, so the move is not checked.
        if (move->buttons() == Qt::NoButton)
            break;
        const bool inside = m_self->rect().contains(move->position().toPoint());
        if (inside != m_mouseInside) {
            m_mouseInside = inside;
            perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE);
        }
        break;
    }
    default:
        break;
    }
}

void WindowProcControl::defaultWindowProc(WindowMessage &m)
{
    // Messages from perform() carry no event, so the default procedure ignores them and leaves
    // Result as it was.
    if (!m.Event)
        return;
    m.Result = baseEvent(m.Event) ? 1 : 0;
    // The pending copy is drawn after the control has painted itself, so it lies on top, and is
    // then dropped so it is drawn only once.
    if (m.Msg == WM_PAINT && !m_pending.isNull()) {
        QPainter p(m_self);
        p.drawImage(m_pendingAt, m_pending);
        m_pending = QImage();
    }
}

template <class Button>
WindowProcButton<Button>::WindowProcButton(const QString &text, QWidget *parent) : WindowProcButton(parent)
{
    this->setText(text);
}

template <class Button>
WindowProcButton<Button>::WindowProcButton(QWidget *parent) : Button(parent), WindowProcControl(this)
{
    // A window procedure sees the mouse move over the control, not only while a button is held.
    this->setMouseTracking(true);
    // A change of check state reaches the procedure as BM_SETCHECK, whether it came from a click
    // or from code.
    if constexpr (std::is_same_v<Button, QRadioButton>) {
        QObject::connect(this, &QAbstractButton::toggled, this,
            [this](bool checked) { perform(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); });
    } else if constexpr (std::is_same_v<Button, QCheckBox>) {
        QObject::connect(this, &QCheckBox::stateChanged, this, [this](int state) {
            perform(BM_SETCHECK,
                state == Qt::Checked                ? BST_CHECKED
                    : state == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                    : BST_UNCHECKED);
        });
    }
}

template <class Button> void WindowProcButton<Button>::keyPressEvent(QKeyEvent *e)
{
    if constexpr (std::is_same_v<Button, QPushButton>) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // The keypad flag is ignored so that keypad Enter counts too; Enter with any other
        // modifier, or on a default or auto-default button, goes to the Qt class.
        if (enter && (e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier
            && !this->isDefault() && !this->autoDefault()) {
            this->click();
            return;
        }
    }
    Button::keyPressEvent(e);
}

// Explicit instantiations for the three controls, matching the extern declarations in the header.
template class WindowProcButton<QPushButton>;
template class WindowProcButton<QRadioButton>;
template class WindowProcButton<QCheckBox>;
