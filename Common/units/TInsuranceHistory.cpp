#include "TInsuranceHistory.h"

#include "Format.h"

namespace {

// Only coverages whose plan and payer rows exist.
QStringList SelectText()
{
    return SelectList("INSURANCEHISTORY", TInsuranceHistory::Columns())
           << "FROM INSURANCEHISTORY, INSURANCEPLAN, INSURANCE "
           << "WHERE INSURANCEHISTORY.InsurancePlanPK = INSURANCEPLAN.InsurancePlanPK "
           << "AND INSURANCEPLAN.InsurancePK = INSURANCE.InsurancePK ";
}

// The benefit flag in its "Y"/"N" form.
std::unique_ptr<TInsuranceHistory> ReadCoverage(TSQLQuery &q)
{
    auto h = ReadObject<TInsuranceHistory>(q);
    h->SetAssignBenefits(h->GetAssignBenefits());
    return h;
}

} // namespace

TInsuranceHistory::TInsuranceHistory(const TInsuranceHistory &AInsuranceHistory)
{
    *this = AInsuranceHistory;
    SetAssignBenefits(AInsuranceHistory.GetAssignBenefits());
}

void TInsuranceHistory::Clear() { *this = TInsuranceHistory(); }

const TDataColumns<TInsuranceHistory> &TInsuranceHistory::Columns()
{
    using H = TInsuranceHistory;
    // The three codes are sent trimmed, NULL when blank; the subscriber SSN trimmed, checked and encrypted.
    static const TDataColumns<H> columns = {
        {"InsuranceHistoryPK", ftInteger, &H::FInsuranceHistoryPK},
        {"RowVersion", ftInteger, &H::FRowVersion, TSendRule::KeyOrNull},
        {"PatientPK", ftInteger, &H::FPatientPK},
        {"StartDate", ftDateTime, &H::FStartDate, TSendRule::DateOrNull},
        {"EndDate", ftDateTime, &H::FEndDate, TSendRule::DateOrNull},
        {"GroupNo", ftString, &H::FGroupNo, TSendRule::Value, 30},
        {"GroupName", ftString, &H::FGroupName, TSendRule::Value, 60},
        {"PatientNo", ftString, &H::FPatientNo, TSendRule::Value, 80},
        {"PrimaryLast", ftString, &H::FPrimaryLast, TSendRule::Value, 60},
        {"PrimaryFirst", ftString, &H::FPrimaryFirst, TSendRule::Value, 60},
        {"PrimaryAdd1", ftString, &H::FPrimaryAdd1, TSendRule::Value, 50},
        {"PrimaryID", ftString, &H::FPrimaryID, TSendRule::Value, 80},
        {"PrimaryIDQualifier", ftString, &H::FPrimaryIDQualifier, TSendRule::Value, 2},
        {"PrimaryAdd2", ftString, &H::FPrimaryAdd2, TSendRule::Value, 50},
        {"PrimaryCity", ftString, &H::FPrimaryCity, TSendRule::Value, 25},
        {"InsuranceSequence", ftString, &H::FInsuranceSequence, TSendRule::TrimmedOrNull, 2},
        {"PrimaryState", ftString, &H::FPrimaryState, TSendRule::Value, 10},
        {"InsuranceType", ftString, &H::FInsuranceType, TSendRule::TrimmedOrNull, 2},
        {"FilingCode", ftString, &H::FFilingCode, TSendRule::TrimmedOrNull, 2},
        {"PrimaryZip", ftString, &H::FPrimaryZip, TSendRule::Value, 10},
        {"PrimaryCountry", ftString, &H::FPrimaryCountry, TSendRule::Value, 100},
        {"AssignBenefits", ftString, &H::FAssignBenefits, TSendRule::Value, 1},
        {"RelationshipPK", ftInteger, &H::FRelationshipPK},
        {"DeductableType", ftString, &H::FDeductableType, TSendRule::Value, 2},
        {"Deductable", ftCurrency, &H::FDeductable, TSendRule::CentsOrNull},
        {"Contribution", ftInteger, &H::FContribution},
        {"InfoReleaseCode", ftString, &H::FInfoReleaseCode, TSendRule::Value, 1},
        {"SignatureSource", ftString, &H::FSignatureSource, TSendRule::Value, 1},
        {"EntityTypeQualifier", ftString, &H::FEntityTypeQualifier, TSendRule::Value, 1},
        {"EntityIDCode", ftString, &H::FEntityIDCode, TSendRule::Value, 3},
        {"InsurancePreference", ftString, &H::FInsurancePreference, TSendRule::Value, 1},
        {"InsurancePlanPK", ftInteger, &H::FInsurancePlanPK},
        {"PreCertPh", ftString, &H::FPreCertPh, TSendRule::Value, 25},
        {"CustSrvPh", ftString, &H::FCustSrvPh, TSendRule::Value, 25},
        {"PrimaryDOB", ftDateTime, &H::FPrimaryDOB, TSendRule::DateOrNull},
        {"HCFA1500Type", ftInteger, &H::FHCFA1500Type, TSendRule::CountOrNull},
        {"PrimaryGender", ftString, &H::FPrimaryGender, TSendRule::Value, 1},
        {"HowAcquired", ftInteger, &H::FHowAcquired},
        {"Copay", ftCurrency, &H::FCopay, TSendRule::CentsOrNull},
        {"PrimarySSN", ftString, &H::FPrimarySSN, TSendRule::TrimmedOrNull, 25},
        JoinedColumn("INSURANCEPLAN.InsurancePK", "InsurancePK", &H::FInsurancePK, ftInteger),
        JoinedColumn("INSURANCEPLAN.Descript", "PlanName", &H::FPlanName, ftString),
        JoinedColumn("INSURANCE.Descript", "Payer", &H::FPayer, ftString),
    };
    return columns;
}

QString TInsuranceHistory::FindConflict(bool AWithEndDate) const
{
    QStringList sql = {"SELECT INSURANCEPLAN.Descript, INSURANCEHISTORY.StartDate",
                       "FROM INSURANCEHISTORY INNER JOIN INSURANCEPLAN",
                       "  ON INSURANCEHISTORY.InsurancePlanPK = INSURANCEPLAN.InsurancePlanPK",
                       "WHERE INSURANCEHISTORY.PatientPK = :PATIENTPK",
                       "AND INSURANCEHISTORY.InsuranceSequence = :SEQUENCE",
                       "AND INSURANCEHISTORY.InsuranceHistoryPK <> :PK",
                       "AND (INSURANCEHISTORY.EndDate >= :STARTDATE OR INSURANCEHISTORY.EndDate IS NULL)"};
    TParamValues params = {{"PATIENTPK", FPatientPK}, {"SEQUENCE", FInsuranceSequence.trimmed()},
                           {"PK", FInsuranceHistoryPK}, {"STARTDATE", DateTimeValue(FStartDate)}};
    if (AWithEndDate) {
        sql << "AND INSURANCEHISTORY.StartDate <= :ENDDATE";
        params.push_back({"ENDDATE", DateTimeValue(FEndDate)});
    }
    auto conn = DataConnection();
    TSQLQuery q(*conn);
    OpenLoader(q, sql, params);
    if (q.Eof()) return {};
    return "Patient already has coverage with " + q.Fields(0).AsString() + " which started on "
           + FormatDateTime("ddddd", q.Fields(1).AsDateTime(), LocaleFormatSettings()) + ".";
}

QString TInsuranceHistory::HasConflictNoEndDate() const { return FindConflict(false); }
QString TInsuranceHistory::HasConflict() const { return FindConflict(true); }

void TInsuranceHistory::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateInsuranceHistory");
    AddColumnParams(call, *this, Columns());
    FInsuranceHistoryPK = call.Execute("@NextInsuranceHistoryPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

void TInsuranceHistory::Delete()
{
    TProcedureCall("dbo.Demographics_DeleteInsuranceHistory").Add("@InsuranceHistoryPK", FInsuranceHistoryPK).Execute();
}

std::unique_ptr<TInsuranceHistory> TInsuranceHistoryList::Extract(int AInsuranceHistoryPK)
{
    return ExtractFirst([&](const TInsuranceHistory &h) { return h.InsuranceHistoryPK() == AInsuranceHistoryPK; });
}

std::unique_ptr<TInsuranceHistory> TInsuranceHistoryList::GetSingleRecord(int AInsuranceHistoryPK)
{
    return LoadSingle(SelectText() << "AND INSURANCEHISTORY.InsuranceHistoryPK = :PK", {{"PK", AInsuranceHistoryPK}},
                      &ReadCoverage);
}

std::unique_ptr<TInsuranceHistoryList> TInsuranceHistoryList::GetAllForPatient(int APatientPK)
{
    return LoadList<TInsuranceHistoryList>(SelectText() << "AND INSURANCEHISTORY.PatientPK = :PK", {{"PK", APatientPK}},
                                           &ReadCoverage);
}
