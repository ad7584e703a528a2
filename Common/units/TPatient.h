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

    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(QString, PatientID);
    DATA_PROPERTY(QString, LastName);
    DATA_PROPERTY(QString, FirstName);
    DATA_PROPERTY(QString, MiddleName);
    DATA_PROPERTY(QString, PreviousLastName);
    DATA_PROPERTY(QString, Gender);
    DATA_PROPERTY(TDateTime, DOB);
    DATA_PROPERTY(QString, Addressline1);
    DATA_PROPERTY(QString, Addressline2);
    DATA_PROPERTY(QString, City);
    DATA_PROPERTY(QString, State);
    DATA_PROPERTY(QString, PostalCode);
    DATA_PROPERTY(int, InitialWeight);
    DATA_PROPERTY(int, Height);

public:
    // Plain in memory, encrypted in the column; read only here (an unreadable one reads blank).
    QString SSN() const { return FSSN.Plain(); }
    void SetSSN(const QString &Value) { FSSN.SetPlain(Value); }

    QString PatientName() const { return FormatPatientName(FLastName, FFirstName); }
    QString PreviousName() const { return FormatPreviousName(FPreviousLastName, FLastName, FFirstName); }

    // Writes Height and InitialWeight to this patient's row (both sent as held, 0 included); true when the row
    // was written.
    bool UpdateHeightAndWeight();
    // Whole years on ADate (0 when DOB is not before ADate).
    int GetAgeOnDate(TDateTime ADate) const;
    // The columns of PATIENT the loaders read, in the order the row reader takes them.
    static const TDataColumns<TPatient> &Columns();

private:
    TEncryptedSSN FSSN;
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
