#include "StartupDialogForms.h"

#include "Dialogs.h"
#include "TdmMain.h"
#include "TfmCodesetSelection.h"
#include "TfmDBParams.h"
#include "TfmLookUpDepartment.h"
#include "TfmUserLogin.h"

QString SignInUser()
{
    const int defaultUser = TfmUserLogin::DefaultUserLogin();
    if (defaultUser != -1) {
        const QString name = TfmUserLogin::DefaultUserName();
        WriteStartupLog(QString("Signed in as the machine's automatic default user (AutoDefaultUser = %1): \"%2\"")
                            .arg(defaultUser)
                            .arg(name));
        return name;
    }
    TfmUserLogin dialog(nullptr, true);
    return ShowModal(dialog) == mrOk ? dialog.UserName() : QString();
}

namespace {

bool ChooseICD10()
{
    TfmCodesetSelection dialog;
    return ShowModal(dialog) == mrOk && dialog.ICD10();
}

} // namespace

TStartupDialogs CommonStartupDialogs() { return {&SignInUser, &ShowDBParamsDialog, &SelectDepartment, &ChooseICD10}; }
