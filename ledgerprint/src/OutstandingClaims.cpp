#include "OutstandingClaims.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "LedgerSql.h"
#include "Preferences.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// An open claim: what is claimed and not yet remitted or written off is above 0.009, counted exactly.
QString ClaimsSql()
{
    using ledgersql::Raw;
    return "SELECT INSURANCE.DESCRIPT AS INSURANCECO, PCLAIM.CLAIMID, PCLAIM.CLAIMDATE, PCLAIM.CLAIMAMOUNT, PCLAIM.REMITTED,\n"
    "PCLAIM.WRITEOFF, TX.TRANSACTIONDATE AS TRNASACTIONDATE, TX.ADMISSIONPK AS ADMISISONPK, ADMISSION.ADMITDATE,\n"
    "ADMISSION.INSURANCEHISTORYPK, INSURANCEHISTORY.INSURANCEPLANPK, INSURANCEHISTORY.PATIENTNO,\n"
    "INSURANCEHISTORY.CUSTSRVPH, INSURANCEPLAN.DESCRIPT AS INSPLAN, INSURANCEPLAN.INSURANCEPK, PATIENT.SSN,\n"
    "PATIENT.PATIENTID, PATIENT.LNAME, PATIENT.FNAME, CODESET.CODEID, CODESET.SHORTDESC\n"
    "FROM PCLAIM\n"
    "JOIN TX ON PCLAIM.TRANSACTIONPK = TX.TRANSACTIONPK\n"
    "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
    "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
    "JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
    "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
    "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
    "LEFT JOIN CODESET ON ADMISSION.PRINCIPALPROCEDUREPK = CODESET.CODESETPK\n"
    "WHERE TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK\n"
    "AND (" + Raw("PCLAIM.CLAIMAMOUNT") + " + " + Raw("PCLAIM.REMITTED") + " + " + Raw("PCLAIM.WRITEOFF") + ") > "
    + ledgersql::RawLiteral(Currency::FromRaw(90)) + "\n"
    "AND PCLAIM.VOIDED <> 'T'\n"
    "ORDER BY INSURANCE.DESCRIPT, PCLAIM.CLAIMDATE";
}

} // namespace

void ClaimAge(TDateTime AClaimDate, TDateTime AFirstOfMonth, int &ADays, int &AAge)
{
    ADays = -1;
    AAge = 0;
    if (!(AFirstOfMonth > AClaimDate)) return;
    const double ms = std::fabs(double(AFirstOfMonth) - double(AClaimDate)) * 86400000.0;
    const int n = int(std::floor(std::round(ms) / 2629800000.0));
    ADays = n;
    AAge = n >= 4 ? 120 : n * 30;
}

QString AgeDisplay(int AAge) { return AAge == 0 ? QString("Current") : QString("%1 Days").arg(AAge); }

// ---------------------------------------------------------------- age

TfmAgeSelect::TfmAgeSelect(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Select Age");
    cbAge = new QComboBox(this);
    cbAge->addItems({"All", "Current", "30 Days", "60 Days", "90 Days", "120 Days"});
    const QString kept = ReadSetting("AgeSelect", "LastAge");
    bool ok = false;
    const int index = kept.toInt(&ok);
    cbAge->setCurrentIndex(ok && index >= 0 && index < cbAge->count() ? index : -1);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cbAge);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmAgeSelect::~TfmAgeSelect() { WriteSetting("AgeSelect", "LastAge", QString::number(cbAge->currentIndex())); }

void TfmAgeSelect::btnOKClick()
{
    if (cbAge->currentIndex() < 0) {
        MessageDlg("You must select an Age", mtError, mbOK, this);
        return;
    }
    SelectedAge = cbAge->currentIndex() - 1;
    accept();
}

// ---------------------------------------------------------------- outstanding claims

TfmClaimsReport::TfmClaimsReport(QWidget *AOwner, int ABillingProviderPK, int AAge, int ADesignLevel)
    : TfmBaseReportForm(AOwner, ADesignLevel), FAge(AAge)
{
    FReportName = "OutstandingClaimsRpt";
    setWindowTitle("Outstanding Claims");
    OpenTemplateItem(GetOneOffFolder(), FReportName);

    cdsClaims = std::make_unique<TClientDataSet>(MainConnection);
    cdsClaims->SetCommandText(ClaimsSql());
    // The age fields are kept in the rows, so the rows can be filtered on them.
    cdsClaims->AddCalcField("PATNAME", ftString, 100);
    cdsClaims->AddCalcField("Days", ftInteger);
    cdsClaims->AddCalcField("Age", ftInteger);
    cdsClaims->AddCalcField("AgeDisplay", ftString, 10);
    cdsClaims->AddCalcField("ClaimTotal", ftCurrency);
    const TDateTime today = DateOf(Now());
    int y, m, d;
    DecodeDate(today, y, m, d);
    const TDateTime firstOfMonth = EncodeDate(y, m, 1);
    cdsClaims->OnCalcFields = [firstOfMonth](TClientDataSet &ds) {
        ds.FieldByName("PATNAME").SetAsString(ds.FieldByName("LNAME").AsString() + ", " + ds.FieldByName("FNAME").AsString());
        int days = -1, age = 0;
        if (!ds.FieldByName("CLAIMDATE").IsNull()) ClaimAge(ds.FieldByName("CLAIMDATE").AsDateTime(), firstOfMonth, days, age);
        if (days >= 0) ds.FieldByName("Days").SetAsInteger(days);
        else ds.FieldByName("Days").Clear();
        ds.FieldByName("Age").SetAsInteger(age);
        ds.FieldByName("AgeDisplay").SetAsString(AgeDisplay(age));
        ds.FieldByName("ClaimTotal").SetAsCurrency(ds.FieldByName("CLAIMAMOUNT").AsCurrency() + ds.FieldByName("REMITTED").AsCurrency()
                                                   + ds.FieldByName("WRITEOFF").AsCurrency());
    };
    cdsClaims->ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    cdsClaims->Open();
    cdsClaims->SetIndexFieldNames("INSURANCECO;CLAIMDATE");
    if (FAge >= 0 && FAge <= 4) {
        cdsClaims->SetFilter(QString("Age=%1").arg(FAge == 0 ? 0 : (FAge * 30)));
        cdsClaims->SetFiltered(true);
    }
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsClaims));
}

TfmClaimsReport::~TfmClaimsReport() = default;

