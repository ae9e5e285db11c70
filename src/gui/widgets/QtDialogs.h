// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/widgets/Dialogs.h"

// The real input and message boxes.
class QtDialogs : public Dialogs {
public:
    // On cancel the default text comes back; TerminationRequested is thrown when termination is
    // requested before or after the box.
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    Result messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    int chooseItem(const QString &caption, const QString &prompt, const QStringList &items) override;
    // Swallows TerminationRequested, so showing an error never throws it.
    void showError(const QString &message) override;
    // Saving never asks about overwriting.
    QString fileName(FileMode mode, const QString &caption, const QString &suggested, const QString &filter) override;
};
