#pragma once
// A further diagnosis of an admission, a row of SecondaryDiag pointing to the admission and to the code-set row
// of its code. The list renders its rows as the HI segment text that a claim keeps in OtherDiagnosis.
//
//   if (auto diags = TSecondaryDiagList::GetAllForAdmission(admissionPK))
//       claim.SetOtherDiagnosis(diags->GetX12());   // "HI*ABF:E119:::::::Y~"

#include "DataObjects.h"

#include <memory>

class TSecondaryDiag
{
public:
    // Writes the row through dbo.Demographics_UpdateSecondaryDiag; the key changes only on success.
    void Save();

    // Yes exactly when the POA code is "Y"; setting stores "Y" or "N".
    bool PresentOnAdmission() const { return FPOA == "Y"; }
    void SetPresentOnAdmission(bool AValue) { FPOA = AValue ? "Y" : "N"; }

    // The composite of this diagnosis in an HI segment: qualifier, code, and the POA code as the ninth
    // component (left out for the exempt "1" or no code).
    QString X12Composite() const;
    // Select list (with the code's texts joined in), row reader and save parameters, in one order.
    static const TDataColumns<TSecondaryDiag> &Columns();

    DATA_PROPERTY(int, SecondaryDiagPK, -1);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, AdmissionPK, -1);
    DATA_PROPERTY(int, CodeSetPK, -1);
    DATA_PROPERTY(QString, Code);           // display only: CodeSet.CodeID
    DATA_PROPERTY(QString, Description);    // display only: CodeSet.ShortDesc
    DATA_PROPERTY(QString, DiagType);       // "ABF" ICD-10-CM, "BF" ICD-9-CM
    // The present-on-admission code as stored: "Y", "N", "U", "W" or "1" (exempt). It is saved and rendered as
    // held, so a "U" or "W" is not lost to a yes or no.
    DATA_PROPERTY(QString, POA, "N");
};

class TSecondaryDiagList : public TObjectList<TSecondaryDiag>
{
public:
    TSecondaryDiag *GetLookUpDiag(int AIndex) const { return Get(AIndex); }

    // Copies of the items of that admission, in list order; an empty list when there are none.
    std::unique_ptr<TSecondaryDiagList> GetForAdmission(int AAdmissionPK) const;
    // The HI segment text of the items. More than 12 items cannot form one segment: EX12Error.
    QString GetX12() const;

    // The loaders give a new list that the caller owns; null when no row qualifies.
    static std::unique_ptr<TSecondaryDiagList> GetAllForAdmission(int AAdmissionPK);
    // The diagnoses of every admission admitted within the days from AAdmitDateFrom through AAdmitDateTo whose
    // admission type is one of ATypes (any type when ATypes is empty).
    static std::unique_ptr<TSecondaryDiagList> GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                                   TDateTime AAdmitDateTo,
                                                                                   const std::vector<int> &ATypes);
};
