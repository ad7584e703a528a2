#include "BillingProgram.h"

#include "TApplication.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunBillingProgram(QApplication::arguments().mid(1));
}
