#pragma once
// A code's text as forms, claims and transmissions show it, from the code's key (or text): a procedure code with
// its modifiers, the ICD-9 procedure code of a CPT code, a diagnosis code with its dot, a drug code as an NDC,
// a revenue code. Every call reads the row afresh; a key without a row gives empty texts.
//
//   QString description;
//   label->setText(TCodeSetFunctions::GetProcedureCode(pk, description));   // "99213-25-59"

#include <QString>

class TCodeSetFunctions
{
public:
    TCodeSetFunctions() = delete;

    // CPT/HCPCS codes with "-" and each modifier that is not blank; other codes trimmed alone.
    static QString GetProcedureCode(int ACodesetPK, QString &Description);
    // The ICD-9 procedure code stored with the code, with its dot ("81.51") when AFormat is true.
    static QString GetICD9FromCPT(int ACodeSetPK, bool AFormat);
    // The same for the first code (as the database returns them) whose trimmed text is ACodeID.
    static QString GetICD9FromCPT(const QString &ACodeID, bool AFormat);
    // ICD-9 and ICD-10-CM diagnoses with "." after the third character; other codes as stored.
    static QString GetDiagnosisCode(int ACodeSetPK, QString &Description);
    // The trimmed code as 5-4-2 groups joined by "-"; both hyphens even when the code is short.
    static QString GetNDC(int ACodesetPK, QString &Description);
    // The code of the row's revenue code, empty when it names none.
    static QString GetRevenueCode(int ACodesetPK);
};

// The code text routines the billing windows call:
// the code with its modifiers, the code in NDC form, the code alone; the description in ADescription.
QString GetCodeWithModifiers(int ACodeSetPK, QString &ADescription);
QString GetFormattedNDC(int ACodeSetPK, QString &ADescription);
QString GetCodeAndDescription(int ACodeSetPK, QString &ADescription);

// A code as NDC 5-4-2 groups: "00002143380" gives "00002-1433-80"; characters after the eleventh are dropped.
QString FormatNDC(const QString &ACode);
