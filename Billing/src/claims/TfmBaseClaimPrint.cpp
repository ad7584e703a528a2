#include "TfmBaseClaimPrint.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TfmSelectInsurance.h"
#include "X12CommonSegments.h"

const char *const InvalidBaseTemplateText = "Invalid Base Template";

namespace {

const char *const ItemsSQL = "SELECT * FROM RPT_ITEM\nWHERE RPTITEMPK=:PK";

void DeclareItemFields(TClientDataSet &ds)
{
    ds.AddField("RPTITEMPK", ftInteger);
    ds.AddField("FOLDERPK", ftInteger);
    ds.AddField("DESCRIPT", ftString, 60);
    ds.AddField("ITEMSIZE", ftInteger);
    ds.AddField("ITEMTYPE", ftInteger);
    ds.AddField("MODIFIED", ftDateTime);
    ds.AddField("DELETED", ftDateTime);
    ds.AddField("TEMPLATE", ftBlob);
    ds.AddField("DATASET", ftString, 1);
    ds.AddField("DATASOURCE", ftBlob);
}

QString Trimmed(const TDataSet &ds, const char *field) { return ds.FieldByName(field).AsString().trimmed(); }

// The coverage, relationship, plan and payer columns under the names both claim datasets give them; the
// secondary coverage is copied over the claim rows by these names.
QString CoverageColumns()
{
    return "INSURANCEHISTORY.GROUPNO, INSURANCEHISTORY.GROUPNAME,\n"
           "INSURANCEHISTORY.INSURANCESEQUENCE, INSURANCEHISTORY.FILINGCODE, INSURANCEHISTORY.INSURANCETYPE,\n"
           "INSURANCEHISTORY.PATIENTNO, INSURANCEHISTORY.PRIMARYIDQUALIFIER, INSURANCEHISTORY.PRIMARYID,\n"
           "INSURANCEHISTORY.ENTITYTYPEQUALIFIER SBRENTITYTYPEQUALIFIER, INSURANCEHISTORY.ENTITYIDCODE SBRENTITYIDCODE,\n"
           "INSURANCEHISTORY.PRIMARYLAST, INSURANCEHISTORY.PRIMARYFIRST, INSURANCEHISTORY.PRIMARYADD1,\n"
           "INSURANCEHISTORY.PRIMARYADD2, INSURANCEHISTORY.PRIMARYCITY, INSURANCEHISTORY.PRIMARYSTATE,\n"
           "INSURANCEHISTORY.PRIMARYZIP, INSURANCEHISTORY.PRIMARYCOUNTRY, INSURANCEHISTORY.RELATIONSHIPPK,\n"
           "INSURANCEHISTORY.INSURANCEPLANPK HIST_INSURANCEPLANPK, INSURANCEHISTORY.HCFA1500TYPE,\n"
           "RELATIONSHIP.EDIID RELATIONSHIPID,\n"
           "INSURANCEPLAN.DESCRIPT INS_LASTORGNAME, INSURANCEPLAN.ENTITYTYPEQUALIFIER INS_ENTITYTYPEQUALIFIER,\n"
           "INSURANCEPLAN.ENTITYIDCODE INS_ENTITYIDCODE, INSURANCEPLAN.IDCODEQUALIFIER INS_IDCODEQUALIFIER,\n"
           "INSURANCEPLAN.IDCODE INS_IDCODE, INSURANCEPLAN.INSURANCEPK, INSURANCEPLAN.ADD1 IPADD1,\n"
           "INSURANCEPLAN.ADD2 IPADD2, INSURANCEPLAN.CITY IPCITY, INSURANCEPLAN.STATE IPSTATE, INSURANCEPLAN.POSTCODE IPZIP,\n"
           "INSURANCE.DESCRIPT BILLINGNAME, INSURANCE.FILINGCODE INSFILINGCODE, INSURANCE.MEDICARE, INSURANCE.MEDICAID,\n"
           "INSURANCE.PROVIDERIDTYPE, INSURANCE.BILLINGADD1, INSURANCE.BILLINGADD2, INSURANCE.BILLINGCITY,\n"
           "INSURANCE.BILLINGSTATE, INSURANCE.BILLINGZIP, INSURANCE.BILLINGCOUNTRY";
}

} // namespace

QString ClaimDateText(const TDataSet &ADataSet, const QString &AField, const QString &APattern)
{
    const TField &f = ADataSet.FieldByName(AField);
    return f.IsNull() ? QString() : FormatDateTime(APattern, f.AsDateTime());
}

QString JoinAddress(const QString &AFirst, const QString &ASecond)
{
    const QString second = ASecond.trimmed();
    return second.isEmpty() ? AFirst.trimmed() : AFirst.trimmed() + ", " + second;
}

QString ClaimCommonColumns()
{
    return "PCLAIM.PCLAIMPK, PCLAIM.TRANSACTIONPK, PCLAIM.INSURANCEPLANPK, PCLAIM.CLAIMID, PCLAIM.CLAIMAMOUNT,\n"
           "PCLAIM.SERVICELOCATION, PCLAIM.CLAIMTYPE, PCLAIM.PROVIDERSIGNATURE, PCLAIM.PROVIDERACCEPTCODE,\n"
           "PCLAIM.CLAIMDATE, PCLAIM.SUBMITDATE, PCLAIM.PANUM, PCLAIM.PATYPE, PCLAIM.BENIFITSASSIGNMENT,\n"
           "PCLAIM.INFORELEASECODE, PCLAIM.PATSIGNATURESOURCE, PCLAIM.RELATEDCAUSES, PCLAIM.SPECIALPROGRAMCODE,\n"
           "PCLAIM.PARTICIPATIONAGREE, PCLAIM.DELAYREASON, PCLAIM.ORDERDATE, PCLAIM.INITIALTREATDATE,\n"
           "PCLAIM.REFERRALDATE, PCLAIM.REPORTTYPE, PCLAIM.REPORTTRANS, PCLAIM.REPIDCODEQUAL, PCLAIM.REPORTIDCODE,\n";
}

QString ClaimHeaderColumns()
{
    return "ADMISSION.PRINCIPALPROCDATE, ADMISSION.PROVIDERPK, ADMISSION.INSURANCEHISTORYPK, ADMISSION.SECINSURANCEPK,\n"
           "ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, ADMISSION.PREGNENT, ADMISSION.WEIGHT,\n"
           "TX.ADMISSIONPK, TX.BILLINGPROVIDERPK, TX.PAYTOPROVIDERPK,\n"
           "BILLINGPROVIDER.BILLINGPROVIDERID, BILLINGPROVIDER.LASTORGNAME BPLASTORGNAME, BILLINGPROVIDER.FNAME BPFNAME,\n"
           "BILLINGPROVIDER.MNAME BPPROVMNAME, BILLINGPROVIDER.ENTITYTYPEQUALIFIER BPENTITYTYPEQUALIFIER,\n"
           "BILLINGPROVIDER.ENTITYIDCODE BPENTITYIDCODE, BILLINGPROVIDER.IDCODE BPIDCODE,\n"
           "BILLINGPROVIDER.IDCODEQUALIFIER BPIDCODEQUALIFIER, BILLINGPROVIDER.ADD1 BPADD1, BILLINGPROVIDER.ADD2 BPADD2,\n"
           "BILLINGPROVIDER.CITY BPCITY, BILLINGPROVIDER.STATE BPSTATE, BILLINGPROVIDER.POSTALCODE BPPOSTALCODE,\n"
           "BILLINGPROVIDER.COUNTRYCODE BPCOUNTRYCODE, BILLINGPROVIDER.BCNUMBER, BILLINGPROVIDER.BSNUMBER,\n"
           "BILLINGPROVIDER.MEDICARENUMBER, BILLINGPROVIDER.MEDICAIDNUMBER, BILLINGPROVIDER.UPIN,\n"
           "BILLINGPROVIDER.CHAMPUSNUMBER, BILLINGPROVIDER.OHIOBWCID,\n"
           "INSURANCEHISTORY.PATIENTPK,\n"
           "PATIENT.LNAME PATIENTLNAME, PATIENT.FNAME PATIENTFNAME, PATIENT.MNAME PATIENTMNAME,\n"
           "PATIENT.GENDER PATIENTGENDER, PATIENT.PATIENTID, PATIENT.SSN EncryptedSSN, PATIENT.ADD1 PATIENTADD1,\n"
           "PATIENT.ADD2 PATIENTADD2, PATIENT.CITY PATIENTCITY, PATIENT.STATE PATIENTSTATE, PATIENT.POSTCODE PATIENTZIP,\n"
           "PATIENT.COUNTRY PATIENTCOUNTRY, PATIENT.DOB PATIENTDOB, PATIENT.DOD PATIENTDOD, PATIENT.MARITAL,\n"
           "PATIENT.EMPLOYMENTSTATUS, PATIENT.EMPLOYER, PATIENT.EMPLOYERADD, PATIENT.EMPLOYERCITY,\n"
           "PATIENT.EMPLOYERSTATE, PATIENT.EMPLOYERZIP,\n"
           + CoverageColumns() + "\n"
           "FROM PCLAIM\n"
           "INNER JOIN TX ON PCLAIM.TRANSACTIONPK = TX.TRANSACTIONPK\n"
           "INNER JOIN ADMISSION ON TX.ADMISSIONPK = ADMISSION.ADMISSIONPK\n"
           "INNER JOIN BILLINGPROVIDER ON TX.BILLINGPROVIDERPK = BILLINGPROVIDER.BILLINGPROVIDERPK\n"
           "INNER JOIN INSURANCEHISTORY ON ADMISSION.INSURANCEHISTORYPK = INSURANCEHISTORY.INSURANCEHISTORYPK\n"
           "INNER JOIN RELATIONSHIP ON INSURANCEHISTORY.RELATIONSHIPPK = RELATIONSHIP.RELATIONSHIPPK\n"
           "INNER JOIN PATIENT ON INSURANCEHISTORY.PATIENTPK = PATIENT.PATIENTPK\n"
           "INNER JOIN INSURANCEPLAN ON INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK\n"
           "INNER JOIN INSURANCE ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK\n";
}

TfmBaseClaimPrint::TfmBaseClaimPrint(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK,
                                     bool ACreateNew, int ACreateFromPK, int ADesignLevel)
    : TfmBaseReportForm(AOwner, ADesignLevel), FReportPK(AReportPK), FCreateNew(ACreateNew),
      FCreateFromPK(ACreateFromPK), FClaimPK(AClaimPK)
{
    FReportName = AReportName;
    // The claim templates are addressed by key, not by name.
    cdsItems->SetCommandText(ItemsSQL);

    cdsCreateFrom = std::make_unique<TClientDataSet>(MainConnection);
    cdsCreateFrom->SetCommandText(ItemsSQL);
    DeclareItemFields(*cdsCreateFrom);

    cdsAdmission = std::make_unique<TClientDataSet>(MainConnection);
    cdsAdmission->SetCommandText("SELECT ADMISSION.INSURANCEHISTORYPK INSURANCEHISTORYPK,\n"
                                 "ADMISSION.SECINSURANCEPK SECINSURANCEPK\n"
                                 "FROM ADMISSION, TX, PCLAIM\n"
                                 "WHERE ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
                                 "AND TX.TRANSACTIONPK=PCLAIM.TRANSACTIONPK\n"
                                 "AND PCLAIM.PCLAIMPK=:PK");

    cdsSecondary = std::make_unique<TClientDataSet>(MainConnection);
    cdsSecondary->SetCommandText(
        "SELECT " + CoverageColumns() + "\n"
        "FROM INSURANCE, INSURANCEPLAN, INSURANCEHISTORY, RELATIONSHIP\n"
        "WHERE INSURANCEHISTORY.RELATIONSHIPPK = RELATIONSHIP.RELATIONSHIPPK\n"
        "AND INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK\n"
        "AND INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK\n"
        "AND INSURANCEHISTORY.INSURANCEHISTORYPK=:PK");
}

TfmBaseClaimPrint::~TfmBaseClaimPrint() = default;

int TfmBaseClaimPrint::GetClaimFolder(const QString &AFolderType, const QString &ADescript)
{
    cdsFolders->Close();
    cdsFolders->SetCommandText("SELECT * FROM RPT_FOLDER WHERE FOLDERTYPE=:FOLDERTYPE");
    cdsFolders->ParamByName("FOLDERTYPE").SetAsString(AFolderType);
    cdsFolders->Open();
    if (cdsFolders->IsEmpty()) AppendReportFolder(*cdsFolders, AFolderType, ADescript);
    cdsFolders->First();
    return cdsFolders->FieldByName("FOLDERPK").AsInteger();
}

void TfmBaseClaimPrint::OpenBaseTemplate(int APK)
{
    cdsCreateFrom->Close();
    cdsCreateFrom->ParamByName("PK").SetAsInteger(APK);
    cdsCreateFrom->Open();
}

void TfmBaseClaimPrint::OpenClaimTemplateItem(int AFolderPK, int AReportPK)
{
    cdsItems->Close();
    cdsItems->ParamByName("PK").SetAsInteger(AReportPK);
    cdsItems->Open();
    if (!cdsItems->IsEmpty()) return;

    // The seeding layout is read before anything is appended, so a bad key leaves no row behind.
    QByteArray seed;
    bool seeded = false;
    if (FCreateNew && FCreateFromPK != -1) {
        OpenBaseTemplate(FCreateFromPK);
        if (cdsCreateFrom->RecordCount() != 1) throw EDatabaseError(InvalidBaseTemplateText);
        seeded = !cdsCreateFrom->FieldByName("TEMPLATE").IsNull();
        seed = cdsCreateFrom->FieldByName("TEMPLATE").AsBytes();
    }
    const int key = AppendTemplateItem(AFolderPK, FReportName, seeded ? &seed : nullptr);
    // The row is now addressed by its key.
    cdsItems->Close();
    cdsItems->ParamByName("PK").SetAsInteger(key);
    cdsItems->Open();
}

int TfmBaseClaimPrint::SelectClaimInsurance(int AClaimPK, bool &AUseSecondary)
{
    cdsAdmission->Close();
    cdsAdmission->ParamByName("PK").SetAsInteger(AClaimPK);
    cdsAdmission->Open();
    const int primary = cdsAdmission->FieldByName("INSURANCEHISTORYPK").AsInteger();
    const int secondary = cdsAdmission->FieldByName("SECINSURANCEPK").AsInteger();
    AUseSecondary = false;
    if (secondary <= 0) return primary;
    TfmSelectInsurance dialog(nullptr, primary, secondary);
    const int chosen = ShowModal(dialog) == mrOk ? dialog.SelectedInsurance() : primary;
    AUseSecondary = chosen == secondary;
    return chosen;
}

void TfmBaseClaimPrint::ApplySecondaryInsurance(int AInsuranceHistoryPK, TClientDataSet &ADataSet)
{
    cdsSecondary->Close();
    cdsSecondary->ParamByName("PK").SetAsInteger(AInsuranceHistoryPK);
    cdsSecondary->Open();
    if (cdsSecondary->IsEmpty() || !ADataSet.Active()) return;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        ADataSet.Edit();
        for (int i = 0; i < cdsSecondary->FieldCount(); ++i) {
            const TField &from = cdsSecondary->Fields(i);
            if (TField *to = ADataSet.FindField(from.FieldName())) to->SetValue(from.Value());
        }
        ADataSet.Post();
    }
    ADataSet.First();
}

QString TfmBaseClaimPrint::GetPayerProviderID(int AInsurancePK, int ABillingProviderPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT X12REF FROM INSURANCEBILLINGREF\nWHERE BILLINGPROVIDERPK=:BILLINGPROVIDERPK\nAND INSURANCEPK=:INSURANCEPK");
    q.ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    q.ParamByName("INSURANCEPK").SetAsInteger(AInsurancePK);
    q.Open();
    if (q.Eof()) return {};
    const QString text = q.FieldByName("X12REF").AsString();
    q.Next();
    if (!q.Eof()) return {};
    TREF ref("*", "~", ":");
    ref.SetDataSegment(text);
    return ref.ReferenceID();
}

void TfmBaseClaimPrint::LoadClaim(const QString &AFolderType, const QString &AFolderName, TClientDataSet &ADataSet,
                                  const std::function<void()> &AOpenClaim)
{
    OpenClaimTemplateItem(GetClaimFolder(AFolderType, AFolderName), FReportPK);
    bool useSecondary = false;
    FSelectedInsurance = SelectClaimInsurance(FClaimPK, useSecondary);
    AOpenClaim();
    if (useSecondary) ApplySecondaryInsurance(FSelectedInsurance, ADataSet);
}

void TfmBaseClaimPrint::AddSharedCalcFields(TClientDataSet &ADataSet)
{
    ADataSet.AddCalcField("SSN", ftString, 9);
    for (const char *name : {"PatientName", "PatAdd", "SubscriberName", "SubscriberAddress", "SubscriberCityState",
                             "PayerAdd", "PlanAdd", "EmployCityState"})
        ADataSet.AddCalcField(name, ftString, 100);
    ADataSet.AddCalcField("PayerCityState", ftString, 50);
    ADataSet.AddCalcField("PlanCityState", ftString, 50);
    ADataSet.AddCalcField("DeathDate", ftString, 6);
    ADataSet.AddCalcField("BillingProviderPayerID", ftString, 30);
    ADataSet.AddCalcField("InfoRelease", ftString, 1);
}

void TfmBaseClaimPrint::CalcSharedFields(TDataSet &ds)
{
    auto set = [&](const char *name, const QString &value) { ds.FieldByName(name).SetAsString(value); };
    set("SSN", DecryptValue(ds.FieldByName("EncryptedSSN").AsString()).trimmed());
    set("PatientName", Trimmed(ds, "PATIENTLNAME") + ", " + Trimmed(ds, "PATIENTFNAME"));
    set("PatAdd", JoinAddress(ds.FieldByName("PATIENTADD1").AsString(), ds.FieldByName("PATIENTADD2").AsString()));
    set("SubscriberName", Trimmed(ds, "PRIMARYLAST") + ", " + Trimmed(ds, "PRIMARYFIRST"));
    set("SubscriberAddress", JoinAddress(ds.FieldByName("PRIMARYADD1").AsString(), ds.FieldByName("PRIMARYADD2").AsString()));
    set("SubscriberCityState", ds.FieldByName("PRIMARYCITY").AsString() + " " + ds.FieldByName("PRIMARYSTATE").AsString()
                                   + " " + ds.FieldByName("PRIMARYZIP").AsString());
    set("DeathDate", ClaimDateText(ds, "PATIENTDOD", "mmddyy"));
    set("PayerAdd", JoinAddress(ds.FieldByName("BILLINGADD1").AsString(), ds.FieldByName("BILLINGADD2").AsString()));
    set("PayerCityState", Trimmed(ds, "BILLINGCITY") + " " + Trimmed(ds, "BILLINGSTATE") + " " + Trimmed(ds, "BILLINGZIP"));
    set("PlanAdd", JoinAddress(ds.FieldByName("IPADD1").AsString(), ds.FieldByName("IPADD2").AsString()));
    set("PlanCityState", Trimmed(ds, "IPCITY") + " " + Trimmed(ds, "IPSTATE") + " " + Trimmed(ds, "IPZIP"));
    set("EmployCityState", Trimmed(ds, "EMPLOYERCITY") + " " + Trimmed(ds, "EMPLOYERSTATE") + " " + Trimmed(ds, "EMPLOYERZIP"));
    const QString release = ds.FieldByName("INFORELEASECODE").AsString();
    set("InfoRelease", release == "Y" ? "Y" : release == "M" ? "R" : "N");

    static const QMap<QString, QString> ownColumns = {{"1A", "BCNUMBER"},      {"1B", "BSNUMBER"},
                                                      {"1C", "MEDICARENUMBER"}, {"1D", "MEDICAIDNUMBER"},
                                                      {"1G", "UPIN"},           {"1H", "CHAMPUSNUMBER"}};
    const QString kind = ds.FieldByName("PROVIDERIDTYPE").AsString();
    set("BillingProviderPayerID", ownColumns.contains(kind)
                                      ? ds.FieldByName(ownColumns.value(kind)).AsString()
                                      : GetPayerProviderID(ds.FieldByName("INSURANCEPK").AsInteger(),
                                                           ds.FieldByName("BILLINGPROVIDERPK").AsInteger()));
}
