#include "ChargeSheetProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunChargeSheetProgram(QApplication::arguments().mid(1));
}
