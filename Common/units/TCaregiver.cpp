#include "TCaregiver.h"

namespace {

// Inner joins in the WHERE clause: a caregiver without its relationship and type rows is never read. The columns
// stand in the order the row reader takes them.
QStringList SelectText()
{
    return SelectColumnLines("Caregiver", {"CaregiverPK", "RelationshipPK", "PatientPK", "CaregiverID", "SSN", "PhoneHm",
                                           "PhoneWk", "Add1", "Add2", "City", "State", "Zip", "Country", "Employer",
                                           "EmpAdd1", "EmpAdd2", "EmpCity", "EmpState", "EmpZip", "EmpCountry", "LName",
                                           "FName", "PhoneMbl", "Gender", "EmergencyContact", "CanDiscuss",
                                           "CaregiverTypePK", "DOB"},
                             true)
           << "Relationship.Descript Realtionship, "
           << "CaregiverType.Descript CaregiverType "
           << "From Caregiver, Relationship, CaregiverType "
           << "Where Caregiver.RelationshipPK=Relationship.RelationshipPK "
           << "And Caregiver.CaregiverTypePK=CaregiverType.CaregiverTypePK ";
}

} // namespace

std::unique_ptr<TCaregiver> TCaregiver::Read(TSQLQuery &q)
{
    auto c = std::make_unique<TCaregiver>();
    TColumnCursor columns(q);
    c->FCaregiverPK = columns.Next().AsInteger();
    c->FRelationshipPK = columns.Next().AsInteger();
    c->FPatientPK = columns.Next().AsInteger();
    c->FCaregiverID = columns.Next().AsString();
    c->FSsn.Load(columns.Next().AsString());
    c->FPhoneHm = columns.Next().AsString();
    c->FPhoneWk = columns.Next().AsString();
    c->FAdd1 = columns.Next().AsString();
    c->FAdd2 = columns.Next().AsString();
    c->FCity = columns.Next().AsString();
    c->FState = columns.Next().AsString();
    c->FZip = columns.Next().AsString();
    c->FCountry = columns.Next().AsString();
    c->FEmployer = columns.Next().AsString();
    c->FEmpAdd1 = columns.Next().AsString();
    c->FEmpAdd2 = columns.Next().AsString();
    c->FEmpCity = columns.Next().AsString();
    c->FEmpState = columns.Next().AsString();
    c->FEmpZip = columns.Next().AsString();
    c->FEmpCountry = columns.Next().AsString();
    c->FLName = columns.Next().AsString();
    c->FFName = columns.Next().AsString();
    c->FPhoneMbl = columns.Next().AsString();
    c->FGender = columns.Next().AsString();
    c->FEmergencyContact = columns.Next().AsInteger();
    c->FCanDiscuss = columns.Next().AsString();
    c->FCaregiverTypePK = columns.Next().AsInteger();
    c->FDOB = columns.Next().AsDateTime();
    c->FRealtionship = columns.Next().AsString();
    c->FCaregiverType = columns.Next().AsString();
    return c;
}

void TCaregiver::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCaregiver");
    call.Add("@CaregiverPK", FCaregiverPK)
        .Add("@RelationshipPK", FRelationshipPK)
        .Add("@PatientPK", FPatientPK)
        .Add("@CaregiverID", FCaregiverID, 10)
        .Add("@SSN", FSsn.StoredValue(false), 25)
        .Add("@PhoneHm", TextOrNull(FPhoneHm), 25)
        .Add("@PhoneWk", TextOrNull(FPhoneWk), 25)
        .Add("@Add1", TextOrNull(FAdd1), 100)
        .Add("@Add2", TextOrNull(FAdd2), 100)
        .Add("@City", TextOrNull(FCity), 25)
        .Add("@State", TextOrNull(FState), 4)
        .Add("@Zip", TextOrNull(FZip), 20)
        .Add("@Country", TextOrNull(FCountry), 100)
        .Add("@Employer", TextOrNull(FEmployer), 100)
        .Add("@EmpAdd1", FEmpAdd1, 50)
        .Add("@EmpAdd2", FEmpAdd2, 50)
        .Add("@EmpCity", FEmpCity, 25)
        .Add("@EmpState", FEmpState, 4)
        .Add("@EmpZip", FEmpZip, 20)
        .Add("@EmpCountry", FEmpCountry, 100)
        .Add("@LName", FLName, 50)
        .Add("@FName", FFName, 50)
        .Add("@PhoneMbl", TextOrNull(FPhoneMbl), 25)
        .Add("@Gender", FGender, 1)
        .Add("@EmergencyContact", FEmergencyContact)
        .Add("@CanDiscuss", FCanDiscuss, 1)
        .Add("@CaregiverTypePK", FCaregiverTypePK)
        .Add("@DOB", DateOrNull(FDOB));
    FCaregiverPK = call.Execute("@NextCaregiverPK");
}

void TCaregiver::Delete()
{
    TProcedureCall("dbo.Demographics_DeleteCaregiver").Add("@CaregiverPK", FCaregiverPK).Execute();
}

std::unique_ptr<TCaregiver> TCaregiverList::Extract(int ACaregiverPK)
{
    return ExtractFirst([&](const TCaregiver &c) { return c.CaregiverPK() == ACaregiverPK; });
}

std::unique_ptr<TCaregiver> TCaregiverList::GetSingleRecord(int ACaregiverPK)
{
    return LoadSingle(SelectText() << "And Caregiver.CaregiverPK=:PK", {{"PK", ACaregiverPK}}, &TCaregiver::Read);
}

std::unique_ptr<TCaregiverList> TCaregiverList::GetAllForPatient(int APatientPK)
{
    return LoadList<TCaregiverList>(SelectText() << "And Caregiver.PatientPK=:PK", {{"PK", APatientPK}}, &TCaregiver::Read);
}

std::unique_ptr<TCaregiver> TCaregiverList::GetPrimaryEmergencyContactForPatient(int APatientPK)
{
    return LoadSingle(SelectText() << "And Caregiver.PatientPK=:PK " << "And Caregiver.EmergencyContact=-1 ",
                      {{"PK", APatientPK}}, &TCaregiver::Read);
}
