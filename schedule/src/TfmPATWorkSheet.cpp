#include "TfmPATWorkSheet.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmDrugAlergyDetail.h"
#include "TfmMedicationDetail.h"
#include "TfmPATWorksheetPrint.h"
#include "PendingEdits.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const Section = "PATWorksheet";

// The worksheet flags a new worksheet starts with at 0 (the others stay empty).
const char *const ZeroFlags[] = {"TestChestXray", "TestEKG", "TestMRI", "TestUS", "TestUGI", "TestOTHER", "LabsCBC",
                                 "LabsBMP", "LabsPTINR", "LabsNA", "LabsOther", "LabsPerPatient", "LabsPerHosp",
                                 "ConsentPtNotified", "ConsentSchedNotified", "ConsentDocumented", "MedicalReviewed",
                                 "MedicalDocumented", "ClearancePtInformed", "ClearanceReceived", "ClearanceDocumented",
                                 "AdvDirYes", "AdvDirNo", "AdvDirMailed", "AdvDirRefused", "AdvDirToBringDOS",
                                 "AdvDirDocumented", "OrdersReceived", "OrdersDocumented", "AnesthesiaGeneral",
                                 "AnesthesiaLocal", "AnesthesiaMAC", "AnesthesiaOther", "HistoryPhysical"};

TDBCheckBox *Flag(const QString &ACaption, QWidget *AParent, TClientDataSet *ADataSet, const QString &AField)
{
    auto *box = new TDBCheckBox(ACaption, AParent);
    box->Bind(ADataSet, AField);
    box->SetValues("-1", "0");
    return box;
}

} // namespace

const char *const PATWorksheetFrom = "FROM PATWorksheet "
                                     "INNER JOIN ADMISSION ON ADMISSION.ADMISSIONPK = PATWorksheet.AdmissionPK "
                                     "LEFT JOIN SUBLOCATION ON SUBLOCATION.SUBLOCATIONPK = PATWorksheet.SubLocationPK "
                                     "INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
                                     "INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
                                     "INNER JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK";

QString PATAppointmentQuery(const QString &AColumns)
{
    return "SELECT " + AColumns
           + " FROM APPOINTMENT INNER JOIN APPOINTMENTGROUP ON APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK AND "
             "APPOINTMENTGROUP.PATIENTPK = :PATIENT INNER JOIN PATIENT ON PATIENT.PATIENTPK = APPOINTMENTGROUP.PATIENTPK "
             "INNER JOIN ANESTHESIOLOGIST ON ANESTHESIOLOGIST.ANESTHESIOLOGISTPK = APPOINTMENTGROUP.ANESTHESIOLOGISTPK "
             "WHERE APPOINTMENT.PROVIDERPK = :PROVIDER AND APPOINTMENT.APPOINTMENTTIME >= :FROMTIME AND "
             "APPOINTMENT.APPOINTMENTTIME < :TOTIME ORDER BY APPOINTMENT.APPOINTMENTTIME";
}

TfmPATWorkSheet::TfmPATWorkSheet(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setObjectName("fmPATWorkSheet");
    setWindowTitle("PAT Worksheet");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    TSQLConnection &conn = *MainConnection;
    const TDialect d(conn);

    cdsPATWorkSheet = new TClientDataSet(&conn, this);
    cdsPATWorkSheet->SetCommandText(
        "SELECT PATWorksheet.*, ADMISSION.ADMITDATE AdmitDate, ADMISSION.PATIENTPK PatientPK, PROVIDER.LASTORGNAME "
        "PhysicianLast, PROVIDER.FNAME PhysicianFirst, PATIENT.LNAME PatientLast, PATIENT.FNAME PatientFirst, "
        "ADMISSION.PRIMARYPROCNOTE ProcedureNote, CODESET.CODEID ProcedureCode, CODESET.SHORTDESC ProcedureDesc, "
        "SUBLOCATION.DESCRIPT OperatingRoom " + QString(PATWorksheetFrom) + " WHERE PATWorksheet.AdmissionPK = :PK");
    cdsPATWorkSheet->SetUpdateTableName("PATWorksheet");
    cdsPATWorkSheet->SetKeyFields("PATWorksheetPK");

    cdsAdmission = new TClientDataSet(&conn, this);
    cdsAdmission->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.PATIENTPK, PROVIDER.LASTORGNAME, PROVIDER.FNAME "
        "PHYSICIANFIRST, PATIENT.LNAME, PATIENT.FNAME, PATIENT.DOB, PATIENT.GENDER, PATIENT.INITIALWT, PATIENT.HEIGHT, "
        "ADMISSION.PRIMARYPROCNOTE, CODESET.CODEID, CODESET.SHORTDESC FROM ADMISSION "
        "INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK WHERE ADMISSION.ADMISSIONPK = :PK");
    cdsAdmission->SetUpdateTableName("PATIENT");
    cdsAdmission->SetKeyFields("PATIENTPK");
    for (const auto &[name, size] : {std::pair{"Time", 5}, {"DateOfService", 20}, {"PatientName", 102}, {"Physician", 102},
                                    {"MRN", 30}})
        cdsAdmission->AddCalcField(name, ftString, size);
    cdsAdmission->OnCalcFields = [](TClientDataSet &ds) {
        const TDateTime admit = ds.FieldByName("ADMITDATE").AsDateTime();
        ds.FieldByName("Time").SetAsString(FormatDateTime("hh:nn", admit));
        ds.FieldByName("DateOfService").SetAsString(FormatDateTime("ddddd", admit, LocaleFormatSettings()));
        ds.FieldByName("PatientName").SetAsString(ds.FieldByName("LNAME").AsString() + ", " + ds.FieldByName("FNAME").AsString());
        ds.FieldByName("Physician").SetAsString(ds.FieldByName("PHYSICIANFIRST").AsString() + " "
                                                + ds.FieldByName("LASTORGNAME").AsString());
        ds.FieldByName("MRN").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(), ds.FieldByName("FNAME").AsString(),
                                                           ds.FieldByName("ADMISSIONPK").AsInteger()));
    };

    cdsPendingAdmissions = new TClientDataSet(&conn, this);
    cdsPendingAdmissions->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.PATIENTPK, ADMISSION.PROVIDERPK, PATIENT.LNAME, "
        "PATIENT.FNAME, PROVIDER.LASTORGNAME, PROVIDER.FNAME PHYSICIANFIRST FROM ADMISSION "
        "INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
        "INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.RENDERINGPROVIDERPK "
        "INNER JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
        "WHERE ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE "
        "AND (ADMISSION.CANCELLED IS NULL OR ADMISSION.CANCELLED = 0) AND ADMISSION.CANCELDATE IS NULL "
        "AND (ADMISSION.POSTPONED IS NULL OR ADMISSION.POSTPONED = 0) AND ADMISSION.DISCHARGEDATE IS NULL "
        "ORDER BY ADMISSION.ADMITDATE, PROVIDER.LASTORGNAME, PROVIDER.FNAME, PATIENT.LNAME");
    DeclareColumns(*cdsPendingAdmissions, {{"AdmissionDate", "Admission Date", ftString, 20, true},
                                           {"Patient", "Patient", ftString, 102, true},
                                           {"Physician", "Physician", ftString, 102, true},
                                           {"AccNo", "Acc #", ftString, 30, true}});
    cdsPendingAdmissions->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("AdmissionDate").SetAsString(FormatDateTime("ddddd", ds.FieldByName("ADMITDATE").AsDateTime(), LocaleFormatSettings()));
        ds.FieldByName("Patient").SetAsString(ds.FieldByName("LNAME").AsString() + ", " + ds.FieldByName("FNAME").AsString());
        ds.FieldByName("Physician").SetAsString(ds.FieldByName("LASTORGNAME").AsString() + ", "
                                                + ds.FieldByName("PHYSICIANFIRST").AsString());
        ds.FieldByName("AccNo").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(), ds.FieldByName("FNAME").AsString(),
                                                             ds.FieldByName("ADMISSIONPK").AsInteger()));
    };

    cdsSubLocation = new TClientDataSet(&conn, this);
    cdsSubLocation->SetCommandText("SELECT SUBLOCATIONPK, CODE, DESCRIPT FROM SUBLOCATION WHERE OperatingRoom IS NOT NULL "
                                   "AND OperatingRoom <> 0 ORDER BY CODE");
    cdsAppointment = new TClientDataSet(&conn, this);
    cdsAppointment->SetCommandText(PATAppointmentQuery("APPOINTMENT.SUBLOCATIONPK, APPOINTMENT.ANESTHESIATYPE, "
                                                       "APPOINTMENT.POSTSURGERY, ANESTHESIOLOGIST.LNAME AnesthesiaLast, "
                                                       "ANESTHESIOLOGIST.FNAME AnesthesiaFirst"));

    // ---- the screen
    auto *pending = new QGroupBox("Pending Admissions", gbModal);
    deDate = new QDateEdit(pending);
    deDate->setCalendarPopup(true);
    btnFetch = DialogButton("Fetch", pending);
    btnPrint = DialogButton("&Print", pending);
    grdPending = new TDBGrid(pending);
    grdPending->setObjectName("grdPending");
    auto *pendingLayout = new QGridLayout(pending);
    pendingLayout->addWidget(deDate, 0, 0);
    pendingLayout->addWidget(btnFetch, 1, 0);
    pendingLayout->addWidget(btnPrint, 2, 0);
    pendingLayout->addWidget(grdPending, 0, 1, 4, 1);

    auto *worksheet = new QGroupBox("Worksheet", gbModal);
    auto *details = new QGroupBox("Admission Details", worksheet);
    auto *detailForm = new QFormLayout(details);
    for (QLabel **label : {&lblTime, &lblPatientName, &lblMRN, &lblDOB, &lblGender, &lblPhysician, &lblProcedureDesc,
                           &lblProcedureNote})
        *label = new QLabel(details);
    for (QLabel *label : {lblProcedureDesc, lblProcedureNote}) label->setWordWrap(true);
    detailForm->addRow("Time:", lblTime);
    detailForm->addRow("Patient Name:", lblPatientName);
    detailForm->addRow("Chart #:", lblMRN);
    detailForm->addRow("DOB:", lblDOB);
    detailForm->addRow("Gender:", lblGender);
    detailForm->addRow("Physician:", lblPhysician);
    detailForm->addRow("Principal Procedure And Note:", lblProcedureDesc);
    detailForm->addRow(QString(), lblProcedureNote);

    TClientDataSet *w = cdsPATWorkSheet;
    auto *operatingRoom = new QGroupBox("Operating Room", worksheet);
    cbOperatingRoom = new TDBLookupComboBox(operatingRoom);
    cbOperatingRoom->SetListSource(cdsSubLocation, "SUBLOCATIONPK", "CODE");
    cbOperatingRoom->Bind(w, "SubLocationPK");
    ckORInPatient = Flag("INPT", operatingRoom, w, "ORInPatient");
    ckOROutPatient = Flag("OP", operatingRoom, w, "OROutPatient");
    ckOR23Hour = Flag("23", operatingRoom, w, "OR23HourObservation");
    ckORLocal = Flag("Local", operatingRoom, w, "ORLocal");
    auto *orLayout = new QHBoxLayout(operatingRoom);
    for (QWidget *c : std::initializer_list<QWidget *>{cbOperatingRoom, ckORInPatient, ckOROutPatient, ckOR23Hour, ckORLocal})
        orLayout->addWidget(c);

    auto *tests = new QGroupBox("Tests", worksheet);
    ckChestXray = Flag("Chest X-ray", tests, w, "TestChestXray");
    ckEKG = Flag("EKG", tests, w, "TestEKG");
    ckMRI = Flag("Chest MRI", tests, w, "TestMRI");
    ckUS = Flag("U/S", tests, w, "TestUS");
    ckUGI = Flag("UGI", tests, w, "TestUGI");
    ckTestOther = Flag("Other", tests, w, "TestOTHER");
    auto *testLayout = new QGridLayout(tests);
    int i = 0;
    for (TDBCheckBox *c : {ckChestXray, ckEKG, ckMRI, ckUS, ckUGI, ckTestOther}) testLayout->addWidget(c, i / 3, i % 3), ++i;

    auto *anesthesia = new QGroupBox("Anesthesia", worksheet);
    ckGeneral = Flag("General", anesthesia, w, "AnesthesiaGeneral");
    ckLocal = Flag("Local", anesthesia, w, "AnesthesiaLocal");
    ckMAC = Flag("MAC", anesthesia, w, "AnesthesiaMAC");
    ckSpinal = Flag("Spinal", anesthesia, w, "AnesthesiaSpinal");
    ckAnesthesiaOther = Flag("Other", anesthesia, w, "AnesthesiaOther");
    ebAnesthesiaNote = new TDBEdit(anesthesia);
    ebAnesthesiaNote->Bind(w, "AnesthesiaNote");
    auto *anesthesiaLayout = new QGridLayout(anesthesia);
    i = 0;
    for (TDBCheckBox *c : {ckGeneral, ckLocal, ckMAC, ckSpinal, ckAnesthesiaOther}) anesthesiaLayout->addWidget(c, i / 3, i % 3), ++i;
    anesthesiaLayout->addWidget(ebAnesthesiaNote, 2, 0, 1, 3);

    auto *hp = new QGroupBox("H && P", worksheet);
    ckHistoryPhysical = Flag("Yes", hp, w, "HistoryPhysical");
    (new QVBoxLayout(hp))->addWidget(ckHistoryPhysical);
    auto *message = new QGroupBox("Appointment Message", worksheet);
    mmApptMessage = new TDBMemo(message);
    mmApptMessage->Bind(w, "ApptMessage");
    (new QVBoxLayout(message))->addWidget(mmApptMessage);

    auto *allergies = new QGroupBox("Allergies", worksheet);
    lbAllergies = new QListWidget(allergies);
    lbAllergies->setContextMenuPolicy(Qt::ActionsContextMenu);
    ppmiAdd = new QAction("Add", lbAllergies);
    lbAllergies->addAction(ppmiAdd);
    (new QVBoxLayout(allergies))->addWidget(lbAllergies);
    auto *medications = new QGroupBox("Medications", worksheet);
    lbMedications = new QListWidget(medications);
    lbMedications->setContextMenuPolicy(Qt::ActionsContextMenu);
    ppmiAddMed = new QAction("Add", lbMedications);
    lbMedications->addAction(ppmiAddMed);
    (new QVBoxLayout(medications))->addWidget(lbMedications);

    ebHeight = new TDBEdit(worksheet);
    ebHeight->Bind(cdsAdmission, "HEIGHT");
    ebWeight = new TDBEdit(worksheet);
    ebWeight->Bind(cdsAdmission, "INITIALWT");
    btnSave = DialogButton("Save", worksheet);
    btnSave->setEnabled(false);
    auto *measures = new QFormLayout;
    measures->addRow("Height (In)", ebHeight);
    measures->addRow("Weight", ebWeight);

    // Compact enough for a screen of 768 lines.
    grdPending->setMaximumHeight(150);
    for (QWidget *list : std::initializer_list<QWidget *>{lbAllergies, lbMedications, mmApptMessage}) list->setMaximumHeight(70);
    auto *sheet = new QGridLayout(worksheet);
    sheet->addWidget(details, 0, 0, 2, 1);
    sheet->addWidget(operatingRoom, 0, 1);
    sheet->addWidget(tests, 1, 1);
    sheet->addWidget(anesthesia, 2, 0);
    sheet->addWidget(hp, 2, 1);
    sheet->addWidget(message, 3, 0);
    sheet->addWidget(allergies, 3, 1);
    sheet->addWidget(medications, 4, 1);
    sheet->addLayout(measures, 4, 0);
    sheet->addWidget(btnSave, 5, 1, Qt::AlignRight);

    // The worksheet scrolls inside the window: its wrapped labels and lists would otherwise raise the window's
    // least height with each admission shown, past the screen.
    auto *sheetArea = new QScrollArea(gbModal);
    sheetArea->setObjectName("sbWorksheet");
    sheetArea->setWidgetResizable(true);
    sheetArea->setFrameShape(QFrame::NoFrame);
    sheetArea->setWidget(worksheet);
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(pending, 1);
    layout->addWidget(sheetArea, 3);
    btnOK->hide();
    btnCancel->setText("&Close");
    disconnect(btnCancel, nullptr, this, nullptr);
    ConnectGuarded(btnCancel, [this] { btnCloseClick(); });
    ConnectGuarded(btnFetch, [this] { btnFetchClick(); });
    ConnectGuarded(btnPrint, [this] { btnPrintClick(); });
    ConnectGuarded(btnSave, [this] { btnSaveClick(); });
    connect(ppmiAdd, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiAddClick(); }); });
    connect(ppmiAddMed, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiAddMedClick(); }); });
    connect(ckAnesthesiaOther, &QCheckBox::clicked, this, [this] { RunGuarded([this] { AnesthesiaOtherClick(); }); });
    ebAnesthesiaNote->setEnabled(false);
    resize(1100, 700);

    const QDate saved(ReadSetting(Section, "Year").toInt(), ReadSetting(Section, "Month").toInt(), ReadSetting(Section, "Day").toInt());
    deDate->setDate(saved.isValid() ? saved : QDate::currentDate());
    cdsSubLocation->Open();
}

TfmPATWorkSheet::~TfmPATWorkSheet()
{
    const QDate day = deDate->date();
    WriteSetting(Section, "Year", QString::number(day.year()));
    WriteSetting(Section, "Month", QString::number(day.month()));
    WriteSetting(Section, "Day", QString::number(day.day()));
}

// ---------------------------------------------------------------- loading

void TfmPATWorkSheet::btnFetchClick()
{
    const bool changed = btnSave->isEnabled();
    if (changed && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    LoadPendingAdmissions(FromQDate(deDate->date()));
}

void TfmPATWorkSheet::LoadPendingAdmissions(TDateTime ADay)
{
    cdsPendingAdmissions->AfterScroll = nullptr;
    cdsPendingAdmissions->Close();
    cdsPendingAdmissions->ParamByName("FROMDATE").SetAsDateTime(DateOf(ADay));
    cdsPendingAdmissions->ParamByName("TODATE").SetAsDateTime(DateOf(ADay) + 1.0);
    cdsPendingAdmissions->Open();
    ShowColumns(*cdsPendingAdmissions, {{"AdmissionDate", "Admission Date"}, {"Patient", "Patient"},
                                        {"Physician", "Physician"}, {"AccNo", "Acc #"}});
    grdPending->SetDataSet(cdsPendingAdmissions);
    cdsPendingAdmissions->First();
    if (cdsPendingAdmissions->IsEmpty()) return;
    // What was shown is dropped: the new day's first admission takes its place.
    for (TClientDataSet *ds : {cdsPATWorkSheet, cdsAdmission})
        if (ds->Active()) {
            ds->Cancel();
            ds->CancelUpdates();
        }
    UnhookChangeEvents();
    LoadCurrentPending();
    cdsPendingAdmissions->AfterScroll = [this](TClientDataSet &) { RunGuarded([this] { PendingAdmissionsAfterScroll(); }); };
}

void TfmPATWorkSheet::LoadCurrentPending()
{
    const TClientDataSet &p = *cdsPendingAdmissions;
    const int admission = p.FieldByName("ADMISSIONPK").AsInteger();
    LoadAdmission(admission);
    LoadWorksheet(admission, p.FieldByName("PATIENTPK").AsInteger(), p.FieldByName("PROVIDERPK").AsInteger(),
                  DateOf(p.FieldByName("ADMITDATE").AsDateTime()));
    HookChangeEvents();
}

void TfmPATWorkSheet::LoadAdmission(int AAdmissionPK)
{
    if (cdsAdmission->Active()) {
        cdsAdmission->Cancel();
        cdsAdmission->CancelUpdates();
        cdsAdmission->Close();
    }
    cdsAdmission->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsAdmission->Open();
    for (const char *name : {"ADMISSIONPK", "ADMITDATE", "LASTORGNAME", "PHYSICIANFIRST", "LNAME", "FNAME", "DOB", "GENDER",
                             "PRIMARYPROCNOTE", "CODEID", "SHORTDESC"})
        cdsAdmission->FieldByName(name).InUpdate = false;
    const TClientDataSet &a = *cdsAdmission;
    setWindowTitle("PAT Worksheet for " + a.FieldByName("DateOfService").AsString());
    lblTime->setText(a.FieldByName("Time").AsString());
    lblPatientName->setText(a.FieldByName("PatientName").AsString());
    lblMRN->setText(a.FieldByName("MRN").AsString());
    lblDOB->setText(a.FieldByName("DOB").IsNull() ? QString()
                                                  : FormatDateTime("ddddd", a.FieldByName("DOB").AsDateTime(), LocaleFormatSettings()));
    lblGender->setText(a.FieldByName("GENDER").AsString());
    lblPhysician->setText(a.FieldByName("Physician").AsString());
    lblProcedureDesc->setText(a.FieldByName("SHORTDESC").AsString());
    lblProcedureNote->setText(a.FieldByName("PRIMARYPROCNOTE").AsString());
    if (!cdsAdmission->IsEmpty()) cdsAdmission->Edit();
    FPatientPK = a.FieldByName("PATIENTPK").AsInteger();
    LoadAllergies(FPatientPK);
    LoadMedications(FPatientPK);
}

void TfmPATWorkSheet::LoadAllergies(int APatientPK)
{
    lbAllergies->clear();
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT Allergy FROM TBL_ALLERGY WHERE PatientPK = :PK AND DATEREMOVED IS NULL ORDER BY ItemID");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    for (q.Open(); !q.Eof(); q.Next()) lbAllergies->addItem(q.FieldByName("Allergy").AsString());
}

void TfmPATWorkSheet::LoadMedications(int APatientPK)
{
    lbMedications->clear();
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT TRADENAME, NOTE FROM MEDICATION WHERE PATIENTPK = :PK AND REMOVALDATE IS NULL AND (MEDSTATUS = 'CT' "
             "OR MEDSTATUS = 'HT') ORDER BY MEDICATIONPK");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    for (q.Open(); !q.Eof(); q.Next())
        lbMedications->addItem(q.FieldByName("TRADENAME").AsString() + " " + q.FieldByName("NOTE").AsString());
}

void TfmPATWorkSheet::LoadWorksheet(int AAdmissionPK, int APatientPK, int AProviderPK, TDateTime ADay)
{
    TClientDataSet &w = *cdsPATWorkSheet;
    if (w.Active()) {
        w.Cancel();
        w.CancelUpdates();
        w.Close();
    }
    w.ParamByName("PK").SetAsInteger(AAdmissionPK);
    w.Open();
    for (const char *name : {"AdmitDate", "PatientPK", "PhysicianLast", "PhysicianFirst", "PatientLast", "PatientFirst",
                             "ProcedureNote", "ProcedureCode", "ProcedureDesc", "OperatingRoom"})
        w.FieldByName(name).InUpdate = false;
    if (!w.IsEmpty()) {
        w.Edit();
    } else {
        w.Append();
        w.FieldByName("AdmissionPK").SetAsInteger(AAdmissionPK);
        for (const char *flag : ZeroFlags) w.FieldByName(flag).SetAsInteger(0);
        GetAppointment(APatientPK, AProviderPK, ADay);
    }
    ebAnesthesiaNote->setEnabled(w.FieldByName("AnesthesiaOther").AsInteger() != 0);
}

void TfmPATWorkSheet::GetAppointment(int APatientPK, int AProviderPK, TDateTime AAdmitDate)
{
    TClientDataSet &w = *cdsPATWorkSheet;
    if (w.State() != dsInsert) return;
    cdsAppointment->Close();
    cdsAppointment->ParamByName("PATIENT").SetAsInteger(APatientPK);
    cdsAppointment->ParamByName("PROVIDER").SetAsInteger(AProviderPK);
    cdsAppointment->ParamByName("FROMTIME").SetAsDateTime(DateOf(AAdmitDate));
    cdsAppointment->ParamByName("TOTIME").SetAsDateTime(DateOf(AAdmitDate) + 1.0);
    cdsAppointment->Open();
    if (cdsAppointment->IsEmpty()) return;
    cdsAppointment->First();
    w.FieldByName("SubLocationPK").SetValue(cdsAppointment->FieldByName("SUBLOCATIONPK").Value());
    const QString anesthesia = cdsAppointment->FieldByName("ANESTHESIATYPE").AsString();
    const QString flag = anesthesia == "Local"     ? "AnesthesiaLocal"
                         : anesthesia == "MAC"     ? "AnesthesiaMAC"
                         : anesthesia == "General" ? "AnesthesiaGeneral"
                         : anesthesia == "Spinal"  ? "AnesthesiaSpinal"
                                                   : "AnesthesiaOther";
    w.FieldByName(flag).SetAsInteger(-1);
    const QString stay = cdsAppointment->FieldByName("POSTSURGERY").AsString();
    if (stay == "OP") w.FieldByName("OROutPatient").SetAsInteger(-1);
    else if (stay == "Inpatient") w.FieldByName("ORInPatient").SetAsInteger(-1);
    else if (stay == "23 Hr") w.FieldByName("OR23HourObservation").SetAsInteger(-1);
}

// ---------------------------------------------------------------- changes

void TfmPATWorkSheet::HookChangeEvents()
{
    UnhookChangeEvents();
    const auto changed = [this] { FieldChange(); };
    for (TDBCheckBox *box : findChildren<TDBCheckBox *>())
        FChangeHooks.push_back(connect(box, &QCheckBox::clicked, this, changed));
    FChangeHooks.push_back(connect(cbOperatingRoom, &QComboBox::activated, this, changed));
    FChangeHooks.push_back(connect(ebHeight, &QLineEdit::textEdited, this, changed));
    FChangeHooks.push_back(connect(ebWeight, &QLineEdit::textEdited, this, changed));
    FChangeHooks.push_back(connect(ebAnesthesiaNote, &QLineEdit::textEdited, this, changed));
    FChangeHooks.push_back(connect(mmApptMessage, &QPlainTextEdit::textChanged, this, changed));
}

void TfmPATWorkSheet::UnhookChangeEvents()
{
    for (const QMetaObject::Connection &c : FChangeHooks) disconnect(c);
    FChangeHooks.clear();
    btnSave->setEnabled(false);
}

void TfmPATWorkSheet::FieldChange() { btnSave->setEnabled(true); }

void TfmPATWorkSheet::AnesthesiaOtherClick()
{
    TClientDataSet &w = *cdsPATWorkSheet;
    if (!w.Active()) return;
    const bool other = w.FieldByName("AnesthesiaOther").AsInteger() != 0;
    if (!other && !w.FieldByName("AnesthesiaNote").IsNull()) {
        if (w.State() == dsBrowse) w.Edit();
        w.FieldByName("AnesthesiaNote").Clear();
    }
    ebAnesthesiaNote->setEnabled(other);
}

// ---------------------------------------------------------------- saving

void TfmPATWorkSheet::StampWorksheet(bool ANewKeyOnly)
{
    TClientDataSet &w = *cdsPATWorkSheet;
    if (w.State() == dsBrowse) w.Edit();
    const bool isNew = w.FieldByName("PATWorksheetPK").IsNull();
    if (ANewKeyOnly && !isNew) return;
    w.FieldByName("Created").SetAsDateTime(Now());
    w.FieldByName("CreatedBy").SetAsString(CurrentUserName.left(100));
    if (isNew) w.FieldByName("PATWorksheetPK").SetAsInteger(TNextPK::GetNextPATWorksheetPK());
}

bool TfmPATWorkSheet::WriteWorksheet()
{
    TClientDataSet &w = *cdsPATWorkSheet;
    TClientDataSet &a = *cdsAdmission;
    w.CheckBrowseMode();
    if (a.Active()) a.CheckBrowseMode();
    try {
        TDBTransaction transaction(*MainConnection);
        for (TClientDataSet *ds : {&w, &a})
            if (ds->Active() && ds->ChangeCount() > 0 && ds->ApplyUpdates(0) != 0)
                throw EDatabaseError(ds->ApplyErrors().front().Message);
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        MessageDlg(e.Message(), mtError, mbOK, this);
        return false;
    }
    return true;
}

void TfmPATWorkSheet::btnSaveClick()
{
    if (!CommitPendingEdits(this)) return;
    TClientDataSet &w = *cdsPATWorkSheet;
    if (!w.Active()) return;
    if (w.FieldByName("SubLocationPK").IsNull()) {
        MessageDlg("You must select an Operating Room", mtError, mbOK, this);
        return;
    }
    StampWorksheet(false);
    if (!WriteWorksheet()) {
        if (w.State() == dsBrowse) w.Edit();
        return;
    }
    UnhookChangeEvents();
    LoadCurrentPending();
}

bool TfmPATWorkSheet::AutoSaveWorksheet()
{
    TClientDataSet &w = *cdsPATWorkSheet;
    TClientDataSet &a = *cdsAdmission;
    if (!w.Active() && !a.Active()) return true;
    // Only what the user changed is written: a new worksheet's defaults and the copy of its appointment are no
    // edit, so moving past an admission without touching it leaves no row.
    const bool edited = btnSave->isEnabled();
    for (TClientDataSet *ds : {&w, &a})
        if (ds->Active()) {
            if (edited) {
                ds->CheckBrowseMode();
            } else {
                ds->Cancel();
                ds->CancelUpdates();
            }
        }
    const bool changed = edited && ((w.Active() && w.ChangeCount() > 0) || (a.Active() && a.ChangeCount() > 0));
    if (changed) {
        if (w.Active() && w.ChangeCount() > 0) {
            StampWorksheet(true);
            w.Post();
        }
        // Refused: the worksheet stays on screen with its changes.
        if (!WriteWorksheet()) return false;
    }
    if (a.Active()) a.Close();
    if (w.Active()) w.Close();
    return true;
}

void TfmPATWorkSheet::PendingAdmissionsAfterScroll()
{
    if (!AutoSaveWorksheet()) return;
    UnhookChangeEvents();
    LoadCurrentPending();
}

void TfmPATWorkSheet::btnCloseClick()
{
    if (MessageDlg("Cancel Changes?", mtConfirmation, mbYesNo, this) != mrYes) return;
    for (TClientDataSet *ds : {cdsPATWorkSheet, cdsAdmission})
        if (ds->Active()) {
            ds->Cancel();
            ds->CancelUpdates();
        }
    done(mrCancel);
}

void TfmPATWorkSheet::reject() { btnCloseClick(); }

// ---------------------------------------------------------------- side lists and printing

void TfmPATWorkSheet::ppmiAddClick()
{
    if (!cdsAdmission->Active() || cdsAdmission->IsEmpty()) return;
    if (!CheckAccess(dmMain->MySecurity.CaseManagerData, anEdit, this)) return;
    TfmDrugAlergyDetail detail(this, QString(), FPatientPK, -1);
    if (ShowModal(detail) == mrOk) LoadAllergies(FPatientPK);
}

void TfmPATWorkSheet::ppmiAddMedClick()
{
    if (!cdsAdmission->Active() || cdsAdmission->IsEmpty()) return;
    TfmMedicationDetail detail(this, -1, FPatientPK, false);
    if (ShowModal(detail) == mrOk) LoadMedications(FPatientPK);
}

void TfmPATWorkSheet::btnPrintClick() { PrintPATWorksheets(FromQDate(deDate->date()), this); }
