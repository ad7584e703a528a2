#include "TfmBaseClaimLine.h"

#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DbError.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "UiKit.h"
#include "X12CompositeElements.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const std::vector<TComboEntry> MeasurementCodes = {
    {"Units", "UN"}, {"International Units (Drug)", "F2"}, {"Minutes", "MJ"}, {"Days", "DA"}};

const char *const ServiceEventsSQL =
    "SELECT TX.TRANSACTIONPK, TX.SERVICEEVENTPK, TX.UNITS, TX.UNITCOST, TX.DISCOUNTAMOUNT, TX.TAX, "
    "SERVICEEVENT.CODESETPK, SERVICEEVENT.RELATEDTOPRIMARYDIAG, SERVICEEVENT.RELATEDDIAGPK, SERVICEEVENT.SERVICEDATE, "
    "SERVICEEVENT.RENDERINGPROVIDER, SERVICEEVENT.SUPERVISINGPROVIDER, SERVICEEVENT.SERVICEFACILITY, "
    "SERVICEEVENT.COMPCODE, SERVICEEVENT.ADMISSIONPK, SERVICEEVENT.RELATEDDIAGPK RELATEDDIAGPK_1, "
    "ADMISSION.INSURANCEHISTORYPK, INSURANCEHISTORY.INSURANCEPLANPK, INSURANCEPLAN.INSURANCEPK, CODESET.CODEID, "
    "CODESET.SHORTDESC, CODESET.BILLINGCODE, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, "
    "CODESET.MEASUREMENTCODE, CODESET.CODETYPEPK, CODESET.REVENUECODEPK, CODESET.IIDQUAL, CODESET.PIDQUAL, "
    "CODESET.CODEREQUIRED, CODETYPE.MODSEPARATOR, CODETYPE.USEDFOR, CODETYPE.QUALIFIER\n"
    "FROM TX, SERVICEEVENT, CODESET, ADMISSION, INSURANCEHISTORY, INSURANCEPLAN, CODETYPE\n"
    "WHERE TX.SERVICEEVENTPK = SERVICEEVENT.SERVICEEVENTPK AND SERVICEEVENT.CODESETPK = CODESET.CODESETPK\n"
    "AND SERVICEEVENT.ADMISSIONPK = ADMISSION.ADMISSIONPK\n"
    "AND ADMISSION.INSURANCEHISTORYPK = INSURANCEHISTORY.INSURANCEHISTORYPK\n"
    "AND INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK AND CODESET.CODETYPEPK = CODETYPE.CODETYPEPK\n"
    "AND TX.INVOICENO=:INVOICENO AND TX.LINETYPE=1 AND TX.TRANSACTIONTYPE=0\n"
    "ORDER BY TX.TRANSACTIONPK";

TSQLConnection &MainDb()
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database.");
    return *MainConnection;
}

} // namespace

QString ServiceEventDisplayCode(const QString &ABillingCode, const QString &ACodeID, const QString &AMod1,
                                const QString &AMod2, const QString &AMod3, const QString &AMod4,
                                const QString &AModSeparator, const QString &AShortDesc)
{
    if (!ABillingCode.trimmed().isEmpty()) return ABillingCode.trimmed();
    return JoinNonEmpty(ACodeID, AMod1, AMod2, AMod3, AMod4, AModSeparator.trimmed()) + ":" + AShortDesc.trimmed();
}

TfmBaseClaimLine::TfmBaseClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim,
                                   const QString &AInvoiceNumber, int AClaimType)
    : QDialog(AOwner, FixedDialogFlags), FInvoiceNumber(AInvoiceNumber), FClaimType(AClaimType),
      FServiceCode(std::make_unique<TServiceCode>(":"))
{
    setObjectName("fmBaseClaimLine");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);

    cdsServiceEvents = new TClientDataSet(&MainDb(), this);
    cdsServiceEvents->setObjectName("cdsServiceEvents");
    cdsServiceEvents->SetCommandText(ServiceEventsSQL);
    for (const char *f : {"UNITCOST", "TAX", "DISCOUNTAMOUNT"}) cdsServiceEvents->AddField(f, ftCurrency);
    cdsServiceEvents->AddCalcField("DISPLAYCODE", ftString, 15);
    cdsServiceEvents->OnCalcFields = [](TClientDataSet &ds) {
        const auto t = [&](const char *f) { return ds.FieldByName(f).AsString(); };
        ds.FieldByName("DISPLAYCODE").SetAsString(ServiceEventDisplayCode(
            t("BILLINGCODE"), t("CODEID"), t("MOD1"), t("MOD2"), t("MOD3"), t("MOD4"), t("MODSEPARATOR"), t("SHORTDESC")));
    };

    auto *main = new QVBoxLayout(this);
    gbLineDetail = new QGroupBox("Line Detail", this);
    gbLineDetail->setObjectName("gbLineDetail");
    main->addWidget(gbLineDetail);
    auto *form = new QFormLayout(gbLineDetail);

    cbdbServiceCode = new QComboBox(gbLineDetail);
    cbdbServiceCode->setObjectName("cbdbServiceCode");
    cbdbServiceCode->setMinimumWidth(260);
    form->addRow("Service Code", cbdbServiceCode);
    ebHCPCSCode = new QLineEdit(gbLineDetail);
    ebHCPCSCode->setObjectName("ebHCPCSCode");
    form->addRow("Code", ebHCPCSCode);
    auto *mods = new QHBoxLayout;
    QLineEdit **modEdits[] = {&ebMod1, &ebMod2, &ebMod3, &ebMod4};
    for (int i = 0; i < 4; ++i) {
        *modEdits[i] = new QLineEdit(gbLineDetail);
        (*modEdits[i])->setObjectName(QString("ebMod%1").arg(i + 1));
        (*modEdits[i])->setMaxLength(2);
        (*modEdits[i])->setMaximumWidth(40);
        mods->addWidget(*modEdits[i]);
    }
    mods->addStretch();
    form->addRow("Modifiers (1 - 4)", mods);
    ebQuantity = DecimalEdit(gbLineDetail, "ebQuantity");
    form->addRow("Quantity", ebQuantity);
    cbMeasurementCode = ValueCombo(gbLineDetail, "cbMeasurementCode", MeasurementCodes);
    form->addRow("Measurenent Code", cbMeasurementCode);
    ebUnitCost = MoneyEdit(gbLineDetail, "ebUnitCost");
    form->addRow("Unit Cost", ebUnitCost);
    ebDiscount = MoneyEdit(gbLineDetail, "ebDiscount");
    form->addRow("Patient Discount", ebDiscount);
    ebTaxAmount = MoneyEdit(gbLineDetail, "ebTaxAmount");
    form->addRow("Tax Amount", ebTaxAmount);
    ebAmountClaimed = MoneyEdit(gbLineDetail, "ebAmountClaimed");
    form->addRow("Total Amt Claimed:", ebAmountClaimed);
    ebAmountPaid = MoneyEdit(gbLineDetail, "ebAmountPaid");
    form->addRow("Amount Paid", ebAmountPaid);
    cbNoteType = ValueCombo(gbLineDetail, "cbNoteType", ClaimNoteTypes());
    form->addRow("Note Type", cbNoteType);
    ebLineNote = new QLineEdit(gbLineDetail);
    ebLineNote->setObjectName("ebLineNote");
    ebLineNote->setMaxLength(80);
    form->addRow("Note", ebLineNote);

    FKeys = AddOKCancel(this, main, btnOK, btnCancel, [this] { btnOKClick(); }, [this] { btnCancelClick(); });

    OpenServiceEvents();
    FServicePCLaim = AServicePCLaim ? std::make_unique<TServicePClaim>(*AServicePCLaim) : std::make_unique<TServicePClaim>();
}

TfmBaseClaimLine::~TfmBaseClaimLine() = default;

void TfmBaseClaimLine::OpenServiceEvents()
{
    TClientDataSet &ds = *cdsServiceEvents;
    ds.Close();
    ds.ParamByName("INVOICENO").SetAsString(FInvoiceNumber);
    ds.Open();
    cbdbServiceCode->clear();
    for (ds.First(); !ds.Eof(); ds.Next())
        cbdbServiceCode->addItem(ds.FieldByName("DISPLAYCODE").AsString(), ds.FieldByName("SERVICEEVENTPK").AsInteger());
    ds.First();
    cbdbServiceCode->setCurrentIndex(-1);
}

bool TfmBaseClaimLine::LocateChosenEvent()
{
    const int key = ServiceEventPK();
    return key >= 0 && cdsServiceEvents->Locate("SERVICEEVENTPK", TValue(key));
}

int TfmBaseClaimLine::ServiceEventPK() const
{
    return cbdbServiceCode->currentIndex() < 0 ? -1 : cbdbServiceCode->currentData().toInt();
}

void TfmBaseClaimLine::SetServiceEventPK(int AValue)
{
    cbdbServiceCode->setCurrentIndex(cbdbServiceCode->findData(AValue));
    LocateChosenEvent();
}

QString TfmBaseClaimLine::ServiceCode() const { return ebHCPCSCode->text(); }

void TfmBaseClaimLine::SetServiceCode(const QString &AValue)
{
    ebHCPCSCode->setText(AValue);
    FServiceCode->SetCode(AValue);
}

QString TfmBaseClaimLine::CompoundServiceCode() const
{
    TServiceCode code(":");
    if (const_cast<TfmBaseClaimLine *>(this)->LocateChosenEvent())
        code.SetCodeListQulifier(cdsServiceEvents->FieldByName("PIDQUAL").AsString().trimmed());
    code.SetCode(ebHCPCSCode->text().trimmed());
    for (int i = 1; i <= 4; ++i) code.SetModifier(i, Mod(i).trimmed());
    return code.CompundElement();
}

void TfmBaseClaimLine::SetCompoundServiceCode(const QString &AValue)
{
    FServiceCode->SetCompundElement(AValue);
    ebHCPCSCode->setText(FServiceCode->Code());
    for (int i = 1; i <= 4; ++i) ModEdit(i)->setText(FServiceCode->Modifier(i));
}

QLineEdit *TfmBaseClaimLine::ModEdit(int AIndex) const
{
    QLineEdit *const edits[] = {ebMod1, ebMod2, ebMod3, ebMod4};
    return edits[qBound(1, AIndex, 4) - 1];
}

QString TfmBaseClaimLine::Mod(int AIndex) const { return ModEdit(AIndex)->text(); }

void TfmBaseClaimLine::SetMod(int AIndex, const QString &AValue)
{
    ModEdit(AIndex)->setText(AValue);
    FServiceCode->SetModifier(qBound(1, AIndex, 4), AValue);
}

double TfmBaseClaimLine::Quantity() const { return ebQuantity->value(); }
void TfmBaseClaimLine::SetQuantity(double AValue) { ebQuantity->setValue(AValue); }
double TfmBaseClaimLine::UnitCost() const { return ebUnitCost->value(); }
void TfmBaseClaimLine::SetUnitCost(double AValue) { ebUnitCost->setValue(AValue); }
double TfmBaseClaimLine::PatientDiscount() const { return ebDiscount->value(); }
void TfmBaseClaimLine::SetPatientDiscount(double AValue) { ebDiscount->setValue(AValue); }
double TfmBaseClaimLine::Tax() const { return ebTaxAmount->value(); }
void TfmBaseClaimLine::SetTax(double AValue) { ebTaxAmount->setValue(AValue); }
double TfmBaseClaimLine::AmountPaid() const { return ebAmountPaid->value(); }
void TfmBaseClaimLine::SetAmountPaid(double AValue) { ebAmountPaid->setValue(AValue); }
QString TfmBaseClaimLine::MeasurementCode() const { return ChosenValue(cbMeasurementCode); }
void TfmBaseClaimLine::SetMeasurementCode(const QString &AValue) { ChooseValue(cbMeasurementCode, AValue); }
QString TfmBaseClaimLine::NoteType() const { return ChosenValue(cbNoteType); }
void TfmBaseClaimLine::SetNoteType(const QString &AValue) { ChooseValue(cbNoteType, AValue.trimmed()); }

QString TfmBaseClaimLine::Note() const
{
    return cbNoteType->currentIndex() < 0 ? QString() : ebLineNote->text().trimmed();
}

void TfmBaseClaimLine::SetNote(const QString &AValue)
{
    if (AValue.trimmed().isEmpty()) {
        cbNoteType->setCurrentIndex(-1);
        ebLineNote->clear();
    } else {
        ebLineNote->setText(AValue);
    }
}

void TfmBaseClaimLine::btnOKClick()
{
    if (ValidateLine()) done(mrOk);
}

void TfmBaseClaimLine::btnCancelClick() { done(mrCancel); }
