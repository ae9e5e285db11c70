// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The seam through which every input box, message box and error display goes,
// so tests can answer them. The real implementation lives with the widgets.
class Dialogs {
public:
    enum Buttons { Ok, OkCancel };
    enum Icon { NoIcon, Information, Warning, Critical };
    enum Result { IdOk, IdCancel };
    enum FileMode { OpenFile, SaveFile, Folder };

    virtual ~Dialogs() = default;
    // Cancel gives the default text back.
    virtual QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) = 0;
    virtual Result messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon) = 0;
    // The index of the item chosen, or -1 for Cancel.
    virtual int chooseItem(const QString &caption, const QString &prompt, const QStringList &items) = 0;
    // The default error display: the error's own text and an OK button.
    virtual void showError(const QString &message) = 0;
    // A file to read or to write, or a folder; empty when the user cancels. Where there is
    // no file chooser the path is asked for in an input box.
    virtual QString fileName(FileMode mode, const QString &caption, const QString &suggested, const QString &filter);

    static Dialogs &instance();
    // Installs d (not owned); nullptr leaves boxes to the log.
    static void install(Dialogs *d);
};

// A file to write: the chooser's answer with the suffix added when it has
// none, and asked before an existing file is replaced. Empty when cancelled.
QString askFileToWrite(const QString &caption, const QString &suggested, const QString &filter, const QString &suffix);

// A plain message box with OK, titled with the application's name.
void showMessage(const QString &text);
