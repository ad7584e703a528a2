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
    DATA_PROPERTY(int, CaregiverPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, RelationshipPK);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(QString, CaregiverID);

public:
    // Plain in memory, encrypted in the column; see TEncryptedSSN for an SSN that could not be decrypted.
    QString SSN() const { return FSsn.Plain(); }
    void SetSSN(const QString &Value) { FSsn.SetPlain(Value); }
    bool SSNReadable() const { return FSsn.Readable(); }
    DATA_PROPERTY(QString, PhoneHm);
    DATA_PROPERTY(QString, PhoneWk);
    DATA_PROPERTY(QString, Add1);
    DATA_PROPERTY(QString, Add2);
    DATA_PROPERTY(QString, City);
    DATA_PROPERTY(QString, State);
    DATA_PROPERTY(QString, Zip);
    DATA_PROPERTY(QString, Country);
    DATA_PROPERTY(QString, Employer);
    DATA_PROPERTY(QString, EmpAdd1);
    DATA_PROPERTY(QString, EmpAdd2);
    DATA_PROPERTY(QString, EmpCity);
    DATA_PROPERTY(QString, EmpState);
    DATA_PROPERTY(QString, EmpZip);
    DATA_PROPERTY(QString, EmpCountry);
    DATA_PROPERTY(QString, LName);
    DATA_PROPERTY(QString, FName);
    DATA_PROPERTY(QString, PhoneMbl);
    DATA_PROPERTY(QString, Gender);
    DATA_PROPERTY(int, EmergencyContact);
    DATA_PROPERTY(QString, CanDiscuss);
    DATA_PROPERTY(int, CaregiverTypePK);
    DATA_PROPERTY(TDateTime, DOB, UnsetDate);

    // Display only, never saved: the descriptions of the relationship and caregiver type rows.
    DATA_PROPERTY(QString, Realtionship);
    DATA_PROPERTY(QString, CaregiverType);

public:
    // Writes the caregiver and takes the key that comes back. An SSN that is not nine digits raises
    // EDatabaseError and nothing is written.
    void Save();
    // Removes the row of CaregiverPK.
    void Delete();
    // The loaders' select list (with the two descriptions), row reader and save parameters, in one order.
    static const TDataColumns<TCaregiver> &Columns();

private:
    TEncryptedSSN FSsn;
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
