#include "TfmHospitalClaim.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Format.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12CompositeElements.h"
#include "X12NameSegments.h"

namespace {

QString ClaimSQL()
{
    return "SELECT " + ClaimCommonColumns()
           + "PCLAIM.REFP_NM1, PCLAIM.REFP_PRV, PCLAIM.REFP_REF, PCLAIM.RENP_NM1, PCLAIM.RENP_PRV, PCLAIM.RENP_REF,\n"
           "PCLAIM.RENP_NPI, PCLAIM.PSP_NM1, PCLAIM.PSP_REF, PCLAIM.SFL_NM1, PCLAIM.SFL_N3, PCLAIM.SFL_N4,\n"
           "PCLAIM.SFL_REF, PCLAIM.SUPP_NM1, PCLAIM.SUPP_REF, PCLAIM.SUPP_NPI, PCLAIM.CLAIMNOTEREFCODE,\n"
           "PCLAIM.CLAIMNOTE, PCLAIM.PATIENTPAID, PCLAIM.PURCHASEDSERVICEAMOUNT, PCLAIM.DIAGCODES,\n"
           "PCLAIM.VALUECODES, PCLAIM.CONDITIONCODES, PCLAIM.TREATMENTCODES, PCLAIM.CLAIMCODES,\n"
           "PCLAIM.OCCURRENCEDATE, PCLAIM.OCCURRENCESPAN, PCLAIM.PRINCIPALPROC, PCLAIM.OTHERPROC, PCLAIM.CA,\n"
           "PCLAIM.CD, PCLAIM.LA, PCLAIM.NA, PCLAIM.OTHERDIAGS, PCLAIM.ASSIGNEDCLAIMNO, PCLAIM.POA, PCLAIM.PRINTPOA,\n"
           "PCLAIM.SHOWTOTAL, PCLAIM.PayerControlNumber, BILLINGPROVIDER.NPI BILLINGPROVIDERNPI,\n"
           "BILLINGPROVIDER.TAXONOMY,\n"
           + ClaimHeaderColumns() + "WHERE PCLAIM.PCLAIMPK = :PCLAIMPK";
}

// The claim's lines; the outer joins keep a line whose event or code is gone.
const char *const LinesSQL =
    "SELECT SERVICEPCLAIM.SERVICEPCLAIMPK, SERVICEPCLAIM.SERVICEEVENTPK, SERVICEPCLAIM.PCLAIMPK,\n"
    "SERVICEPCLAIM.SERVICEDATE, SERVICEPCLAIM.AMTCLAIMED, SERVICEPCLAIM.PATDISC, SERVICEPCLAIM.AMTPAID,\n"
    "SERVICEPCLAIM.CLAIMLINENO, SERVICEPCLAIM.PROCEDUREID, SERVICEPCLAIM.QUANTITY, SERVICEPCLAIM.MEASUREMENTCODE,\n"
    "SERVICEPCLAIM.UNITCOST, SERVICEPCLAIM.TAXAMOUNT, SERVICEPCLAIM.FACILITYCODE, SERVICEPCLAIM.DIAGCODEPOINTER,\n"
    "SERVICEPCLAIM.EMERGENCY, SERVICEPCLAIM.EPSDT, SERVICEPCLAIM.FAMILYPLANNING, SERVICEPCLAIM.COPAYSTATUS,\n"
    "SERVICEPCLAIM.ANESTHESIAMODUNITS, SERVICEPCLAIM.DIAGPRECEDENCE, SERVICEPCLAIM.LINENOTEREFCODE,\n"
    "SERVICEPCLAIM.LINENOTE, SERVICEPCLAIM.REVENUECODE, SERVICEPCLAIM.BUNDLEDITEM, SERVICEPCLAIM.BUNDLEDESC,\n"
    "SERVICEPCLAIM.HCPCS, SERVICEEVENT.CODESETPK CODESETPK, SERVICEEVENT.SERVICEDATE EVENTDATE,\n"
    "CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4,\n"
    "CODESET.BILLINGCODE, CODESET.CODETYPEPK, CODETYPE.MODSEPARATOR MODSEPARATOR, 0 TOTALLINE\n"
    "FROM SERVICEPCLAIM\n"
    "LEFT OUTER JOIN SERVICEEVENT ON SERVICEPCLAIM.SERVICEEVENTPK = SERVICEEVENT.SERVICEEVENTPK\n"
    "LEFT OUTER JOIN CODESET ON SERVICEEVENT.CODESETPK = CODESET.CODESETPK\n"
    "LEFT OUTER JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK\n"
    "WHERE SERVICEPCLAIM.PCLAIMPK = :PCLAIMPK\n"
    "ORDER BY SERVICEPCLAIM.REVENUECODE";

QString ProcedureCodeOf(const QString &procedureId)
{
    // Split at the stored ":", wherever the code starts (a code set without a qualifier stores none in front).
    TServiceCode service(":");
    service.SetCompundElement(procedureId);
    return service.Decoded() ? service.Code() : QString();
}

} // namespace

TfmHospitalClaim::TfmHospitalClaim(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK,
                                   bool ACreateNew, int ACreateFromPK, int ADesignLevel)
    : TfmBaseClaimPrint(AOwner, AReportPK, AReportName, AClaimPK, ACreateNew, ACreateFromPK, ADesignLevel)
{
    cdsClaim = std::make_unique<TClientDataSet>(MainConnection);
    cdsClaim->SetCommandText(ClaimSQL());
    cdsClaim->AddField("CLAIMAMOUNT", ftCurrency).DisplayFormat = "#0.00";
    AddSharedCalcFields(*cdsClaim);
    cdsClaim->AddCalcField("PatCityState", ftString, 100);
    for (const char *name : {"AdmitType", "AdmitSource", "PatientStatus", "AdmitHour", "DischargeHour", "ProcCodeMethod", "Box81cc1"})
        cdsClaim->AddCalcField(name, ftString, 2);
    cdsClaim->AddCalcField("TypeOfBill", ftString, 3);
    cdsClaim->AddCalcField("MaritalStatus", ftString, 1);
    for (const char *name : {"FromDate", "ToDate", "BirthDate", "PrimaryProcDate"}) cdsClaim->AddCalcField(name, ftString, 6);
    cdsClaim->AddCalcField("MRN", ftString, 20);
    for (int i = 1; i <= 7; ++i) cdsClaim->AddCalcField(QString("ConditionCode%1").arg(i), ftString, i == 5 ? 5 : 2);
    for (int i = 1; i <= 8; ++i) {
        cdsClaim->AddCalcField(QString("OccurrenceCode%1").arg(i), ftString, 2);
        cdsClaim->AddCalcField(QString("OccurrenceDate%1").arg(i), ftString, 6);
    }
    for (int i = 1; i <= 2; ++i) {
        cdsClaim->AddCalcField(QString("SpanCode%1").arg(i), ftString, 2);
        cdsClaim->AddCalcField(QString("SpanFrom%1").arg(i), ftString, 6);
        cdsClaim->AddCalcField(QString("SpanTo%1").arg(i), ftString, 6);
    }
    for (int i = 1; i <= 12; ++i) {
        cdsClaim->AddCalcField(QString("ValueCode%1").arg(i), ftString, 2);
        cdsClaim->AddCalcField(QString("Value%1").arg(i), ftString, 9);
    }
    cdsClaim->AddCalcField("PrincipalDiag", ftString, 8);
    cdsClaim->AddCalcField("AdmDiag", ftString, 10);
    cdsClaim->AddCalcField("ECode", ftString, 10);
    for (int i = 2; i <= 9; ++i) cdsClaim->AddCalcField(QString("Diag%1").arg(i), ftString, 15);
    cdsClaim->AddCalcField("PrimaryProc", ftString, 10);
    for (int i = 2; i <= 6; ++i) {
        cdsClaim->AddCalcField(QString("Proc%1").arg(i), ftString, 10);
        cdsClaim->AddCalcField(QString("ProcDate%1").arg(i), ftString, 6);
    }
    cdsClaim->AddCalcField("Attending", ftString, 100);
    cdsClaim->AddCalcField("AttendingID", ftString, 80);
    cdsClaim->AddCalcField("AttendingNPI", ftString, 20);
    cdsClaim->AddCalcField("RenderingNPI", ftString, 20);
    cdsClaim->AddCalcField("Operating", ftString, 100);
    cdsClaim->AddCalcField("OperatingID", ftString, 80);
    cdsClaim->AddCalcField("BPAnthemPIN", ftString, 20);
    cdsClaim->AddCalcField("BPAnthemNPI", ftString, 20);
    for (const char *name : {"Box51", "Box56", "Box57", "Box62", "Box81cc2"}) cdsClaim->AddCalcField(name, ftString, 50);
    cdsClaim->OnCalcFields = [this](TClientDataSet &ds) { cdsClaimCalcFields(ds); };

    cdsClaimLines = std::make_unique<TClientDataSet>(MainConnection);
    cdsClaimLines->SetCommandText(LinesSQL);
    for (const char *name : {"AMTCLAIMED", "PATDISC", "AMTPAID", "UNITCOST", "TAXAMOUNT"})
        cdsClaimLines->AddField(name, ftCurrency);
    cdsClaimLines->AddCalcField("PrintDate", ftString, 6);
    cdsClaimLines->AddCalcField("TotalCost", ftCurrency);
    cdsClaimLines->AddCalcField("CodeDisplay", ftString, 5);
    cdsClaimLines->AddCalcField("HCRT", ftString, 10);
    cdsClaimLines->AddCalcField("Descr", ftString, 25);
    cdsClaimLines->OnCalcFields = [this](TClientDataSet &ds) { cdsClaimLinesCalcFields(ds); };

    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsClaim));
    rptReport.SetDataPipeline("ClaimLines", std::make_shared<TDataSetPipeline>(*cdsClaimLines));
    rptReport.Template.NoData = TNoDataBehavior::Message;
    LoadClaim("ICLAIM", "Hospital Claims", *cdsClaim, [this] { OpenClaim(FClaimPK); });
}

TfmHospitalClaim::~TfmHospitalClaim() = default;

void TfmHospitalClaim::OpenClaim(int AClaimPK)
{
    cdsClaim->Close();
    cdsClaim->ParamByName("PCLAIMPK").SetAsInteger(AClaimPK);
    cdsClaim->Open();
    cdsClaimLines->Close();
    cdsClaimLines->ParamByName("PCLAIMPK").SetAsInteger(AClaimPK);
    cdsClaimLines->Open();
    if (!cdsClaim->IsEmpty() && cdsClaim->FieldByName("SHOWTOTAL").AsString() == "T") {
        // Printed only: the line is never written.
        cdsClaimLines->Append();
        cdsClaimLines->FieldByName("PCLAIMPK").SetAsInteger(AClaimPK);
        cdsClaimLines->FieldByName("REVENUECODE").SetAsString("0001");
        cdsClaimLines->FieldByName("BUNDLEDESC").SetAsString("TOTAL CHARGE");
        cdsClaimLines->FieldByName("SHORTDESC").SetAsString("TOTAL CHARGE");
        cdsClaimLines->FieldByName("AMTCLAIMED").SetAsCurrency(cdsClaim->FieldByName("CLAIMAMOUNT").AsCurrency());
        cdsClaimLines->FieldByName("CLAIMLINENO").SetAsInteger(10000);
        cdsClaimLines->FieldByName("TOTALLINE").SetAsInteger(1);
        if (!cdsClaim->FieldByName("DISCHARGEDATE").IsNull())
            cdsClaimLines->FieldByName("SERVICEDATE").SetAsDateTime(cdsClaim->FieldByName("DISCHARGEDATE").AsDateTime());
        cdsClaimLines->Post();
    }
    // The form wants the 0001 total line after every other line, whatever its code sorts as.
    cdsClaimLines->SetIndexFieldNames("TOTALLINE;REVENUECODE;BUNDLEDESC");
    cdsClaimLines->First();
}

QString TfmHospitalClaim::GetTypeOfBill(const QString &AServiceLocation)
{
    // The stored CLM05 composite: facility type code, its qualifier and the claim frequency code, split at ":".
    const QStringList parts = AServiceLocation.split(':');
    return parts.value(0).trimmed() + parts.value(2).trimmed();
}

QString TfmHospitalClaim::GetRevenueCodeDescription(const QString &ACode)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT DESCRIPT FROM REVENUECODE WHERE CODE = :CODE");
    q.ParamByName("CODE").SetAsString(ACode);
    q.Open();
    if (q.Eof()) return {};
    const QString description = q.FieldByName("DESCRIPT").AsString();
    q.Next();
    return q.Eof() ? description : QString();
}

QString TfmHospitalClaim::FormatProcedureCode(const QString &AQualifier, const QString &ACode)
{
    if ((AQualifier == "BQ" || AQualifier == "BR") && !ACode.contains('.') && ACode.size() > 2)
        return ACode.left(2) + "." + ACode.mid(2);
    return ACode;
}

void TfmHospitalClaim::cdsClaimCalcFields(TDataSet &ds)
{
    auto str = [&](const char *name) { return ds.FieldByName(name).AsString(); };
    auto set = [&](const QString &name, const QString &value) { ds.FieldByName(name).SetAsString(value); };
    auto hiOf = [&](const char *column) {
        auto hi = std::make_unique<THI>("*", "~", ":");
        hi->SetDataSegment(str(column));
        return hi;
    };
    auto ref02 = [](const QString &text) {
        TREF ref("*", "~", ":");
        ref.SetDataSegment(text);
        return ref.ReferenceID().trimmed().isEmpty() ? QString() : ref.ReferenceID();
    };
    CalcSharedFields(ds);

    set("PatCityState", str("PATIENTCITY") + " " + str("PATIENTSTATE") + " " + str("PATIENTZIP"));
    TCL1 cl1("*", "~", ":");
    cl1.SetDataSegment(str("CLAIMCODES"));
    set("AdmitType", cl1.AdmissionType());
    set("AdmitSource", cl1.AdmissionSource());
    set("PatientStatus", cl1.PatientStatus());
    set("TypeOfBill", GetTypeOfBill(str("SERVICELOCATION")));
    static const QMap<int, QString> maritalCodes = {{0, "S"}, {1, "M"}, {2, "X"}, {3, "D"}, {4, "W"}, {7, "P"}};
    set("MaritalStatus", maritalCodes.value(ds.FieldByName("MARITAL").AsInteger(), "U"));
    set("FromDate", ClaimDateText(ds, "ADMITDATE", "mmddyy"));
    set("ToDate", ClaimDateText(ds, "DISCHARGEDATE", "mmddyy"));
    set("BirthDate", ClaimDateText(ds, "PATIENTDOB", "mmddyy"));
    set("AdmitHour", ClaimDateText(ds, "ADMITDATE", "hh"));
    set("DischargeHour", ClaimDateText(ds, "DISCHARGEDATE", "hh"));
    set("MRN", MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(), str("PATIENTFNAME").trimmed(),
                                ds.FieldByName("ADMISSIONPK").AsInteger()));

    const auto conditions = hiOf("CONDITIONCODES");
    if (conditions->ContainsData())
        for (int i = 1; i <= 7; ++i) set(QString("ConditionCode%1").arg(i), conditions->Code(i).Code());
    const auto occurrences = hiOf("OCCURRENCEDATE");
    for (int i = 1; i <= 8; ++i) {
        const THealthCareCodeInfo &c = occurrences->Code(i);
        if (!c.ContainsData()) continue;
        set(QString("OccurrenceCode%1").arg(i), c.Code());
        set(QString("OccurrenceDate%1").arg(i), c.DateSet() ? FormatDateTime("mmddyy", c.Date()) : QString());
    }
    const auto spans = hiOf("OCCURRENCESPAN");
    for (int i = 1; i <= 2; ++i) {
        const THealthCareCodeInfo &c = spans->Code(i);
        if (!c.ContainsData()) continue;
        set(QString("SpanCode%1").arg(i), c.Code());
        set(QString("SpanFrom%1").arg(i), c.DateFromSet() ? FormatDateTime("mmddyy", c.DateFrom()) : QString());
        set(QString("SpanTo%1").arg(i), c.DateToSet() ? FormatDateTime("mmddyy", c.DateTo()) : QString());
    }
    const auto values = hiOf("VALUECODES");
    for (int i = 1; i <= 12; ++i) {
        const THealthCareCodeInfo &c = values->Code(i);
        if (!c.ContainsData()) continue;
        set(QString("ValueCode%1").arg(i), c.Code());
        set(QString("Value%1").arg(i), FormatFloat("#0.00", c.Amount()));
    }

    const auto diagnoses = hiOf("DIAGCODES");
    QString diag[10];   // 1: principal, 2 to 9: the other diagnoses
    diag[1] = FormatICD9DiagnosisCode(diagnoses->Code(1).Code());
    set("AdmDiag", FormatICD9DiagnosisCode(diagnoses->Code(2).Code()));
    set("ECode", FormatICD9DiagnosisCode(diagnoses->Code(3).Code()));
    const auto others = hiOf("OTHERDIAGS");
    for (int i = 1; i <= 8; ++i)
        if (others->Code(i).ContainsData()) diag[i + 1] = FormatICD9DiagnosisCode(others->Code(i).Code());
    if (str("PRINTPOA") == "T") {
        TK3 k3("*", "~", ":");
        k3.SetDataSegment(str("POA"));
        const QString data = k3.Data();
        for (int n = 1; n <= 9; ++n) {
            const QString indicator = data.mid(n + 2, 1);   // character n + 3, counted from 1
            if (indicator.isEmpty() || indicator == "Z" || indicator == "~") continue;
            QString text = diag[n];
            while (text.size() <= 6) text += ' ';
            diag[n] = (text + indicator).trimmed();
        }
    }
    set("PrincipalDiag", diag[1]);
    for (int i = 2; i <= 9; ++i) set(QString("Diag%1").arg(i), diag[i]);

    const auto principal = hiOf("PRINCIPALPROC");
    const QString method = principal->Code(1).CodeListQulifier().trimmed();
    set("ProcCodeMethod", method == "BP" ? "4" : method == "BBR" ? "10" : "9");
    if (principal->Code(1).ContainsData())
        set("PrimaryProc", FormatProcedureCode(principal->Code(1).CodeListQulifier(), principal->Code(1).Code()));
    set("PrimaryProcDate", ClaimDateText(ds, "PRINCIPALPROCDATE", "mmddyy"));
    const auto procedures = hiOf("OTHERPROC");
    for (int i = 1; i <= 5; ++i) {
        const THealthCareCodeInfo &c = procedures->Code(i);
        if (!c.ContainsData()) continue;
        set(QString("Proc%1").arg(i + 1), FormatProcedureCode(c.CodeListQulifier(), c.Code()));
        set(QString("ProcDate%1").arg(i + 1), c.DateSet() ? FormatDateTime("mmddyy", c.Date()) : QString());
    }

    TNM1 attending("*", "~", ":");
    attending.SetDataSegment(str("SUPP_NM1"));
    set("Attending", attending.LastOrgName() + ", " + attending.FirstName());
    set("AttendingID", ref02(str("SUPP_REF")));
    set("AttendingNPI", ref02(str("SUPP_NPI")));
    set("RenderingNPI", ref02(str("RENP_NPI")));
}

void TfmHospitalClaim::cdsClaimLinesCalcFields(TDataSet &ds)
{
    auto str = [&](const char *name) { return ds.FieldByName(name).AsString(); };
    auto set = [&](const char *name, const QString &value) { ds.FieldByName(name).SetAsString(value); };
    set("PrintDate", ClaimDateText(ds, "SERVICEDATE", "mmddyy"));
    ds.FieldByName("TotalCost").SetAsCurrency(ds.FieldByName("UNITCOST").AsCurrency() * ds.FieldByName("QUANTITY").AsInteger()
                                              + ds.FieldByName("TAXAMOUNT").AsCurrency());
    const QString procedure = str("PROCEDUREID");
    const QString revenue = str("REVENUECODE");
    set("CodeDisplay", procedure.trimmed().isEmpty() ? revenue : ProcedureCodeOf(procedure));
    if (revenue >= "0100" && revenue <= "0210")
        set("HCRT", FormatCurr("#0.00", ds.FieldByName("UNITCOST").AsCurrency()));
    else if (!procedure.trimmed().isEmpty())
        set("HCRT", ProcedureCodeOf(procedure));
    else if (!ds.FieldByName("HCPCS").IsNull())
        set("HCRT", str("HCPCS"));
    if (str("BUNDLEDITEM") != "T") {
        set("Descr", str("SHORTDESC").trimmed());
    } else {
        const QString bundle = str("BUNDLEDESC").trimmed();
        set("Descr", bundle.isEmpty() ? GetRevenueCodeDescription(revenue) : bundle);
    }
}
