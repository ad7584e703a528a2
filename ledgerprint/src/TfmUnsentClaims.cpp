#include "TfmUnsentClaims.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "ReportLayout.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString KindText(int AClaimType)
{
    if (AClaimType == 0) return "Professional";
    if (AClaimType == 1) return "Institutional";
    return QString();
}

TReportTemplate UnsentClaimsLayout()
{
    TReportTemplate t = FixedReport("Unsent Claims", "pipeClaims");
    t.PageHeader.Height = 14;
    AddLabel(t.PageHeader, "lbUnsentClaims", "Unsent Claims", 0, 2, 203, 14, true).Align = THAlign::Center;

    TReportGroup &provider = AddGroup(t.Body, "grpBillingProvider", "BillingProvider");
    provider.Header.Height = 15;
    AddField(provider.Header, "dbBillingProvider", "BillingProvider", 0, 1, 150).Font.Bold = true;
    AddLabel(provider.Header, "lbPatientCaption", "Patient", 5, 9, 60, 10, true);
    AddLabel(provider.Header, "lbClaimCaption", "Claim No", 68, 9, 22, 10, true);
    AddLabel(provider.Header, "lbDateCaption", "Date", 92, 9, 25, 10, true);
    AddLabel(provider.Header, "lbInsuranceCaption", "Insurance", 119, 9, 50, 10, true);
    AddLabel(provider.Header, "lbAmountCaption", "Amount", 170, 9, 32, 10, true).Align = THAlign::Right;

    TReportBand &detail = t.Body.Detail;
    detail.Height = 5.5;
    AddField(detail, "dbPatient", "PATIENTNAME", 5, 0, 60);
    AddField(detail, "dbClaimNo", "PCLAIMPK", 68, 0, 22);
    AddField(detail, "dbDate", "DATEDISPLAY", 92, 0, 25);
    AddField(detail, "dbInsurance", "INSDESCRIPT", 119, 0, 50);
    AddMoney(detail, "dbAmount", "AMTCLAIMED", 170, 0, 32);
    t.PageFooter.Height = 8;
    AddPageNumber(t.PageFooter, 2);
    return t;
}

} // namespace

TfmUnsentClaims::TfmUnsentClaims(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Unsent Claims");
    cdsClaim = new TClientDataSet(MainConnection, this);
    cdsClaim->SetCommandText(
        "SELECT PCLAIM.CLAIMAMOUNT AS AMTCLAIMED, PCLAIM.PCLAIMPK, PCLAIM.TRANSACTIONPK, PCLAIM.INSURANCEPLANPK, "
        "TX.INVOICENO, TX.TOTAL, TX.ADMISSIONPK, BILLINGPROVIDER.LASTORGNAME, BILLINGPROVIDER.FNAME AS BPFNAME, "
        "ADMISSION.ADMITDATE, ADMISSION.PATIENTPK, PATIENT.LNAME, PATIENT.FNAME, INSURANCEPLAN.INSURANCEPK, "
        "INSURANCEPLAN.DESCRIPT AS INSPLANDESCRIPT, INSURANCE.DESCRIPT AS INSDESCRIPT "
        "FROM PCLAIM "
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK "
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "JOIN TX ON TX.TRANSACTIONPK = PCLAIM.TRANSACTIONPK "
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = TX.BILLINGPROVIDERPK "
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
        // a voided claim is never to be sent
        "WHERE PCLAIM.SUBMITDATE IS NULL AND PCLAIM.VOIDED <> 'T' AND PCLAIM.X12TYPE = :CLAIMTYPE "
        "ORDER BY BILLINGPROVIDER.LASTORGNAME, INSURANCEPLAN.INSURANCEPK, PCLAIM.INSURANCEPLANPK, PATIENT.LNAME");
    // Declared in the grid's order.
    cdsClaim->AddCalcField("BillingProvider", ftString, 110).DisplayLabel = "Billing Provider";
    cdsClaim->AddCalcField("PATIENTNAME", ftString, 110).DisplayLabel = "Patient";
    cdsClaim->AddField("PCLAIMPK", ftInteger).DisplayLabel = "Claim No";
    cdsClaim->AddCalcField("DATEDISPLAY", ftString, 20).DisplayLabel = "Visit/Admit Date";
    cdsClaim->AddField("INSDESCRIPT", ftString, 50).DisplayLabel = "Payer";
    TField &amount = cdsClaim->AddField("AMTCLAIMED", ftCurrency);
    amount.DisplayLabel = "Amount";
    amount.DisplayFormat = MoneyFormat;
    for (const char *name : {"TRANSACTIONPK", "INSURANCEPLANPK", "ADMISSIONPK", "PATIENTPK", "INSURANCEPK"})
        cdsClaim->AddField(name, ftInteger).Visible = false;
    for (const char *name : {"INVOICENO", "LASTORGNAME", "BPFNAME", "LNAME", "FNAME", "INSPLANDESCRIPT"})
        cdsClaim->AddField(name, ftString, 50).Visible = false;
    cdsClaim->AddField("TOTAL", ftCurrency).Visible = false;
    cdsClaim->AddField("ADMITDATE", ftDateTime).Visible = false;
    cdsClaim->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PATIENTNAME")
            .SetAsString(PatientNameText(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        const TField &admit = ds.FieldByName("ADMITDATE");
        ds.FieldByName("DATEDISPLAY").SetAsString(admit.IsNull() ? QString() : ShortDateText(admit.AsDateTime()));
        ds.FieldByName("BillingProvider")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("BPFNAME").AsString(),
                                          QString()));
    };

    gbUnsentClaims = new QGroupBox(this);
    gbUnsentClaims->setObjectName("gbUnsentClaims");
    tvClaims = new TDBGrid(gbUnsentClaims);
    tvClaims->setObjectName("tvClaims");
    tvClaims->SetDataSet(cdsClaim);
    auto *group = new QVBoxLayout(gbUnsentClaims);
    group->addWidget(tvClaims);
    btnPrint = DialogButton("&Print", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbUnsentClaims, 1);
    layout->addLayout(ButtonRow({btnPrint}, {btnClose}));
    resize(760, 460);
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    rptClaims.Template = UnsentClaimsLayout();
    if (MainConnection) rptClaims.SetConnection(MainConnection->Database());
    rptClaims.SetDataPipeline("pipeClaims", std::make_shared<TDataSetPipeline>(*cdsClaim));
    SetClaimType(0);
}

TfmUnsentClaims::~TfmUnsentClaims() { delete tvClaims; }

void TfmUnsentClaims::SetClaimType(int AClaimType)
{
    iClaimType = AClaimType;
    const QString kind = KindText(AClaimType);
    gbUnsentClaims->setTitle(kind.isEmpty() ? "Claims" : kind + " Claims");
}

void TfmUnsentClaims::LoadClaims()
{
    cdsClaim->ParamByName("CLAIMTYPE").SetAsInteger(iClaimType);
    if (cdsClaim->Active()) cdsClaim->Refresh();
    else cdsClaim->Open();
}

void TfmUnsentClaims::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) RunGuarded([this] { LoadClaims(); });
}

void TfmUnsentClaims::btnPrintClick()
{
    const QString kind = KindText(iClaimType);
    SetLabelText(rptClaims.Template, "lbUnsentClaims", kind.isEmpty() ? "Unsent Claims" : "Unsent " + kind + " Claims");
    rptClaims.Print();
}
