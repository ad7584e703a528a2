// Caregivers and relationships: joined loaders, the save rules, the encrypted SSN and the delete.

#include "CommonRoutines.h"
#include "DataModelFixture.h"
#include "DbError.h"
#include "TCaregiver.h"
#include "TRelationship.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

// Each test starts with one patient, one relationship and one caregiver type. The last two matter
// to the loaders, which join both tables and leave out a caregiver whose type row is missing.
class TCaregiverDbTest : public TDbTest
{
protected:
    // The base set-up runs first because the inserts below already go through Conn(). The keys
    // they return are the ones NewCaregiver puts on each record.
    void SetUp() override
    {
        TDbTest::SetUp();
        Patient = fixture::AddPatient(Conn(), "P1", "Navarro", "Luis");
        Relationship = fixture::Insert(Conn(), "INSERT INTO RELATIONSHIP (RelationshipID, EdIID, Descript) VALUES ('SP', '01', 'Spouse')",
                                       {}, "RelationshipPK");
        Type = fixture::Insert(Conn(), "INSERT INTO CaregiverType (Code, Descript) VALUES ('EC', 'Emergency Contact')", {},
                               "CaregiverTypePK");
    }

    // Returns an unsaved record, so the caller decides when its row is written. The emergency
    // value is the raw integer, not a boolean, because the tests need to tell 1 from -1.
    TCaregiver NewCaregiver(const QString &last, int emergency = 0)
    {
        TCaregiver c;
        c.SetPatientPK(Patient);
        c.SetRelationshipPK(Relationship);
        c.SetCaregiverTypePK(Type);
        c.SetLName(last);
        c.SetFName("Ana");
        c.SetEmergencyContact(emergency);
        c.SetCanDiscuss("T");
        return c;
    }
    // Reads the stored value without going through the loaders, which would turn NULL into a
    // default. A NULL gives an invalid QVariant, while an empty text gives a valid one, so
    // isValid() tells them apart. The column name cannot be bound and is joined into the
    // statement; the key is bound.
    QVariant Column(const QString &column, int caregiver)
    {
        return Conn().ExecScalar("SELECT " + column + " FROM Caregiver WHERE CaregiverPK = :PK", {{"PK", caregiver}});
    }

    int Patient = 0, Relationship = 0, Type = 0;
};

} // namespace

TEST_F(TCaregiverDbTest, ACaregiverRoundTripsWithItsSSNEncryptedAndBlanksAsTheyAreSent)
{
    TCaregiver c = NewCaregiver("Navarro");
    // A new record holds -1.0 for "no date". The save sends that as NULL, as the DOB column check
    // below shows.
    EXPECT_EQ(c.DOB(), -1.0);
    c.SetSSN("123456789");
    c.SetState("  ");
    c.SetEmpState("");
    c.SetCity("Springfield");
    c.Save();
    const int pk = c.CaregiverPK();
    ASSERT_GT(pk, 0);

    const QString stored = Column("SSN", pk).toString();
    EXPECT_NE(stored, "123456789");
    EXPECT_EQ(DecryptValue(stored), "123456789");
    EXPECT_FALSE(Column("State", pk).isValid());          // optional text: blank is NULL
    EXPECT_EQ(Column("EmpState", pk).toString(), "");      // sent as held
    EXPECT_TRUE(Column("EmpState", pk).isValid());
    EXPECT_FALSE(Column("DOB", pk).isValid());

    auto loaded = TCaregiverList::GetSingleRecord(pk);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->SSN(), "123456789");
    EXPECT_EQ(loaded->City(), "Springfield");
    EXPECT_EQ(loaded->Realtionship(), "Spouse");
    EXPECT_EQ(loaded->CaregiverType(), "Emergency Contact");
    // The NULL date loads as 0.0, not as the -1.0 of a new record, so code that looks for a
    // missing date has to expect both values.
    EXPECT_EQ(loaded->DOB(), 0.0);
    loaded->SetDOB(EncodeDate(1980, 2, 29));
    loaded->Save();
    EXPECT_EQ(loaded->CaregiverPK(), pk);
    EXPECT_EQ(TCaregiverList::GetSingleRecord(pk)->DOB(), EncodeDate(1980, 2, 29));

    // An SSN that is not nine digits is refused before anything is written.
    loaded->SetSSN("12345");
    // The nine-digit check comes before the write, so the row still decrypts to the earlier number
    // after the exception.
    EXPECT_THROW(loaded->Save(), EDatabaseError);
    EXPECT_EQ(DecryptValue(Column("SSN", pk).toString()), "123456789");
}

TEST_F(TCaregiverDbTest, AStoredSSNThatDoesNotDecryptIsKeptOnTheNextSave)
{
    TCaregiver c = NewCaregiver("Navarro");
    c.Save();
    // Writing the text straight into the column skips the encryption and leaves a value that
    // DecryptValue cannot read.
    Conn().ExecSQL("UPDATE Caregiver SET SSN = 'written elsewhere' WHERE CaregiverPK = :PK", {{"PK", c.CaregiverPK()}});
    auto loaded = TCaregiverList::GetSingleRecord(c.CaregiverPK());
    EXPECT_FALSE(loaded->SSNReadable());
    EXPECT_EQ(loaded->SSN(), "");
    // The unreadable number shows as empty. Setting that same empty text must not count as
    // clearing the SSN, or the save below would wipe the stored text.
    loaded->SetSSN(loaded->SSN());   // a window copies back what it showed
    loaded->SetPhoneHm("555-0100");
    loaded->Save();
    EXPECT_EQ(Column("SSN", c.CaregiverPK()).toString(), "written elsewhere");
}

TEST_F(TCaregiverDbTest, LoadersNeedTheRelationshipAndTypeRowsAndTheEmergencyFlagIsMinusOne)
{
    EXPECT_EQ(TCaregiverList::GetAllForPatient(Patient), nullptr);
    // The flag is 1 here, which is non-zero but still not the primary contact; the loader asks for
    // -1 exactly.
    TCaregiver flaggedOne = NewCaregiver("One", 1);
    flaggedOne.Save();
    EXPECT_EQ(TCaregiverList::GetPrimaryEmergencyContactForPatient(Patient), nullptr);
    TCaregiver primary = NewCaregiver("Primary", -1);
    primary.Save();
    TCaregiver noType = NewCaregiver("Untyped", -1);
    // No type row has this key. The save accepts it, but the joined loaders drop the record, so
    // only "One" and "Primary" are counted and "Untyped" is never the contact despite its -1.
    noType.SetCaregiverTypePK(Type + 10);
    noType.Save();

    auto contact = TCaregiverList::GetPrimaryEmergencyContactForPatient(Patient);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->LName(), "Primary");
    auto all = TCaregiverList::GetAllForPatient(Patient);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 2);
    EXPECT_EQ(TCaregiverList::GetSingleRecord(noType.CaregiverPK()), nullptr);

    // Extract takes the entry out of the list by its key, not its position. Deleting it then
    // removes the row, which leaves only "One" for the patient.
    auto gone = all->Extract(primary.CaregiverPK());
    gone->Delete();
    EXPECT_EQ(TCaregiverList::GetPrimaryEmergencyContactForPatient(Patient), nullptr);
    EXPECT_EQ(TCaregiverList::GetAllForPatient(Patient)->Count(), 1);
}

TEST_F(TCaregiverDbTest, RelationshipsSaveAsHeldAndAnEmptyTableLoadsAsNull)
{
    // SetUp has already added the spouse row, so the table must be emptied before the null result
    // can be seen.
    Conn().ExecSQL("DELETE FROM RELATIONSHIP");
    EXPECT_EQ(TRelationshipList::GetAll(), nullptr);
    TRelationship self;
    self.SetRelationshipID("SELF");
    self.SetEDIID("18");
    self.SetDescript("Self");
    self.Save();
    ASSERT_GT(self.RelationshipPK(), 0);
    // The first save has set the key, so this second one updates the row; the list below therefore
    // still holds one entry.
    self.SetDescript("Patient");
    self.Save();
    auto all = TRelationshipList::GetAll();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Count(), 1);
    EXPECT_EQ(all->GetRelationship(0)->EDIID(), "18");
    EXPECT_EQ(all->GetRelationship(0)->Descript(), "Patient");
}
