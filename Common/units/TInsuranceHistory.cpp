#include "TInsuranceHistory.h"

#include "Format.h"

namespace {

// The columns of INSURANCEHISTORY in the order the row reader takes them, then the plan's payer key, the
// plan's name and the payer's name.
QStringList SelectText()
{
    QStringList sql = SelectColumnLines("INSURANCEHISTORY", {
        "InsuranceHistoryPK", "PatientPK", "StartDate", "EndDate", "GroupNo", "GroupName", "PatientNo",
        "PrimaryLast", "PrimaryFirst", "PrimaryAdd1", "PrimaryID", "PrimaryIDQualifier", "PrimaryAdd2",
        "PrimaryCity", "InsuranceSequence", "PrimaryState", "InsuranceType", "FilingCode", "PrimaryZip",
        "PrimaryCountry", "AssignBenefits", "RelationshipPK", "DeductableType", "Deductable", "Contribution",
        "InfoReleaseCode", "SignatureSource", "EntityTypeQualifier", "EntityIDCode", "InsurancePreference",
        "InsurancePlanPK", "PreCertPh", "CustSrvPh", "PrimaryDOB", "HCFA1500Type", "PrimaryGender",
        "HowAcquired", "Copay", "PrimarySSN",
    }, true);
    return sql << "INSURANCEPLAN.InsurancePK, " << "INSURANCEPLAN.Descript PlanName, " << "INSURANCE.Descript Payer "
               << "FROM INSURANCEHISTORY, INSURANCEPLAN, INSURANCE "
               << "WHERE INSURANCEHISTORY.InsurancePlanPK = INSURANCEPLAN.InsurancePlanPK "
               << "AND INSURANCEPLAN.InsurancePK = INSURANCE.InsurancePK ";
}

// A code: trimmed, NULL when nothing is left.
TValue CodedOrNull(const QString &AValue) { return TextOrNull(AValue.trimmed()); }

} // namespace

TInsuranceHistory::TInsuranceHistory(const TInsuranceHistory &AInsuranceHistory)
{
    *this = AInsuranceHistory;
    SetAssignBenefits(AInsuranceHistory.GetAssignBenefits());
}

void TInsuranceHistory::Clear() { *this = TInsuranceHistory(); }

std::unique_ptr<TInsuranceHistory> TInsuranceHistory::Read(TSQLQuery &q)
{
    auto h = std::make_unique<TInsuranceHistory>();
    TColumnCursor c(q);
    h->FInsuranceHistoryPK = c.Next().AsInteger();
    h->FPatientPK = c.Next().AsInteger();
    h->FStartDate = c.Next().AsDateTime();
    h->FEndDate = c.Next().AsDateTime();
    h->FGroupNo = c.Next().AsString();
    h->FGroupName = c.Next().AsString();
    h->FPatientNo = c.Next().AsString();
    h->FPrimaryLast = c.Next().AsString();
    h->FPrimaryFirst = c.Next().AsString();
    h->FPrimaryAdd1 = c.Next().AsString();
    h->FPrimaryID = c.Next().AsString();
    h->FPrimaryIDQualifier = c.Next().AsString();
    h->FPrimaryAdd2 = c.Next().AsString();
    h->FPrimaryCity = c.Next().AsString();
    h->FInsuranceSequence = c.Next().AsString();
    h->FPrimaryState = c.Next().AsString();
    h->FInsuranceType = c.Next().AsString();
    h->FFilingCode = c.Next().AsString();
    h->FPrimaryZip = c.Next().AsString();
    h->FPrimaryCountry = c.Next().AsString();
    h->SetAssignBenefits(c.Next().AsString() == "Y");
    h->FRelationshipPK = c.Next().AsInteger();
    h->FDeductableType = c.Next().AsString();
    h->FDeductable = c.Next().AsCurrency();
    h->FContribution = c.Next().AsInteger();
    h->FInfoReleaseCode = c.Next().AsString();
    h->FSignatureSource = c.Next().AsString();
    h->FEntityTypeQualifier = c.Next().AsString();
    h->FEntityIDCode = c.Next().AsString();
    h->FInsurancePreference = c.Next().AsString();
    h->FInsurancePlanPK = c.Next().AsInteger();
    h->FPreCertPh = c.Next().AsString();
    h->FCustSrvPh = c.Next().AsString();
    h->FPrimaryDOB = c.Next().AsDateTime();
    h->FHCFA1500Type = c.Next().AsInteger();
    h->FPrimaryGender = c.Next().AsString();
    h->FHowAcquired = c.Next().AsInteger();
    h->FCopay = c.Next().AsCurrency();
    h->FPrimarySSN.Load(c.Next().AsString());
    h->FInsurancePK = c.Next().AsInteger();
    h->FPlanName = c.Next().AsString();
    h->FPayer = c.Next().AsString();
    return h;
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
    call.Add("@InsuranceHistoryPK", FInsuranceHistoryPK)
        .Add("@PatientPK", FPatientPK)
        .Add("@StartDate", DateOrNull(FStartDate))
        .Add("@EndDate", DateOrNull(FEndDate))
        .Add("@GroupNo", FGroupNo, 30)
        .Add("@GroupName", FGroupName, 60)
        .Add("@PatientNo", FPatientNo, 80)
        .Add("@PrimaryLast", FPrimaryLast, 60)
        .Add("@PrimaryFirst", FPrimaryFirst, 60)
        .Add("@PrimaryAdd1", FPrimaryAdd1, 50)
        .Add("@PrimaryID", FPrimaryID, 80)
        .Add("@PrimaryIDQualifier", FPrimaryIDQualifier, 2)
        .Add("@PrimaryAdd2", FPrimaryAdd2, 50)
        .Add("@PrimaryCity", FPrimaryCity, 25)
        .Add("@InsuranceSequence", CodedOrNull(FInsuranceSequence), 2)
        .Add("@PrimaryState", FPrimaryState, 10)
        .Add("@InsuranceType", CodedOrNull(FInsuranceType), 2)
        .Add("@FilingCode", CodedOrNull(FFilingCode), 2)
        .Add("@PrimaryZip", FPrimaryZip, 10)
        .Add("@PrimaryCountry", FPrimaryCountry, 100)
        .Add("@AssignBenefits", FAssignBenefits, 1)
        .Add("@RelationshipPK", FRelationshipPK)
        .Add("@DeductableType", FDeductableType, 2)
        .Add("@Deductable", CentsOrNull(FDeductable))
        .Add("@Contribution", FContribution)
        .Add("@InfoReleaseCode", FInfoReleaseCode, 1)
        .Add("@SignatureSource", FSignatureSource, 1)
        .Add("@EntityTypeQualifier", FEntityTypeQualifier, 1)
        .Add("@EntityIDCode", FEntityIDCode, 3)
        .Add("@InsurancePreference", FInsurancePreference, 1)
        .Add("@InsurancePlanPK", FInsurancePlanPK)
        .Add("@PreCertPh", FPreCertPh, 25)
        .Add("@CustSrvPh", FCustSrvPh, 25)
        .Add("@PrimaryDOB", DateOrNull(FPrimaryDOB))
        .Add("@HCFA1500Type", FHCFA1500Type < 0 ? NullValue(ftInteger) : TValue(FHCFA1500Type))
        .Add("@PrimaryGender", FPrimaryGender, 1)
        .Add("@HowAcquired", FHowAcquired)
        .Add("@Copay", CentsOrNull(FCopay))
        .Add("@PrimarySSN", FPrimarySSN.StoredValue(true), 25);
    FInsuranceHistoryPK = call.Execute("@NextInsuranceHistoryPK");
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
                      &TInsuranceHistory::Read);
}

std::unique_ptr<TInsuranceHistoryList> TInsuranceHistoryList::GetAllForPatient(int APatientPK)
{
    return LoadList<TInsuranceHistoryList>(SelectText() << "AND INSURANCEHISTORY.PatientPK = :PK", {{"PK", APatientPK}},
                                           &TInsuranceHistory::Read);
}
