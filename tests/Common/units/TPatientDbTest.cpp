// Patients read from PATIENT, and the height and weight written back.

#include "CommonRoutines.h"
#include "DataModelFixture.h"
#include "TPatient.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {
class TPatientDbTest : public TDbTest
{
};
} // namespace

TEST_F(TPatientDbTest, LoadersFindPatientsByKeyIdentifierAndName)
{
    EXPECT_EQ(TPatientList::GetAll(), nullptr);
    // The trailing blank is deliberate: the loaded name comes out as "WHITFIELD, Margaret" without
    // it, and the search by name below still matches this row.
    const int pk = fixture::AddPatient(Conn(), "P1001", "WHITFIELD ", "Margaret");
    fixture::AddPatient(Conn(), "P1002", "Navarro", "Luis");
    // The SSN has to be stored encrypted, since the loader decrypts the column.
    Conn().ExecSQL("UPDATE PATIENT SET SSN = :S, ADD1 = '12 Elm St', CITY = 'Springfield', STATE = 'IL', "
                   "POSTCODE = '62704', GENDER = 'F', HEIGHT = 64, INITIALWT = 150 WHERE PATIENTPK = :PK",
                   {{"S", EncryptValue("123456789")}, {"PK", pk}});

    auto p = TPatientList::GetSinglePatient(pk);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PatientID(), "P1001");
    EXPECT_EQ(p->SSN(), "123456789");
    EXPECT_EQ(p->PatientName(), "WHITFIELD, Margaret");
    // No birth date is passed to AddPatient or set by the update, so this is the fixture's own.
    EXPECT_EQ(p->DOB(), EncodeDate(1970, 5, 17));
    EXPECT_EQ(p->Addressline1(), "12 Elm St");
    EXPECT_EQ(p->PostalCode(), "62704");
    EXPECT_EQ(p->Height(), 64);
    EXPECT_EQ(p->InitialWeight(), 150);
    EXPECT_EQ(TPatientList::GetSinglePatient(999), nullptr);

    // The QString picks the search by identifier over the one by key. The identifier is trimmed
    // but its case counts, so "p1001" finds nobody.
    auto byId = TPatientList::GetSinglePatient(QString("  P1001 "));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->PatientPK(), pk);
    EXPECT_EQ(TPatientList::GetSinglePatient(QString("p1001")), nullptr);

    // Unlike the identifier, names are matched without regard to case.
    auto byName = TPatientList::GetPatientFromName("whitfield", "margaret");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->PatientPK(), pk);
    EXPECT_EQ(TPatientList::GetPatientFromName("whitfield ", "margaret"), nullptr);   // the given names are not trimmed

    auto all = TPatientList::GetAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 2);
}

TEST_F(TPatientDbTest, HeightAndWeightAreWrittenAsHeldEvenWhenZero)
{
    const int pk = fixture::AddPatient(Conn(), "P1", "Brennan", "Siobhan");
    // Starts from values other than zero: if the save skipped a zero height, the 60 would remain
    // and the check below would fail.
    Conn().ExecSQL("UPDATE PATIENT SET HEIGHT = 60, INITIALWT = 120 WHERE PATIENTPK = :PK", {{"PK", pk}});
    auto p = TPatientList::GetSinglePatient(pk);
    p->SetHeight(0);
    p->SetInitialWeight(131);
    EXPECT_TRUE(p->UpdateHeightAndWeight());
    const QVariant height = Conn().ExecScalar("SELECT HEIGHT FROM PATIENT WHERE PATIENTPK = :PK", {{"PK", pk}});
    // NULL would also convert to 0.0, so this shows that a real zero was stored.
    EXPECT_TRUE(height.isValid());
    EXPECT_EQ(height.toDouble(), 0.0);
    EXPECT_EQ(Conn().ExecScalar("SELECT INITIALWT FROM PATIENT WHERE PATIENTPK = :PK", {{"PK", pk}}).toInt(), 131);

    // With no row for the key the update changes nothing and reports false instead of raising.
    TPatient gone;
    gone.SetPatientPK(pk + 100);
    EXPECT_FALSE(gone.UpdateHeightAndWeight());
}
