#include "TfmInstitutionalAdmission.h"
#include "DateEdits.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "DateEditText.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TCodeSetFunctions.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmInventorySearchBasic.h"
#include "TfmLookUpCPT.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TEntry
{
    const char *Shown;
    const char *Stored;
};

const TEntry POAEntries[] = {{"Yes", "Y"},
                            {"No", "N"},
                            {"Insufficient Documentation", "U"},
                            {"Physician Unable To Determine", "W"},
                            {"Exempt From POA Reporting", "1"}};
const TEntry AdmissionTypes[] = {
    {"Emergency", "1"}, {"Urgent", "2"}, {"Elective", "3"}, {"Newborn", "4"}, {"Trauma Center", "5"}};
const TEntry AdmissionSources[] = {{"Physician Referral", "1"},
                                   {"Clinic Referral", "2"},
                                   {"HMO Referral", "3"},
                                   {"Transfer From Hospital", "4"},
                                   {"Transfer From Skilled Nurs Fac.", "5"},
                                   {"Transfer Other Facility", "6"},
                                   {"Emergency Room", "7"},
                                   {"Court/Law Enforcement", "8"},
                                   {"Info Not Available", "9"},
                                   {"Transfer Crtical Access Hosp.", "A"},
                                   {"Transfer Other Home Health Agency", "B"},
                                   {"Readmission Same Home Health Agency", "C"},
                                   {"Normal Delivery", "1"},
                                   {"Premature Delivery", "2"},
                                   {"Sick Baby", "3"},
                                   {"Extramural Birth", "4"}};
const TEntry DischargeStatuses[] = {{"Discharged to Home Or Self Care", "01"},
                                    {"Disch/Trans Short Term General Hosp.", "02"},
                                    {"Disch/Trans To Skilled Nursing Facility", "03"},
                                    {"Disch/Trans Intermediate Care Facility", "04"},
                                    {"Disch/Trans Other Institution", "05"},
                                    {"Disch/Trans To Home Health Service", "06"},
                                    {"Left Against Medical Advice", "07"},
                                    {"Disch/Trans Home Care IV Provider", "08"},
                                    {"Admitted Inpatient This Hospital", "09"},
                                    {"Still A Patient", "30"},
                                    {"Expired At home", "40"},
                                    {"Expired At Medical Facility", "41"},
                                    {"Expired - Place Unknown", "42"},
                                    {"Disch/Trans To Federal Hospital", "43"},
                                    {"Hospice - Home", "50"},
                                    {"Hospice - Medical Facility", "51"},
                                    {"Disch/Trans Within Facility Medicare Swing Bed", "61"},
                                    {"Disch/Trans To IRF", "62"},
                                    {"Disch/Trans Medicare LTCH", "63"},
                                    {"Disch/Trans Medicaid Nursing Facility", "64"},
                                    {"Disch/Trans Psych. Hospital", "65"}};

template <size_t N> TDBLookupComboBox *FixedList(const TEntry (&AEntries)[N], TClientDataSet *ADataSet, const char *AField)
{
    auto *combo = new TDBLookupComboBox;
    for (const TEntry &e : AEntries) combo->AddItem(e.Shown, QString(e.Stored));
    combo->Bind(ADataSet, AField);
    return combo;
}

QTimeEdit *TimeEdit()
{
    auto *edit = new TTimeEdit;
    edit->setDisplayFormat("HH:mm:ss");
    return edit;
}

TDateTime WholeMinutes(TDateTime ADate, const QTime &ATime)
{
    return DateOf(ADate) + EncodeTime(ATime.hour(), ATime.minute(), 0, 0);
}

} // namespace

TfmInstitutionalAdmission::TfmInstitutionalAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK)
    : TfmBaseAdmission(AOwner, AAdmissionPK, APatientPK, 1)
{
    setWindowTitle("Hospital Admission");
    gbVisitDetail->setTitle("Admission Detail");
    FDiagTag = 1;
    cdsProcs = new TClientDataSet(MainConnection, this);
    cdsProcs->SetCommandText(
        "SELECT ADDLPROCPK, ADMISSIONPK, CODESETPK, PROCDATE, CODEQUALIFIER FROM ADDLPROC WHERE ADMISSIONPK=:ADMISSIONPK");
    cdsProcs->SetUpdateTableName("ADDLPROC");

    edAdmitDate = NewDateEdit();
    teAdmitTime = TimeEdit();
    edDischargeDate = NewDateEdit();
    teDischargeTime = TimeEdit();
    lcbOperatingProvider = ListCombo(cdsProviders, "PROVIDERPK", "PROVIDERNAME", "RENDERINGPROVIDERPK");
    lcbAssistant = ListCombo(cdsProviders, "PROVIDERPK", "PROVIDERNAME", "Assistant");
    lcbAnesthesiologist = ListCombo(cdsProviders, "PROVIDERPK", "PROVIDERNAME", "Anesthesiologist");
    bePrimaryDiagnosis = new TButtonEdit;
    lcbPDPOA = FixedList(POAEntries, cdsAdmission, "PDPOA");
    rbAdmDiag = new QRadioButton("Adm Diag");
    rbVisitReason = new QRadioButton("Visit Reas");
    beAdmittingDiagnosis = new TButtonEdit;
    beECode = new TButtonEdit;
    bePrincipalProcedure = new TButtonEdit;
    dtProcedureDate = new TDBDateEdit;
    dtProcedureDate->Bind(cdsAdmission, "PRINCIPALPROCDATE");
    beAlternateProcedure = new TButtonEdit;
    lcbAdmissionType = FixedList(AdmissionTypes, cdsAdmission, "ADMISSIONTYPE");
    lcbAdmissionSource = FixedList(AdmissionSources, cdsAdmission, "ADMISSIONSOURCE");
    lcbDischargeStatus = FixedList(DischargeStatuses, cdsAdmission, "PATIENTSTATUS");
    cbUseICD10 = new QCheckBox("Use ICD10");
    cbUseICD10->setVisible(dmMain && int(dmMain->MySecurity.ConvertAdmisison) == 2);

    const auto pair = [](QWidget *AFirst, QWidget *ASecond, const QString &ASecondCaption = QString()) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AFirst, 1);
        if (!ASecondCaption.isEmpty()) {
            auto *caption = new QLabel(ASecondCaption);
            caption->setBuddy(ASecond);
            l->addWidget(caption);
        }
        if (ASecond) l->addWidget(ASecond);
        return w;
    };
    auto *admDiagChoice = new QWidget;
    auto *admDiagLayout = new QHBoxLayout(admDiagChoice);
    admDiagLayout->setContentsMargins(0, 0, 0, 0);
    admDiagLayout->addWidget(rbAdmDiag);
    admDiagLayout->addWidget(rbVisitReason);
    admDiagLayout->addWidget(beAdmittingDiagnosis, 1);

    int row = 0;
    AddField(row, 0, "Admit Date", pair(edAdmitDate, teAdmitTime, "Admit Time"), true);
    AddField(row++, 1, "Discharge Date", pair(edDischargeDate, teDischargeTime, "DischargeTime"));
    AddField(row, 0, "Location", lcbLocation, true);
    AddField(row++, 1, "Discharge Status", lcbDischargeStatus);
    AddField(row, 0, "Attending Provider", lcbProvider, true);
    AddField(row++, 1, "Secondary Insurance", lcbSecondaryInsurance);
    AddField(row, 0, "Operating Provider", lcbOperatingProvider, true);
    AddField(row++, 1, "Billing Status", lcbBillingStatus);
    AddField(row, 0, "Insurance", lcbInsurance, true);
    AddField(row++, 1, "Invoice Type", pair(lcbInvoiceType, btnAddInvoiceType));
    ClearOnKey(lcbInsurance, Qt::Key_Delete, Qt::ControlModifier, "INSURANCEHISTORYPK");
    ClearOnKey(lcbSecondaryInsurance, Qt::Key_Delete, Qt::ControlModifier, "SECINSURANCEPK");
    AddField(row, 0, "Referral", beReferral);
    VisitFields->addWidget(cbHideFromPending, row++, 3);
    AddField(row, 0, "Primary Diagnosis", bePrimaryDiagnosis, true);
    AddField(row++, 1, "Plan #", ebPlanNo);
    AddField(row, 0, "Present On Admission", lcbPDPOA);
    AddField(row++, 1, "Assistant", lcbAssistant);
    AddField(row, 0, "Adm Diag / Visit Reas", admDiagChoice, true);
    AddField(row++, 1, "Anesthesiologist", lcbAnesthesiologist);
    AddField(row, 0, "E Code", beECode);
    AddField(row++, 1, "Deductible", ebDeductible);
    AddField(row, 0, "Principal Procedure", bePrincipalProcedure, true);
    AddField(row++, 1, "Out Of Pocket Max", ebOutOfPocketMax);
    AddField(row, 0, "Procedure Date", dtProcedureDate, true);
    AddField(row++, 1, "Co-Insurance (%)", ebCoInsurance);
    AddField(row++, 0, "Alternate Procedure", beAlternateProcedure);
    AddField(row, 0, "Admission Type", lcbAdmissionType, true);
    VisitFields->addWidget(cbUseICD10, row++, 3);
    AddField(row++, 0, "Admission Source", lcbAdmissionSource, true);

    auto *anesthesia = new QGroupBox("Anesthesia");
    auto *anesthesiaLayout = new QGridLayout(anesthesia);
    const std::pair<const char *, const char *> anesthesiaBoxes[] = {
        {"General", "AnesthesiaGeneral"}, {"Local", "AnesthesiaLocal"},     {"MAC", "AnesthesiaMAC"},
        {"Epiduaral", "AnesthesiaEpidural"}, {"Spinal", "AnesthesiaSpinal"}, {"Other", "AnesthesiaOther"}};
    int i = 0;
    for (const auto &[caption, field] : anesthesiaBoxes) {
        auto *box = new TDBCheckBox(caption);
        box->Bind(cdsAdmission, field);
        box->SetValues("-1", "0");
        anesthesiaLayout->addWidget(box, i / 3, i % 3);
        ++i;
    }
    const std::pair<const char *, const char *> stayBoxes[] = {
        {"In Patient", "InPatient"}, {"Out Patient", "OutPatient"}, {"23 Hour Observation", "Observation23Hour"}};
    i = 0;
    for (const auto &[caption, field] : stayBoxes) {
        auto *box = new TDBCheckBox(caption);
        box->Bind(cdsAdmission, field);
        anesthesiaLayout->addWidget(box, 2, i++);
    }
    VisitFields->addWidget(anesthesia, row, 2, 3, 2);

    gbAdditionalProcedures = new QGroupBox("Additional Procedures", gbAdditionalDiagnoses->parentWidget());
    auto *procs = new QVBoxLayout(gbAdditionalProcedures);
    auto *procTools = new QHBoxLayout;
    btnNewProc = new QToolButton;
    btnNewProc->setText("New");
    btnDeleteProc = new QToolButton;
    btnDeleteProc->setText("Delete");
    btnClearProc = new QToolButton;
    btnClearProc->setText("Clear");
    for (QToolButton *b : {btnNewProc, btnDeleteProc, btnClearProc}) procTools->addWidget(b);
    procTools->addStretch();
    lvProcs = new TDBGrid;
    lvProcs->SetColumns({"Code", "Description", "Date"});
    lvProcs->SetAllowSorting(false);
    procs->addLayout(procTools);
    procs->addWidget(lvProcs);
    if (auto *right = gbAdditionalDiagnoses->parentWidget()->layout())
        for (int k = 0; k < right->count(); ++k)
            if (auto *box = qobject_cast<QVBoxLayout *>(right->itemAt(k)->layout())) {
                box->insertWidget(1, gbAdditionalProcedures, 1);
                break;
            }

    btnNew = DialogButton("New", pnServiceButtons);
    auto *newMenu = new QMenu(btnNew);
    miNewItem = newMenu->addAction("Item");
    miNewDrug = newMenu->addAction("Drug");
    miNewService = newMenu->addAction("Service");
    btnNew->setMenu(newMenu);
    static_cast<QHBoxLayout *>(pnServiceButtons->layout())->insertWidget(0, btnNew);

    const auto guarded = [this](void (TfmInstitutionalAdmission::*AHandler)()) {
        return [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); };
    };
    connect(miNewItem, &QAction::triggered, this, [this] { RunGuarded([this] { NewChargeLine(1); }); });
    connect(miNewDrug, &QAction::triggered, this, [this] { RunGuarded([this] { NewChargeLine(2); }); });
    connect(miNewService, &QAction::triggered, this, [this] { RunGuarded([this] { NewChargeLine(0); }); });
    connect(bePrimaryDiagnosis, &TButtonEdit::ButtonClicked, this,
            guarded(&TfmInstitutionalAdmission::bePrimaryDiagnosisButtonClick));
    connect(beAdmittingDiagnosis, &TButtonEdit::ButtonClicked, this,
            guarded(&TfmInstitutionalAdmission::beAdmittingDiagnosisButtonClick));
    connect(beECode, &TButtonEdit::ButtonClicked, this, guarded(&TfmInstitutionalAdmission::beECodeButtonClick));
    connect(bePrincipalProcedure, &TButtonEdit::ButtonClicked, this,
            guarded(&TfmInstitutionalAdmission::bePrincipalProcedureButtonClick));
    connect(beAlternateProcedure, &TButtonEdit::ButtonClicked, this,
            guarded(&TfmInstitutionalAdmission::beAlternateProcedureButtonClick));
    connect(rbAdmDiag, &QRadioButton::clicked, this, guarded(&TfmInstitutionalAdmission::AdmDiagTypeClick));
    connect(rbVisitReason, &QRadioButton::clicked, this, guarded(&TfmInstitutionalAdmission::AdmDiagTypeClick));
    connect(btnNewProc, &QToolButton::clicked, this, guarded(&TfmInstitutionalAdmission::btnNewProcClick));
    connect(btnDeleteProc, &QToolButton::clicked, this, guarded(&TfmInstitutionalAdmission::btnDeleteProcClick));
    connect(btnClearProc, &QToolButton::clicked, this, guarded(&TfmInstitutionalAdmission::btnClearProcClick));
}

void TfmInstitutionalAdmission::ShowDateTime(QLineEdit *ADate, QTimeEdit *ATime, TDateTime AValue)
{
    ShowDateInEdit(ADate, AValue);
    ATime->setTime(ToQTime(TimeToMinute(AValue)));
}

void TfmInstitutionalAdmission::FormShow()
{
    FShown = true;
    OpenCoverages();
    OpenAdmission(FAdmissionPK);
    cbUseICD10->setChecked(FUseICD10);
    // Attached after the box shows the mode, so opening does not run it.
    connect(cbUseICD10, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cbUseICD10Click(); }); });
    RestrictBillingStatuses(lcbBillingStatus);
    TClientDataSet &a = *cdsAdmission;
    if (a.State() == dsInsert) {
        a.FieldByName("ADMITDATE").SetAsDateTime(Date());
        a.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        a.FieldByName("ADMITTYPE").SetAsInteger(1);
        a.FieldByName("ADMDIAGTYPE").SetAsString("BJ");
        a.FieldByName("PDPOA").SetAsString("Y");
        ShowDateTime(edAdmitDate, teAdmitTime, a.FieldByName("ADMITDATE").AsDateTime());
        rbAdmDiag->setChecked(true);
    } else {
        if (!a.FieldByName("ADMITDATE").IsNull())
            ShowDateTime(edAdmitDate, teAdmitTime, a.FieldByName("ADMITDATE").AsDateTime());
        if (!a.FieldByName("DISCHARGEDATE").IsNull())
            ShowDateTime(edDischargeDate, teDischargeTime, a.FieldByName("DISCHARGEDATE").AsDateTime());
        FInitializing = true;
        ShowCodes();
        FInitializing = false;
        EnsureEditing();
        const QString admDiagType = a.FieldByName("ADMDIAGTYPE").AsString().trimmed();
        if (admDiagType == "BJ" || admDiagType == "ABJ") {
            rbAdmDiag->setChecked(true);
        } else {
            rbVisitReason->setChecked(true);
            if (!FReadOnly) AdmDiagTypeClick();
        }
    }
    cdsProcs->Close();
    cdsProcs->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsProcs->Open();
    FillProcedures();
    if (FReadOnly) {
        SetDataControlsReadOnly(gbVisitDetail, true);
        for (QWidget *w : std::initializer_list<QWidget *>{edAdmitDate, teAdmitTime, edDischargeDate, teDischargeTime,
                                                           rbAdmDiag, rbVisitReason, cbUseICD10})
            w->setEnabled(false);
        btnSaveAdmission->setEnabled(false);
    }
}

void TfmInstitutionalAdmission::ShowCodes()
{
    const TClientDataSet &a = *cdsAdmission;
    QString description;
    const auto diagnosis = [&](TButtonEdit *ABox, const char *AField) {
        description.clear();
        ABox->SetText(TCodeSetFunctions::GetDiagnosisCode(a.FieldByName(AField).AsInteger(), description));
        ABox->SetHint(description);
    };
    diagnosis(bePrimaryDiagnosis, "CODESETPK");
    diagnosis(beAdmittingDiagnosis, "ADMDIAGPK");
    diagnosis(beECode, "ECODEPK");
    if (!a.FieldByName("PRINCIPALPROCEDUREPK").IsNull())
        SetPrincipalProcedure(a.FieldByName("PRINCIPALPROCEDUREPK").AsInteger());
    description.clear();
    beAlternateProcedure->SetText(GetCodeAndDescription(a.FieldByName("AltPrimaryProc").AsInteger(), description));
    beAlternateProcedure->SetHint(description);
    beReferral->SetText(ReferralText(a.FieldByName("REFERRALPK").AsInteger()));
}

void TfmInstitutionalAdmission::EnableServices() { SetServicesEnabled(true, {btnNew, btnEdit, btnDelete}); }
void TfmInstitutionalAdmission::DisableServices() { SetServicesEnabled(false, {btnNew, btnEdit, btnDelete}); }
bool TfmInstitutionalAdmission::HasChanges() { return DataSetsHaveChanges({cdsAdmission, cdsDiags, cdsProcs}); }

void TfmInstitutionalAdmission::CancelAdmissionChanges()
{
    TfmBaseAdmission::CancelAdmissionChanges();
    cdsProcs->Cancel();
    cdsProcs->CancelUpdates();
}

void TfmInstitutionalAdmission::NewChargeLine(int AKind) { AddChargeLine(AKind); }

void TfmInstitutionalAdmission::bePrimaryDiagnosisButtonClick()
{
    PickDiagnosisInto(bePrimaryDiagnosis, "CODESETPK", "DIAGTYPE", "ABK", "BK", true);
}

void TfmInstitutionalAdmission::beAdmittingDiagnosisButtonClick()
{
    // The code is stored as what the radio buttons say it is: an admitting diagnosis or the visit's reason.
    const bool reason = rbVisitReason->isChecked();
    PickDiagnosisInto(beAdmittingDiagnosis, "ADMDIAGPK", "ADMDIAGTYPE", reason ? "APR" : "ABJ", reason ? "ZZ" : "BJ", true);
}

void TfmInstitutionalAdmission::beECodeButtonClick()
{
    PickDiagnosisInto(beECode, "ECODEPK", nullptr, nullptr, nullptr, true);
}

void TfmInstitutionalAdmission::SetPrincipalProcedure(int ACodeSetPK)
{
    if (!FInitializing) {
        EnsureEditing();
        SetInteger("PRINCIPALPROCEDUREPK", ACodeSetPK);
        SetText("PROCTYPE", FUseICD10 ? "BBR" : "BP");
        SetInteger("ProcedureCodeType", FUseICD10 ? 11 : 1);
    }
    QString description;
    bePrincipalProcedure->SetText(ProcedureText(ACodeSetPK, !FUseICD10, description));
    bePrincipalProcedure->SetHint(description);
}

void TfmInstitutionalAdmission::bePrincipalProcedureButtonClick()
{
    if (FReadOnly) return;
    TCodeChoice choice;
    if (PickProcedure(choice) && choice.CodeSetPK > 0) SetPrincipalProcedure(choice.CodeSetPK);
}

void TfmInstitutionalAdmission::beAlternateProcedureButtonClick()
{
    if (FReadOnly) return;
    TCodeChoice choice;
    if (!PickICD10Procedure(choice) || choice.CodeSetPK <= 0) return;
    EnsureEditing();
    cdsAdmission->FieldByName("AltPrimaryProc").SetAsInteger(choice.CodeSetPK);
    QString description;
    beAlternateProcedure->SetText(GetCodeAndDescription(choice.CodeSetPK, description));
    beAlternateProcedure->SetHint(description);
}

void TfmInstitutionalAdmission::AdmDiagTypeClick()
{
    if (FReadOnly) return;
    EnsureEditing();
    if (rbAdmDiag->isChecked()) SetText("ADMDIAGTYPE", FUseICD10 ? "ABJ" : "BJ");
    else if (rbVisitReason->isChecked()) SetText("ADMDIAGTYPE", FUseICD10 ? "APR" : "ZZ");
}

void TfmInstitutionalAdmission::cbUseICD10Click()
{
    EnsureEditing();
    FUseICD10 = cbUseICD10->isChecked();
    cdsAdmission->FieldByName("CodeType").SetAsInteger(FUseICD10 ? 11 : 1);
    MessageDlg(FUseICD10 ? "Codeset set to ICD10. You must select new codes"
                         : "Codeset set to CPT. You must select new codes",
               mtInformation, mbOK, this);
}

// ---------------------------------------------------------------- additional procedures

void TfmInstitutionalAdmission::FillProcedures()
{
    lvProcs->ClearRows();
    slProcs.clear();
    if (!cdsProcs->Active()) return;
    for (cdsProcs->First(); !cdsProcs->Eof(); cdsProcs->Next()) {
        const int code = cdsProcs->FieldByName("CODESETPK").AsInteger();
        QString description;
        const QString shown = ProcedureText(code, true, description);
        const TField &date = cdsProcs->FieldByName("PROCDATE");
        lvProcs->AddRow({shown, description.trimmed(),
                         date.IsNull() ? QString()
                                       : FormatDateTime("ddddd", date.AsDateTime(), LocaleFormatSettings()).trimmed()});
        slProcs << QString::number(code);
    }
}

void TfmInstitutionalAdmission::btnNewProcClick()
{
    if (!CheckEditRight()) return;
    int code = -1;
    if (FUseICD10) {
        TCodeChoice choice;
        if (!PickICD10Procedure(choice)) return;
        code = choice.CodeSetPK;
    } else {
        TfmLookUpCPT lookUp(this, 0);
        if (ShowModal(lookUp) != mrOk) return;
        code = lookUp.CodeSetPK();
    }
    if (code <= 0) return;
    QString description;
    const QString shown = GetCodeWithModifiers(code, description);
    TDateTime date = DateOf(cdsAdmission->FieldByName("ADMITDATE").AsDateTime());
    if (!AskProcedureDate(shown + ": " + description, date)) return;
    TClientDataSet &p = *cdsProcs;
    p.Append();
    p.FieldByName("CODESETPK").SetAsInteger(code);
    p.FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    p.FieldByName("PROCDATE").SetAsDateTime(date);
    p.FieldByName("CODEQUALIFIER").SetAsString(FUseICD10 ? "BBQ" : "BO");
    p.Post();
    EnsureEditing();
    SetInteger("OtherProcedureCodeType", FUseICD10 ? 11 : 1);
    FillProcedures();
}

void TfmInstitutionalAdmission::btnDeleteProcClick()
{
    if (!CheckEditRight()) return;
    if (!DeleteListedCode(lvProcs, slProcs, cdsProcs)) return;
    EnsureEditing();
    SetInteger("OtherProcedureCodeType", FUseICD10 ? 11 : 1);
    FillProcedures();
}

void TfmInstitutionalAdmission::btnClearProcClick()
{
    if (!CheckEditRight()) return;
    DeleteAllRows(cdsProcs);
    FillProcedures();
}

// ---------------------------------------------------------------- saving

bool TfmInstitutionalAdmission::SaveAdmission()
{
    TClientDataSet &a = *cdsAdmission;
    DrawAdmissionKey();
    TDateTime admitDate = 0;
    if (!DateFromEdit(edAdmitDate, admitDate)) return Refuse("You must enter an Admit Date.");
    a.FieldByName("ADMITDATE").SetAsDateTime(WholeMinutes(admitDate, teAdmitTime->time()));
    if (!edDischargeDate->text().trimmed().isEmpty()) {
        TDateTime dischargeDate = 0;
        if (!DateFromEdit(edDischargeDate, dischargeDate)) return Refuse("You must enter a Discharge Date.");
        if (a.FieldByName("PATIENTSTATUS").AsString().trimmed().isEmpty())
            return Refuse("You must select a Patient Status if discharging a patient.");
        a.FieldByName("DISCHARGEDATE").SetAsDateTime(WholeMinutes(dischargeDate, teDischargeTime->time()));
    } else {
        if (!a.FieldByName("DISCHARGEDATE").IsNull()) a.FieldByName("DISCHARGEDATE").Clear();
        if (!a.FieldByName("PATIENTSTATUS").IsNull()) a.FieldByName("PATIENTSTATUS").Clear();
    }
    if (a.FieldByName("PROVIDERPK").IsNull()) return Refuse("You must select an Attending Provider.");
    SetInteger("SUPERVISINGPROVIDERPK", a.FieldByName("PROVIDERPK").AsInteger());
    if (a.FieldByName("RENDERINGPROVIDERPK").IsNull()) return Refuse("You must select an Operating Provider.");
    if (a.FieldByName("LOCATIONPK").IsNull()) return Refuse("You must select a Location.");
    if (a.FieldByName("ADMISSIONTYPE").AsString().isEmpty()) return Refuse("You must select an Admission Type.");
    if (a.FieldByName("ADMISSIONSOURCE").AsString().isEmpty()) return Refuse("You must select an Admission Source.");
    if (a.FieldByName("ADMDIAGPK").IsNull()) return Refuse("You must select an Admitting Diagnosis/Visit Reason.");
    if (a.FieldByName("INSURANCEHISTORYPK").IsNull()) return Refuse("You must select a Primary Insurance.");
    if (a.FieldByName("CODESETPK").IsNull()) return Refuse("You must select a Principal Diagnosis.");
    SetText("DIAGTYPE", "BK");
    if (a.FieldByName("PRINCIPALPROCEDUREPK").IsNull()) return Refuse("You must select a Principal Procedure.");
    if (a.FieldByName("PRINCIPALPROCDATE").IsNull()) return Refuse("You must select a Principal Procedure Date.");
    StampCreation();
    return ApplyAdmission({cdsDiags, cdsProcs});
}

int EditHospitalAdmissionWindow(int AAdmissionPK, int APatientPK)
{
    TfmInstitutionalAdmission form(nullptr, AAdmissionPK, APatientPK);
    return form.Execute();
}
