#include "KestaviewRoutines.h"

#include "DbError.h"
#include "Dialogs.h"
#include "TdmKestaview.h"

bool CheckDBMaintain(QWidget *AParent)
{
    if (kestaview::dmMain && kestaview::dmMain->MySecurity.DBMaintain >= 2) return true;
    ShowPermissionDenied(AParent);
    return false;
}

TKestaviewHooks &KestaviewHooks()
{
    static TKestaviewHooks hooks;
    return hooks;
}

void KestaGuarded(const std::function<void()> &AHandler)
{
    try {
        AHandler();
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const EDatabaseError *>(&e);
        const QString text = db ? db->Message() : QString::fromUtf8(e.what());
        kestaview::WriteReportLog("Exception occurred in Reporting Application: " + text);
        MessageDlg(text, mtError, mbOK);
    }
}
