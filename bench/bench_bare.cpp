// The reference for start-up: an empty main window from the same Qt build.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QCoreApplication::processEvents();
    return 0;
}
