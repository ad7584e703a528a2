#include "TPatient.h"

#include "CommonRoutines.h"

namespace {

QStringList SelectText() { return SelectColumns("PATIENT", TPatient::Columns()); }

} // namespace

const TDataColumns<TPatient> &TPatient::Columns()
{
    using P = TPatient;
    static const TDataColumns<P> columns = {
        {"PATIENTPK", ftInteger, &P::FPatientPK},
        {"PATIENTID", ftString, &P::FPatientID},
        {"SSN", ftString, &P::FSSN},
        {"LNAME", ftString, &P::FLastName},
        {"FNAME", ftString, &P::FFirstName},
        {"MNAME", ftString, &P::FMiddleName},
        {"GENDER", ftString, &P::FGender},
        {"PreviousLName", ftString, &P::FPreviousLastName},
        {"DOB", ftDateTime, &P::FDOB},
        {"ADD1", ftString, &P::FAddressline1},
        {"ADD2", ftString, &P::FAddressline2},
        {"CITY", ftString, &P::FCity},
        {"STATE", ftString, &P::FState},
        {"POSTCODE", ftString, &P::FPostalCode},
        {"INITIALWT", ftInteger, &P::FInitialWeight},
        {"HEIGHT", ftInteger, &P::FHeight},
    };
    return columns;
}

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
    return LoadSingle(SelectText() << "WHERE PATIENTPK = :PK", {{"PK", APatientPK}}, &ReadObject<TPatient>);
}

std::unique_ptr<TPatient> TPatientList::GetSinglePatient(const QString &APatientID)
{
    return LoadSingle(SelectText() << "WHERE PATIENTID = :ID", {{"ID", APatientID.trimmed()}}, &ReadObject<TPatient>);
}

std::unique_ptr<TPatient> TPatientList::GetPatientFromName(const QString &ALastName, const QString &AFirstName)
{
    return LoadSingle(SelectText() << "WHERE UPPER(TRIM(LNAME)) = :LNAME AND UPPER(TRIM(FNAME)) = :FNAME",
                      {{"LNAME", ALastName.toUpper()}, {"FNAME", AFirstName.toUpper()}}, &ReadObject<TPatient>);
}

std::unique_ptr<TPatientList> TPatientList::GetAll() { return LoadList<TPatientList>(SelectText(), {}, &ReadObject<TPatient>); }
