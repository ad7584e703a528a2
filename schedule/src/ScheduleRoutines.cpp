#include "ScheduleRoutines.h"

#include "Dialogs.h"
#include "RegistrationServices.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmBaseReportForm.h"
#include "TfmChoosePendingAdmission.h"

bool ChooseSchedulablePatient(int &APatientPK, QWidget *AParent)
{
    bool restricted = false, collections = false, lawsuit = false;
    const int patient = LookUpPatient(0, dmMain->UserID(), restricted, collections, lawsuit, false);
    if (patient < 0) return false;
    if (restricted) {
        MessageDlg("Patient Record Is Restricted", mtError, mbOK, AParent);
        return false;
    }
    if (collections && MessageDlg("This patient is in collections. Are you sure you widsh to schedule the patient at "
                                  "this time?",
                                  mtConfirmation, mbYesNo, AParent) != mrYes)
        return false;
    if (lawsuit && MessageDlg("This patient is involved in legal action. Are you sure you widsh to schedule the patient "
                              "at this time?",
                              mtConfirmation, mbYesNo, AParent) != mrYes)
        return false;
    APatientPK = patient;
    return true;
}

void ShowUncompletedNotifications(int APatientPK)
{
    if (UncompletedNotificationCount(APatientPK) > 0)
        ShowPatientNotifications(true, dmMain->MySecurity.PatientNotifications, APatientPK);
}

int ScheduleReportDesignLevel() { return dmMain ? int(dmMain->MySecurity.ReportAccess) : 0; }

QString JoinThreePerLine(const QStringList &AItems)
{
    QString text;
    for (int i = 0; i < AItems.size(); ++i) {
        if (i > 0) text += i % 3 == 0 ? "\r\n" : ", ";
        text += AItems[i];
    }
    return text;
}

int AskPendingAdmission(const std::vector<TPendingAdmission> &AAdmissions, const QString &AQuestion, QWidget *AParent)
{
    if (AAdmissions.empty()) return -1;
    if (AAdmissions.size() == 1) {
        const TPendingAdmission &a = AAdmissions.front();
        return MessageDlg("The patient had a pending admission on " + a.When() + " (" + a.Description() + "). " + AQuestion,
                          mtConfirmation, mbYesNo, AParent)
                       == mrYes
                   ? a.AdmissionPK
                   : -1;
    }
    TfmChoosePendingAdmission list(AParent, AAdmissions, AQuestion);
    return ShowModal(list) == mrOk ? list.ChosenAdmissionPK() : -1;
}
