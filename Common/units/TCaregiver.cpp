#include "TCaregiver.h"

namespace {

// Inner joins in the WHERE clause: a caregiver without its relationship and type rows is never read.
QStringList SelectText()
{
    return SelectList("Caregiver", TCaregiver::Columns())
           << "From Caregiver, Relationship, CaregiverType "
           << "Where Caregiver.RelationshipPK=Relationship.RelationshipPK "
           << "And Caregiver.CaregiverTypePK=CaregiverType.CaregiverTypePK ";
}

} // namespace

const TDataColumns<TCaregiver> &TCaregiver::Columns()
{
    using C = TCaregiver;
    static const TDataColumns<C> columns = {
        {"CaregiverPK", ftInteger, &C::FCaregiverPK},
        {"RowVersion", ftInteger, &C::FRowVersion, TSendRule::KeyOrNull},
        {"RelationshipPK", ftInteger, &C::FRelationshipPK},
        {"PatientPK", ftInteger, &C::FPatientPK},
        {"CaregiverID", ftString, &C::FCaregiverID, TSendRule::Value, 10},
        {"SSN", ftString, &C::FSsn, TSendRule::Encrypted, 25},
        {"PhoneHm", ftString, &C::FPhoneHm, TSendRule::TextOrNull, 25},
        {"PhoneWk", ftString, &C::FPhoneWk, TSendRule::TextOrNull, 25},
        {"Add1", ftString, &C::FAdd1, TSendRule::TextOrNull, 100},
        {"Add2", ftString, &C::FAdd2, TSendRule::TextOrNull, 100},
        {"City", ftString, &C::FCity, TSendRule::TextOrNull, 25},
        {"State", ftString, &C::FState, TSendRule::TextOrNull, 4},
        {"Zip", ftString, &C::FZip, TSendRule::TextOrNull, 20},
        {"Country", ftString, &C::FCountry, TSendRule::TextOrNull, 100},
        {"Employer", ftString, &C::FEmployer, TSendRule::TextOrNull, 100},
        {"EmpAdd1", ftString, &C::FEmpAdd1, TSendRule::Value, 50},
        {"EmpAdd2", ftString, &C::FEmpAdd2, TSendRule::Value, 50},
        {"EmpCity", ftString, &C::FEmpCity, TSendRule::Value, 25},
        {"EmpState", ftString, &C::FEmpState, TSendRule::Value, 4},
        {"EmpZip", ftString, &C::FEmpZip, TSendRule::Value, 20},
        {"EmpCountry", ftString, &C::FEmpCountry, TSendRule::Value, 100},
        {"LName", ftString, &C::FLName, TSendRule::Value, 50},
        {"FName", ftString, &C::FFName, TSendRule::Value, 50},
        {"PhoneMbl", ftString, &C::FPhoneMbl, TSendRule::TextOrNull, 25},
        {"Gender", ftString, &C::FGender, TSendRule::Value, 1},
        {"EmergencyContact", ftInteger, &C::FEmergencyContact},
        {"CanDiscuss", ftString, &C::FCanDiscuss, TSendRule::Value, 1},
        {"CaregiverTypePK", ftInteger, &C::FCaregiverTypePK},
        {"DOB", ftDateTime, &C::FDOB, TSendRule::DateOrNull},
        JoinedColumn("Relationship.Descript", "Realtionship", &C::FRealtionship, ftString),
        JoinedColumn("CaregiverType.Descript", "CaregiverType", &C::FCaregiverType, ftString),
    };
    return columns;
}

void TCaregiver::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCaregiver");
    AddColumnParams(call, *this, Columns());
    FCaregiverPK = call.Execute("@NextCaregiverPK");
    FRowVersion = NextRowVersion(FRowVersion);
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
    return LoadSingle(SelectText() << "And Caregiver.CaregiverPK=:PK", {{"PK", ACaregiverPK}}, &ReadObject<TCaregiver>);
}

std::unique_ptr<TCaregiverList> TCaregiverList::GetAllForPatient(int APatientPK)
{
    return LoadList<TCaregiverList>(SelectText() << "And Caregiver.PatientPK=:PK", {{"PK", APatientPK}}, &ReadObject<TCaregiver>);
}

std::unique_ptr<TCaregiver> TCaregiverList::GetPrimaryEmergencyContactForPatient(int APatientPK)
{
    return LoadSingle(SelectText() << "And Caregiver.PatientPK=:PK " << "And Caregiver.EmergencyContact=-1 ",
                      {{"PK", APatientPK}}, &ReadObject<TCaregiver>);
}
