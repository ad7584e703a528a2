#include "KestaviewProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunKestaviewProgram(QApplication::arguments().mid(1));
}
