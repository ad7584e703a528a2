// Admissions: loaders over ADMISSION with their joins and day ranges, the save rules and the class-level
// procedures.

#include "CommonRoutines.h"
#include "DataModelFixture.h"
#include "DbError.h"
#include "TAdmission.h"
#include "TestDatabase.h"

#include <algorithm>

using testsupport::TDbTest;

namespace {

class TAdmissionDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Patient = fixture::AddPatient(Conn(), "P1", " Whitfield", " Mary");
        Provider = fixture::AddProvider(Conn(), "Lena", "Ames");
        Diagnosis = fixture::AddCode(Conn(), "J449", "COPD");
    }
    void TearDown() override
    {
        TAdmission::SetEarlierForm(false);
        TDbTest::TearDown();
    }

    int Add(TDateTime admitDate, int admitType = 1)
    {
        return fixture::AddAdmission(Conn(), Patient, Provider, Diagnosis, admitDate, admitType);
    }
    // The keys of a loaded list, sorted unless the loader orders its rows itself.
    static QList<int> Keys(const std::unique_ptr<TAdmissionList> &list, bool inServerOrder = false)
    {
        QList<int> keys;
        if (list)
            for (const auto &a : *list) keys << a->AdmissionPK();
        if (!inServerOrder) std::sort(keys.begin(), keys.end());
        return keys;
    }
    QVariant Column(const QString &column, int admission)
    {
        return Conn().ExecScalar("SELECT " + column + " FROM ADMISSION WHERE AdmissionPK = :PK", {{"PK", admission}});
    }
    // A new admission with what every window fills in.
    TAdmission NewAdmission()
    {
        TAdmission a;
        a.SetPatientPK(Patient);
        a.SetProviderPK(Provider);
        a.SetCodesetPK(Diagnosis);
        a.SetAdmissionDate(EncodeDateTime(2025, 3, 4, 9, 30, 0, 0));
        a.SetAdmitType(1);
        a.SetInsuranceHistoryPK(0);
        a.SetBillingStatusField(0);
        return a;
    }

    int Patient = 0, Provider = 0, Diagnosis = 0;
};

} // namespace

TEST_F(TAdmissionDbTest, ANewAdmissionGetsItsKeyAndUnsetValuesAreStoredAsNull)
{
    TAdmission a = NewAdmission();
    a.SetHeightFt(5);
    a.SetHeightIn(0);
    a.SetPregnant("t");
    a.SetRecordNumber("  ");
    a.SetCancelledBy("someone");                                   // not cancelled: not sent
    a.SetReasonCancelled("reason");
    a.SetCancelDate(EncodeDate(2025, 3, 1));
    a.SetCopay(Currency(0));
    a.SetDeductable(Currency(250));
    a.SetCoInsurance(20.0);
    a.SetCreatedBy("   ");
    a.Save();
    ASSERT_GT(a.AdmissionPK(), 0);
    EXPECT_EQ(a.Pregnant(), "F");
    const int pk = a.AdmissionPK();

    for (const char *column : {"DischargeDate", "HeightIn", "Weight", "ReferralPK", "RefrerralDate", "LocationPK",
                               "CancelledBy", "CancelDate", "ReasonCancelled", "Copay", "OutOfPocketMax", "CreatedBy",
                               "PrincipalProcDate", "AdmDiagType", "PlanNO"})
        EXPECT_FALSE(Column(column, pk).isValid()) << column;
    EXPECT_EQ(Column("HeightFt", pk).toInt(), 5);
    EXPECT_EQ(Column("Pregnent", pk).toString(), "F");
    EXPECT_EQ(Column("RecordNumber", pk).toString(), "  ");       // empty only is NULL
    EXPECT_EQ(Column("WeightQual", pk).toInt(), -1);              // always sent
    EXPECT_TRUE(Column("CreationDate", pk).isValid());

    auto loaded = TAdmissionList::GetSingleAdmission(pk);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->AdmissionDate(), a.AdmissionDate());
    EXPECT_EQ(loaded->DischargeDate(), 0.0);                       // NULL loads as 0.0 ...
    EXPECT_EQ(loaded->HeightFt(), 5);
    EXPECT_EQ(loaded->HeightIn(), 0);
    EXPECT_EQ(loaded->Deductable(), Currency(250));
    EXPECT_EQ(loaded->Copay(), Currency(0));
    EXPECT_DOUBLE_EQ(loaded->CoInsurance(), 20.0);
    EXPECT_EQ(loaded->PDPOA(), "T");
    EXPECT_EQ(loaded->BillingStatus(), 0);
    EXPECT_FALSE(loaded->Cancelled());
    const TDateTime created = loaded->CreationDate();

    loaded->SetDischargeDate(loaded->AdmissionDate());             // ... and a date equal to the admission's is sent
    loaded->SetCancelled(true);
    loaded->SetCancelledBy("");
    loaded->SetReasonCancelled(" ");
    loaded->Save();
    EXPECT_EQ(loaded->AdmissionPK(), pk);
    EXPECT_TRUE(Column("DischargeDate", pk).isValid());
    EXPECT_EQ(Column("CancelledBy", pk).toString(), "");           // as held when cancelled
    EXPECT_FALSE(Column("ReasonCancelled", pk).isValid());         // blank
    EXPECT_FALSE(Column("CancelDate", pk).isValid());              // 0.0 is no date
    EXPECT_EQ(TAdmissionList::GetSingleAdmission(pk)->CreationDate(), created);

    loaded->SetDischargeDate(loaded->AdmissionDate() - 1.0);       // before the admission: NULL
    loaded->Save();
    EXPECT_FALSE(Column("DischargeDate", pk).isValid());
}

TEST_F(TAdmissionDbTest, TheEarlierFormSendsItsCreationDateAndSavesAlike)
{
    TAdmission::SetEarlierForm(true);
    TAdmission a = NewAdmission();
    a.SetCoInsurance(12.5);
    a.Save();
    ASSERT_GT(a.AdmissionPK(), 0);
    EXPECT_TRUE(Column("CreationDate", a.AdmissionPK()).isValid());
    EXPECT_DOUBLE_EQ(TAdmissionList::GetSingleAdmission(a.AdmissionPK())->CoInsurance(), 12.5);
}

TEST_F(TAdmissionDbTest, DisplayFieldsComeFromThePatientProviderAndCodes)
{
    Conn().ExecSQL("UPDATE PATIENT SET SSN = :S, PreviousLName = 'Jones' WHERE PATIENTPK = :PK",
                   {{"S", EncryptValue("123456789")}, {"PK", Patient}});
    const int plain = Add(EncodeDate(2025, 3, 4));
    const int procedure = fixture::AddCode(Conn(), "27447", "Total knee", 1);
    const int reason = fixture::AddCode(Conn(), "M170", "Osteoarthritis");
    const int withCodes = Add(EncodeDate(2025, 3, 5));
    Conn().ExecSQL("UPDATE ADMISSION SET PrincipalProcedurePK = :P, AdmDiagPK = :R WHERE AdmissionPK = :PK",
                   {{"P", procedure}, {"R", reason}, {"PK", withCodes}});

    auto a = TAdmissionList::GetSingleAdmission(plain);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->PatientLastName(), "Whitfield");
    EXPECT_EQ(a->PatientFirstName(), "Mary");
    EXPECT_EQ(a->PatientName(), "Whitfield, Mary");
    EXPECT_EQ(a->PreviousName(), "Jones, Mary");
    EXPECT_EQ(a->SSN(), "123456789");
    EXPECT_EQ(a->DOB(), EncodeDate(1970, 5, 17));
    EXPECT_EQ(a->Physician(), "Lena Ames");
    EXPECT_EQ(a->PrimaryDiagnosisCode(), "J449");
    EXPECT_EQ(a->PrincipalProcedure(), "Professional Services");
    EXPECT_EQ(a->PrincipalProcedureCode(), "");
    EXPECT_EQ(a->AdmittingDignosisCode(), "");
    EXPECT_EQ(a->AccountNumber(), QString("%1-MAR-%2").arg(Patient).arg(plain));

    auto b = TAdmissionList::GetSingleAdmission(withCodes);
    EXPECT_EQ(b->PrincipalProcedure(), "27447: Total knee");
    EXPECT_EQ(b->PrincipalProcedureCode(), "27447");
    EXPECT_EQ(b->AdmittingDignosisCode(), "M170");
    EXPECT_EQ(b->AdmDiagPK(), reason);
}

TEST_F(TAdmissionDbTest, LoadersKeepOnlyAdmissionsWithPatientProviderAndDiagnosis)
{
    const int visit = Add(EncodeDate(2025, 3, 4), 0);
    const int hospital = Add(EncodeDate(2025, 3, 2), 1);
    const int pending = Add(EncodeDate(2025, 3, 6), 2);
    const int noProvider = fixture::AddAdmission(Conn(), Patient, Provider + 50, Diagnosis, EncodeDate(2025, 3, 4));
    const int noDiagnosis = fixture::AddAdmission(Conn(), Patient, Provider, Diagnosis + 50, EncodeDate(2025, 3, 4));

    EXPECT_EQ(Keys(TAdmissionList::GetAllForType(0)), (QList<int>{hospital, pending}));
    EXPECT_EQ(Keys(TAdmissionList::GetAllForType(1)), (QList<int>{visit}));
    for (int other : {2, -1}) EXPECT_EQ(Keys(TAdmissionList::GetAllForType(other)).size(), 3);
    EXPECT_EQ(TAdmissionList::GetSingleAdmission(noProvider), nullptr);
    EXPECT_EQ(TAdmissionList::GetSingleAdmission(noDiagnosis), nullptr);
    EXPECT_EQ(Keys(TAdmissionList::GetAllForPatient(Patient), true), (QList<int>{pending, visit, hospital}));
    EXPECT_EQ(TAdmissionList::GetAllForPatient(Patient + 1), nullptr);
}

TEST_F(TAdmissionDbTest, DayRangesIncludeTheLastMinuteOfTheDayAndNotTheNextMidnight)
{
    const int early = Add(EncodeDateTime(2025, 3, 4, 0, 0, 0, 0), 1);
    const int late = Add(EncodeDateTime(2025, 3, 4, 23, 59, 0, 0), 2);
    Add(EncodeDateTime(2025, 3, 5, 0, 0, 0, 0), 1);
    Add(EncodeDateTime(2025, 3, 3, 23, 59, 59, 0), 1);
    const int visit = Add(EncodeDateTime(2025, 3, 4, 12, 0, 0, 0), 0);

    const TDateTime noon = EncodeDateTime(2025, 3, 4, 12, 0, 0, 0);
    EXPECT_EQ(Keys(TAdmissionList::GetAllForDateAndTypes(noon, {})).size(), 3);
    EXPECT_EQ(Keys(TAdmissionList::GetAllForDateAndTypes(noon, {1, 2})), (QList<int>{early, late}));
    EXPECT_EQ(Keys(TAdmissionList::GetAllForDateAndTypes(noon, {0})), (QList<int>{visit}));
    EXPECT_EQ(TAdmissionList::GetAllForDateAndTypes(EncodeDate(2025, 3, 10), {}), nullptr);

    // From the 3rd at noon to the 4th at 08:00: whole days, both included.
    EXPECT_EQ(Keys(TAdmissionList::GetAllForDateRangeAndTypes(EncodeDateTime(2025, 3, 3, 12, 0, 0, 0),
                                                              EncodeDateTime(2025, 3, 4, 8, 0, 0, 0), {}))
                  .size(),
              4);
    EXPECT_EQ(Keys(TAdmissionList::GetAllForDateRangeAndTypes(EncodeDate(2025, 3, 4), EncodeDate(2025, 3, 5), {2})),
              (QList<int>{late}));
}

TEST_F(TAdmissionDbTest, ClassLevelProceduresChangeTheRowOnly)
{
    const int pk = Add(EncodeDateTime(2025, 3, 4, 9, 0, 0, 0), 2);
    auto a = TAdmissionList::GetSingleAdmission(pk);
    a->SetBillingStatus(bsCollections);
    EXPECT_EQ(a->BillingStatus(), 0);                              // the object keeps its field
    EXPECT_EQ(Column("BillingStatus", pk).toInt(), 3);

    const TDateTime out = EncodeDateTime(2025, 3, 6, 14, 15, 0, 0);
    a->DischargePatient(out, "01", "nurse1");
    auto reread = TAdmissionList::GetSingleAdmission(pk);
    EXPECT_EQ(reread->DischargeDate(), out);
    EXPECT_EQ(reread->PatientStatus(), "01");
    EXPECT_EQ(reread->DischargedBy(), "nurse1");

    Conn().ExecSQL("UPDATE ADMISSION SET NOTES = 'Called the patient.' WHERE AdmissionPK = :PK", {{"PK", pk}});
    TAdmission::CancelAdmission(pk, "  clerk ", "   ", " Surgeon ill ");
    reread = TAdmissionList::GetSingleAdmission(pk);
    EXPECT_TRUE(reread->Cancelled());
    EXPECT_EQ(reread->CancelledBy(), "clerk");
    EXPECT_EQ(reread->ReasonCancelled(), "");
    EXPECT_FALSE(Column("ReasonCancelled", pk).isValid());
    EXPECT_TRUE(IsDateSet(reread->CancelDate()));
    EXPECT_EQ(Column("NOTES", pk).toString(), "Called the patient.\r\nSurgeon ill");

    TAdmission::PostponeAdmission(pk);
    EXPECT_TRUE(TAdmissionList::GetSingleAdmission(pk)->Postponed());

    TAdmission::SetAlternateID(pk, "ALT-77");
    EXPECT_EQ(Column("AlternateID", pk).toString(), "ALT-77");

    // Re-dating moves a set procedure date along; an unset one stays unset.
    const TDateTime moved = EncodeDateTime(2025, 4, 1, 7, 45, 0, 0);
    TAdmission::SetAdmissionDate(pk, moved);
    EXPECT_EQ(TAdmissionList::GetSingleAdmission(pk)->AdmissionDate(), moved);
    EXPECT_FALSE(Column("PrincipalProcDate", pk).isValid());
    Conn().ExecSQL("UPDATE ADMISSION SET PrincipalProcDate = AdmitDate WHERE AdmissionPK = :PK", {{"PK", pk}});
    TAdmission::SetAdmissionDate(pk, moved + 1.0);
    EXPECT_EQ(TAdmissionList::GetSingleAdmission(pk)->PrincipalProcDate(), moved + 1.0);

    try {
        TAdmission::PostponeAdmission(pk + 100);
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("there is no admission with key")) << e.Message().toStdString();
    }
}
