#include "ScheduleProgram.h"

#include "TApplication.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunScheduleProgram(QApplication::arguments().mid(1));
}
