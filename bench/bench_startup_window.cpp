// The other half of bench_startup: a bare Qt program that shows one empty main window, as large as the billing
// program's, and ends once it is painted.
#include "FirstPaint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::TFirstPaint paint([] { return QString("nobody"); });
    QMainWindow window;
    window.resize(1600, 900);
    window.show();
    return QApplication::exec();
}
