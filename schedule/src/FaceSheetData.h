#pragma once
// The face-sheet row of one admission that the facesheet window and the patient appointment sheet read: the
// patient's demographics, both coverages, the physician, the admitting diagnosis and the principal procedure.
// The admission is found only with its provider, admitting diagnosis and principal procedure (inner joins); a
// missing coverage leaves its fields empty. The column names are those the stored templates print.
//
//   cds.SetCommandText(FaceSheetQuery(TDialect(conn)));    // parameter PK: the admission
//   AddFaceSheetCalcFields(cds);                           // AccNo, FormattedAdmDiagCode, SSN, Allergies
//   cds.OnCalcFields = [](TClientDataSet &ds) { CalcFaceSheetFields(ds); };

#include <QString>

class TClientDataSet;
class TDialect;
class TSQLConnection;

QString FaceSheetQuery(const TDialect &ADialect);
void AddFaceSheetCalcFields(TClientDataSet &ADataSet);
// AccNo: the account number; FormattedAdmDiagCode: the admitting diagnosis with its point; SSN: the decrypted
// number, three-two-four with hyphens when it has nine characters (empty when none is stored or it cannot be read);
// Allergies: the patient's current allergies on one line, separated by ", ".
void CalcFaceSheetFields(TClientDataSet &ADataSet);

// The patient's current allergies, one line ("\r\n" after each) per allergy: "No Known Drug Allergies ", "No Known
// Allergies ", or the allergy with its reaction in brackets.
QString PatientAllergyText(TSQLConnection &AConnection, int APatientPK);
