#include "TPatient.h"

#include "CommonRoutines.h"

namespace {

QStringList SelectText()
{
    return {"SELECT PATIENT.PATIENTPK PATIENTPK, ", "PATIENT.PATIENTID PATIENTID, ", "PATIENT.SSN SSN, ",
            "PATIENT.LNAME LNAME, ", "PATIENT.FNAME FNAME, ", "PATIENT.MNAME MNAME, ", "PATIENT.GENDER GENDER, ",
            "PATIENT.PreviousLName PreviousLName, ", "PATIENT.DOB DOB, ", "PATIENT.ADD1 ADD1, ", "PATIENT.ADD2 ADD2, ",
            "PATIENT.CITY CITY, ", "PATIENT.STATE STATE, ", "PATIENT.POSTCODE POSTCODE, ",
            "PATIENT.INITIALWT INITIALWT, ", "PATIENT.HEIGHT HEIGHT ", "FROM PATIENT "};
}

std::unique_ptr<TPatient> ReadPatient(TSQLQuery &q)
{
    auto p = std::make_unique<TPatient>();
    p->SetPatientPK(q.FieldByName("PATIENTPK").AsInteger());
    p->SetPatientID(q.FieldByName("PATIENTID").AsString());
    p->SetSSN(DecryptValue(q.FieldByName("SSN").AsString()));   // read only: an unreadable SSN shows blank
    p->SetLastName(q.FieldByName("LNAME").AsString());
    p->SetFirstName(q.FieldByName("FNAME").AsString());
    p->SetMiddleName(q.FieldByName("MNAME").AsString());
    p->SetGender(q.FieldByName("GENDER").AsString());
    p->SetPreviousLastName(q.FieldByName("PreviousLName").AsString());
    p->SetDOB(q.FieldByName("DOB").AsDateTime());
    p->SetAddressline1(q.FieldByName("ADD1").AsString());
    p->SetAddressline2(q.FieldByName("ADD2").AsString());
    p->SetCity(q.FieldByName("CITY").AsString());
    p->SetState(q.FieldByName("STATE").AsString());
    p->SetPostalCode(q.FieldByName("POSTCODE").AsString());
    p->SetInitialWeight(q.FieldByName("INITIALWT").AsInteger());
    p->SetHeight(q.FieldByName("HEIGHT").AsInteger());
    return p;
}

} // namespace

QString FormatPatientName(const QString &ALastName, const QString &AFirstName)
{
    QString name = ALastName.trimmed();
    if (!AFirstName.trimmed().isEmpty()) name += ", " + AFirstName;
    return name;
}

QString FormatPreviousName(const QString &APreviousLastName, const QString &ALastName, const QString &AFirstName)
{
    return FormatPatientName(APreviousLastName.trimmed().isEmpty() ? ALastName : APreviousLastName, AFirstName);
}

bool TPatient::UpdateHeightAndWeight()
{
    TProcedureCall call("UpdatePatientHeightAndWeight");
    call.Add("@PatientPK", FPatientPK).Add("@Height", double(FHeight)).Add("@InitialWt", FInitialWeight);
    call.Execute();
    return call.ReturnValue() > 0;
}

int TPatient::GetAgeOnDate(TDateTime ADate) const { return GetAgeInYears(FDOB, ADate); }

TPatient *TPatientList::GetPatientByUniqueIdentifier(int APatientPK) const
{
    return FindFirst([&](const TPatient &p) { return p.PatientPK() == APatientPK; });
}

TPatient *TPatientList::GetPatientByUniqueIdentifier(const QString &APatientID) const
{
    return FindFirst([&](const TPatient &p) { return p.PatientID() == APatientID; });
}

TPatient *TPatientList::GetPatientByName(const QString &ALastName, const QString &AFirstNAme, int &ACountFound) const
{
    ACountFound = 0;
    TPatient *found = nullptr;
    for (const auto &p : *this)
        if (p->LastName().toUpper() == ALastName.toUpper() && p->FirstName().toUpper() == AFirstNAme.toUpper()) {
            ++ACountFound;
            found = p.get();
        }
    return found;
}

std::unique_ptr<TPatient> TPatientList::GetSinglePatient(int APatientPK)
{
    return LoadSingle(SelectText() << "WHERE PATIENTPK = :PK", {{"PK", APatientPK}}, &ReadPatient);
}

std::unique_ptr<TPatient> TPatientList::GetSinglePatient(const QString &APatientID)
{
    return LoadSingle(SelectText() << "WHERE PATIENTID = :ID", {{"ID", APatientID.trimmed()}}, &ReadPatient);
}

std::unique_ptr<TPatient> TPatientList::GetPatientFromName(const QString &ALastName, const QString &AFirstName)
{
    return LoadSingle(SelectText() << "WHERE UPPER(TRIM(LNAME)) = :LNAME AND UPPER(TRIM(FNAME)) = :FNAME",
                      {{"LNAME", ALastName.toUpper()}, {"FNAME", AFirstName.toUpper()}}, &ReadPatient);
}

std::unique_ptr<TPatientList> TPatientList::GetAll() { return LoadList<TPatientList>(SelectText(), {}, &ReadPatient); }
