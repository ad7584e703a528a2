#include "BillingProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunBillingProgram(QApplication::arguments().mid(1));
}
