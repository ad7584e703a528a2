#pragma once
// The demographic core of a patient (table PATIENT). The class reads patients; of its own row it writes back
// only the height and initial weight.
//
//   std::unique_ptr<TPatient> p = TPatientList::GetSinglePatient(patientPK);   // null when there is none
//   if (p) header->setText(p->PatientName() + "  " + QString::number(p->GetAgeOnDate(admitDate)));

#include "DataObjects.h"

#include <QString>
#include <memory>

// "Last, First": the trimmed last name, then ", " and the first name as held when that is not blank.
QString FormatPatientName(const QString &ALastName, const QString &AFirstName);
// As FormatPatientName, with the previous last name in place of the last name when it is not blank.
QString FormatPreviousName(const QString &APreviousLastName, const QString &ALastName, const QString &AFirstName);

class TPatient
{
public:
    TPatient() = default;   // every number 0 (DOB 0.0 too), empty texts

    int PatientPK() const { return FPatientPK; }
    void SetPatientPK(int Value) { FPatientPK = Value; }
    QString PatientID() const { return FPatientID; }
    void SetPatientID(const QString &Value) { FPatientID = Value; }
    QString SSN() const { return FSSN; }
    void SetSSN(const QString &Value) { FSSN = Value; }
    QString LastName() const { return FLastName; }
    void SetLastName(const QString &Value) { FLastName = Value; }
    QString FirstName() const { return FFirstName; }
    void SetFirstName(const QString &Value) { FFirstName = Value; }
    QString MiddleName() const { return FMiddleName; }
    void SetMiddleName(const QString &Value) { FMiddleName = Value; }
    QString PreviousLastName() const { return FPreviousLastName; }
    void SetPreviousLastName(const QString &Value) { FPreviousLastName = Value; }
    QString Gender() const { return FGender; }
    void SetGender(const QString &Value) { FGender = Value; }
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime Value) { FDOB = Value; }
    QString Addressline1() const { return FAddressline1; }
    void SetAddressline1(const QString &Value) { FAddressline1 = Value; }
    QString Addressline2() const { return FAddressline2; }
    void SetAddressline2(const QString &Value) { FAddressline2 = Value; }
    QString City() const { return FCity; }
    void SetCity(const QString &Value) { FCity = Value; }
    QString State() const { return FState; }
    void SetState(const QString &Value) { FState = Value; }
    QString PostalCode() const { return FPostalCode; }
    void SetPostalCode(const QString &Value) { FPostalCode = Value; }
    int InitialWeight() const { return FInitialWeight; }
    void SetInitialWeight(int Value) { FInitialWeight = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }

    QString PatientName() const { return FormatPatientName(FLastName, FFirstName); }
    QString PreviousName() const { return FormatPreviousName(FPreviousLastName, FLastName, FFirstName); }

    // Writes Height and InitialWeight to this patient's row (both sent as held, 0 included); true when the row
    // was written.
    bool UpdateHeightAndWeight();
    // Whole years on ADate (0 when DOB is not before ADate).
    int GetAgeOnDate(TDateTime ADate) const;

private:
    int FPatientPK = 0;
    QString FPatientID;
    QString FSSN;
    QString FLastName;
    QString FFirstName;
    QString FMiddleName;
    QString FPreviousLastName;
    QString FGender;
    TDateTime FDOB = 0.0;
    QString FAddressline1;
    QString FAddressline2;
    QString FCity;
    QString FState;
    QString FPostalCode;
    int FInitialWeight = 0;
    int FHeight = 0;
};

class TPatientList : public TObjectList<TPatient>
{
public:
    TPatient *GetPatient(int AIndex) const { return Get(AIndex); }

    // In memory, first match or null.
    TPatient *GetPatientByUniqueIdentifier(int APatientPK) const;
    TPatient *GetPatientByUniqueIdentifier(const QString &APatientID) const;   // exact: case and blanks count
    // The number of patients whose names equal the given ones in upper case (untrimmed), and the last of them.
    TPatient *GetPatientByName(const QString &ALastName, const QString &AFirstNAme, int &ACountFound) const;

    // Loaders: null when no row qualifies.
    static std::unique_ptr<TPatient> GetSinglePatient(int APatientPK);
    static std::unique_ptr<TPatient> GetSinglePatient(const QString &APatientID);   // identifier trimmed
    // Stored names trimmed and upper-cased against the given ones upper-cased; the first row the server returns.
    static std::unique_ptr<TPatient> GetPatientFromName(const QString &ALastName, const QString &AFirstName);
    static std::unique_ptr<TPatientList> GetAll();
};
