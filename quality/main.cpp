#include "CaremonProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunCaremonProgram(QApplication::arguments().mid(1));
}
