#include "KestaviewProgram.h"

#include "Guard.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunKestaviewProgram(QApplication::arguments().mid(1));
}
