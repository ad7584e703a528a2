#pragma once
// "Patient Notifications": a patient's notes that registration and the scheduler show when the patient is
// chosen, until they are completed or dismissed.
//
//   TfmPatientNotifications::Execute(true, level, patientPK);           // the list, modal
//   if (TfmPatientNotifications::Uncompleted(patientPK) > 0) ...        // open notifications?
//
// New and Delete need the window's level 2 (Edit below it opens read-only); editing or dismissing another
// user's notification needs PatientNotifications 2; "Completed" needs CompleteNotitification 2.

#include "TfmSingleRecordSelect.h"

class TClientDataSet;

class TfmPatientNotifications : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    TfmPatientNotifications(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK);

    static void Execute(bool AEditing, int ASecurity, int APatientPK);
    // The patient's notifications that are not completed, read without showing the window.
    static int Uncompleted(int APatientPK);
    // The scheduler's form: shows the list (not editing) when AShow and the patient has open notifications;
    // the number of the patient's listed notifications.
    static int ShowForPatient(int APatientPK, bool AShow);

    int HoldCount() const { return FHoldCount; }
    int UncompletedCount() const;

    QPushButton *btnCompleted;
    void btnCompletedClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    // Allowed for the author of the row and for PatientNotifications 2; otherwise the refusal is shown.
    bool AuthorAllowed();
    bool HasRow();
    int FPatientPK;
    int FHoldCount = 0;
};

extern const char *const MustSelectNotificationText;   // "You must select a notificatiion."

// "&Delete" of a notifications list: the current notification is dismissed (it leaves every list) when the
// user may change it.
void DismissNotification(TClientDataSet &ANotifications);

// Whether the signed-in user may change a notification added by AAddedBy: its author, or PatientNotifications 2.
bool MayChangeNotification(const QString &AAddedBy);
