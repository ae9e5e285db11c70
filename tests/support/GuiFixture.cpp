// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"

#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "core/ledger/LedgerDocument.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

// Answers are used in queue order, and an empty optional means the default, e.g. a queue {"x",
// empty} gives "x" and then defaultText. An empty queue also gives the default.
QString ScriptedDialogs::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    shown << Shown{QStringLiteral("input"), prompt, caption};
    if (inputAnswers.empty())
        return defaultText;
    const auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer ? *answer : defaultText;
}

Dialogs::Result ScriptedDialogs::messageBox(const QString &text, const QString &title, Buttons, Icon)
{
    shown << Shown{QStringLiteral("message"), text, title};
    if (messageAnswers.empty())
        return IdOk;
    const Result r = messageAnswers.front();
    messageAnswers.pop_front();
    return r;
}

// The items are joined by newlines as the recorded text, and the prompt is kept apart for
// prompts(). An empty queue answers -1.
int ScriptedDialogs::chooseItem(const QString &caption, const QString &prompt, const QStringList &items)
{
    shown << Shown { QStringLiteral("choice"), items.join(u'\n'), caption, prompt };
    if (choiceAnswers.empty())
        return -1;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

// The error is only recorded, so the test goes on after it.
void ScriptedDialogs::showError(const QString &message)
{
    shown << Shown{QStringLiteral("error"), message, QString()};
}

QStringList ScriptedDialogs::prompts() const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == QStringLiteral("choice"))
            out << s.prompt;
    return out;
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

// The DataFixture base is built first, so the data folder and date are set before the scripted
// dialogs go in.
Fixture::Fixture(QDate today)
    : DataFixture(today)
{
    Dialogs::install(&dialogs);
}

Fixture::~Fixture()
{
    // The windows go before the data folder and the dialog seam they use.
    m_form.reset();
    Dialogs::install(nullptr);
}

// The old window is destroyed before the new one is created, so startedWindow never finds two main
// windows.
MainWindow *Fixture::start()
{
    m_form.reset();
    m_form.reset(createWindows());
    // What the window does once painted, done here for windows a test never
    // shows: the day's backup, waited for.
    m_form->startDailyBackup();
    m_form->document().waitForBackground();
    return m_form.get();
}

MainWindow *Fixture::startShown()
{
    MainWindow *form = start();
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qFatal("main window not shown");
    return form;
}

// Each visible row becomes one string of its cells' display text joined by '|'.
QStringList gridRows(MainWindow *form)
{
    auto *grid = form->findChild<QTableView *>(QStringLiteral("entryGrid"));
    QAbstractItemModel *m = grid->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(u'|');
    }
    return out;
}
