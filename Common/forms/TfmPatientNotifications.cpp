#include "TfmPatientNotifications.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TfmPatientNotificationDetail.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

const char *const MustSelectNotificationText = "You must select a notificatiion.";

bool MayChangeNotification(const QString &AAddedBy)
{
    if (AAddedBy == CurrentUserName || UserRights().PatientNotifications == 2) return true;
    ShowPermissionDenied();
    return false;
}

void DismissNotification(TClientDataSet &ANotifications)
{
    const bool row = ANotifications.Active() && !ANotifications.IsEmpty();
    if (!MayChangeNotification(row ? ANotifications.FieldByName("ADDEDBY").AsString() : QString())) return;
    if (!row) {
        MessageDlg(MustSelectNotificationText, mtError, mbOK);
        return;
    }
    ANotifications.Edit();
    ANotifications.FieldByName("DISMISSED").SetAsInteger(-1);
    ApplyChanges(ANotifications);
    ANotifications.Refresh();
}

TfmPatientNotifications::TfmPatientNotifications(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity), FPatientPK(APatientPK)
{
    setWindowTitle("Patient Notifications");
    gbRecords->setTitle("Notifications That Will Show In Registration/Scheduler When Patient Is Selected");
    btnCompleted = DialogButton("Completed", this);
    // Beside Delete; with New, Edit and Delete hidden it takes New's place.
    if (auto *row = qobject_cast<QBoxLayout *>(layout()->itemAt(1)->layout())) row->insertWidget(3, btnCompleted);
    connect(btnCompleted, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnCompletedClick(); }); });
    connect(gRecords, &TDBGrid::RecordActivated, this, &TfmPatientNotifications::btnEditClick);

    TClientDataSet &r = *cdsRecords;
    r.AddField("PATNOTIFYPK", ftInteger).Visible = false;
    r.AddField("ADDED", ftDateTime).DisplayLabel = "Added";
    r.AddField("ADDEDBY", ftString, 50).DisplayLabel = "Added By";
    r.AddField("NOTE", ftString, 255).DisplayLabel = "Note";
    r.AddField("DISMISSED", ftInteger).Visible = false;
    r.AddField("COMPLETED", ftDateTime).DisplayLabel = "Completed";
    r.AddField("COMPLETEDBY", ftString, 50).DisplayLabel = "Completed By";
    r.FieldByName("ADDED").DisplayFormat = "ddddd";
    r.FieldByName("COMPLETED").DisplayFormat = "ddddd";
    r.SetUpdateTableName("PATNOTIFY");
    OpenWith(r, "SELECT PATNOTIFYPK, ADDED, ADDEDBY, NOTE, DISMISSED, COMPLETED, COMPLETEDBY FROM PATNOTIFY "
                "WHERE DISMISSED=0 AND PATIENTPK=:PK ORDER BY ADDED DESC",
             {{"PK", APatientPK}});
    FHoldCount = r.RecordCount();
    resize(720, 420);
}

void TfmPatientNotifications::Execute(bool AEditing, int ASecurity, int APatientPK)
{
    {
        TfmPatientNotifications form(nullptr, AEditing, ASecurity, APatientPK);
        ShowModal(form);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

int TfmPatientNotifications::Uncompleted(int APatientPK)
{
    return TfmPatientNotifications(nullptr, false, 2, APatientPK).UncompletedCount();
}

int TfmPatientNotifications::ShowForPatient(int APatientPK, bool AShow)
{
    // The user's own level: below 2 a double-clicked notification opens read-only.
    TfmPatientNotifications form(nullptr, false, UserRights().PatientNotifications, APatientPK);
    if (form.UncompletedCount() > 0 && AShow) ShowModal(form);
    return form.HoldCount();
}

int TfmPatientNotifications::UncompletedCount() const
{
    // Counted over the rows without moving the list's current row.
    const int completed = cdsRecords->FieldByName("COMPLETED").Index();
    int count = 0;
    for (int row = 0; row < cdsRecords->RecordCount(); ++row)
        if (!cdsRecords->RowValue(row, completed).isValid()) ++count;
    return count;
}

bool TfmPatientNotifications::HasRow() { return cdsRecords->Active() && !cdsRecords->IsEmpty(); }

bool TfmPatientNotifications::AuthorAllowed()
{
    return MayChangeNotification(HasRow() ? cdsRecords->FieldByName("ADDEDBY").AsString() : QString());
}

void TfmPatientNotifications::NewRecord()
{
    TfmPatientNotificationDetail dlg(this, -1, false, FPatientPK);
    if (ShowModal(dlg) != mrOk) return;
    cdsRecords->Refresh();
    cdsRecords->Locate("PATNOTIFYPK", dlg.NewRecordPK());
}

void TfmPatientNotifications::EditRecord()
{
    if (!HasRow()) {
        MessageDlg(MustSelectNotificationText, mtError, mbOK, this);
        return;
    }
    if (!AuthorAllowed()) return;
    TfmPatientNotificationDetail dlg(this, cdsRecords->FieldByName("PATNOTIFYPK").AsInteger(), !CanModify(), FPatientPK);
    if (ShowModal(dlg) == mrOk) cdsRecords->Refresh();
}

void TfmPatientNotifications::DeleteRecord() { DismissNotification(*cdsRecords); }

void TfmPatientNotifications::btnCompletedClick()
{
    if (!HasRow() || !cdsRecords->FieldByName("COMPLETED").IsNull()) return;
    if (UserRights().CompleteNotitification != 2) {
        ShowPermissionDenied(this);
        return;
    }
    cdsRecords->Edit();
    cdsRecords->FieldByName("COMPLETEDBY").SetAsString(CurrentUserName);
    cdsRecords->FieldByName("COMPLETED").SetAsDateTime(Date());
    ApplyChanges(*cdsRecords);
    cdsRecords->Refresh();
}
