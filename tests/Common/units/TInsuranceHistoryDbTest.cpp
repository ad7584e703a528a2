// Coverage: the two overlap checks and their message, the save rules, the subscriber SSN and the loaders.

#include "CommonRoutines.h"
#include "DataModelFixture.h"
#include "Format.h"
#include "TInsuranceHistory.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

class TInsuranceHistoryDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the rows in order of dependence: the plan needs the
        // payer's key.
        TDbTest::SetUp();
        Patient = fixture::AddPatient(Conn(), "P1", "Adeyemi", "Tunde");
        Payer = fixture::AddPayer(Conn(), "Lakeside Health");
        Plan = fixture::AddPlan(Conn(), Payer, "Lakeside PPO");
    }

    // Builds a coverage without saving it, so it has no key of its own to exclude from a check.
    // Leaving out the end date makes it open-ended.
    TInsuranceHistory Coverage(const QString &sequence, TDateTime start, TDateTime end = UnsetDate)
    {
        TInsuranceHistory h;
        h.SetPatientPK(Patient);
        h.SetInsurancePlanPK(Plan);
        h.SetInsuranceSequence(sequence);
        h.SetStartDate(start);
        h.SetEndDate(end);
        return h;
    }
    // The expected text names the start of the coverage already stored, not of the one being
    // checked. The date goes through the locale's settings because a fixed text would tie the
    // tests to one locale.
    static QString Message(TDateTime start)
    {
        return "Patient already has coverage with Lakeside PPO which started on "
               + FormatDateTime("ddddd", start, LocaleFormatSettings()) + ".";
    }
    QVariant Column(const QString &column, int coverage)
    {
        return Conn().ExecScalar("SELECT " + column + " FROM INSURANCEHISTORY WHERE InsuranceHistoryPK = :PK",
                                 {{"PK", coverage}});
    }

    // Keys of the rows added in SetUp. The tests use Patient + 1 and Payer + 5 as keys for which
    // SetUp adds no row.
    int Patient = 0, Payer = 0, Plan = 0;
};

} // namespace

TEST_F(TInsuranceHistoryDbTest, AnOpenCoverageConflictsWithEveryLaterOneOfItsSequence)
{
    TInsuranceHistory open = Coverage("P", EncodeDate(2025, 1, 1));
    open.Save();
    // The stored coverage has no end, so a June start falls inside it whether the new coverage is
    // open or, as on the next line, closed. That line also shows that " P " is trimmed before the
    // sequences are compared.
    EXPECT_EQ(Coverage("P", EncodeDate(2025, 6, 1)).HasConflictNoEndDate(), Message(EncodeDate(2025, 1, 1)));
    EXPECT_EQ(Coverage(" P ", EncodeDate(2025, 6, 1), EncodeDate(2025, 7, 1)).HasConflict(), Message(EncodeDate(2025, 1, 1)));
    EXPECT_EQ(Coverage("S", EncodeDate(2025, 6, 1)).HasConflictNoEndDate(), "");
    EXPECT_EQ(open.HasConflictNoEndDate(), "");   // its own row is excluded
    TInsuranceHistory otherPatient = Coverage("P", EncodeDate(2025, 6, 1));
    otherPatient.SetPatientPK(Patient + 1);
    EXPECT_EQ(otherPatient.HasConflictNoEndDate(), "");
}

TEST_F(TInsuranceHistoryDbTest, TheEndDateIsTheLastCoveredDayInBothChecks)
{
    TInsuranceHistory closed = Coverage("P", EncodeDate(2025, 1, 1), EncodeDate(2025, 5, 31));
    closed.Save();
    const QString conflict = Message(EncodeDate(2025, 1, 1));
    // The stored range runs from 1 January to 31 May with both days included: a start on 31 May
    // conflicts and one on 1 June does not.
    EXPECT_EQ(Coverage("P", EncodeDate(2025, 5, 31)).HasConflictNoEndDate(), conflict);
    EXPECT_EQ(Coverage("P", EncodeDate(2025, 6, 1)).HasConflictNoEndDate(), "");
    EXPECT_EQ(Coverage("P", EncodeDate(2025, 5, 31), EncodeDate(2025, 6, 30)).HasConflict(), conflict);   // shares 31 May
    EXPECT_EQ(Coverage("P", EncodeDate(2025, 6, 1), EncodeDate(2025, 6, 30)).HasConflict(), "");
    // The same rule holds at the front: a range ending on 31 December 2024 stays clear, while one
    // ending on 1 January 2025 shares the first covered day.
    EXPECT_EQ(Coverage("P", EncodeDate(2024, 6, 1), EncodeDate(2024, 12, 31)).HasConflict(), "");
    EXPECT_EQ(Coverage("P", EncodeDate(2024, 6, 1), EncodeDate(2025, 1, 1)).HasConflict(), conflict);

    // A coverage without a sequence is stored without one and never takes part in a check.
    TInsuranceHistory blank = Coverage("  ", EncodeDate(2025, 1, 1));
    blank.Save();
    EXPECT_FALSE(Column("InsuranceSequence", blank.InsuranceHistoryPK()).isValid());
    // Both stored coverages include 1 February, the closed one and the open blank one, yet a blank
    // sequence matches neither.
    EXPECT_EQ(Coverage("  ", EncodeDate(2025, 2, 1)).HasConflictNoEndDate(), "");
}

TEST_F(TInsuranceHistoryDbTest, ACoverageRoundTripsWithItsCodesAmountsAndSubscriberSSN)
{
    // The padded sequence, filing code and SSN check that these texts are trimmed before they are
    // stored.
    TInsuranceHistory h = Coverage(" S ", EncodeDate(2025, 1, 1));
    h.SetInsuranceType("12");
    h.SetFilingCode(" MB ");
    h.SetGroupNo("");
    // Amounts below one cent are stored as NULL. A raw unit is a ten-thousandth, so 50 is dropped
    // just as zero is, while the raw 100 saved further down is exactly one cent and is kept.
    h.SetCopay(Currency(0));
    h.SetDeductable(Currency::FromRaw(50));     // 0.005
    h.SetPrimarySSN(" 123456789 ");
    h.SetPrimaryLast("Adeyemi");
    h.SetPrimaryDOB(EncodeDate(1962, 1, 30));
    h.SetAssignBenefits(false);
    h.Save();
    const int pk = h.InsuranceHistoryPK();
    ASSERT_GT(pk, 0);
    EXPECT_EQ(Column("InsuranceSequence", pk).toString(), "S");
    EXPECT_EQ(Column("InsuranceType", pk).toString(), "12");
    EXPECT_EQ(Column("FilingCode", pk).toString(), "MB");
    EXPECT_TRUE(Column("GroupNo", pk).isValid());           // always sent, even empty
    EXPECT_FALSE(Column("Copay", pk).isValid());
    EXPECT_FALSE(Column("Deductable", pk).isValid());
    EXPECT_FALSE(Column("EndDate", pk).isValid());
    EXPECT_FALSE(Column("HCFA1500Type", pk).isValid());     // -1: none
    EXPECT_EQ(Column("AssignBenefits", pk).toString(), "N");
    // The column holds the SSN encrypted, so it has to be decrypted before comparing; the loaded
    // object gives the plain number.
    EXPECT_EQ(DecryptValue(Column("PrimarySSN", pk).toString()), "123456789");

    auto loaded = TInsuranceHistoryList::GetSingleRecord(pk);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->PrimarySSN(), "123456789");
    // Only the plan's key was set on the coverage. The plan name, payer name and payer key are
    // read through the plan and payer rows.
    EXPECT_EQ(loaded->PlanName(), "Lakeside PPO");
    EXPECT_EQ(loaded->Payer(), "Lakeside Health");
    EXPECT_EQ(loaded->InsurancePK(), Payer);
    EXPECT_EQ(loaded->PrimaryDOB(), EncodeDate(1962, 1, 30));
    EXPECT_FALSE(loaded->AssignBenefits());
    EXPECT_EQ(loaded->EntityIDCode(), "IL");

    // A blank SSN on an update clears the column to NULL. It neither keeps the earlier number nor
    // stores an encrypted empty text.
    loaded->SetPrimarySSN("   ");
    loaded->SetCopay(Currency::FromRaw(100));   // 0.01
    loaded->Save();
    EXPECT_EQ(loaded->InsuranceHistoryPK(), pk);
    EXPECT_FALSE(Column("PrimarySSN", pk).isValid());
    EXPECT_EQ(TInsuranceHistoryList::GetSingleRecord(pk)->Copay(), Currency::FromRaw(100));
}

TEST_F(TInsuranceHistoryDbTest, LoadersNeedThePlanAndPayerRows)
{
    EXPECT_EQ(TInsuranceHistoryList::GetAllForPatient(Patient), nullptr);
    TInsuranceHistory a = Coverage("P", EncodeDate(2025, 1, 1));
    a.Save();
    TInsuranceHistory b = Coverage("S", EncodeDate(2025, 1, 1));
    // This plan row exists but points to a payer that does not. The coverage can still be saved,
    // yet both loaders leave it out, hence a count of 1 for two stored rows.
    b.SetInsurancePlanPK(fixture::AddPlan(Conn(), Payer + 5, "Orphan plan"));
    b.Save();
    auto all = TInsuranceHistoryList::GetAllForPatient(Patient);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 1);
    EXPECT_EQ(TInsuranceHistoryList::GetSingleRecord(b.InsuranceHistoryPK()), nullptr);

    a.Delete();
    // The orphan's row is still in the table, but since it cannot be loaded the result is a null
    // pointer again.
    EXPECT_EQ(TInsuranceHistoryList::GetAllForPatient(Patient), nullptr);
    // Delete() removes the row and leaves the key in the object; the list loaded earlier keeps its
    // entry too.
    EXPECT_EQ(a.InsuranceHistoryPK(), all->GetInsuranceHistory(0)->InsuranceHistoryPK());
}
