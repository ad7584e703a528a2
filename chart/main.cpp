#include "WardbookProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunWardbookProgram(QApplication::arguments().mid(1));
}
