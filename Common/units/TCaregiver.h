#pragma once
// A person tied to a patient (table Caregiver): a relative, guardian, emergency contact and the like, with the
// kind of relationship and a caregiver type.
//
//   auto contacts = TCaregiverList::GetAllForPatient(patientPK);   // null when the patient has none
//   if (auto gone = contacts->Extract(chosenPK)) gone->Delete();

#include "DataObjects.h"
#include "TEncryptedSSN.h"

#include <QString>
#include <memory>

class TCaregiver
{
public:
    int CaregiverPK() const { return FCaregiverPK; }
    void SetCaregiverPK(int Value) { FCaregiverPK = Value; }
    int RelationshipPK() const { return FRelationshipPK; }
    void SetRelationshipPK(int Value) { FRelationshipPK = Value; }
    int PatientPK() const { return FPatientPK; }
    void SetPatientPK(int Value) { FPatientPK = Value; }
    QString CaregiverID() const { return FCaregiverID; }
    void SetCaregiverID(const QString &Value) { FCaregiverID = Value; }
    // Plain in memory, encrypted in the column; see TEncryptedSSN for an SSN that could not be decrypted.
    QString SSN() const { return FSsn.Plain(); }
    void SetSSN(const QString &Value) { FSsn.SetPlain(Value); }
    bool SSNReadable() const { return FSsn.Readable(); }
    QString PhoneHm() const { return FPhoneHm; }
    void SetPhoneHm(const QString &Value) { FPhoneHm = Value; }
    QString PhoneWk() const { return FPhoneWk; }
    void SetPhoneWk(const QString &Value) { FPhoneWk = Value; }
    QString Add1() const { return FAdd1; }
    void SetAdd1(const QString &Value) { FAdd1 = Value; }
    QString Add2() const { return FAdd2; }
    void SetAdd2(const QString &Value) { FAdd2 = Value; }
    QString City() const { return FCity; }
    void SetCity(const QString &Value) { FCity = Value; }
    QString State() const { return FState; }
    void SetState(const QString &Value) { FState = Value; }
    QString Zip() const { return FZip; }
    void SetZip(const QString &Value) { FZip = Value; }
    QString Country() const { return FCountry; }
    void SetCountry(const QString &Value) { FCountry = Value; }
    QString Employer() const { return FEmployer; }
    void SetEmployer(const QString &Value) { FEmployer = Value; }
    QString EmpAdd1() const { return FEmpAdd1; }
    void SetEmpAdd1(const QString &Value) { FEmpAdd1 = Value; }
    QString EmpAdd2() const { return FEmpAdd2; }
    void SetEmpAdd2(const QString &Value) { FEmpAdd2 = Value; }
    QString EmpCity() const { return FEmpCity; }
    void SetEmpCity(const QString &Value) { FEmpCity = Value; }
    QString EmpState() const { return FEmpState; }
    void SetEmpState(const QString &Value) { FEmpState = Value; }
    QString EmpZip() const { return FEmpZip; }
    void SetEmpZip(const QString &Value) { FEmpZip = Value; }
    QString EmpCountry() const { return FEmpCountry; }
    void SetEmpCountry(const QString &Value) { FEmpCountry = Value; }
    QString LName() const { return FLName; }
    void SetLName(const QString &Value) { FLName = Value; }
    QString FName() const { return FFName; }
    void SetFName(const QString &Value) { FFName = Value; }
    QString PhoneMbl() const { return FPhoneMbl; }
    void SetPhoneMbl(const QString &Value) { FPhoneMbl = Value; }
    QString Gender() const { return FGender; }
    void SetGender(const QString &Value) { FGender = Value; }
    int EmergencyContact() const { return FEmergencyContact; }
    void SetEmergencyContact(int Value) { FEmergencyContact = Value; }
    QString CanDiscuss() const { return FCanDiscuss; }
    void SetCanDiscuss(const QString &Value) { FCanDiscuss = Value; }
    int CaregiverTypePK() const { return FCaregiverTypePK; }
    void SetCaregiverTypePK(int Value) { FCaregiverTypePK = Value; }
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime Value) { FDOB = Value; }

    // Display only, never saved: the descriptions of the relationship and caregiver type rows.
    QString Realtionship() const { return FRealtionship; }
    void SetRealtionship(const QString &Value) { FRealtionship = Value; }
    QString CaregiverType() const { return FCaregiverType; }
    void SetCaregiverType(const QString &Value) { FCaregiverType = Value; }

    // Writes the caregiver and takes the key that comes back. An SSN that is not nine digits raises
    // EDatabaseError and nothing is written.
    void Save();
    // Removes the row of CaregiverPK.
    void Delete();

private:
    friend class TCaregiverList;
    static std::unique_ptr<TCaregiver> Read(TSQLQuery &q);   // a row of the loaders' select text

    int FCaregiverPK = 0;
    int FRelationshipPK = 0;
    int FPatientPK = 0;
    QString FCaregiverID;
    TEncryptedSSN FSsn;
    QString FPhoneHm;
    QString FPhoneWk;
    QString FAdd1;
    QString FAdd2;
    QString FCity;
    QString FState;
    QString FZip;
    QString FCountry;
    QString FEmployer;
    QString FEmpAdd1;
    QString FEmpAdd2;
    QString FEmpCity;
    QString FEmpState;
    QString FEmpZip;
    QString FEmpCountry;
    QString FLName;
    QString FFName;
    QString FPhoneMbl;
    QString FGender;
    int FEmergencyContact = 0;
    QString FCanDiscuss;
    int FCaregiverTypePK = 0;
    QString FRealtionship;
    QString FCaregiverType;
    TDateTime FDOB = UnsetDate;
};

class TCaregiverList : public TObjectList<TCaregiver>
{
public:
    TCaregiver *GetCaregiver(int AIndex) const { return Get(AIndex); }
    // Takes the first caregiver with that key out of the list and hands it to the caller; null, with the list
    // unchanged, when none has it.
    std::unique_ptr<TCaregiver> Extract(int ACaregiverPK);

    // Loaders: only caregivers with a relationship and a caregiver type row; null when no row qualifies.
    static std::unique_ptr<TCaregiver> GetSingleRecord(int ACaregiverPK);
    static std::unique_ptr<TCaregiverList> GetAllForPatient(int APatientPK);
    // The first caregiver of the patient whose EmergencyContact is -1.
    static std::unique_ptr<TCaregiver> GetPrimaryEmergencyContactForPatient(int APatientPK);
};
