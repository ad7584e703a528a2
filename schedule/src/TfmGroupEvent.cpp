#include "TfmGroupEvent.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "PatientSummary.h"
#include "ScheduleRoutines.h"
#include "ScheduleWindows.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TScheduleReports.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "PendingEdits.h"

#include <QCompleter>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmGroupEvent::TfmGroupEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK,
                             int ALocationPK)
    : TfmCustomEvent(AOwner, AStartTime, AAppointmentPK, AProviderPK, "Group Event", "10 Hours", ALocationPK)
{
    setObjectName("fmGroupEvent");
    TSQLConnection *conn = MainConnection;
    cdsMembers = new TClientDataSet(conn, this);
    cdsMembers->SetCommandText(
        "SELECT APPOINTMENTGROUP.APPOINTMENTGROUPPK, APPOINTMENTGROUP.APPOINTMENTPK, APPOINTMENTGROUP.PATIENTPK, "
        "APPOINTMENTGROUP.NOSHOW, APPOINTMENTGROUP.CONFIRMED, APPOINTMENTGROUP.CONFIRMDATE, "
        "APPOINTMENTGROUP.CONFIRMLETTERDATE, APPOINTMENTGROUP.CANCELLED, APPOINTMENTGROUP.CANCELDATE, "
        "APPOINTMENTGROUP.SERVICEGROUPPK, PATIENT.LNAME, PATIENT.FNAME, PATIENT.PHONEHM, PATIENT.PHONEMBL, "
        "PATIENT.PHONEWK, PATIENT.CALLWK, PATIENT.COMMENTS, SERVICEGROUP.CODE SVGCODE, SERVICEGROUP.DESCRIPT SVGDESCRIPT, "
        "SERVICEGROUP.CASH FROM APPOINTMENTGROUP INNER JOIN PATIENT ON PATIENT.PATIENTPK = APPOINTMENTGROUP.PATIENTPK "
        "LEFT JOIN SERVICEGROUP ON SERVICEGROUP.SERVICEGROUPPK = APPOINTMENTGROUP.SERVICEGROUPPK "
        "WHERE APPOINTMENTGROUP.APPOINTMENTPK = :PK AND APPOINTMENTGROUP.CANCELLED IS NULL ORDER BY PATIENT.LNAME");
    cdsMembers->SetUpdateTableName("APPOINTMENTGROUP");
    cdsMembers->SetKeyFields("APPOINTMENTGROUPPK");
    DeclareColumns(*cdsMembers, {{"PATNAME", "Patient", ftString, 110, true}});
    cdsMembers->OnCalcFields = [](TClientDataSet &ds) {
        const QString name = ds.FieldByName("LNAME").AsString().trimmed() + ", " + ds.FieldByName("FNAME").AsString().trimmed();
        ds.FieldByName("PATNAME").SetAsString(ds.FieldByName("COMMENTS").IsNull() ? name : "(N)" + name);
    };
    cdsPatient = new TClientDataSet(conn, this);
    cdsPatient->SetCommandText("SELECT PATIENTPK, PATIENTID, LNAME, FNAME, SSN, DOB, PHONEHM, PHONEWK, PHONEMBL, "
                               "COLLECTIONS, GENDER, ADD1, ADD2, CITY, STATE, POSTCODE, COMMENTS FROM PATIENT WHERE "
                               "PATIENTPK = :PK");

    grdMembers = new TDBGrid(gbMiddle);
    grdMembers->setObjectName("grdMembers");
    btnNew = DialogButton("&New", gbMiddle);
    btnEdit = DialogButton("&Edit", gbMiddle);
    btnCancelMember = DialogButton("Cancel", gbMiddle);
    btnSignInSheet = new QToolButton(gbMiddle);
    btnSignInSheet->setText("Sign In Sheet");
    btnSignInSheet->setPopupMode(QToolButton::InstantPopup);
    auto *signIn = new QMenu(btnSignInSheet);
    miSignInPrint = signIn->addAction("Print");
    miSignInEdit = signIn->addAction("Edit");
    btnSignInSheet->setMenu(signIn);
    lblGroupSize = new QLabel("Group Size: ", gbMiddle);
    vgPatient = new QTreeWidget(gbMiddle);
    BuildPatientSummary(vgPatient, PatientSummaryGroups(false), FSummaryItems);
    auto *buttons = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnEdit, btnCancelMember, btnSignInSheet, lblGroupSize})
        buttons->addWidget(w);
    buttons->addStretch();
    auto *middle = new QHBoxLayout(gbMiddle);
    middle->addWidget(grdMembers, 3);
    middle->addLayout(buttons);
    middle->addWidget(vgPatient, 2);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnCancelMember, [this] { btnCancelMemberClick(); });
    connect(miSignInPrint, &QAction::triggered, this, [this] { RunGuarded([this] { PrintSignInSheet(false); }); });
    connect(miSignInEdit, &QAction::triggered, this, [this] { RunGuarded([this] { PrintSignInSheet(true); }); });
    connect(cdsMembers, &TClientDataSet::CurrentChanged, this, [this] { RunGuarded([this] { MemberFocusChanged(); }); });
    resize(1000, 620);

    btnSignInSheet->setVisible(QFileInfo::exists(TScheduleReports::LibraryPath()));
    FormCreate();
    if (ReadOnly())
        for (QPushButton *b : {btnNew, btnEdit, btnCancelMember}) b->setEnabled(false);
    TrackEdits({cdsMembers});
}

TfmGroupEvent::~TfmGroupEvent() = default;

void TfmGroupEvent::LoadEventDetails()
{
    cdsMembers->Close();
    cdsMembers->ParamByName("PK").SetAsInteger(FAppointmentPK);
    cdsMembers->Open();
    for (const char *name : {"LNAME", "FNAME", "PHONEHM", "PHONEMBL", "PHONEWK", "CALLWK", "COMMENTS", "SVGCODE",
                             "SVGDESCRIPT", "CASH"})
        cdsMembers->FieldByName(name).InUpdate = false;
    ShowColumns(*cdsMembers, {{"PATNAME", "Patient"},
                              {"CONFIRMED", "Confirmed"},
                              {"CONFIRMDATE", "Conf Date"},
                              {"CONFIRMLETTERDATE", "Letter"},
                              {"SVGCODE", "Type"},
                              {"NOSHOW", "No Show"}});
    grdMembers->SetDataSet(cdsMembers);
    grdMembers->SetCheckColumn(grdMembers->ColumnOf("NOSHOW"), "T", "F");
    cdsMembers->First();
    MemberFocusChanged();
}

void TfmGroupEvent::MemberFocusChanged()
{
    const int patient = cdsMembers->Active() && !cdsMembers->IsEmpty() && !cdsMembers->FieldByName("PATIENTPK").IsNull()
                            ? cdsMembers->FieldByName("PATIENTPK").AsInteger()
                            : -1;
    cdsPatient->Close();
    cdsPatient->ParamByName("PK").SetAsInteger(patient);
    cdsPatient->Open();
    FSummary = ReadPatientSummary(*cdsPatient, *MainConnection, true);
    ShowPatientSummary(FSummaryItems, FSummary);
}

int TfmGroupEvent::StoredAppointmentPK() const
{
    return FAppointmentPK > 0 && cdsEvent->UpdateStatus() != usInserted ? FAppointmentPK : -1;
}

void TfmGroupEvent::ApplyMembersNow()
{
    cdsMembers->CheckBrowseMode();
    if (cdsMembers->ChangeCount() == 0 || StoredAppointmentPK() < 0) return;
    if (cdsMembers->FieldByName("APPOINTMENTGROUPPK").IsNull()) {
        cdsMembers->Edit();
        cdsMembers->FieldByName("APPOINTMENTGROUPPK").SetAsInteger(TNextPK::GetNextAppointmentGroupPK());
        cdsMembers->Post();
    }
    ApplyOrRaise(*cdsMembers);
    cdsMembers->CheckBrowseMode();
}

void TfmGroupEvent::ShowGroupSize() { lblGroupSize->setText("Group Size: " + QString::number(cdsMembers->RecordCount())); }

void TfmGroupEvent::btnNewClick()
{
    if (dmMain->MySecurity.SchedulerEvent < 2) return;
    int patient = -1;
    if (!ChooseSchedulablePatient(patient, this)) return;
    TfmGroupAppointmentDetail detail(this, true, patient, StoredAppointmentPK(), cdsMembers);
    ShowModal(detail);
    ApplyMembersNow();
    ShowGroupSize();
}

void TfmGroupEvent::btnEditClick()
{
    if (dmMain->MySecurity.SchedulerEvent < 2 || cdsMembers->IsEmpty()) return;
    TfmGroupAppointmentDetail detail(this, false, cdsMembers->FieldByName("PATIENTPK").AsInteger(), StoredAppointmentPK(),
                                     cdsMembers);
    ShowModal(detail);
    ApplyMembersNow();
}

void TfmGroupEvent::btnCancelMemberClick()
{
    if (dmMain->MySecurity.SchedulerEvent < 2 || cdsMembers->IsEmpty()) return;
    cdsMembers->CheckBrowseMode();
    if (cdsMembers->FieldByName("APPOINTMENTGROUPPK").IsNull() || cdsMembers->UpdateStatus() == usInserted) {
        cdsMembers->Delete();
    } else {
        QString reason;
        if (ScheduleWindows().AskCancellationReason(reason) && !reason.isEmpty()) {
            try {
                MainConnection->ExecSQL("UPDATE APPOINTMENTGROUP SET CANCELLED = :R, CANCELDATE = :D WHERE "
                                        "APPOINTMENTGROUPPK = :PK",
                                        {{"R", reason},
                                         {"D", DateTimeValue(Now())},
                                         {"PK", cdsMembers->FieldByName("APPOINTMENTGROUPPK").AsInteger()}});
            } catch (const EDatabaseError &) {
                MessageDlg("This record is in use by the database or has been deleted by another user and cannot be "
                           "deleted.",
                           mtError, mbOK, this);
            }
        }
        // Read again, so the cancelled member leaves the list.
        ApplyMembersNow();
        cdsMembers->Refresh();
    }
    MemberFocusChanged();
    ShowGroupSize();
}

void TfmGroupEvent::PrintSignInSheet(bool ACanEdit)
{
    const int appointment = cdsEvent->FieldByName("APPOINTMENTPK").AsInteger();
    void *const window = static_cast<QWidget *>(this);
    TScheduleReports::RunReport([=](TScheduleReports &r) { r.PrintSignInSheet(window, appointment, ACanEdit); });
}

void TfmGroupEvent::SaveEventDetails()
{
    cdsMembers->First();
    cdsEvent->FieldByName("CAPTION").SetAsString(cdsMembers->IsEmpty() ? QString()
                                                                      : cdsMembers->FieldByName("SVGDESCRIPT").AsString());
    cdsEvent->FieldByName("RELATEDPATIENT").SetAsString("T");
    cdsEvent->FieldByName("GRP").SetAsString("T");
}

bool TfmGroupEvent::SaveEvent()
{
    if (!ValidateEvent()) return false;
    StoreEventFields();
    cdsMembers->CheckBrowseMode();
    if (cdsPatient->IsEmpty()) {
        MessageDlg("You must enter a patient.", mtInformation, mbOK, this);
        return false;
    }
    SaveEventDetails();
    FEventPK = cdsEvent->FieldByName("APPOINTMENTPK").AsInteger();
    // Keys first: the key service has a connection of its own.
    cdsMembers->DisableControls();
    for (cdsMembers->First(); !cdsMembers->Eof(); cdsMembers->Next()) {
        if (!cdsMembers->FieldByName("APPOINTMENTPK").IsNull()) continue;
        cdsMembers->Edit();
        if (cdsMembers->FieldByName("APPOINTMENTGROUPPK").IsNull())
            cdsMembers->FieldByName("APPOINTMENTGROUPPK").SetAsInteger(TNextPK::GetNextAppointmentGroupPK());
        cdsMembers->FieldByName("APPOINTMENTPK").SetAsInteger(FEventPK);
        cdsMembers->Post();
    }
    cdsMembers->First();
    cdsMembers->EnableControls();
    cdsEvent->Post();
    try {
        TDBTransaction transaction(*MainConnection);
        for (TClientDataSet *ds : {cdsEvent, cdsMembers})
            if (ds->ChangeCount() > 0 && ds->ApplyUpdates(0) != 0) throw EDatabaseError(ds->ApplyErrors().front().Message);
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        ShowSaveError(e.Message());
        return false;
    }
    return true;
}

bool TfmGroupEvent::CancelEvent() { return AskCancelUpdates({cdsMembers}); }

// ---------------------------------------------------------------- the member detail

TfmGroupAppointmentDetail::TfmGroupAppointmentDetail(QWidget *AOwner, bool ACreateNew, int APatientPK,
                                                     int AAppointmentPK, TClientDataSet *ACDS)
    : QDialog(AOwner), FAppointmentPK(AAppointmentPK), FPatientPK(APatientPK), FCDS(ACDS), FCreateNew(ACreateNew)
{
    setObjectName("fmGroupAppointmentDetail");
    ApplyDesignedFont(this);
    cdsVisitTypes = new TClientDataSet(MainConnection, this);
    cdsVisitTypes->SetCommandText("SELECT SERVICEGROUPPK, CODE, DESCRIPT FROM SERVICEGROUP ORDER BY CODE");
    cdsVisitTypes->Open();
    auto *form = new QFormLayout;
    cbVisitType = new TDBLookupComboBox(this);
    cbVisitType->setObjectName("cbVisitType");
    cbVisitType->SetListSource(cdsVisitTypes, "SERVICEGROUPPK", "DESCRIPT");
    ebConfirmed = new TDBEdit(this);
    ebConfirmed->setCompleter(new QCompleter({"Phone", "Fax", "Voicemail", "Email", "Mail", "In Person"}, ebConfirmed));
    deConfirmDate = new TDBDateEdit(this);
    deLetterSent = new TDBDateEdit(this);
    ckNoShow = new TDBCheckBox("No Show", this);
    form->addRow("Visit Type", cbVisitType);
    form->addRow("Confirmed", ebConfirmed);
    form->addRow("Confirmed Date", deConfirmDate);
    form->addRow("Letter Sent", deLetterSent);
    form->addRow(QString(), ckNoShow);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnCancel, [this] { btnCancelClick(); });

    TClientDataSet &m = *FCDS;
    if (FCreateNew) {
        m.Append();
        m.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        if (FAppointmentPK > 0) m.FieldByName("APPOINTMENTPK").SetAsInteger(FAppointmentPK);
        m.FieldByName("NOSHOW").SetAsString("F");
    } else {
        m.Edit();
    }
    TSQLQuery patient(*MainConnection);
    patient.SetSQL("SELECT LNAME, FNAME, PHONEHM, PHONEWK, PHONEMBL, CALLWK FROM PATIENT WHERE PATIENTPK = :PK");
    patient.ParamByName("PK").SetAsInteger(FPatientPK);
    patient.Open();
    setWindowTitle("Appointment Detail - " + patient.FieldByName("LNAME").AsString().trimmed() + ", "
                   + patient.FieldByName("FNAME").AsString().trimmed());
    if (FCreateNew && !patient.Eof())
        for (const char *name : {"LNAME", "FNAME", "PHONEHM", "PHONEWK", "PHONEMBL", "CALLWK"})
            m.FieldByName(name).SetAsString(patient.FieldByName(name).AsString().trimmed());
    cbVisitType->Bind(FCDS, "SERVICEGROUPPK");
    ebConfirmed->Bind(FCDS, "CONFIRMED");
    deConfirmDate->Bind(FCDS, "CONFIRMDATE");
    deLetterSent->Bind(FCDS, "CONFIRMLETTERDATE");
    ckNoShow->Bind(FCDS, "NOSHOW");
    ckNoShow->SetValues("T", "F");
}

TfmGroupAppointmentDetail::~TfmGroupAppointmentDetail() = default;

void TfmGroupAppointmentDetail::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    TClientDataSet &m = *FCDS;
    if (m.FieldByName("SERVICEGROUPPK").IsNull()) {
        MessageDlg("You must select a visit type.", mtError, mbOK, this);
        return;
    }
    if (FCreateNew) {
        const int type = m.FieldByName("SERVICEGROUPPK").AsInteger();
        for (const char *field : {"CODE", "DESCRIPT"})
            m.FieldByName(QString("SVG") + field).SetValue(cdsVisitTypes->Lookup("SERVICEGROUPPK", {TValue(type)}, field));
    }
    m.Post();
    done(mrOk);
}

void TfmGroupAppointmentDetail::btnCancelClick()
{
    if (FCDS->State() == dsEdit || FCDS->State() == dsInsert) FCDS->Cancel();
    done(mrCancel);
}

void TfmGroupAppointmentDetail::reject() { btnCancelClick(); }
