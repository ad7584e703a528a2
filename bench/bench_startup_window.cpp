// The other half of bench_startup: a bare Qt program that shows one empty main window and ends once it is painted.
//   bench_startup_window [--size WxH] [--text]
// --size makes it as large as the program it is compared with (else the billing program's 1600x900); --text shows
// a menu bar of two menus and a status bar with one label: what any window with text pays for the system's font
// configuration and its first glyphs.
#include "FirstPaint.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::TFirstPaint paint([] { return QString("nobody"); });
    QMainWindow window;
    QSize size(1600, 900);
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--text") text = true;
        else if (arg == "--size" && i + 1 < argc) {
            const QList<QByteArray> wh = QByteArray(argv[++i]).split('x');
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
        }
    }
    if (text) {
        window.menuBar()->addMenu("&File");
        window.menuBar()->addMenu("&Help");
        window.statusBar()->addWidget(new QLabel("User: BILLING"));
    }
    window.resize(size);
    window.show();
    return QApplication::exec();
}
