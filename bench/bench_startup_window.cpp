// The other half of bench_startup: a bare Qt program that shows one empty main window, as large as the billing
// program's, and ends once it is painted. With --text the window shows a menu bar of two menus and a status bar
// with one label: what any window with text pays for the system's font configuration and its first glyphs.
#include "FirstPaint.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::TFirstPaint paint([] { return QString("nobody"); });
    QMainWindow window;
    if (argc > 1 && QByteArray(argv[1]) == "--text") {
        window.menuBar()->addMenu("&File");
        window.menuBar()->addMenu("&Help");
        window.statusBar()->addWidget(new QLabel("User: BILLING"));
    }
    window.resize(1600, 900);
    window.show();
    return QApplication::exec();
}
