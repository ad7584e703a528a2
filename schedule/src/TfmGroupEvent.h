#pragma once
// "Group Event": one appointment (RELATEDPATIENT "T", GRP "T") shared by several patients, each a member row of
// APPOINTMENTGROUP with his own visit type, confirmation and no-show mark; the summary of the member in focus;
// the group's sign-in sheet through the outside report library (shown only when the library is there).
//
//   TfmGroupEvent editor(nullptr, start, -1, providerPK);   // or (start, appointmentPK, -1)
//   if (ShowModal(editor) == mrOk) view->ReloadEvents();
//
// Members of a new appointment stay in the window until OK, which writes the appointment and its members in one
// transaction; for a stored appointment every New, Edit and member cancellation is written at once.
//
// TfmGroupAppointmentDetail ("Appointment Detail") edits one member in the editor's member list:
//
//   TfmGroupAppointmentDetail detail(this, true, patientPK, appointmentPK, editor.cdsMembers);   // a new member

#include "TfmCustomEvent.h"

#include <QMap>

class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;

class TfmGroupEvent : public TfmCustomEvent
{
    Q_OBJECT
public:
    TfmGroupEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK, int ALocationPK = -1);
    ~TfmGroupEvent() override;

    TClientDataSet *cdsMembers;   // members not cancelled, by last name; PATNAME "(N)" + name with comments
    TClientDataSet *cdsPatient;   // the patient of the member in focus
    TDBGrid *grdMembers;
    QPushButton *btnNew, *btnEdit, *btnCancelMember;
    QToolButton *btnSignInSheet;  // "Sign In Sheet": "Print", "Edit"
    QAction *miSignInPrint, *miSignInEdit;
    QLabel *lblGroupSize;
    QTreeWidget *vgPatient;

    QString SummaryValue(const QString &AField) const { return FSummary.value(AField); }

    void btnNewClick();
    void btnEditClick();
    // "Cancel": a member not stored yet leaves the list; a stored one is cancelled with the chosen reason.
    void btnCancelMemberClick();
    void PrintSignInSheet(bool ACanEdit);
    // The patient of the focused member in the summary.
    void MemberFocusChanged();

    void SaveEventDetails() override;
    void LoadEventDetails() override;
    bool SaveEvent() override;
    bool CancelEvent() override;

private:
    // The appointment's key once it is stored; -1 before.
    int StoredAppointmentPK() const;
    void ApplyMembersNow();
    void ShowGroupSize();
    QMap<QString, QString> FSummary;
    QMap<QString, QTreeWidgetItem *> FSummaryItems;
};

class TfmGroupAppointmentDetail : public QDialog
{
    Q_OBJECT
public:
    TfmGroupAppointmentDetail(QWidget *AOwner, bool ACreateNew, int APatientPK, int AAppointmentPK, TClientDataSet *ACDS);
    ~TfmGroupAppointmentDetail() override;

    TClientDataSet *cdsVisitTypes;
    TDBLookupComboBox *cbVisitType;
    TDBEdit *ebConfirmed;            // with the usual ways as suggestions; free text allowed
    TDBDateEdit *deConfirmDate, *deLetterSent;
    TDBCheckBox *ckNoShow;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    void reject() override;

private:
    int FAppointmentPK;
    int FPatientPK;
    TClientDataSet *FCDS;
    bool FCreateNew;
};
