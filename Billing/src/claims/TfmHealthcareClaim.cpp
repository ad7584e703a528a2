#include "TfmHealthcareClaim.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Guard.h"
#include "RegistrationServices.h"
#include "SQLConnection.h"
#include "TAddlProc.h"
#include "TAdmission.h"
#include "TButtonEdit.h"
#include "TDataServices.h"
#include "THealthcareClaim.h"
#include "THealthcareClaimLine.h"
#include "TInsurance.h"
#include "TInsuranceHistory.h"
#include "TProviderDataObject.h"
#include "TReferral.h"
#include "TSecondaryDiag.h"
#include "TTransaction.h"
#include "TdmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cassert>

namespace {

using TPairs = QList<QPair<QString, QString>>;

// Empties the box and adds the items with their values, in order.
void LoadValues(QComboBox *ABox, const TPairs &AItems)
{
    ABox->clear();
    for (const auto &[item, value] : AItems) ABox->addItem(item, value);
    assert(ABox->count() == AItems.size());
    ABox->setCurrentIndex(-1);
}

QComboBox *ValueBox(QWidget *AParent, const TPairs &AItems = {})
{
    auto *box = new QComboBox(AParent);
    LoadValues(box, AItems);
    return box;
}

// Selects the entry of that value; none when no entry has it.
void SelectValue(QComboBox *ABox, const QString &AValue) { ABox->setCurrentIndex(ABox->findData(AValue)); }

QString SelectedValue(const QComboBox *ABox) { return ABox->currentIndex() < 0 ? QString() : ABox->currentData().toString(); }

void ShowDate(TDBDateEdit *AEdit, TDateTime AValue)
{
    AEdit->Editor()->setText(AValue > 2.0 ? ToQDate(AValue).toString("MM/dd/yyyy") : QString());
}

bool EditDate(const TDBDateEdit *AEdit, TDateTime &AValue) { return AEdit->TryGetDate(AValue); }

bool Blank(const TDBDateEdit *AEdit) { return AEdit->Text().trimmed().isEmpty(); }

QLabel *ValueLabel(QWidget *AParent, const char *AName)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setVisible(false);
    return label;
}

const TPairs NoteTypes = {{"Additional Information", "ADD"},
                          {"Certification Narative", "CER"},
                          {"Goals, Rehab, Petenial, Discharge Plans", "DCP"},
                          {"Diagnosis Description", "DGN"},
                          {"Payment", "PMT"},
                          {"Third Party Organisation Notes", "TPO"}};
// Paperwork report types (PWK01), paired by meaning; the form's second "Radiology Films" is the same entry.
const TPairs ReportTypes = {{"Referral", "77"},
                            {"Admission Summary", "AS"},
                            {"Physician Order", "B3"},
                            {"Referral Form", "B4"},
                            {"Certification Dental Models", "CT"},
                            {"Diagnostic Report", "DG"},
                            {"Discharge Summary", "DS"},
                            {"Explanation Of Benifits", "EB"},
                            {"Models", "MT"},
                            {"Nursin Note", "MN"},
                            {"Operative Notes", "OB"},
                            {"Support Data For Claim", "OZ"},
                            {"Physical Therapy Notes", "PN"},
                            {"Prosthetic Orthotic Certification", "PO"},
                            {"Physical Therapy Certification", "PZ"},
                            {"Radiology Films", "RB"},
                            {"Radiology Reports", "RR"},
                            {"Report Of Tests/Analasys Report", "RT"}};
const TPairs TransmissionTypes = {{"Available On Request at Provider Site", "AA"},
                                  {"Mail", "BM"},
                                  {"Electronic Only", "EL"},
                                  {"Email", "EM"},
                                  {"Fax", "FX"}};
const TPairs CauseCodes = {{"Auto Accident", "AA"}, {"Abuse", "AB"}, {"Other Party Responsible", "AP"},
                           {"Employment", "EM"},    {"Other Accident", "OA"}};

} // namespace

TfmHealthcareClaimBase::TfmHealthcareClaimBase(QWidget *AOwner, int, int ATransactionPK) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Healthcare CLaim");
    pcMain = new QTabWidget(this);

    auto *main = new QWidget(pcMain);
    auto *mainForm = new QFormLayout(main);
    dtClaimDate = new TDBDateEdit(main);
    lbSubmitted = new QLabel(main);
    cbPayer = ValueBox(main);
    neClaimAmount = new QDoubleSpinBox(main);
    neClaimAmount->setRange(-1e12, 1e12);
    neClaimAmount->setDecimals(2);
    cbClaimType = ValueBox(main, {{"Chargeable", "CH"}, {"Reporting", "RP"}});
    cbServiceLocation = ValueBox(main);
    dtAdmitDate = new TDBDateEdit(main);
    dtDischargeDate = new TDBDateEdit(main);
    cbClaimFrequency = ValueBox(main);
    btnebReferral = new TButtonEdit(main);
    btnebReferral->Edit()->setReadOnly(true);
    mainForm->addRow("Claim Date", dtClaimDate);
    mainForm->addRow("Submitted", lbSubmitted);
    mainForm->addRow("Payer", cbPayer);
    mainForm->addRow("Claim Amount", neClaimAmount);
    mainForm->addRow("Claim Type", cbClaimType);
    mainForm->addRow("Facility/Service Location", cbServiceLocation);
    mainForm->addRow("Admit Date", dtAdmitDate);
    mainForm->addRow("Discharge Date", dtDischargeDate);
    mainForm->addRow("Claim Frequnecy", cbClaimFrequency);
    mainForm->addRow("Prior Authorisation/Referral No", btnebReferral);
    pcMain->addTab(main, "Main");

    auto *additional = new QWidget(pcMain);
    auto *addForm = new QFormLayout(additional);
    cbClaimNoteRefCode = ValueBox(additional, NoteTypes);
    ebClaimNote = new QLineEdit(additional);
    ebClaimNote->setMaxLength(80);
    cbReportType = ValueBox(additional, ReportTypes);
    cbReportTransmissionType = ValueBox(additional, TransmissionTypes);
    cbReportIDCodeQualifier = ValueBox(additional, {{"Attachment Control Number", "AC"}});
    ebReportIDCode = new QLineEdit(additional);
    addForm->addRow("Note Type", cbClaimNoteRefCode);
    addForm->addRow("Note", ebClaimNote);
    addForm->addRow("Report Type", cbReportType);
    addForm->addRow("Report Transmisison Type", cbReportTransmissionType);
    addForm->addRow("Report ID Code Qualifier", cbReportIDCodeQualifier);
    addForm->addRow("Report ID Code", ebReportIDCode);
    auto *gbCauses = new QGroupBox("Related Causes", additional);
    auto *causes = new QFormLayout(gbCauses);
    cbCode1 = ValueBox(gbCauses, CauseCodes);
    cbCode2 = ValueBox(gbCauses, CauseCodes);
    cbCode3 = ValueBox(gbCauses, CauseCodes);
    ebState = new QLineEdit(gbCauses);
    ebCountry = new QLineEdit(gbCauses);
    dtAccident = new TDBDateEdit(gbCauses);
    causes->addRow("Code 1", cbCode1);
    causes->addRow("Code 2", cbCode2);
    causes->addRow("Code 3", cbCode3);
    causes->addRow("State", ebState);
    causes->addRow("Country", ebCountry);
    causes->addRow("Accident Date", dtAccident);
    addForm->addRow(gbCauses);
    pcMain->addTab(additional, "Additonal");

    auto *providers = new QWidget(pcMain);
    auto *grid = new QGridLayout(providers);
    auto group = [&](const QString &ACaption, const QStringList &ARows, const QList<QLabel *> &AValues,
                     const QList<QPushButton *> &AButtons, int ARow, int AColumn) {
        auto *box = new QGroupBox(ACaption, providers);
        auto *form = new QFormLayout(box);
        for (int i = 0; i < ARows.size(); ++i) {
            AValues[i]->setParent(box);
            form->addRow(ARows[i], AValues[i]);
        }
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : AButtons) {
            b->setParent(box);
            buttons->addWidget(b);
        }
        form->addRow(buttons);
        grid->addWidget(box, ARow, AColumn);
    };
    lbRenPLastorgName = ValueLabel(providers, "lbRenPLastorgName");
    lbRenPFName = ValueLabel(providers, "lbRenPFName");
    lbRenPMName = ValueLabel(providers, "lbRenPMName");
    lbRenPNPI = ValueLabel(providers, "lbRenPNPI");
    lbRefPLastorgName = ValueLabel(providers, "lbRefPLastorgName");
    lbRefPFName = ValueLabel(providers, "lbRefPFName");
    lbRefPMName = ValueLabel(providers, "lbRefPMName");
    lbRefPIDCode = ValueLabel(providers, "lbRefPIDCode");
    lbRefPTaxonomyCode = ValueLabel(providers, "lbRefPTaxonomyCode");
    lbRefPNPI = ValueLabel(providers, "lbRefPNPI");
    lbSFLastorgName = ValueLabel(providers, "lbSFLastorgName");
    lbSFAdd1 = ValueLabel(providers, "lbSFAdd1");
    lbSFIDCode = ValueLabel(providers, "lbSFIDCode");
    lbSFCity = ValueLabel(providers, "lbSFCity");
    lbSFStateZip = ValueLabel(providers, "lbSFStateZip");
    lbSFNPI = ValueLabel(providers, "lbSFNPI");
    lbSupPLastorgName = ValueLabel(providers, "lbSupPLastorgName");
    lbSupPFName = ValueLabel(providers, "lbSupPFName");
    lbSupPMName = ValueLabel(providers, "lbSupPMName");
    lbSupPNPI = ValueLabel(providers, "lbSupPNPI");
    btnSelectRenderingProvider = new QPushButton("Select", providers);
    btnSelectReferringProvider = new QPushButton("Select Provider", providers);
    btnSelectReferringPhysician = new QPushButton("Select Physician", providers);
    btnSelectServiceFacility = new QPushButton("Select", providers);
    btnSelectSupervisingProvider = new QPushButton("Select", providers);
    group("Rendering Provider", {"Last/Org Name", "First Name", "Middle Name", "NPI"},
          {lbRenPLastorgName, lbRenPFName, lbRenPMName, lbRenPNPI}, {btnSelectRenderingProvider}, 0, 0);
    group("Referring Provider", {"Last/Org Name", "First Name", "Middle Name", "ID Code", "Taxonomy Code", "NPI"},
          {lbRefPLastorgName, lbRefPFName, lbRefPMName, lbRefPIDCode, lbRefPTaxonomyCode, lbRefPNPI},
          {btnSelectReferringProvider, btnSelectReferringPhysician}, 0, 1);
    group("Service Facility", {"Last/Org Name", "Address", "ID Code", "City", "State", "NPI"},
          {lbSFLastorgName, lbSFAdd1, lbSFIDCode, lbSFCity, lbSFStateZip, lbSFNPI}, {btnSelectServiceFacility}, 1, 0);
    group("Supervising Provider", {"Last/Org Name", "First Name", "Middle Name", "NPI"},
          {lbSupPLastorgName, lbSupPFName, lbSupPMName, lbSupPNPI}, {btnSelectSupervisingProvider}, 1, 1);
    pcMain->addTab(providers, "Providers");

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(946, 641);

    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnCancel, [this] { btnCancelClick(); });
    ConnectGuarded(btnSelectRenderingProvider, [this] { btnSelectRenderingProviderClick(); });
    ConnectGuarded(btnSelectReferringProvider, [this] { btnSelectReferringProviderClick(); });
    ConnectGuarded(btnSelectReferringPhysician, [this] { btnSelectReferringPhysicianClick(); });
    ConnectGuarded(btnSelectServiceFacility, [this] { btnSelectServiceFacilityClick(); });
    ConnectGuarded(btnSelectSupervisingProvider, [this] { btnSelectSupervisingProviderClick(); });
    connect(btnebReferral, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebReferralButtonClick(); }); });

    FTransaction = TTransactionList::GetSingleTransaction(ATransactionPK);
    if (!FTransaction) throw EDatabaseError("The invoice of the claim was not found.");
    FTransactionLines = TTransactionList::GetInvoiceLines(FTransaction->InvoiceNo());
    FAdmission = TAdmissionList::GetSingleAdmission(FTransaction->AdmissionPK());
    if (!FAdmission) throw EDatabaseError("The invoice's admission was not found, or it has no physician or diagnosis; a claim cannot be built for it.");
    FPayer = TInsuranceList::GetSingleRecord(FTransaction->InsurancePK());
    FInsuranceHistory = TInsuranceHistoryList::GetSingleRecord(FAdmission->InsuranceHistoryPK());
    if (!FInsuranceHistory) throw EDatabaseError("The invoice's admission has no insurance. Cannot create claim.");
}

TfmHealthcareClaimBase::~TfmHealthcareClaimBase() = default;

void TfmHealthcareClaimBase::Initialise(int AHealthcareClaimPK, int AX12Type)
{
    FClaim = THealthcareClaimList::GetSingleClaim(AHealthcareClaimPK);
    if (!FClaim) {
        FClaim = std::make_unique<THealthcareClaim>();
        ClaimFromAdmission();
    }
    FClaimLines = THealthcareClaimLineList::GetAllForClaim(FClaim->HealthcareClaimPK());
    if (!FClaimLines) FClaimLines = std::make_unique<THealthcareClaimLineList>();
    LoadPayers();
    LoadServiceLocations();
    LoadClaimFrequencies();
    AdditionalToControls();
    HeaderToControls();
    // A claim opened again shows the providers it was saved with.
    ShowRenderingProvider();
    ShowReferringProvider();
    ShowServiceFacility();
    ShowSupervisingProvider();
    FClaim->SetX12Type(AX12Type);
    FShownState = ControlsState();
}

void TfmHealthcareClaimBase::LoadPayers()
{
    cbPayer->clear();
    auto coverages = TInsuranceHistoryList::GetAllForPatient(FAdmission->PatientPK());
    if (!coverages) return;
    for (int i = 0; i < coverages->Count(); ++i)
        cbPayer->addItem(coverages->Get(i)->Payer(), QString::number(coverages->Get(i)->InsurancePK()));
    cbPayer->setCurrentIndex(-1);
}

void TfmHealthcareClaimBase::ClaimFromAdmission()
{
    THealthcareClaim &c = *FClaim;
    c.SetClaimDate(Date());
    c.SetClaimTotal(0);
    c.SetAdmitDate(FAdmission->AdmissionDate());
    c.SetTransactionPK(FTransaction->TransactionPK());
    c.SetInsurancePK(FInsuranceHistory->InsurancePK());
    c.SetPrincipalDiagnosis(FAdmission->PrimaryDiagnosisCode());
    c.SetPrincipalDiagnosisQualifier(FAdmission->DiagType());
    if (FAdmission->AdmDiagType().contains("BJ")) {
        c.SetAdmittingDiagnosis(FAdmission->AdmittingDignosisCode());
        c.SetAdmittingDiagnosisQualifier(FAdmission->AdmDiagType());
    } else {
        c.SetVisitReason(FAdmission->AdmittingDignosisCode());
        c.SetVisitReasonQualifier(FAdmission->AdmDiagType());
    }
    c.SetOtherDiagnosisQualifier("ABF");
    if (auto diags = TSecondaryDiagList::GetAllForAdmission(FAdmission->AdmissionPK())) c.SetOtherDiagnosis(diags->GetX12());
}

void TfmHealthcareClaimBase::AdditionalToControls()
{
    const THealthcareClaim &c = *FClaim;
    SelectValue(cbClaimNoteRefCode, c.ClaimNoteRefCode());
    SelectValue(cbReportType, c.ReportTypeCode());
    SelectValue(cbReportTransmissionType, c.ReportTransmisisonCode());
    SelectValue(cbReportIDCodeQualifier, c.ReportCodeQualifier());
    ebClaimNote->setText(c.ClaimNote());
    ebReportIDCode->setText(c.ReportIDCode());
    QComboBox *codes[3] = {cbCode1, cbCode2, cbCode3};
    for (int i = 0; i < c.RealtedCauseCount() && i < 5; ++i) {
        const QString part = c.GetRelatedCause(i);
        if (i < 3) SelectValue(codes[i], part);
        else (i == 3 ? ebState : ebCountry)->setText(part);
    }
    ShowDate(dtAccident, c.DateAccident());
}

void TfmHealthcareClaimBase::AdditionalFromControls()
{
    THealthcareClaim &c = *FClaim;
    const QString note = ebClaimNote->text().trimmed();
    // A note without a type is kept as "additional information", so the typed text is not lost.
    c.SetClaimNoteRefCode(note.isEmpty() ? QString() : cbClaimNoteRefCode->currentIndex() < 0 ? QString("ADD") : SelectedValue(cbClaimNoteRefCode));
    c.SetClaimNote(note);
    if (!ebReportIDCode->text().trimmed().isEmpty()) {
        c.SetReportTypeCode(SelectedValue(cbReportType));
        c.SetReportTransmisisonCode(SelectedValue(cbReportTransmissionType));
        c.SetReportCodeQualifier(SelectedValue(cbReportIDCodeQualifier));
        c.SetReportIDCode(ebReportIDCode->text());
    } else {
        c.SetReportTypeCode(QString());
        c.SetReportTransmisisonCode(QString());
        c.SetReportCodeQualifier(QString());
        c.SetReportIDCode(QString());
    }
    c.SetRelatedCauses(SelectedValue(cbCode1), SelectedValue(cbCode2), SelectedValue(cbCode3), ebState->text().trimmed(),
                       ebCountry->text().trimmed());
    TDateTime accident = UnsetDate;
    c.SetDateAccident(!Blank(dtAccident) && EditDate(dtAccident, accident) ? accident : UnsetDate);
}

void TfmHealthcareClaimBase::HeaderToControls()
{
    const THealthcareClaim &c = *FClaim;
    ShowDate(dtClaimDate, c.ClaimDate());
    lbSubmitted->setText(c.DateSubmitted() > 2.0 ? FormatShortDate(c.DateSubmitted()) : QString());
    if (c.InsurancePK() > 0) SelectValue(cbPayer, QString::number(c.InsurancePK()));
    neClaimAmount->setValue(c.ClaimTotal());
    SelectValue(cbServiceLocation, c.FacilityCode().trimmed());
    SelectValue(cbClaimFrequency, c.ClaimFrequency().trimmed());
    if (!c.ClaimType().trimmed().isEmpty()) SelectValue(cbClaimType, c.ClaimType());
    ShowDate(dtAdmitDate, c.AdmitDate());
    ShowDate(dtDischargeDate, c.DischargeDate() > c.AdmitDate() ? c.DischargeDate() : UnsetDate);
}

void TfmHealthcareClaimBase::HeaderFromControls()
{
    THealthcareClaim &c = *FClaim;
    TDateTime d = UnsetDate;
    if (EditDate(dtClaimDate, d)) c.SetClaimDate(d);
    if (cbPayer->currentIndex() >= 0) c.SetInsurancePK(SelectedValue(cbPayer).toInt());
    c.SetClaimTotal(neClaimAmount->value());
    if (cbServiceLocation->currentIndex() >= 0) {
        c.SetFacilityCode(SelectedValue(cbServiceLocation));
        // CLM05-2: a bill type on an institutional claim, a place of service on a professional one.
        if (c.FacilityCodeQualifier().trimmed().isEmpty()) c.SetFacilityCodeQualifier(c.X12Type() == 1 ? "B" : "A");
    }
    if (cbClaimFrequency->currentIndex() >= 0) c.SetClaimFrequency(SelectedValue(cbClaimFrequency));
    if (cbClaimType->currentIndex() >= 0) c.SetClaimType(SelectedValue(cbClaimType));
    if (!Blank(dtAdmitDate) && EditDate(dtAdmitDate, d)) c.SetAdmitDate(d);
    c.SetDischargeDate(!Blank(dtDischargeDate) && EditDate(dtDischargeDate, d) ? d : UnsetDate);
}

namespace {

std::unique_ptr<TProviderDataObject> PickedProvider(int AKey)
{
    return AKey > 0 ? TProviderDataObjectList::GetSingleProvider(AKey) : nullptr;
}

} // namespace

void TfmHealthcareClaimBase::btnSelectRenderingProviderClick()
{
    const auto p = PickedProvider(SelectPhysician(0, false));
    if (!p) return;
    FClaim->SetRenderingLast(p->LastOrgName());
    FClaim->SetRenderingFirst(p->FName());
    FClaim->SetRenderingMiddle(p->MName());
    FClaim->SetRenderingNPI(p->NPI());
    FClaimChanged = true;
    ShowRenderingProvider();
}

void TfmHealthcareClaimBase::SetReferring(int AProviderPK)
{
    const auto p = PickedProvider(AProviderPK);
    if (!p) return;
    FClaim->SetReferringLast(p->LastOrgName());
    FClaim->SetReferringFirst(p->FName());
    FClaim->SetReferringMiddle(p->MName());
    FClaim->SetReferringNPI(p->NPI());
    FClaimChanged = true;
    ShowReferringProvider();
}

void TfmHealthcareClaimBase::btnSelectReferringProviderClick()
{
    int filter = 0;
    SetReferring(SelectProvider(0, filter));
}

void TfmHealthcareClaimBase::btnSelectReferringPhysicianClick() { SetReferring(SelectPhysician(0, false)); }

void TfmHealthcareClaimBase::btnSelectServiceFacilityClick()
{
    const auto p = PickedProvider(SelectServiceFacility(0));
    if (!p) return;
    THealthcareClaim &c = *FClaim;
    c.SetServiceFacility(p->LastOrgName());
    c.SetServiceFacilityNPI(p->NPI());
    c.SetServiceFacilityAddress(p->Add1());
    c.SetServiceFacilityAddressCity(p->City());
    c.SetServiceFacilityAddressState(p->State());
    c.SetServiceFacilityAddressZip(p->PostalCode());
    c.SetServiceFacilityAddressCountry(p->CountryCode());
    const bool clia = !p->CLIANo().isEmpty();
    c.SetServiceFacilitySecondaryIDQulifier(clia ? QString("G2") : QString());
    c.SetServiceFacilitySecondaryID(clia ? p->CLIANo() : QString());
    FClaimChanged = true;
    ShowServiceFacility();
}

void TfmHealthcareClaimBase::btnSelectSupervisingProviderClick()
{
    // The supervising provider is a physician of the facility.
    const auto p = PickedProvider(SelectPhysician(0, false));
    if (!p) return;
    THealthcareClaim &c = *FClaim;
    c.SetSupervisingLast(p->LastOrgName());
    c.SetSupervisingFirst(p->FName());
    c.SetSupervisingMiddle(p->MName());
    c.SetSupervisingSuffix(p->NameSuffix());
    c.SetSupervisingNPI(p->NPI());
    FClaimChanged = true;
    ShowSupervisingProvider();
}

namespace {

void ShowValues(const QList<QLabel *> &ALabels, const QStringList &AValues)
{
    for (int i = 0; i < ALabels.size(); ++i) {
        ALabels[i]->setText(AValues[i]);
        ALabels[i]->setVisible(true);
    }
}

} // namespace

void TfmHealthcareClaimBase::ShowRenderingProvider()
{
    const THealthcareClaim &c = *FClaim;
    ShowValues({lbRenPLastorgName, lbRenPFName, lbRenPMName, lbRenPNPI},
               {c.RenderingLast(), c.RenderingFirst(), c.RenderingMiddle(), c.RenderingNPI()});
}

void TfmHealthcareClaimBase::ShowReferringProvider()
{
    const THealthcareClaim &c = *FClaim;
    ShowValues({lbRefPLastorgName, lbRefPFName, lbRefPMName, lbRefPNPI},
               {c.ReferringLast(), c.ReferringFirst(), c.ReferringMiddle(), c.ReferringNPI()});
}

void TfmHealthcareClaimBase::ShowServiceFacility()
{
    const THealthcareClaim &c = *FClaim;
    ShowValues({lbSFLastorgName, lbSFAdd1, lbSFCity, lbSFStateZip, lbSFNPI},
               {c.ServiceFacility(), c.ServiceFacilityAddress(), c.ServiceFacilityAddressCity(),
                c.ServiceFacilityAddressState() + ", " + c.ServiceFacilityAddressZip(), c.ServiceFacilityNPI()});
}

void TfmHealthcareClaimBase::ShowSupervisingProvider()
{
    const THealthcareClaim &c = *FClaim;
    ShowValues({lbSupPLastorgName, lbSupPFName, lbSupPMName, lbSupPNPI},
               {c.SupervisingLast(), c.SupervisingFirst(), c.SupervisingMiddle(), c.SupervisingNPI()});
}

QString TfmHealthcareClaimBase::ControlsState() const
{
    QStringList s;
    for (const TDBDateEdit *d : {dtClaimDate, dtAdmitDate, dtDischargeDate, dtAccident}) s << d->Text();
    for (const QComboBox *b : {cbPayer, cbClaimType, cbServiceLocation, cbClaimFrequency, cbClaimNoteRefCode, cbReportType,
                               cbReportTransmissionType, cbReportIDCodeQualifier, cbCode1, cbCode2, cbCode3})
        s << QString::number(b->currentIndex());
    for (const QLineEdit *e : {ebClaimNote, ebReportIDCode, ebState, ebCountry}) s << e->text();
    s << QString::number(neClaimAmount->value(), 'f', 2);
    return s.join('\x1f');
}

bool TfmHealthcareClaimBase::Modified() const { return FClaimChanged || ControlsState() != FShownState; }

void TfmHealthcareClaimBase::btnOKClick()
{
    HeaderFromControls();
    AdditionalFromControls();
    // The claim and its lines land together or not at all.
    auto connection = TDataServices::GetConnection("VELDACORE");
    connection->Open();
    TDBTransaction tx(*connection);
    FClaim->Save();
    for (int i = 0; i < FClaimLines->Count(); ++i) {
        THealthcareClaimLine *line = FClaimLines->Get(i);
        line->SetHealthcareClaimPK(FClaim->HealthcareClaimPK());
        line->Save();
    }
    tx.Commit();
    FClosing = true;
    done(mrOk);
}

void TfmHealthcareClaimBase::btnCancelClick() { reject(); }

void TfmHealthcareClaimBase::reject()
{
    if (!FClosing && Modified() && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    FClosing = true;
    QDialog::reject();
}

void TfmHealthcareClaimBase::closeEvent(QCloseEvent *event)
{
    if (!FClosing && Modified() && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) {
        event->ignore();
        return;
    }
    FClosing = true;
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- institutional

TfmHealthcareClaimInstitutional::TfmHealthcareClaimInstitutional(QWidget *AOwner, int AHealthcareClaimPK, int ATransactionPK)
    : TfmHealthcareClaimBase(AOwner, AHealthcareClaimPK, ATransactionPK)
{
    setWindowTitle("Healthcare Claim Institutional");
    Initialise(AHealthcareClaimPK, 0);
}

void TfmHealthcareClaimInstitutional::LoadServiceLocations()
{
    LoadValues(cbServiceLocation, {{"1 - Hospital", "1"},
                                   {"2 - Skilled Nursing", "2"},
                                   {"3 - Home Health", "3"},
                                   {"4 - Christian Science", "4"},
                                   {"5 - Christian Science (Ext. Care)", "5"},
                                   {"6 - Intermediate Care", "6"},
                                   {"7 - Clinic", "7"},
                                   {"8 - Special Facility", "8"}});
}

void TfmHealthcareClaimInstitutional::LoadClaimFrequencies()
{
    LoadValues(cbClaimFrequency, {{"0 - NonPayment/Zero Claim", "0"},
                                  {"1 - Admit Thru Disch. Claim", "1"},
                                  {"2 - Interim - First Claim", "2"},
                                  {"3 - Interim - Conitnuing Claim", "3"},
                                  {"4 - Interim - Last Claim", "4"},
                                  {"5 - Late Charges Only", "5"},
                                  {"7 - Replacement Of Prior Claim", "7"},
                                  {"8 - Void/Cancel Prior Claim", "8"},
                                  {"9 - Final Home Health PPS", "9"}});
}

void TfmHealthcareClaimInstitutional::ClaimFromAdmission()
{
    TfmHealthcareClaimBase::ClaimFromAdmission();
    THealthcareClaim &c = *FClaim;
    c.SetDischargeDate(FAdmission->DischargeDate());
    c.SetPrincipalProcedureQualifier("BBR");
    c.SetPrincipalProcedure(FAdmission->PrincipalProcedureCode());
    c.SetOtherProcedureQualifier("BBQ");
    if (auto procs = TAddlProcList::GetAllForAdmission(FAdmission->AdmissionPK())) c.SetOtherProcedure(procs->GetX12());
}

void TfmHealthcareClaimInstitutional::btnebReferralButtonClick()
{
    const int level = dmMain ? dmMain->MySecurity.BillingModule : 0;
    const int key = SelectReferral(true, level, FAdmission->PatientPK());
    if (key <= 0) return;
    const auto referral = TReferralList::GetSingleRecord(key);
    if (!referral) return;
    const QString type = referral->ReferralType().trimmed();
    if (type == "9F") {
        FClaim->SetReferralNumber(referral->ReferralNumber());
        FClaim->SetPriorAuthorisation(QString());
        FClaimChanged = true;
    } else if (type == "G1") {
        FClaim->SetReferralNumber(QString());
        FClaim->SetPriorAuthorisation(referral->ReferralNumber());
        FClaimChanged = true;
    }
    btnebReferral->SetText(referral->ReferralNumber());
}

// ---------------------------------------------------------------- professional

TfmHealthcareClaimProfessional::TfmHealthcareClaimProfessional(QWidget *AOwner, int AHealthcareClaimPK, int ATransactionPK)
    : TfmHealthcareClaimBase(AOwner, AHealthcareClaimPK, ATransactionPK)
{
    setWindowTitle("Healthcare Claim Professional");
    Initialise(AHealthcareClaimPK, 1);
}

void TfmHealthcareClaimProfessional::LoadServiceLocations()
{
    LoadValues(cbServiceLocation, {{"Office (11)", "11"},
                                   {"Home (12)", "12"},
                                   {"Inpatient Hospital (21)", "21"},
                                   {"Outpatient Hospital (22)", "22"},
                                   {"Emergency Room Hospital (23)", "23"},
                                   {"Ambulatory Surgical Center (24)", "24"},
                                   {"Birthing Center (25)", "25"},
                                   {"Military Treatment Facility (26)", "26"},
                                   {"Skilled Nursing Facility (32)", "32"},
                                   {"Custodial Care Facility (33)", "33"},
                                   {"Hospice (34)", "34"},
                                   {"Ambulance - Land (41)", "41"},
                                   {"Ambulance - Air Or Water (42)", "42"},
                                   {"Inpatient Psych Facility (51)", "51"},
                                   {"Psych Facil. Partial Hospitilisation (52)", "52"},
                                   {"Community MentalHealth Center (53)", "53"},
                                   {"Intermediate Care Facility/Mentally Retarded (54)", "54"},
                                   {"Residential Substance Abuse Treatment Facility (55)", "55"},
                                   {"Psych Residential Treatment Center (56)", "56"},
                                   {"Federally Qualified health Center (50)", "50"},
                                   {"Mass Immunisation Centre (60)", "60"},
                                   {"Comprehensive Inpatient Rehab Facility (61)", "61"},
                                   {"Comprehensive Outpatient Rehab Facility (62)", "62"},
                                   {"End Stage renal Disease Treatment Facility (65)", "65"},
                                   {"State or local Public health Clinic (71)", "71"},
                                   {"Rural Health Clinic (72)", "72"},
                                   {"Independent Laboratory (81)", "81"},
                                   {"Other Unlisted Facility (99)", "99"}});
}

void TfmHealthcareClaimProfessional::LoadClaimFrequencies()
{
    LoadValues(cbClaimFrequency, {{"Original", "1"}, {"Corrected", "6"}, {"Replacement", "7"}, {"Void", "8"}});
}

// ---------------------------------------------------------------- the workspace's editors

namespace {

template <class TEditor> bool EditHealthcareClaim(int AClaimPK, int ATransactionPK)
{
    TEditor editor(nullptr, AClaimPK, ATransactionPK);
    return ShowModal(editor) == mrOk;
}

} // namespace

bool EditHealthcareClaimProfessional(int AClaimPK, int ATransactionPK)
{
    return EditHealthcareClaim<TfmHealthcareClaimProfessional>(AClaimPK, ATransactionPK);
}

bool EditHealthcareClaimInstitutional(int AClaimPK, int ATransactionPK)
{
    return EditHealthcareClaim<TfmHealthcareClaimInstitutional>(AClaimPK, ATransactionPK);
}
