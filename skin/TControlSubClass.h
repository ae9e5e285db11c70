#pragma once

#include "platform/Controls.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

// Draws one push button, radio button or check box from skin bitmaps. It takes
// the control's window procedure, passes every message on to the one it
// replaced and then, for the messages that change the look, paints the skin
// over what the control drew. Owned by the control's window.
class TControlSubClass : public QObject {
    Q_OBJECT
public:
    explicit TControlSubClass(QObject *owner);
    // Gives the control its old window procedure back if the control is still there.
    ~TControlSubClass() override;

    void Setup();
    void HookWindowProc(TWndMethod &windowProc);
    void LoadBitmaps();
    void SkinWndProc(TMessage &message);
    void ButtonMessage(unsigned msg);
    void RadioButtonMessage(unsigned msg);
    void CheckBoxMessage(unsigned msg);
    // frame 1 draws the focus frame.
    void PaintButton(int face, int frame);
    void PaintRadioButton(int glyph);
    void PaintCheckBox(int glyph);

    TWndMethod OldWindowProc;
    QImage Buffer;
    QImage Bitmaps[3];
    QPointer<TButton> Button;
    QPointer<TRadioButton> RadioButton;
    QPointer<TCheckBox> CheckBox;
    QString ControlClass;
    qint32 SkinStyle = 0; // 0 macOS, 1 blueEnergy
    bool Down = false;
    bool Hot = false;

private:
    enum class Kind { None, Button, RadioButton, CheckBox };
    Kind kind() const;
    WindowProcControl *control() const;
    void setWindowRegion(int ellipse);
};

// A skin bitmap by name, found without regard to case; throws when it is missing.
QImage loadSkinBitmap(const QString &name, const QString &folder = QStringLiteral(":/skins"));
