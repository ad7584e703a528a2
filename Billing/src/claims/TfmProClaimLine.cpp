#include "TfmProClaimLine.h"

#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "X12CommonSegments.h"
#include "X12CompositeElements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const std::vector<TComboEntry> AnesthesiaModifiers = {
    {"Age Modifying Units", "BF"}, {"Use Of Extracorporeal Circulation", "EC"}, {"Emergency Modifying Units", "EM"},
    {"Use of Hypothermia;", "HM"}, {"Use of Hypotension", "HO"}, {"Use of Hyperbaric Pressurisation", "HP"},
    {"Pyhsical Status III", "P3"}, {"Pyhsical Status IV", "P4"}, {"Pyhsical Status V", "P5"}, {"Swan-Ganz", "SG"}};

const std::vector<TComboEntry> TypesOfService = {
    {"Whole Blood (0)", "0"}, {"Medical Care (1)", "1"}, {"Surgery (2)", "2"}, {"Consultation (3)", "3"},
    {"Diagnostic Radiology (4)", "4"}, {"Diagnostic Laboratory (5)", "5"}, {"Theraputic Radiology (6)", "6"},
    {"Anesthesia (7)", "7"}, {"Assistant At Surgery (8)", "8"}, {"Other Medical Items or Services (9)", "9"},
    {"Used DME (A)", "A"}, {"High Risk Screening Mamography (B)", "B"}, {"Low Risk Screening Mamography (C)", "C"},
    {"Ambulance (D)", "D"}, {"Enteral/ParEnteral Nutrients/Supplies (E)", "E"}, {"Ambulatory Surgery Center (F)", "F"},
    {"Immunosuppressive Drugs (G)", "G"}, {"Hospice (H)", "H"}, {"Diabetic Shoes (J)", "J"},
    {"Hearing Items And Services (K)", "K"}, {"ESRD Supplies (L)", "L"},
    {"Monthly Capitation Payment For Dialysis (M)", "M"}, {"Kidney Donor (N)", "N"},
    {"Lump Sum Purchase of DME, Prosthetics/Orthotics (P)", "P"}, {"Vision Items Or Services (Q)", "Q"},
    {"Rental Of DME (R)", "R"}, {"Surgical Dressings And Other Medical Supplies (S)", "S"},
    {"Outpatient Mental Health Treatment Limitation (T)", "T"}, {"Occupational Therapy (U)", "U"},
    {"Pneumonococcol/Flu Vaccine (V)", "V"}, {"Physical Therapy (W)", "W"}};

// No time: the stored serials of an empty start and an empty stop.
constexpr TDateTime NoStartTime = -728.0;
constexpr TDateTime NoStopTime = -1500.0;

} // namespace

TfmProClaimLine::TfmProClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim, const QString &AInvoiceNumber,
                                 int AClaimType, const QString &ADiagCodes)
    : TfmBaseClaimLine(AOwner, AServicePCLaim, AInvoiceNumber, AClaimType),
      FDiagCodes(std::make_unique<THI>("*", "~", ":")), FDiagCodePointer(std::make_unique<TDiagCodePointer>(":")),
      FAnesthesia(std::make_unique<TQTY>("*", "~", ":"))
{
    setObjectName("fmProClaimLine");
    setWindowTitle("Professional Service Line");

    auto *form = qobject_cast<QFormLayout *>(gbLineDetail->layout());
    cbDiagCode = new QComboBox(gbLineDetail);
    cbDiagCode->setObjectName("cbDiagCode");
    form->addRow("Diag Code", cbDiagCode);
    ebHCFAPointer = new QLineEdit(gbLineDetail);
    ebHCFAPointer->setObjectName("ebHCFAPointer");
    ebHCFAPointer->setMaxLength(10);
    form->addRow("HCFA Pointer", ebHCFAPointer);
    cbTOS = ValueCombo(gbLineDetail, "cbTOS", TypesOfService);
    lbTOS = new QLabel("Type of Service", gbLineDetail);
    form->addRow(lbTOS, cbTOS);
    lbTOS->hide();
    cbTOS->hide();
    cbASMod = ValueCombo(gbLineDetail, "cbASMod", AnesthesiaModifiers);
    form->addRow("Anesthesia Modifier", cbASMod);
    // No column of the line holds anesthesia units; the edit is kept for the layout but not offered.
    ebAnesthesiaUnits = WholeNumberEdit(gbLineDetail, "ebAnesthesiaUnits");
    ebAnesthesiaUnits->hide();
    dtAnesthesiaStart = new QLineEdit(gbLineDetail);
    dtAnesthesiaStart->setObjectName("dtAnesthesiaStart");
    dtAnesthesiaStart->setPlaceholderText("hh:mm");
    form->addRow("Anesthesia Start", dtAnesthesiaStart);
    dtAnesthesiaStop = new QLineEdit(gbLineDetail);
    dtAnesthesiaStop->setObjectName("dtAnesthesiaStop");
    dtAnesthesiaStop->setPlaceholderText("hh:mm");
    form->addRow("Anesthesia Stop", dtAnesthesiaStop);
    auto *flags = new QGridLayout;
    ckbEmergency = new QCheckBox("Emergency", gbLineDetail);
    ckbEmergency->setObjectName("ckbEmergency");
    ckbEPSDT = new QCheckBox("EPSDT", gbLineDetail);
    ckbEPSDT->setObjectName("ckbEPSDT");
    ckbFamilyPlanning = new QCheckBox("Family Planning", gbLineDetail);
    ckbFamilyPlanning->setObjectName("ckbFamilyPlanning");
    ckbCopayExempt = new QCheckBox("Copay Exempt", gbLineDetail);
    ckbCopayExempt->setObjectName("ckbCopayExempt");
    flags->addWidget(ckbEmergency, 0, 0);
    flags->addWidget(ckbEPSDT, 0, 1);
    flags->addWidget(ckbFamilyPlanning, 1, 0);
    flags->addWidget(ckbCopayExempt, 1, 1);
    form->addRow(flags);
    connect(ebQuantity, &QDoubleSpinBox::editingFinished, this, &TfmProClaimLine::ebQuantityExit);
    connect(ebUnitCost, &QDoubleSpinBox::editingFinished, this, &TfmProClaimLine::ebQuantityExit);

    FDiagCodes->SetDataSegment(ADiagCodes);
    LoadDiagnosisCodes();
    FServicePCLaim->SetBundledItem("F");
    LoadControls();
}

TfmProClaimLine::~TfmProClaimLine() = default;

void TfmProClaimLine::LoadDiagnosisCodes()
{
    cbDiagCode->clear();
    for (int i = 1; i <= 12; ++i)
        if (!FDiagCodes->Code(i).Code().trimmed().isEmpty()) cbDiagCode->addItem(FDiagCodes->Code(i).Code());
    cbDiagCode->setCurrentIndex(-1);
}

void TfmProClaimLine::LoadControls()
{
    const TServicePClaim &l = *FServicePCLaim;
    // A line whose event is not among the invoice's charge lines loads as no choice: OK then asks for one.
    if (l.ServiceEventPK() > 0) SetServiceEventPK(l.ServiceEventPK());
    ebHCPCSCode->setText(l.ProcedureCode());
    for (int i = 1; i <= 4; ++i) ModEdit(i)->setText(l.Mod(i));
    ebQuantity->setValue(l.Quantity());
    ChooseValue(cbMeasurementCode, l.MeasurementCode());
    ebUnitCost->setValue(l.UnitCost().ToDouble());
    ebDiscount->setValue(l.PatDisc().ToDouble());
    ebTaxAmount->setValue(l.TaxAmount().ToDouble());
    ebAmountClaimed->setValue(l.AmtClaimed().ToDouble());
    ebAmountPaid->setValue(l.AmtPaid().ToDouble());
    ChooseValue(cbTOS, l.TOS());
    ckbEmergency->setChecked(l.Emergency());
    ckbEPSDT->setChecked(l.EPSDT());
    ckbFamilyPlanning->setChecked(l.FamilyPlanning());
    ckbCopayExempt->setChecked(l.CopayStatus() == "0");
    ChooseValue(cbNoteType, l.LineNoteRefCode());
    ebLineNote->setText(l.LineNote());
    ChooseValue(cbASMod, l.AnesthesiaModUnits());
    ebHCFAPointer->setText(l.HCFAPointer());
    FDiagCodePointer->SetCompundElement(l.DiagPrecedence());
    const int pointer = FDiagCodePointer->Pointer1();
    if (pointer > 0 && pointer <= cbDiagCode->count()) cbDiagCode->setCurrentIndex(pointer - 1);
    dtAnesthesiaStart->setText(AnesthesiaTimeText(l.AnesthesiaStart()));
    dtAnesthesiaStop->setText(AnesthesiaTimeText(l.AnesthesiaEnd()));
}

void TfmProClaimLine::ebQuantityExit()
{
    ebAmountClaimed->setValue((EditMoney(ebUnitCost) * Round(ebQuantity->value())).ToDouble());
}

bool TfmProClaimLine::ValidateLine()
{
    const auto refuse = [this](const QString &text) {
        MessageDlg(text, mtError, mbOK, this);
        return false;
    };
    const int diagnosis = cbDiagCode->currentIndex() + 1;   // 0: none chosen
    if (diagnosis > 0) FDiagCodePointer->SetPointer1(diagnosis);
    if (!LocateChosenEvent()) return refuse("YOu must select a service code.");
    if (ebHCPCSCode->text().trimmed().isEmpty()) return refuse("You must enter a code.");
    if (ebQuantity->value() < 0.01) return refuse("You must enter a quantity.");
    if (cbMeasurementCode->currentIndex() < 0) return refuse("You must select a Measurement Code.");
    if (ebUnitCost->value() < 0.01) return refuse("You must enter a unit cost.");
    TDateTime start = NoStartTime, stop = NoStopTime;
    if (!dtAnesthesiaStart->text().trimmed().isEmpty() && !ReadTimeText(dtAnesthesiaStart->text(), start))
        return refuse("You must enter the Anesthesia Start as hh:mm.");
    if (!dtAnesthesiaStop->text().trimmed().isEmpty() && !ReadTimeText(dtAnesthesiaStop->text(), stop))
        return refuse("You must enter the Anesthesia Stop as hh:mm.");

    TServicePClaim &l = *FServicePCLaim;
    const TClientDataSet &ev = *cdsServiceEvents;
    l.SetBundledItem("F");
    l.SetServiceEventPK(ev.FieldByName("SERVICEEVENTPK").AsInteger());
    l.SetProcedureCode(ebHCPCSCode->text());
    l.SetServiceDate(ev.FieldByName("SERVICEDATE").IsNull() ? UnsetDate : ev.FieldByName("SERVICEDATE").AsDateTime());
    l.SetBundleDesc(ev.FieldByName("SHORTDESC").AsString());
    for (int i = 1; i <= 4; ++i) l.SetMod(i, ModEdit(i)->text());
    l.SetQuantity(int(Round(ebQuantity->value())));
    l.SetMeasurementCode(ChosenValue(cbMeasurementCode));
    l.SetUnitCost(EditMoney(ebUnitCost));
    l.SetPatDisc(EditMoney(ebDiscount));
    l.SetTaxAmount(EditMoney(ebTaxAmount));
    l.SetAmtClaimed(EditMoney(ebAmountClaimed));
    l.SetAmtPaid(EditMoney(ebAmountPaid));
    l.SetTOS(ChosenValue(cbTOS));
    l.SetEmergency(ckbEmergency->isChecked());
    l.SetEPSDT(ckbEPSDT->isChecked());
    l.SetFamilyPlanning(ckbFamilyPlanning->isChecked());
    l.SetHCFAPointer(ebHCFAPointer->text());
    l.SetCopayStatus(ckbCopayExempt->isChecked() ? "0" : "");
    l.SetLineNoteRefCode(ChosenValue(cbNoteType));
    l.SetLineNote(ebLineNote->text().trimmed());
    l.SetAnesthesiaModUnits(ChosenValue(cbASMod));
    l.SetDiagPrecedence(diagnosis > 0 ? FDiagCodePointer->CompundElement() : QString());
    l.SetAnesthesiaStart(start);
    l.SetAnesthesiaEnd(stop);
    return true;
}
