#include "KestaviewProgram.h"

#include "TApplication.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunKestaviewProgram(QApplication::arguments().mid(1));
}
