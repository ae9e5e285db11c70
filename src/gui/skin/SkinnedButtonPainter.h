// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/widgets/Controls.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

// Draws one push button, radio button or check box from skin bitmaps. It takes
// the control's window procedure, passes every message on to the one it
// replaced and then, for the messages that change the look, paints the skin
// over what the control drew. Owned by the control's window.
class SkinnedButtonPainter : public QObject {
    Q_OBJECT
public:
    explicit SkinnedButtonPainter(QObject *owner);
    // Gives the control its old window procedure back if the control is still there.
    ~SkinnedButtonPainter() override;

    void setup();
    void hookWindowProc(WindowProcedure &windowProc);
    void loadBitmaps();
    void skinWindowProc(WindowMessage &message);
    void pushButtonMessage(unsigned msg);
    void radioButtonMessage(unsigned msg);
    void checkBoxMessage(unsigned msg);
    // frame 1 draws the focus frame.
    void paintPushButton(int face, int frame);
    void paintRadioButton(int glyph);
    void paintCheckBox(int glyph);

    void attach(SkinnablePushButton *button) { m_button = button; }
    void attach(SkinnableRadioButton *radio) { m_radio = radio; }
    void attach(SkinnableCheckBox *check) { m_check = check; }
    SkinnablePushButton *pushButton() const { return m_button; }
    SkinnableRadioButton *radioButton() const { return m_radio; }
    SkinnableCheckBox *checkBox() const { return m_check; }

    // The class name of the control, which decides how it is painted.
    QString controlClass() const { return m_controlClass; }
    void setControlClass(const QString &name) { m_controlClass = name; }
    // 0 macOS, 1 blueEnergy
    qint32 skinStyle() const { return m_skinStyle; }
    void setSkinStyle(qint32 style) { m_skinStyle = style; }
    const QImage &bitmap(int face) const { return m_bitmaps[face]; }
    void setBitmap(int face, const QImage &image) { m_bitmaps[face] = image; }
    const QImage &buffer() const { return m_buffer; }
    bool isDown() const { return m_down; }
    bool isHot() const { return m_hot; }

private:
    enum class Kind { None, PushButton, Radio, Check };
    Kind kind() const;
    WindowProcControl *control() const;
    void setWindowRegion(int ellipse);
    void followFocusCue(const WindowMessage &message);

    WindowProcedure m_oldWindowProc;
    QImage m_buffer;
    QImage m_bitmaps[3];
    QPointer<SkinnablePushButton> m_button;
    QPointer<SkinnableRadioButton> m_radio;
    QPointer<SkinnableCheckBox> m_check;
    QString m_controlClass;
    qint32 m_skinStyle = 0;
    bool m_down = false;
    bool m_hot = false;
    // The focus came from the keyboard: repaints keep showing it.
    bool m_focusCue = false;
};

// A skin bitmap by name, found without regard to case; throws when it is missing.
QImage loadSkinBitmap(const QString &name, const QString &folder = QStringLiteral(":/skins"));
