// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/widgets/Messages.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

// What the three controls share: every event goes through a replaceable
// window procedure as a message record, and a procedure can draw on the
// control outside its paint event, as on a window's device context.
class WindowProcControl {
public:
    virtual ~WindowProcControl() = default;

    // Starts as the default procedure, which hands the event to the Qt class;
    // a painter replaces it and keeps the one it replaced.
    WindowProcedure &windowProc() { return m_windowProc; }

    // Sends a message without a Qt event through the window procedure.
    void perform(unsigned msg, quintptr wParam = 0, qintptr lParam = 0);

    // Copies sourceRect of source to target on the control. Inside a paint
    // event it is drawn at once, over what the control has painted, and asks
    // for nothing more, so no repaint loop can start. Outside, the copy is
    // kept, a paint is requested, and the copy is drawn once at that paint,
    // after the control's own painting.
    void copyToWindow(const QImage &source, const QRect &sourceRect, QPoint target);

protected:
    explicit WindowProcControl(QWidget *self);
    // The event() of the control; returns whether the event was recognised.
    bool dispatch(QEvent *event);
    virtual bool baseEvent(QEvent *event) = 0;

private:
    void defaultWindowProc(WindowMessage &message);
    // While a button holds the mouse Qt sends no Leave or Enter; the move across the edge does.
    void followMouse(const QEvent *event);

    WindowProcedure m_windowProc;
    QWidget *m_self;
    bool m_inPaint = false;
    QImage m_pending;
    QPoint m_pendingAt;
    bool m_mouseInside = false;
};

// A Qt button class made a WindowProcControl; the three controls differ only
// in their Qt class and in how they report a change of check state.
template <class Button> class WindowProcButton : public Button, public WindowProcControl {
public:
    explicit WindowProcButton(QWidget *parent = nullptr);
    explicit WindowProcButton(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override { return dispatch(e); }
    bool baseEvent(QEvent *e) override { return Button::event(e); }
    // Enter on a focused push button clicks it, as Space does; no button is a default one.
    void keyPressEvent(QKeyEvent *e) override;
};

extern template class WindowProcButton<QPushButton>;
extern template class WindowProcButton<QRadioButton>;
extern template class WindowProcButton<QCheckBox>;

// Each keeps a class of its own: the skin tells the controls apart by class name.
class SkinnablePushButton : public WindowProcButton<QPushButton> {
    Q_OBJECT
public:
    using WindowProcButton::WindowProcButton;
};

class SkinnableRadioButton : public WindowProcButton<QRadioButton> {
    Q_OBJECT
public:
    using WindowProcButton::WindowProcButton;
};

class SkinnableCheckBox : public WindowProcButton<QCheckBox> {
    Q_OBJECT
public:
    using WindowProcButton::WindowProcButton;
};
