#include "WardbookProgram.h"

#include "TApplication.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunWardbookProgram(QApplication::arguments().mid(1));
}
