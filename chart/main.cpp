#include "WardbookProgram.h"

#include "Guard.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunWardbookProgram(QApplication::arguments().mid(1));
}
