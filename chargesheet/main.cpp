#include "ChargeSheetProgram.h"

#include "Guard.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);   // no exception leaves an event handler
    return RunChargeSheetProgram(QApplication::arguments().mid(1));
}
