#include "TfmReferrals.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const SelectReferralText = "You must select a Referral";
}

QString ReferralTypeText(const QString &AReferralType)
{
    const QString type = AReferralType.trimmed();
    if (type == "9F") return "Referral";
    if (type == "G1") return "Prior Authorisation";
    return QString();
}

TfmReferrals::TfmReferrals(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity), FPatientPK(APatientPK)
{
    setWindowTitle("Referrals");
    gbRecords->setTitle("Referrals");
    const std::vector<TGridColumn> columns = {{"REFERRALDATE", "Date", ftDateTime},
                                              {"REFERRALNUMBER", "Referral Number", ftString, 30},
                                              {"INSURANCECO", "Payer", ftString, 50},
                                              {"RefType", "Type", ftString, 20, true}};
    DeclareColumns(*cdsRecords, columns);
    cdsRecords->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("RefType").SetAsString(ReferralTypeText(ds.FieldByName("REFERRALTYPE").AsString()));
    };
    cdsRecords->SetCommandText(
        "SELECT REFERRAL.REFERRALPK REFERRALPK, REFERRAL.PATIENTPK PATIENTPK, REFERRAL.PROVIDERPK PROVIDERPK, "
        "REFERRAL.INSURANCEPK INSURANCEPK, REFERRAL.REFERRALDATE REFERRALDATE, REFERRAL.REFERRALTYPE REFERRALTYPE, "
        "REFERRAL.REFERRALNUMBER REFERRALNUMBER, PROVIDER.LASTORGNAME LASTORGNAME, PROVIDER.FNAME FNAME, "
        "INSURANCE.DESCRIPT INSURANCECO FROM REFERRAL FULL OUTER JOIN PROVIDER ON PROVIDER.PROVIDERPK=REFERRAL.PROVIDERPK "
        "FULL OUTER JOIN INSURANCE ON INSURANCE.INSURANCEPK=REFERRAL.INSURANCEPK WHERE REFERRAL.PATIENTPK=:PATIENTPK "
        "ORDER BY REFERRAL.REFERRALDATE DESC");
    cdsRecords->SetUpdateTableName("REFERRAL");
    cdsRecords->SetKeyFields("REFERRALPK");
    cdsRecords->ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    cdsRecords->Open();
    ShowColumns(*cdsRecords, columns);
    cdsRecords->FieldByName("REFERRALDATE").DisplayFormat = "mm/dd/yyyy";
    gRecords->SetDataSet(cdsRecords);
}

void TfmReferrals::NewRecord()
{
    TfmReferralDetail dialog(this, -1, false, FPatientPK);
    if (ShowModal(dialog) == mrOk) cdsRecords->Refresh();
}

void TfmReferrals::EditRecord()
{
    if (cdsRecords->IsEmpty()) {
        MessageDlg(SelectReferralText, mtError, mbOK, this);
        return;
    }
    // Below the editing level a referral is shown, not changed.
    TfmReferralDetail dialog(this, cdsRecords->FieldByName("REFERRALPK").AsInteger(), !CanModify(), FPatientPK);
    if (ShowModal(dialog) == mrOk) cdsRecords->Refresh();
}

bool TfmReferrals::AcceptRecord()
{
    if (cdsRecords->IsEmpty()) {
        MessageDlg(SelectReferralText, mtError, mbOK, this);
        return false;
    }
    FPK = cdsRecords->FieldByName("REFERRALPK").AsInteger();
    return true;
}

int TfmReferrals::SelectReferral(bool AEditing, int ASecurity, int APatientPK)
{
    int key;
    {
        TfmReferrals list(nullptr, AEditing, ASecurity, APatientPK);
        key = ShowModal(list) == mrOk ? list.RecordPK() : -1;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}

// ---------------------------------------------------------------- "Referral Detail"

TfmReferralDetail::TfmReferralDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int APatientPK)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FPatientPK(APatientPK)
{
    setWindowTitle("Referral Detail");
    gbDetail->setTitle("Detail");
    TClientDataSet *r = cdsRecord;
    cdsInsurance = new TClientDataSet(MainConnection, this);
    cdsInsurance->SetCommandText("SELECT INSURANCEPK, DESCRIPT FROM INSURANCE ORDER BY DESCRIPT");
    cdsInsurance->Open();
    FProviderType = StrToIntDef(ReadSetting("ReferralDetail", "ProviderType"), 0);

    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Referral Number", r, "REFERRALNUMBER", true);
    AddDBCombo(form, "Referral Type", r, "REFERRALTYPE", {{"Referral", "9F"}, {"Prior Authorization", "G1"}}, true);
    auto *dtDate = new TDBDateEdit(gbDetail);
    dtDate->Bind(r, "REFERRALDATE");
    form->addRow(FieldLabel("Referral Date", true, gbDetail), dtDate);
    auto *lcbInsurance = new TDBLookupComboBox(gbDetail);
    lcbInsurance->SetListSource(cdsInsurance, "INSURANCEPK", "DESCRIPT");
    lcbInsurance->Bind(r, "INSURANCEPK");
    form->addRow(FieldLabel("Insurrance", false, gbDetail), lcbInsurance);
    ebProvider = new QLineEdit(gbDetail);
    ebProvider->setReadOnly(true);
    btnProvider = new QPushButton("...", gbDetail);
    btnProvider->setAutoDefault(false);
    btnProvider->setEnabled(!AReadOnly);
    lblProviderName = new QLabel(gbDetail);
    auto *provider = new QHBoxLayout;
    provider->addWidget(ebProvider);
    provider->addWidget(btnProvider);
    provider->addWidget(lblProviderName, 1);
    form->addRow(FieldLabel("Provider", false, gbDetail), provider);
    connect(btnProvider, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnProviderClick(); }); });

    ShowProvider(-1);
    r->SetCommandText("SELECT * FROM REFERRAL WHERE REFERRALPK=:PK");
    r->SetUpdateTableName("REFERRAL");
    r->ParamByName("PK").SetAsInteger(ARecordPK);
    r->Open();
    if (r->IsEmpty()) {
        r->Append();
        r->FieldByName("PATIENTPK").SetAsInteger(APatientPK);
        return;
    }
    r->Edit();
    if (!r->FieldByName("PROVIDERPK").IsNull()) ShowProvider(r->FieldByName("PROVIDERPK").AsInteger());
}

void TfmReferralDetail::ShowProvider(int AProviderPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT LASTORGNAME, PROVIDERID, PROVIDERPK, FNAME FROM PROVIDER WHERE PROVIDERPK=:PROVIDERPK");
    q.ParamByName("PROVIDERPK").SetAsInteger(AProviderPK);
    q.Open();
    int rows = 0;
    QString code, name;
    int key = -1;
    for (; !q.Eof(); q.Next(), ++rows) {
        code = q.FieldByName("PROVIDERID").AsString();
        key = q.FieldByName("PROVIDERPK").AsInteger();
        name = FormatPersonName(q.FieldByName("LASTORGNAME").AsString(), q.FieldByName("FNAME").AsString().trimmed(), QString());
    }
    const bool found = rows == 1;
    ebProvider->setText(found ? code : QString());
    FProviderPK = found ? key : -1;
    lblProviderName->setText(found ? name : QString());
    lblProviderName->setVisible(found);
}

void TfmReferralDetail::btnProviderClick()
{
    int filter = FProviderType;
    const int key = SelectProvider(0, filter);
    FProviderType = filter;
    if (key <= 0) return;
    ShowProvider(key);
    // The pick is a change of the row, so closing asks before it is lost.
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    if (FProviderPK > 0) cdsRecord->FieldByName("PROVIDERPK").SetAsInteger(FProviderPK);
}

int TfmReferralDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r,
                       {{"REFERRALNUMBER", "You must enter a Referral Number."},
                        {"REFERRALTYPE", "You must enter a Referral Number."},
                        {"REFERRALDATE", "You have entered an invalid Referral Date."}},
                       this))
        return -1;
    TField &provider = r.FieldByName("PROVIDERPK");
    if (FProviderPK > 0) provider.SetAsInteger(FProviderPK);
    else provider.Clear();
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("REFERRALPK").AsInteger();
}
