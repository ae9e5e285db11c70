// SPDX-License-Identifier: GPL-3.0-or-later
// One window per data folder, however the folder is named: a later start is
// handed over to the window already open on it.
#include "app/SingleWindow.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

class TestSingleWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The lock and the socket live in the runtime folder: a private one for the tests.
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void laterStart_data()
    {
        QTest::addColumn<QString>("later"); // how the later start names the folder, from the scratch folder
        QTest::addColumn<bool>("handedOver");
        QTest::addRow("the same path") << "data" << true;
        QTest::addRow("through a symbolic link") << "link" << true;
        QTest::addRow("through a link to a link") << "link2" << true;
        QTest::addRow("with a detour") << "data/../data/." << true;
        QTest::addRow("another folder") << "other" << false;
    }
    void laterStart()
    {
        QFETCH(QString, later);
        QFETCH(bool, handedOver);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir dir(scratch.path());
        QVERIFY(dir.mkdir("data") && dir.mkdir("other"));
        QVERIFY(QFile::link(dir.filePath("data"), dir.filePath("link")));
        QVERIFY(QFile::link(dir.filePath("link"), dir.filePath("link2")));

        SingleWindow first;
        QCOMPARE(first.claim(dir.filePath("data")), SingleWindow::Claim::Taken);
        QSignalSpy broughtToFront(&first, &SingleWindow::bringToFront);
        // The later start waits for an answer that the first gives from its event loop.
        std::atomic<int> claim = -1;
        std::thread second([&] {
            SingleWindow window;
            claim = int(window.claim(dir.filePath(later)));
        });
        QTRY_VERIFY_WITH_TIMEOUT(claim != -1, 15000);
        second.join();
        QCOMPARE(SingleWindow::Claim(claim.load()),
            handedOver ? SingleWindow::Claim::HandedOver : SingleWindow::Claim::Taken);
        QCOMPARE(broughtToFront.count(), handedOver ? 1 : 0);
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_GUILESS_MAIN(TestSingleWindow)
#include "tst_singlewindow.moc"
