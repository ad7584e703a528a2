// bannerlib: the splash and About library. One export, looked up by name.

#include "TfmSplash.h"

#include "Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <cstdint>
#include <exception>

extern "C" Q_DECL_EXPORT int32_t ShowSplashScreen(void *AOwner, bool AAbout)
{
    QWidget *owner = static_cast<QWidget *>(AOwner);
    if (!owner) owner = QApplication::activeWindow();
    bool cursorSet = false;
    int32_t result = 0;
    try {
        if (AAbout) {
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
            cursorSet = true;
        }
        TfmSplash form(owner, !AAbout);
        result = ShowModal(form);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        result = 0;
    }
    if (cursorSet) QApplication::restoreOverrideCursor();
    return result;
}
