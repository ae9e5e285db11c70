// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for start-up: an empty main window from the same Qt build.
// With "--text" it shows one line of Chinese text, to tell the cost of the
// fonts from the cost of the program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && QByteArray(argv[1]) == "--text")
        window.setCentralWidget(new QLabel(QStringLiteral("本月收支明細　資料庫：Default　結餘：49555")));
    window.show();
    QCoreApplication::processEvents();
    return 0;
}
