#pragma once

#include "platform/Messages.h"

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

    // Starts as the default procedure, which hands the event to the Qt class.
    TWndMethod WindowProc;

    // Sends a message without a Qt event through WindowProc.
    void Perform(unsigned msg, quintptr wParam = 0, qintptr lParam = 0);

    // Copies sourceRect of source to target on the control. Inside a paint
    // event it is drawn at once, over what the control has painted, and asks
    // for nothing more, so no repaint loop can start. Outside, the copy is
    // kept, a paint is requested, and the copy is drawn once at that paint,
    // after the control's own painting.
    void CopyToWindow(const QImage &source, const QRect &sourceRect, QPoint target);

protected:
    explicit WindowProcControl(QWidget *self);
    // The event() of the control; returns whether the event was recognised.
    bool dispatch(QEvent *event);
    virtual bool baseEvent(QEvent *event) = 0;

private:
    void defaultWindowProc(TMessage &message);

    QWidget *m_self;
    bool m_inPaint = false;
    QImage m_pending;
    QPoint m_pendingAt;
};

class TButton : public QPushButton, public WindowProcControl {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);
    explicit TButton(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override { return dispatch(e); }
    bool baseEvent(QEvent *e) override { return QPushButton::event(e); }
};

class TRadioButton : public QRadioButton, public WindowProcControl {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr);
    explicit TRadioButton(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override { return dispatch(e); }
    bool baseEvent(QEvent *e) override { return QRadioButton::event(e); }
};

class TCheckBox : public QCheckBox, public WindowProcControl {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget *parent = nullptr);
    explicit TCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override { return dispatch(e); }
    bool baseEvent(QEvent *e) override { return QCheckBox::event(e); }
};
