#include "ScheduleProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunScheduleProgram(QApplication::arguments().mid(1));
}
