#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// Push button, radio button and check box whose events can be taken over by a
// skin (see WindowProc in the skin folder).
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr) : QPushButton(parent) {}
};

class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr) : QRadioButton(parent) {}
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget *parent = nullptr) : QCheckBox(parent) {}
};
