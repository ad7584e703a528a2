#include "TfmPatientEvent.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "NoteSpelling.h"
#include "FormRoutines.h"
#include "PatientSummary.h"
#include "SQLQuery.h"
#include "ScheduleRoutines.h"
#include "TDBRichEdit.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TfmLookUpCPT.h"
#include "TfmPatientEventPrint.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QToolButton *FindButton(QWidget *AParent)
{
    auto *b = new QToolButton(AParent);
    b->setText("...");
    return b;
}

// An edit with its find button on the right.
QWidget *WithButton(QWidget *AEdit, QToolButton *AButton)
{
    auto *box = new QWidget(AEdit->parentWidget());
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(AEdit, 1);
    row->addWidget(AButton);
    return box;
}

TDBLookupComboBox *FixedList(QWidget *AParent, const QStringList &AItems)
{
    auto *box = new TDBLookupComboBox(AParent);
    for (const QString &item : AItems) box->AddItem(item, item);
    return box;
}

} // namespace

TfmPatientEvent::TfmPatientEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK,
                                 int APatientPK, int AAdmissionPK, int ALocationPK)
    : TfmCustomEvent(AOwner, AStartTime, AAppointmentPK, AProviderPK, "Patient Event", "10 Hors", ALocationPK)
{
    setObjectName("fmPatientEvent");
    TSQLConnection *conn = MainConnection;
    cdsMember = new TClientDataSet(conn, this);
    cdsMember->SetCommandText("SELECT * FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :PK");
    cdsMember->SetUpdateTableName("APPOINTMENTGROUP");
    cdsMember->SetKeyFields("APPOINTMENTGROUPPK");
    cdsEncounter = new TClientDataSet(conn, this);
    cdsEncounter->SetCommandText("SELECT PATIENTENCOUNTERPK, PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, CONTACTMETHOD, "
                                 "ENCOUNTERNOTE, ADDEDBY, APPOINTMENTPK FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = :PK");
    cdsEncounter->SetUpdateTableName("PATIENTENCOUNTER");
    cdsEncounter->SetKeyFields("PATIENTENCOUNTERPK");
    cdsServiceGroups = new TClientDataSet(conn, this);
    cdsServiceGroups->SetCommandText("SELECT SERVICEGROUPPK, CODE, DESCRIPT, CASH FROM SERVICEGROUP ORDER BY CODE");
    cdsAnesthesiologists = new TClientDataSet(conn, this);
    cdsAnesthesiologists->SetCommandText("SELECT ANESTHESIOLOGISTPK, CODE, LNAME, FNAME FROM ANESTHESIOLOGIST WHERE "
                                         "ANESTHESIOLOGIST.DELETED <> 'T' ORDER BY LNAME");
    cdsAnesthesiologists->AddCalcField("Name", ftString, 102);
    cdsAnesthesiologists->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("Name").SetAsString(
            FormatPersonName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };
    cdsPatient = new TClientDataSet(conn, this);
    cdsPatient->SetCommandText("SELECT PATIENTPK, PATIENTID, LNAME, FNAME, SSN, DOB, PHONEHM, PHONEWK, PHONEMBL, "
                               "COLLECTIONS, GENDER, ADD1, ADD2, CITY, STATE, POSTCODE FROM PATIENT WHERE PATIENTPK = :PK");

    // The middle group: the member's entries on the left, the patient summary on the right.
    auto *entries = new QWidget(gbMiddle);
    auto *form = new QFormLayout(entries);
    ebPatient = new QLineEdit(entries);
    ebPatient->setObjectName("ebPatient");
    btnFindPatient = FindButton(entries);
    cbAppointmentType = new TDBLookupComboBox(entries);
    cbConfirmed = FixedList(entries, {"Phone", "Fax", "Voicemail", "Email", "Mail", "In Person"});
    deConfirmDate = new TDBDateEdit(entries);
    deLetterSent = new TDBDateEdit(entries);
    cbAnesthesiologist = new TDBLookupComboBox(entries);
    cbAnesthesiaType = FixedList(entries, {"MAC", "Local", "General", "IV Sedation", "Spinal", "Other"});
    cbPostSurgery = FixedList(entries, {"OP", "Inpatient", "23 Hr", "Other"});
    ebProcedure = new TDBEdit(entries);
    btnFindProcedure = FindButton(entries);
    form->addRow("Patient", WithButton(ebPatient, btnFindPatient));
    form->addRow("Appointment Type", cbAppointmentType);
    form->addRow("Confirmed", cbConfirmed);
    form->addRow("Confirmed Date", deConfirmDate);
    form->addRow("Letter Sent", deLetterSent);
    form->addRow("Anesthesiologist", cbAnesthesiologist);
    form->addRow("Anesthesia Type", cbAnesthesiaType);
    form->addRow("Post Surgery", cbPostSurgery);
    form->addRow("Procedure", WithButton(ebProcedure, btnFindProcedure));
    vgPatient = new QTreeWidget(gbMiddle);
    vgPatient->setObjectName("vgPatient");
    BuildPatientSummary(vgPatient, PatientSummaryGroups(false), FSummaryItems);
    auto *middle = new QHBoxLayout(gbMiddle);
    middle->addWidget(entries, 3);
    middle->addWidget(vgPatient, 2);
    // The message memo edits the encounter note.
    mmNote = new TDBRichEdit(gbBottom);
    mmNote->setObjectName("mmMessage");
    delete gbBottom->layout()->replaceWidget(mmMessage, mmNote);
    delete mmMessage;
    mmMessage = mmNote;
    Spelling = AttachNoteSpelling(mmNote);
    btnPrint = DialogButton("&Print", this);
    if (auto *buttons = qobject_cast<QBoxLayout *>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->insertWidget(0, btnPrint);
    tmNotifications = new QTimer(this);
    tmNotifications->setSingleShot(true);
    tmNotifications->setInterval(2000);
    connect(tmNotifications, &QTimer::timeout, this, [this] { RunGuarded([this] { tmNotificationsTimer(); }); });
    connect(btnFindPatient, &QToolButton::clicked, this, [this] { RunGuarded([this] { ChoosePatient(); }); });
    connect(btnFindProcedure, &QToolButton::clicked, this, [this] { RunGuarded([this] { ChooseProcedure(); }); });
    ConnectGuarded(btnPrint, [this] {
        PrintAppointment(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    });
    resize(980, 640);

    cdsServiceGroups->Open();
    FormCreate();
    if (APatientPK > 0) FPatientPK = APatientPK;
    if (AAdmissionPK > 0) FAdmissionPK = AAdmissionPK;
    cdsAnesthesiologists->Open();
    cbAppointmentType->SetListSource(cdsServiceGroups, "SERVICEGROUPPK", "DESCRIPT");
    cbAnesthesiologist->SetListSource(cdsAnesthesiologists, "ANESTHESIOLOGISTPK", "Name");
    cbAppointmentType->Bind(cdsMember, "SERVICEGROUPPK");
    cbConfirmed->Bind(cdsMember, "CONFIRMED");
    deConfirmDate->Bind(cdsMember, "CONFIRMDATE");
    deLetterSent->Bind(cdsMember, "CONFIRMLETTERDATE");
    cbAnesthesiologist->Bind(cdsMember, "ANESTHESIOLOGISTPK");
    cbAnesthesiaType->Bind(cdsEvent, "ANESTHESIATYPE");
    cbPostSurgery->Bind(cdsEvent, "POSTSURGERY");
    ebProcedure->Bind(cdsEvent, "PROCDESC");
    OpenEncounter();
    FDirty = false;
    if (FPatientPK > 0) ShowPatient(FPatientPK);
    // A new appointment for an admission starts at the admission's time.
    if (AAppointmentPK < 0 && FAdmissionPK > 0) {
        TSQLQuery q(*conn);
        q.SetSQL("SELECT ADMISSIONPK, ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = :PK");
        q.ParamByName("PK").SetAsInteger(FAdmissionPK);
        q.Open();
        if (!q.Eof() && !q.FieldByName("ADMITDATE").IsNull()) {
            FAdmitDate = q.FieldByName("ADMITDATE").AsDateTime();
            deDate->setDate(ToQDate(FAdmitDate));
            teStart->setTime(ToQTime(FAdmitDate));
        }
    }
    ebPatient->setReadOnly(true);
    if (ReadOnly()) {
        ShowReadOnly(this);
        btnFindPatient->setEnabled(false);
        btnFindProcedure->setEnabled(false);
    }
    TrackEdits({cdsMember, cdsEncounter});
}

TfmPatientEvent::~TfmPatientEvent() = default;

void TfmPatientEvent::LoadEventDetails()
{
    cdsMember->Close();
    cdsMember->ParamByName("PK").SetAsInteger(FAppointmentPK);
    cdsMember->Open();
    if (dmMain->MySecurity.SchedulerEvent <= 1) {
        if (!cdsMember->IsEmpty()) FPatientPK = cdsMember->FieldByName("PATIENTPK").AsInteger();
        return;
    }
    if (cdsMember->IsEmpty()) {
        cdsMember->Append();
        FAdmissionCount = -1;
        return;
    }
    cdsMember->First();
    FPatientPK = cdsMember->FieldByName("PATIENTPK").AsInteger();
    // The appointment's admission is the one it is tied to; an untied one keeps no admission until the user
    // chooses one when the appointment moves.
    const TField &tie = cdsMember->FieldByName("ADMISSIONPK");
    FAdmissionPK = tie.IsNull() ? 0 : tie.AsInteger();
    bool tied = false;
    FAdmissionCount = int(dmSchedule
                              ->AdmissionsOfAppointment(FAppointmentPK, FPatientPK,
                                                        cdsEvent->FieldByName("APPOINTMENTTIME").AsDateTime(), tied)
                              .size());
    cdsMember->Edit();
}

void TfmPatientEvent::OpenEncounter()
{
    const QString message = cdsEvent->FieldByName("APPTMESSAGE").AsString().trimmed();
    if (FAppointmentPK > 0 && !message.isEmpty() && !cdsMember->IsEmpty())
        dmSchedule->NewEncounter(cdsMember->FieldByName("PATIENTPK").AsInteger(), FAppointmentPK, CurrentUserName, message);
    cdsEncounter->Close();
    cdsEncounter->ParamByName("PK").SetAsInteger(FAppointmentPK);
    cdsEncounter->Open();
    if (ReadOnly()) {
        mmNote->Bind(cdsEncounter, "ENCOUNTERNOTE");
        return;
    }
    if (!cdsEncounter->IsEmpty()) {
        cdsEncounter->First();
        cdsEncounter->Edit();
    } else {
        cdsEncounter->Append();
        if (FPatientPK > 0) cdsEncounter->FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        cdsEncounter->FieldByName("ADDEDBY").SetAsString(CurrentUserName);
        cdsEncounter->FieldByName("ENCOUNTERTYPEPK").SetAsInteger(dmSchedule->DefaultEncounterType());
        cdsEncounter->FieldByName("CONTACTMETHOD").SetAsInteger(dmSchedule->DefaultContactMethod());
    }
    mmNote->Bind(cdsEncounter, "ENCOUNTERNOTE");
    const int note = cdsEncounter->FieldByName("ENCOUNTERNOTE").Index();
    connect(cdsEncounter, &TClientDataSet::FieldChanged, this, [this, note](int field) {
        if (field == note) FDirty = true;
    });
}

void TfmPatientEvent::ShowPatient(int APatientPK)
{
    FDataSetCreated = true;
    cdsPatient->Close();
    cdsPatient->ParamByName("PK").SetAsInteger(APatientPK);
    cdsPatient->Open();
    if (cdsPatient->IsEmpty()) return;
    ebPatient->setText(FormatPersonName(cdsPatient->FieldByName("LNAME").AsString(), cdsPatient->FieldByName("FNAME").AsString(),
                                        QString()));
    FPatientPK = APatientPK;
    FSummary = ReadPatientSummary(*cdsPatient, *MainConnection, false);
    ShowPatientSummary(FSummaryItems, FSummary);
    tmNotifications->start();
}

void TfmPatientEvent::tmNotificationsTimer()
{
    tmNotifications->stop();
    ShowUncompletedNotifications(FPatientPK);
}

void TfmPatientEvent::ChoosePatient()
{
    if (dmMain->MySecurity.SchedulerEvent < 2) return;
    int patient = -1;
    if (!ChooseSchedulablePatient(patient, this)) return;
    // Another patient's appointment cannot keep the admission of the one before.
    if (patient != FPatientPK) FAdmissionPK = 0;
    ShowPatient(patient);
    FEdited = true;
}

void TfmPatientEvent::ChooseProcedure()
{
    TfmLookUpCPT lookUp(this, 0);
    if (ShowModal(lookUp) != mrOk) return;
    EditEvent();
    cdsEvent->FieldByName("PROCDESC").SetAsString(lookUp.Description().left(255));
}

void TfmPatientEvent::SaveEventDetails()
{
    if (FPatientPK <= 0 || cdsPatient->IsEmpty()) return;
    const QVariant type = cdsMember->FieldByName("SERVICEGROUPPK").Value();
    QString caption = cdsPatient->FieldByName("LNAME").AsString().trimmed() + ", "
                      + cdsPatient->FieldByName("FNAME").AsString().trimmed() + " - ";
    if (type.isValid() && cdsServiceGroups->Locate("SERVICEGROUPPK", TValue(type.toInt()))) {
        caption += cdsServiceGroups->FieldByName("DESCRIPT").AsString().trimmed();
        if (cdsServiceGroups->FieldByName("CASH").AsString() == "T") caption = "*" + caption;
    }
    const TField &anesthesiologist = cdsMember->FieldByName("ANESTHESIOLOGISTPK");
    if (!anesthesiologist.IsNull()) {
        const QVariant provider =
            cdsProviders->Lookup("PROVIDERPK", {TValue(cdsEvent->FieldByName("PROVIDERPK").AsInteger())}, "LASTORGNAME");
        const QVariant last =
            cdsAnesthesiologists->Lookup("ANESTHESIOLOGISTPK", {TValue(anesthesiologist.AsInteger())}, "LNAME");
        caption += "\r\n" + provider.toString() + "/" + last.toString() + "\r\n";
    }
    cdsEvent->FieldByName("CAPTION").SetAsString(caption.left(254));
    cdsEvent->FieldByName("RELATEDPATIENT").SetAsString("T");
    cdsEvent->FieldByName("GRP").SetAsString("F");
}

bool TfmPatientEvent::SaveEvent()
{
    // The start before this save; a refused save wrote nothing, so the next one compares with the same.
    const TDateTime formerStart = FStoredStart;
    if (!ValidateEvent()) return false;
    StoreEventFields();
    if (FPatientPK <= 0 || cdsPatient->IsEmpty()) {
        MessageDlg("You must select a Patient.", mtInformation, mbOK, this);
        return false;
    }
    if (cdsMember->State() == dsBrowse) cdsMember->Edit();
    if (cdsMember->FieldByName("SERVICEGROUPPK").IsNull()) {
        MessageDlg("You must select an Appointment Type.", mtInformation, mbOK, this);
        return false;
    }
    const TDateTime newStart = cdsEvent->FieldByName("APPOINTMENTTIME").AsDateTime();
    // Asked before anything is written: the answer is written with the appointment, or not at all. A tied
    // appointment carries its own admission along; an untied one the admission the user chooses, which then
    // becomes its tie.
    int follows = -1;
    if (newStart != formerStart) {
        std::vector<TPendingAdmission> admissions;
        if (FAdmissionPK > 0) {
            if (const auto own = dmSchedule->PendingAdmission(FAdmissionPK)) admissions.push_back(*own);
        } else if (FAppointmentPK > 0) {
            admissions = dmSchedule->UntiedPendingAdmissions(FPatientPK, formerStart, FAppointmentPK);
        }
        follows = AskPendingAdmission(admissions, "Update Admission with New Date?", this);
    }
    const int tie = follows > 0 ? follows : FAdmissionPK;
    TField &tieField = cdsMember->FieldByName("ADMISSIONPK");
    if (tie > 0) tieField.SetAsInteger(tie);
    else if (!tieField.IsNull() && tieField.AsInteger() > 0) tieField.Clear();   // a choice of a refused save
    SaveEventDetails();
    FEventPK = cdsEvent->FieldByName("APPOINTMENTPK").AsInteger();
    TClientDataSet &m = *cdsMember;
    m.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
    m.FieldByName("APPOINTMENTPK").SetAsInteger(FEventPK);
    if (m.FieldByName("APPOINTMENTGROUPPK").IsNull())
        m.FieldByName("APPOINTMENTGROUPPK").SetAsInteger(TNextPK::GetNextAppointmentGroupPK());
    m.Post();
    TClientDataSet &n = *cdsEncounter;
    if (n.State() == dsBrowse) n.Edit();
    n.FieldByName("APPOINTMENTPK").SetAsInteger(FEventPK);
    n.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
    if (FDirty || n.FieldByName("ENCOUNTERDATE").IsNull()) {
        n.FieldByName("ENCOUNTERDATE").SetAsDateTime(Date());
        n.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
    }
    n.Post();
    cdsEvent->Post();
    TClientDataSet *refused = nullptr;
    try {
        TDBTransaction transaction(*MainConnection);
        for (TClientDataSet *ds : {cdsEvent, cdsMember, cdsEncounter}) {
            if (ds->ApplyUpdates(0) != 0) {
                refused = ds;
                throw EDatabaseError(ds->ApplyErrors().front().Message);
            }
            if (ds == cdsEvent && follows > 0) dmSchedule->UpdateAdmission(follows, newStart);
        }
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        m.Edit();
        n.Edit();
        if ((refused && RefusedAsChanged(*refused)) || dynamic_cast<const ERecordChanged *>(&e)) {
            if (OfferReload(e.Message(), {cdsMember, cdsEncounter})) {
                FDirty = false;
                if (FPatientPK > 0) ShowPatient(FPatientPK);
            }
        } else {
            ShowSaveError(e.Message());
        }
        return false;
    }
    FStoredStart = newStart;
    if (tie > 0) FAdmissionPK = tie;
    FDirty = false;
    return true;
}

bool TfmPatientEvent::CancelEvent() { return AskCancelUpdates(); }

void TfmPatientEvent::PrintAppointment(bool ADesign)
{
    const TDateTime when = cdsEvent->FieldByName("APPOINTMENTTIME").AsDateTime();
    int admission = FAdmissionPK > 0 ? FAdmissionPK : -1;
    TDateTime admitDate = 0;
    if (admission < 0 && dmSchedule->HasAdmissions(FPatientPK, when, admission, admitDate) == 0
        && dmSchedule->HasPendingAdmissions(FPatientPK, when, admission, admitDate) == 0
        && dmSchedule->HasOfficeAdmissions(FPatientPK, when, admission, admitDate) == 0)
        admission = 0;
    TfmPatientEventPrint print(this, FAppointmentPK, admission);
    PrintOrDesign(print, ADesign);
}
