#pragma once
// A further procedure of an admission, a row of AddlProc pointing to the admission and to the code-set row of
// its code. The list renders its rows as the HI segment text that an institutional claim keeps in
// OtherProcedure.
//
//   if (auto procs = TAddlProcList::GetAllForAdmission(admissionPK))
//       claim.SetOtherProcedure(procs->GetX12());   // "HI*BBQ:0DTJ4ZZ:D8:20250114~"

#include "DataObjects.h"

#include <memory>

class TAddlProc
{
public:
    // Writes the row through dbo.Demographics_UpdateAddlProc; the key changes only on success.
    void Save();

    // The composite of this procedure in an HI segment: qualifier, code, "D8" and the procedure date.
    // A procedure without a date has none: EX12Error names it.
    QString X12Composite() const;
    // Select list (with the code's texts joined in), row reader and save parameters, in one order.
    static const TDataColumns<TAddlProc> &Columns();

    DATA_PROPERTY(int, AddlProcPK, -1);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, AdmissionPK, -1);
    DATA_PROPERTY(int, CodesetPK, -1);
    DATA_PROPERTY(int, DoneBy, 0);                 // the performer's key, passed through as stored
    DATA_PROPERTY(QString, Code);                   // display only: Codeset.CodeID
    DATA_PROPERTY(QString, ICD9ProcCode);           // display only: Codeset.ICD9Proc
    DATA_PROPERTY(QString, Description);            // display only: Codeset.ShortDesc
    DATA_PROPERTY(TDateTime, ProcedureDate, UnsetDate);
    DATA_PROPERTY(QString, CodeQualifier);          // "BBQ" ICD-10-PCS, "BO" CPT
    DATA_PROPERTY(QString, ProcedureNote);
};

class TAddlProcList : public TObjectList<TAddlProc>
{
public:
    TAddlProc *GetLookUpProc(int AIndex) const { return Get(AIndex); }

    // Copies of the items of that admission, in list order; an empty list when there are none.
    std::unique_ptr<TAddlProcList> GetForAdmission(int AAdmissionPK) const;
    // The HI segment text of the items. More than 12 items, or an item without a procedure date, cannot form a
    // valid segment: EX12Error says which.
    QString GetX12() const;

    // The loaders give a new list that the caller owns; null when no row qualifies.
    static std::unique_ptr<TAddlProcList> GetAllForAdmission(int AAdmissionPK);
    // The procedures of every admission admitted within the days from AAdmitDateFrom through AAdmitDateTo whose
    // admission type is one of ATypes (any type when ATypes is empty).
    static std::unique_ptr<TAddlProcList> GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                             TDateTime AAdmitDateTo,
                                                                             const std::vector<int> &ATypes);
};
