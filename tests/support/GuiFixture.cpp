// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixture.h"

#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "core/ledger/LedgerDocument.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

Fixture::~Fixture()
{
    // The windows go before the data folder and the dialog seam they use.
    m_form.reset();
}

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
