#include "TfmHospitalClaimLine.h"

#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DbError.h"
#include "Dialect.h"
#include "FormRoutines.h"
#include "TCodeSetFunctions.h"
#include "TDataServices.h"
#include "TfmInventorySearchBasic.h"
#include "UiKit.h"
#include "X12CompositeElements.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const std::vector<TComboEntry> MeasurementCodes = {
    {"Units", "UN"}, {"Days", "DA"}, {"International Units (Individual Drugs)", "F2"}};

QLabel *Caption(const QString &AText, bool ABlue)
{
    auto *label = new QLabel(AText);
    if (ABlue) label->setStyleSheet("color: blue");
    return label;
}

} // namespace

TfmHospitalClaimLine::TfmHospitalClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim,
                                           TDateTime AAdmissionDate)
    : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmHospitalClaimLine");
    setWindowTitle("Hospital Claim Line");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database.");
    const TDialect d(*MainConnection);
    cdsRevenueCodes = new TClientDataSet(MainConnection, this);
    cdsRevenueCodes->setObjectName("cdsRevenueCodes");
    cdsRevenueCodes->SetCommandText("SELECT REVENUECODEPK, CODE, DESCRIPT, " + d.Concat({"CODE", "': '", "DESCRIPT"})
                                    + " RevCode\nFROM REVENUECODE\nORDER BY CODE");
    cdsRevenueCodes->Open();

    auto *main = new QVBoxLayout(this);
    auto *gbDetails = new QGroupBox("Details", this);
    gbDetails->setObjectName("gbDetails");
    main->addWidget(gbDetails);
    auto *form = new QFormLayout(gbDetails);
    dtServiceDate = PlainDateEdit(gbDetails, "dtServiceDate");
    form->addRow(Caption("Date", true), dtServiceDate);
    cbdbRevenueCode = new QComboBox(gbDetails);
    cbdbRevenueCode->setObjectName("cbdbRevenueCode");
    cbdbRevenueCode->setMinimumWidth(260);
    for (cdsRevenueCodes->First(); !cdsRevenueCodes->Eof(); cdsRevenueCodes->Next())
        cbdbRevenueCode->addItem(cdsRevenueCodes->FieldByName("RevCode").AsString(),
                                 cdsRevenueCodes->FieldByName("REVENUECODEPK").AsInteger());
    cbdbRevenueCode->setCurrentIndex(-1);
    form->addRow(Caption("Revenue Code", true), cbdbRevenueCode);
    ebHCPCS = new QLineEdit(gbDetails);
    ebHCPCS->setObjectName("ebHCPCS");
    form->addRow(Caption("HCPCS", false), ebHCPCS);
    ebUnitCost = MoneyEdit(gbDetails, "ebUnitCost");
    form->addRow(Caption("Unit Cost", true), ebUnitCost);
    ebQuantity = WholeNumberEdit(gbDetails, "ebQuantity");
    form->addRow(Caption("Quantity", true), ebQuantity);
    cbMeasurementCode = ValueCombo(gbDetails, "cbMeasurementCode", MeasurementCodes);
    form->addRow(Caption("Measurement Code", true), cbMeasurementCode);
    ebAmountClaimed = MoneyEdit(gbDetails, "ebAmountClaimed");
    form->addRow(Caption("Claim Amount", true), ebAmountClaimed);
    btnebProcedure = new QLineEdit(gbDetails);
    btnebProcedure->setObjectName("btnebProcedure");
    QAction *search = btnebProcedure->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                QLineEdit::TrailingPosition);
    connect(search, &QAction::triggered, this, [this] { RunGuarded([this] { btnebProcedureButtonClick(); }); });
    form->addRow(Caption("CPT Code", false), btnebProcedure);

    AddOKCancel(this, main, btnOK, btnCancel, [this] { btnOKClick(); }, [this] { btnCancelClick(); });
    connect(ebQuantity, &QSpinBox::editingFinished, this, &TfmHospitalClaimLine::ebQuantityExit);
    connect(ebUnitCost, &QDoubleSpinBox::editingFinished, this, &TfmHospitalClaimLine::ebQuantityExit);

    if (AServicePCLaim) {
        FServicePCLaim = std::make_unique<TServicePClaim>(*AServicePCLaim);
    } else {
        FServicePCLaim = std::make_unique<TServicePClaim>();
        FServicePCLaim->SetServiceDate(AAdmissionDate);
        FServicePCLaim->SetBundledItem("T");
    }
    const TServicePClaim &l = *FServicePCLaim;
    SetEditDate(dtServiceDate, l.ServiceDate());
    ebHCPCS->setText(l.HCPCS());
    ebQuantity->setValue(l.Quantity());
    ChooseValue(cbMeasurementCode, l.MeasurementCode());
    ebUnitCost->setValue(l.UnitCost().ToDouble());
    ebAmountClaimed->setValue(l.AmtClaimed().ToDouble());
    ChooseRevenueCode(l.RevenueCode());
    // A revenue-code line reads its revenue code as procedure code: the CPT edit holds procedure codes only.
    if (l.BundledItem() != "T") btnebProcedure->setText(l.ProcedureCode());
}

TfmHospitalClaimLine::~TfmHospitalClaimLine() = default;

int TfmHospitalClaimLine::RevenueCodePK() const
{
    return cbdbRevenueCode->currentIndex() < 0 ? -1 : cbdbRevenueCode->currentData().toInt();
}

void TfmHospitalClaimLine::ChooseRevenueCode(const QString &ACode)
{
    if (!ACode.isEmpty() && cdsRevenueCodes->Locate("CODE", TValue(ACode)))
        cbdbRevenueCode->setCurrentIndex(cbdbRevenueCode->findData(cdsRevenueCodes->FieldByName("REVENUECODEPK").AsInteger()));
}

void TfmHospitalClaimLine::ebQuantityExit()
{
    ebAmountClaimed->setValue((EditMoney(ebUnitCost) * int64_t(ebQuantity->value())).ToDouble());
}

void TfmHospitalClaimLine::btnebProcedureButtonClick()
{
    auto search = std::make_unique<TfmInventorySearchBasic>(nullptr, stProcedure);
    if (ShowModal(*search) != mrOk) return;
    btnebProcedure->setText(search->Code());
    ChooseRevenueCode(TCodeSetFunctions::GetRevenueCode(search->CodesetPK()));
}

bool TfmHospitalClaimLine::StoreLine()
{
    if (RevenueCodePK() < 0) {
        MessageDlg("You must select a Revenue Code.", mtError, mbOK, this);
        return false;
    }
    if (cbMeasurementCode->currentIndex() < 0) {
        MessageDlg("You must select a Measurement Code.", mtError, mbOK, this);
        return false;
    }
    TServicePClaim &l = *FServicePCLaim;
    l.SetServiceDate(EditDate(dtServiceDate));
    l.SetHCPCS(ebHCPCS->text());
    l.SetQuantity(ebQuantity->value());
    l.SetMeasurementCode(ChosenValue(cbMeasurementCode));
    l.SetUnitCost(EditMoney(ebUnitCost));
    l.SetAmtClaimed(EditMoney(ebAmountClaimed));
    cdsRevenueCodes->Locate("REVENUECODEPK", TValue(RevenueCodePK()));
    l.SetRevenueCode(cdsRevenueCodes->FieldByName("CODE").AsString());
    l.SetBundleDesc(cdsRevenueCodes->FieldByName("DESCRIPT").AsString());
    const QString cpt = btnebProcedure->text().trimmed();
    if (!cpt.isEmpty()) {
        TServiceCode procedure(":");   // the code alone: modifiers are dropped
        procedure.SetCodeListQulifier("HC");
        procedure.SetCode(cpt);
        l.SetProcedureID(procedure.CompundElement());
        l.SetBundledItem("F");
    } else {
        l.SetProcedureID(QString());
        l.SetProcedureCode(QString());
    }
    return true;
}

void TfmHospitalClaimLine::btnOKClick()
{
    if (StoreLine()) done(mrOk);
}

void TfmHospitalClaimLine::btnCancelClick() { done(mrCancel); }
