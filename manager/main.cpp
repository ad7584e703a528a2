#include "ManagerProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunManagerProgram(QApplication::arguments().mid(1));
}
