#include "TfmEditPatientBalances.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DbError.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDataServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

namespace {

int CheckedPatient(int APatientPK)
{
    if (APatientPK < 1) throw std::invalid_argument("Patient Balance Form Used For Editing Only");
    return APatientPK;
}

const std::pair<const char *, const char *> Buckets[] = {
    {"360 Days", "BAL360"}, {"330 Days", "BAL330"}, {"300 Days", "BAL300"}, {"270 Days", "BAL270"},
    {"240 Days", "BAL240"}, {"210 Days", "BAL210"}, {"180 Days", "BAL180"}, {"150 Days", "BAL150"},
    {"120 Days", "BAL120"}, {"90 Days", "BAL90"},   {"60 Days", "BAL60"},   {"30 Days", "BAL30"},
    {"Current", "BALCURRENT"},
};

} // namespace

TfmEditPatientBalances::TfmEditPatientBalances(QWidget *AOwner, int ARecordPK, int ABillingProviderPK,
                                               TDateTime APeriodStartDate, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, CheckedPatient(ARecordPK), AReadOnly), FPatientPK(ARecordPK)
{
    setObjectName("fmEditPatientBalances");
    setWindowTitle("Edit Patient Balances");
    gbDetail->setTitle("Edit Balances");
    TClientDataSet &r = *cdsRecord;
    r.SetCommandText("SELECT * FROM \nPATIENTBALANCE \nWHERE PATIENTPK=:PK\nAND PERIODSTARTDATE=:PERIODSTART\n"
                     "AND BILLINGPROVIDERPK=:BILLPROVPK");
    r.SetUpdateTableName("PATIENTBALANCE");
    r.SetKeyFields("PATIENTBALANCEPK");
    for (const auto &[caption, field] : Buckets) r.AddField(field, ftCurrency);

    auto *grid = new QGridLayout(gbDetail);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    int i = 0;
    for (const auto &[caption, field] : Buckets) {
        TDBEdit *edit = AddDBEdit(i < 7 ? left : right, caption, &r, field);
        edit->setObjectName(QString("eb") + field);
        BucketEdits.push_back(edit);
        ++i;
    }
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    cbMonth = new QComboBox(gbDetail);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems(TFormatSettings().LongMonthNames);
    spYear = new QSpinBox(gbDetail);
    spYear->setObjectName("spYear");
    spYear->setRange(1900, 3000);
    btnGet = DialogButton("Get", gbDetail);
    btnGet->setObjectName("btnGet");
    lcbBillingProvider = new QComboBox(gbDetail);
    lcbBillingProvider->setObjectName("lcbBillingProvider");
    auto *period = new QHBoxLayout;
    period->addWidget(cbMonth);
    period->addWidget(spYear);
    period->addWidget(btnGet);
    grid->addLayout(period, 1, 0, 1, 2);
    grid->addWidget(lcbBillingProvider, 2, 0, 1, 2);
    connect(btnGet, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnGetClick(); }); });

    int year = 0, month = 0, day = 0;
    DecodeDate(APeriodStartDate, year, month, day);
    cbMonth->setCurrentIndex(month - 1);
    spYear->setValue(year);

    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    cdsBillingProviders->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME\nFROM BILLINGPROVIDER\nORDER BY LASTORGNAME");
    cdsBillingProviders->Open();
    for (cdsBillingProviders->First(); !cdsBillingProviders->Eof(); cdsBillingProviders->Next())
        lcbBillingProvider->addItem(cdsBillingProviders->FieldByName("LASTORGNAME").AsString(),
                                    cdsBillingProviders->FieldByName("BILLINGPROVIDERPK").AsInteger());
    lcbBillingProvider->setCurrentIndex(lcbBillingProvider->findData(ABillingProviderPK));

    LoadBalances(APeriodStartDate);
}

int TfmEditPatientBalances::BillingProviderPK() const
{
    const QVariant key = lcbBillingProvider->currentData();
    return key.isValid() ? key.toInt() : -1;
}

void TfmEditPatientBalances::LoadBalances(TDateTime APeriodStart)
{
    TClientDataSet &r = *cdsRecord;
    r.Close();   // unsaved edits of the row shown go with it
    r.ParamByName("PK").SetAsInteger(FPatientPK);
    r.ParamByName("PERIODSTART").SetAsDateTime(APeriodStart);
    r.ParamByName("BILLPROVPK").SetAsInteger(BillingProviderPK());
    r.Open();
    // Without a row there is nothing to correct: typing must not make a row without patient, provider or month.
    for (TDBEdit *edit : BucketEdits) edit->SetReadOnly(FReadOnly || r.IsEmpty());
}

void TfmEditPatientBalances::btnGetClick()
{
    LoadBalances(EncodeDate(spYear->value(), cbMonth->currentIndex() + 1, 1));
}

int TfmEditPatientBalances::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    r.CheckBrowseMode();
    if (r.ChangeCount() > 0 && r.ApplyUpdates(0) != 0) {
        const QString why = r.ApplyErrors().empty() ? QString("The balances could not be saved.") : r.ApplyErrors().front().Message;
        throw EDatabaseError(why);
    }
    return FPatientPK;
}

bool EditPatientBalances(int APatientPK, int ABillingProviderPK, TDateTime APeriodStart, bool AReadOnly)
{
    TfmEditPatientBalances dialog(nullptr, APatientPK, ABillingProviderPK, APeriodStart, AReadOnly);
    return ShowModal(dialog) == mrOk;
}
