#pragma once
// Rows that the data-model tests build on: patients, providers, codes, admissions, payers and plans.

#include "SQLConnection.h"
#include "TDateTime.h"

#include <QVariant>

namespace fixture {

// The new row's key, from the insert itself.
inline int Insert(TSQLConnection &conn, const QString &sql, const TParamValues &params, const QString &key)
{
    return conn.ExecScalar(sql + " RETURNING " + key, params).toInt();
}

inline int AddPatient(TSQLConnection &conn, const QString &id, const QString &last, const QString &first,
                      TDateTime dob = EncodeDate(1970, 5, 17))
{
    return Insert(conn, "INSERT INTO PATIENT (PATIENTID, LNAME, FNAME, DOB) VALUES (:ID, :L, :F, :D)",
                  {{"ID", id}, {"L", last}, {"F", first}, {"D", DateTimeValue(dob)}}, "PATIENTPK");
}

inline int AddProvider(TSQLConnection &conn, const QString &first, const QString &last)
{
    return Insert(conn, "INSERT INTO PROVIDER (FName, LastOrgName, ProviderType) VALUES (:F, :L, 'I')",
                  {{"F", first}, {"L", last}}, "ProviderPK");
}

inline int AddCode(TSQLConnection &conn, const QString &code, const QString &description, int type = 9)
{
    return Insert(conn, "INSERT INTO CODESET (CodeTypePK, CodeID, ShortDesc) VALUES (:T, :C, :D)",
                  {{"T", type}, {"C", code}, {"D", description}}, "CodeSetPK");
}

inline int AddAdmission(TSQLConnection &conn, int patient, int provider, int diagnosis, TDateTime admitDate,
                        int admitType = 1)
{
    return Insert(conn,
                  "INSERT INTO ADMISSION (PatientPK, ProviderPK, CodesetPK, AdmitDate, AdmitType) "
                  "VALUES (:P, :PR, :C, :D, :T)",
                  {{"P", patient}, {"PR", provider}, {"C", diagnosis}, {"D", DateTimeValue(admitDate)}, {"T", admitType}},
                  "AdmissionPK");
}

inline int AddPayer(TSQLConnection &conn, const QString &name, const QString &medicare = "F")
{
    return Insert(conn, "INSERT INTO INSURANCE (Descript, Medicare) VALUES (:N, :M)", {{"N", name}, {"M", medicare}},
                  "InsurancePK");
}

inline int AddPlan(TSQLConnection &conn, int payer, const QString &name)
{
    return Insert(conn, "INSERT INTO INSURANCEPLAN (InsurancePK, Descript) VALUES (:P, :N)", {{"P", payer}, {"N", name}},
                  "InsurancePlanPK");
}

} // namespace fixture
