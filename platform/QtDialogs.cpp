/*
 * Implements the dialog calls with Qt's standard dialogs, each owned by the active window, and
 * maps their answers onto Dialogs results.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QString QtDialogs::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled input returns defaultText, so the caller cannot tell cancelling from accepting
    // the default.
    return ok ? text : defaultText;
}

Dialogs::Result QtDialogs::messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    // Indexed by the icon value, so this order must follow the Icon enumeration.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox box(icons[icon], title, text,
                    buttons == OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // Escape means Cancel when that button exists, else Ok.
    box.setEscapeButton(buttons == OkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Any answer other than Ok, including closing the box, gives IdCancel.
    return box.exec() == QMessageBox::Ok ? IdOk : IdCancel;
}

int QtDialogs::chooseItem(const QString &caption, const QString &prompt, const QStringList &items)
{
    bool ok = false;
    const QString item = QInputDialog::getItem(QApplication::activeWindow(), caption, prompt, items, 0, false, &ok);
    // Cancel gives -1. Otherwise the result is the index of the chosen text, the first one when
    // items repeat.
    return ok ? int(items.indexOf(item)) : -1;
}

void QtDialogs::showError(const QString &message)
{
    messageBox(message, QApplication::applicationName(), Ok, Critical);
}

QString QtDialogs::fileName(FileMode mode, const QString &caption, const QString &suggested, const QString &filter)
{
    QWidget *owner = QApplication::activeWindow();
    // A cancelled file dialog returns an empty string.
    return mode == SaveFile ? QFileDialog::getSaveFileName(owner, caption, suggested, filter)
                            : QFileDialog::getOpenFileName(owner, caption, suggested, filter);
}
