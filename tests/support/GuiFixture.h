// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fixture.h"
#include "gui/widgets/Dialogs.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class MainWindow;

// Answers input and message boxes from queues and records every box shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "input", "message", "choice" or "error"
        QString text;
        QString title;
        QString prompt {}; // a choice's question
    };

    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    Result messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    int chooseItem(const QString &caption, const QString &prompt, const QStringList &items) override;
    void showError(const QString &message) override;

    // nullopt answers Cancel.
    std::deque<std::optional<QString>> inputAnswers;
    // With no answer queued a box gets OK.
    std::deque<Result> messageAnswers;
    // With no answer queued a choice is cancelled; "choice" records the items shown.
    std::deque<int> choiceAnswers;
    QList<Shown> shown;

    QStringList texts(const QString &kind) const;
    // The questions of the choices shown.
    QStringList prompts() const;
};

// A data fixture with scripted dialogs that also starts the program's windows.
class Fixture : public DataFixture {
public:
    explicit Fixture(QDate today = QDate(2005, 10, 15));
    ~Fixture() override;

    ScriptedDialogs dialogs;

    // Starts the program's windows as the program does.
    MainWindow *start();
    // The same, the main window shown on screen.
    MainWindow *startShown();

private:
    std::unique_ptr<MainWindow> m_form;
};

// Texts of the grid: each row's eight cells joined by '|'.
QStringList gridRows(MainWindow *form);
