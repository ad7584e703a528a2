#include "TfmHCFA1500.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Format.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TdmMain.h"
#include "X12CommonSegments.h"
#include "X12CompositeElements.h"
#include "X12NameSegments.h"

#include <cmath>

namespace {

QString ClaimSQL()
{
    return "SELECT " + ClaimCommonColumns()
           + "PCLAIM.REFP_NM1, PCLAIM.REFP_NM1 REFP_N3, PCLAIM.REFP_NM1 REFP_N4, PCLAIM.REFP_PRV, PCLAIM.REFP_REF,\n"
           "PCLAIM.REFP_NPI, PCLAIM.RENP_NM1, PCLAIM.RENP_PRV, PCLAIM.RENP_REF, PCLAIM.RENP_NPI, PCLAIM.PSP_NM1,\n"
           "PCLAIM.PSP_REF, PCLAIM.SFL_NM1, PCLAIM.SFL_N3, PCLAIM.SFL_N4, PCLAIM.SFL_REF, PCLAIM.SFL_NPI,\n"
           "PCLAIM.SUPP_NM1, PCLAIM.SUPP_REF, PCLAIM.CLAIMNOTEREFCODE, PCLAIM.CLAIMNOTE, PCLAIM.PATIENTPAID,\n"
           "PCLAIM.PURCHASEDSERVICEAMOUNT, PCLAIM.DIAGCODES, PCLAIM.VALUECODES, PCLAIM.CONDITIONCODES,\n"
           "PCLAIM.TREATMENTCODES, PCLAIM.CLAIMCODES, PCLAIM.OCCURRENCEDATE, PCLAIM.OCCURRENCESPAN,\n"
           "PCLAIM.PRINCIPALPROC, PCLAIM.OTHERPROC, PCLAIM.OTHERDIAGS, PCLAIM.HCFAPIN, PCLAIM.DATEACCIDENT,\n"
           "PCLAIM.ORDP_NM1, PCLAIM.ORDP_PRV, PCLAIM.ORDP_REF, PCLAIM.ORDP_NPI, PCLAIM.HCFAProviderType,\n"
           "PCLAIM.Field14Date, PCLAIM.Field14DateType, PCLAIM.Field15Date, PCLAIM.Field15DateType,\n"
           "PCLAIM.PayerControlNumber, PROVIDER.OHIOBWCID PRV_OHIOBWCID, BILLINGPROVIDER.NPI BillingNPI,\n"
           "INSURANCEHISTORY.PRIMARYDOB, INSURANCEHISTORY.PRIMARYGENDER,\n"
           "SERVICEPCLAIM.SERVICEDATE, SERVICEPCLAIM.CLAIMLINENO, SERVICEPCLAIM.POS, SERVICEPCLAIM.TOS,\n"
           "SERVICEPCLAIM.PROCEDUREID, SERVICEPCLAIM.DIAGCODEPOINTER, SERVICEPCLAIM.DIAGPRECEDENCE,\n"
           "SERVICEPCLAIM.AMTCLAIMED, SERVICEPCLAIM.QUANTITY, SERVICEPCLAIM.EPSDT, SERVICEPCLAIM.ANESTHESIASTART,\n"
           "SERVICEPCLAIM.ANESTHESIAEND, SERVICEPCLAIM.HCFAPOINTER,\n"
           + ClaimHeaderColumns()
           + "INNER JOIN SERVICEPCLAIM ON SERVICEPCLAIM.PCLAIMPK = PCLAIM.PCLAIMPK\n"
             "INNER JOIN PROVIDER ON ADMISSION.PROVIDERPK = PROVIDER.PROVIDERPK\n"
             "WHERE PCLAIM.PCLAIMPK = :PCLAIMPK";
}

QString CodeOf(const THI &hi, int index)
{
    return hi.Code(index).ContainsData() ? FormatICD9DiagnosisCode(hi.Code(index).Code()) : QString();
}

} // namespace

TfmHCFA1500::TfmHCFA1500(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK, bool ACreateNew,
                         int ACreateFromPK, int ADesignLevel)
    : TfmBaseClaimPrint(AOwner, AReportPK, AReportName, AClaimPK, ACreateNew, ACreateFromPK, ADesignLevel)
{
    cdsClaim = std::make_unique<TClientDataSet>(MainConnection);
    cdsClaim->SetCommandText(ClaimSQL());
    cdsClaim->AddField("CLAIMAMOUNT", ftCurrency).DisplayFormat = "#0.00";
    AddSharedCalcFields(*cdsClaim);
    cdsClaim->AddCalcField("RptLineGroup", ftInteger);
    cdsClaim->AddCalcField("BillingProviderName", ftString, 20);
    cdsClaim->AddCalcField("BillingProviderAdd", ftString, 100);
    cdsClaim->AddCalcField("BillingproviderCityState", ftString, 20);
    cdsClaim->AddCalcField("HospToDate", ftString, 20);
    cdsClaim->AddCalcField("MRN", ftString, 20);
    for (const char *name : {"HospFromDate", "BirthDate", "SubscriberDOB", "DateOfInjury", "SrvDate"})
        cdsClaim->AddCalcField(name, ftString, 8);
    cdsClaim->AddCalcField("ICDIndicator", ftString, 2);
    for (const char *name : {"Diag1", "Diag2", "Diag3", "Diag4", "ProcDiag"}) cdsClaim->AddCalcField(name, ftString, 10);
    for (const char *name : {"Attending", "Ordering", "AttendingAdd", "Referring", "ServiceFacilityAdd",
                             "ServiceFacilityCityState", "ServiceFacility", "Field17Name"})
        cdsClaim->AddCalcField(name, ftString, 100);
    for (const char *name : {"AttendingNPI", "AttendingID", "OrderingNPI", "ReferringNPI", "ReferringID"})
        cdsClaim->AddCalcField(name, ftString, 80);
    cdsClaim->AddCalcField("ServiceFacilityNPI", ftString, 15);
    cdsClaim->AddCalcField("ProcCode", ftString, 5);
    for (const char *name :
         {"PatientSingle", "PatientMarried", "PatientOther", "SubscriberMale", "SubscriberFemale", "PatientFemale",
          "PatientMale", "TypeMedicare", "TypeMedicaid", "TypeCHAMPUS", "TypeCHAMPVA", "TypeGRP", "TypeFECABlkLung",
          "TypeOther", "Employed", "StudentFT", "StudentPT", "AssignYes", "AssignNo", "RelateSelf", "RelateSpouse",
          "RelateChild", "RelateOther", "AutoAccidentYes", "AutoAccidentNo", "WorkAccidentYes", "WorkAccidentNo",
          "OtherAccidentYes", "OtherAccidentNo"})
        cdsClaim->AddCalcField(name, ftString, 1);
    for (const char *name : {"Mod1", "Mod2", "Mod3", "Mod4", "AccidentState", "AdmitHour", "AdmitType", "AdmitSource",
                             "PatientStatus", "DischargeHour"})
        cdsClaim->AddCalcField(name, ftString, 2);
    cdsClaim->AddCalcField("PrincipalDiag", ftString, 6);
    cdsClaim->AddCalcField("ClaimBal", ftCurrency);
    for (const char *name : {"Box33a", "Box25", "Box33b"}) cdsClaim->AddCalcField(name, ftString, 20);
    cdsClaim->AddCalcField("AnesthesiaLine", ftString, 40);
    cdsClaim->OnCalcFields = [this](TClientDataSet &ds) { cdsClaimCalcFields(ds); };

    rptReport.Template.TwoPass = true;
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsClaim));
    LoadClaim("PCLAIM", "Professional Service Claims", *cdsClaim, [this] { OpenClaim(FClaimPK); });
}

TfmHCFA1500::~TfmHCFA1500() = default;

void TfmHCFA1500::OpenClaim(int AClaimPK)
{
    cdsClaim->Close();
    cdsClaim->ParamByName("PCLAIMPK").SetAsInteger(AClaimPK);
    cdsClaim->Open();
    WriteStartupLog("ClaimPK = " + QString::number(AClaimPK));
}

QString TfmHCFA1500::GetPrecedenceDiagnosis(const QString &ADiagPrecedence, const QString &ADiagCodes)
{
    THI hi("*", "~", ":");
    hi.SetDataSegment(ADiagCodes);
    int n = 1;
    if (!ADiagPrecedence.isEmpty() && ADiagPrecedence[0].isDigit()) n = ADiagPrecedence[0].digitValue();
    return hi.Code(n >= 1 && n <= 3 ? n : 4).Code();
}

void TfmHCFA1500::ParseRelatedCauses(const QString &ARelatedCauses, bool &AAutoAccident, bool &AEmployment,
                                     bool &AOtherAccident, QString &AState)
{
    AAutoAccident = AEmployment = AOtherAccident = false;
    AState.clear();
    QString text = ARelatedCauses;
    if (text.left(2).contains(':')) return;
    QStringList causes{text.left(2)};
    text = text.mid(3);
    for (int i = 0; i < 2; ++i) {
        if (text.startsWith(':')) {
            causes << QString();
            text = text.mid(1);
        } else {
            causes << text.left(2);
            text = text.mid(3);
        }
    }
    AState = text.startsWith(':') ? QString() : text.left(2);
    AAutoAccident = causes.contains("AA");
    AEmployment = causes.contains("EM");
    AOtherAccident = causes.contains("OA");
}

QString TfmHCFA1500::AnesthesiaLine(TDateTime AStart, TDateTime AEnd)
{
    // Whole minutes: seconds and milliseconds dropped from both times.
    auto minuteOf = [](TDateTime t) {
        int y, m, d, h, n, s, ms;
        DecodeDateTime(t, y, m, d, h, n, s, ms);
        return EncodeDateTime(y, m, d, h, n, 0, 0);
    };
    const TDateTime start = minuteOf(AStart), end = minuteOf(AEnd);
    const long minutes = std::lround((end - start) * 1440.0);
    return "Anesthesia Start: " + FormatDateTime("hhnn", start) + " Stop:" + FormatDateTime("hhnn", end)
           + " Min:" + QString::number(minutes);
}

void TfmHCFA1500::cdsClaimCalcFields(TDataSet &ds)
{
    auto str = [&](const char *name) { return ds.FieldByName(name).AsString(); };
    auto set = [&](const char *name, const QString &value) { ds.FieldByName(name).SetAsString(value); };
    auto mark = [&](const char *yes, const char *no, bool flag) {
        set(yes, flag ? "X" : "");
        if (no) set(no, flag ? "" : "X");
    };
    CalcSharedFields(ds);

    ds.FieldByName("RptLineGroup").SetAsInteger(ds.FieldByName("CLAIMLINENO").AsInteger() / 6);
    const int marital = ds.FieldByName("MARITAL").AsInteger();
    set("PatientSingle", marital == 0 ? "X" : "");
    set("PatientMarried", marital == 1 ? "X" : "");
    set("PatientOther", marital != 0 && marital != 1 ? "X" : "");
    set("BillingProviderName", FormatPersonName(str("BPLASTORGNAME"), str("BPFNAME"), ""));
    set("BillingProviderAdd", JoinAddress(str("BPADD1"), str("BPADD2")));
    set("BillingproviderCityState", str("BPCITY").trimmed() + ", " + str("BPSTATE").trimmed() + " " + str("BPPOSTALCODE").trimmed());
    set("HospFromDate", ds.FieldByName("DISCHARGEDATE").IsNull() ? QString() : ClaimDateText(ds, "ADMITDATE", "mm dd yy"));
    set("HospToDate", ClaimDateText(ds, "DISCHARGEDATE", "mm dd yy"));
    // The 02/12 form asks for the birth dates (boxes 3 and 11a) with the year in four digits.
    set("BirthDate", ClaimDateText(ds, "PATIENTDOB", "mm dd yyyy"));
    set("MRN", str("PATIENTID").trimmed() + "-" + str("ADMISSIONPK"));
    set("SubscriberDOB", ds.FieldByName("PRIMARYDOB").IsNull() ? QString(10, ' ') : ClaimDateText(ds, "PRIMARYDOB", "mm dd yyyy"));
    mark("SubscriberMale", "SubscriberFemale", str("PRIMARYGENDER") == "M");
    set("DateOfInjury", ClaimDateText(ds, "DATEACCIDENT", "mm dd yy"));

    THI hi("*", "~", ":");
    hi.SetDataSegment(str("DIAGCODES"));
    set("ICDIndicator", hi.Code(1).CodeListQulifier() == "ABK" ? "0" : "9");
    set("Diag1", CodeOf(hi, 1));
    set("Diag2", CodeOf(hi, 2));
    set("Diag3", CodeOf(hi, 3));
    set("Diag4", CodeOf(hi, 4));

    auto nm1 = [](const QString &text) {
        auto seg = std::make_unique<TNM1>("*", "~", ":");
        seg->SetDataSegment(text);
        return seg;
    };
    auto ref02 = [](const QString &text) {
        TREF ref("*", "~", ":");
        ref.SetDataSegment(text);
        return ref.ReferenceID().trimmed().isEmpty() ? QString() : ref.ReferenceID();
    };
    auto npiOf = [](const TNM1 &seg) { return seg.IDCodeQualifier() == "XX" ? seg.IDCode() : QString(); };

    const auto rendering = nm1(str("RENP_NM1"));
    set("Attending", rendering->LastOrgName() + ", " + rendering->FirstName());
    const QString renNpi = ref02(str("RENP_NPI"));
    set("AttendingNPI", !renNpi.isEmpty() ? renNpi : npiOf(*rendering));
    set("AttendingID", ref02(str("RENP_REF")));
    const auto ordering = nm1(str("ORDP_NM1"));
    set("Ordering", ordering->LastOrgName() + ", " + ordering->FirstName());
    const QString ordNpi = ref02(str("ORDP_NPI"));
    set("OrderingNPI", !ordNpi.isEmpty() ? ordNpi : npiOf(*ordering));
    TN3 refN3("*", "~", ":");
    refN3.SetDataSegment(str("REFP_N3"));
    set("AttendingAdd", refN3.AddressLine1() + " " + refN3.AddressLine2());
    if (!ds.FieldByName("REFP_NM1").IsNull()) {
        const auto referring = nm1(str("REFP_NM1"));
        set("Referring", FormatPersonName(referring->LastOrgName(), referring->FirstName(), ""));
        const QString npi = npiOf(*referring);
        set("ReferringNPI", !npi.isEmpty() ? npi : ref02(str("REFP_NPI")));
    }
    set("ReferringID", ref02(str("REFP_REF")));
    TN3 sflN3("*", "~", ":");
    sflN3.SetDataSegment(str("SFL_N3"));
    set("ServiceFacilityAdd", sflN3.AddressLine1() + " " + sflN3.AddressLine2());
    TN4 sflN4("*", "~", ":");
    sflN4.SetDataSegment(str("SFL_N4"));
    // Without a facility address the box stays empty (no lone comma on the form).
    if (!str("SFL_N4").trimmed().isEmpty())
        set("ServiceFacilityCityState", sflN4.City() + ", " + sflN4.State() + " " + sflN4.PostCode());
    const auto facility = nm1(str("SFL_NM1"));
    set("ServiceFacility", FormatPersonName(facility->LastOrgName(), facility->FirstName(), ""));
    const QString sflNpi = npiOf(*facility);
    set("ServiceFacilityNPI", !sflNpi.isEmpty() ? sflNpi : ref02(str("SFL_NPI")));

    mark("PatientFemale", "PatientMale", str("PATIENTGENDER") == "F");
    set("SrvDate", ClaimDateText(ds, "SERVICEDATE", "mm dd yy"));
    const QString procedure = str("PROCEDUREID");
    // Split at the stored ":", wherever the code starts (a code set without a qualifier stores none in front).
    TServiceCode service(":");
    service.SetCompundElement(procedure);
    if (service.Decoded()) {
        set("ProcCode", service.Code());
        set("Mod1", service.Modifier1());
        set("Mod2", service.Modifier2());
        set("Mod3", service.Modifier3());
        set("Mod4", service.Modifier4());
        set("ProcDiag", GetPrecedenceDiagnosis(str("DIAGPRECEDENCE"), str("DIAGCODES")));
    }

    static const char *const planTypes[] = {"TypeMedicare", "TypeMedicaid", "TypeCHAMPUS", "TypeCHAMPVA",
                                            "TypeGRP",      "TypeFECABlkLung", "TypeOther"};
    const int planType = ds.FieldByName("HCFA1500TYPE").IsNull() ? -1 : ds.FieldByName("HCFA1500TYPE").AsInteger();
    for (int i = 0; i < 7; ++i) set(planTypes[i], i == planType ? "X" : "");
    const QString employment = str("EMPLOYMENTSTATUS");
    set("Employed", employment == "1" || employment == "2" ? "X" : "");
    set("StudentFT", employment == "10" ? "X" : "");
    set("StudentPT", employment == "11" ? "X" : "");
    ds.FieldByName("ClaimBal").SetAsCurrency(ds.FieldByName("CLAIMAMOUNT").AsCurrency() - ds.FieldByName("PATIENTPAID").AsCurrency());
    mark("AssignYes", "AssignNo", str("PROVIDERACCEPTCODE") == "A");
    const QString relation = str("RELATIONSHIPID");
    set("RelateSelf", relation == "18" ? "X" : "");
    set("RelateSpouse", relation == "01" ? "X" : "");
    set("RelateChild", relation == "19" ? "X" : "");
    set("RelateOther", relation != "18" && relation != "01" && relation != "19" ? "X" : "");
    set("Box33a", str("BillingNPI"));
    set("Box25", str("BPIDCODE"));
    set("Box33b", str("OHIOBWCID"));
    if (!ds.FieldByName("ANESTHESIASTART").IsNull() && !ds.FieldByName("ANESTHESIAEND").IsNull())
        set("AnesthesiaLine", AnesthesiaLine(ds.FieldByName("ANESTHESIASTART").AsDateTime(),
                                             ds.FieldByName("ANESTHESIAEND").AsDateTime()));
    bool autoAccident, employment2, otherAccident;
    QString state;
    ParseRelatedCauses(str("RELATEDCAUSES"), autoAccident, employment2, otherAccident, state);
    mark("AutoAccidentYes", "AutoAccidentNo", autoAccident);
    mark("WorkAccidentYes", "WorkAccidentNo", employment2);
    mark("OtherAccidentYes", "OtherAccidentNo", otherAccident);
    set("AccidentState", state);
    const QString providerType = str("HCFAProviderType");
    set("Field17Name", providerType == "DN" ? ds.FieldByName("Referring").AsString()
                       : providerType == "DK" ? ds.FieldByName("Ordering").AsString() : QString());
}
