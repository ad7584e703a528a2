#include "TApplication.h"

#include "Guard.h"
#include "LazyIconStyle.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) { setStyle(new TLazyIconStyle); }

bool TApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}
