// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/widgets/QtDialogs.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;
class MainWindow;
class EntryDialog;
class CategoryListsDialog;

// A named control below parent. A missing one ends the suite: every later
// step would only crash on it.
template <class T> T *child(QObject *parent, const QString &name)
{
    auto *w = parent->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The settings dialog of the main window the test started.
CategoryListsDialog *settingsDialog();
// The entry dialog that is up, else the one the main window made at start.
EntryDialog *entryDialog();

QStringList items(const QComboBox *box);
QStringList items(const QListWidget *list);

// The main window's totals strip: income, expenses, cash, card, surplus.
QStringList totals(MainWindow *form);

// What a user's pick from the drop-down does: the item becomes current and
// the box says it was chosen. False when the box has no such item.
bool pick(QComboBox *box, const QString &text);

// Clicks a tab on its tab bar, as the user does, and checks that its page came up.
void clickTab(QTabWidget *tabs, int index);
// page: the object name of the page.
void clickTab(QTabWidget *tabs, const QString &page);
// The same on the main window's pages.
void clickTab(MainWindow *form, int index);
void clickTab(MainWindow *form, const QString &page);

// Clicks a list's row, scrolled into view, and checks that it became current.
void clickRow(QListWidget *list, int row);
void clickRadio(QObject *parent, const QString &name);

// Types a text: ASCII as key clicks, anything else as an input method's
// committed string, the way Chinese arrives.
void typeText(QWidget *w, const QString &text);
// Selects a field's text, deletes it and types text in its place.
void retype(QLineEdit *edit, const QString &text);

// Hands the active modal window to answer every 10 ms from start() until
// stop() or its end. The modal window's own event loop keeps the poll going
// while the code under test waits in exec().
class ModalPoll {
public:
    explicit ModalPoll(std::function<void(QWidget *)> answer);
    void start();
    void stop();

private:
    std::function<void(QWidget *)> m_answer;
    QTimer m_timer;
};

// The real message boxes in place of the scripted ones while it lives; each
// box that comes up is answered with OK and its text kept. restore is
// installed again at the end.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(Dialogs &restore);
    ~RealMessageBoxes();

    QStringList texts;

private:
    Dialogs &m_restore;
    QtDialogs m_real;
    ModalPoll m_poll;
};
