#pragma once
// Links of an ICD-10 code to codes of the older code sets (ICD10Link): an ICD-10-PCS procedure to its CPT codes,
// an ICD-10-CM diagnosis to its ICD-9 diagnoses. A link carries the linked code's texts and fees.
//
//   auto links = TICD10LinkList::GetAllForICD10(pcsKey);   // null when the code has no links
//   for (const auto &l : *links) qDebug() << l->DisplayCode() << l->BaseFee().ToDouble();

#include "TCodeSet.h"

class TICD10Link
{
public:
    // The mark of a fee that is not set (no price row, or a NULL column).
    static constexpr Currency NoFee = Currency::FromRaw(-10000);

    DATA_PROPERTY(int, ICD10LinkPK, 0);
    DATA_PROPERTY(int, ICD10PK, 0);   // CODESET key of the ICD-10 code
    DATA_PROPERTY(int, CPTPK, 0);     // CODESET key of the linked older code
    DATA_PROPERTY(QString, CodeID);
    DATA_PROPERTY(QString, ShortDesc);
    DATA_PROPERTY(QString, Mod1);
    DATA_PROPERTY(QString, Mod2);
    DATA_PROPERTY(QString, Mod3);
    DATA_PROPERTY(QString, Mod4);
    DATA_PROPERTY(Currency, BaseFee, NoFee);
    DATA_PROPERTY(Currency, MinuteCharge, NoFee);
    DATA_PROPERTY(Currency, InsuranceFee, NoFee);
    DATA_PROPERTY(Currency, InsuranceMinuteCharge, NoFee);

public:
    // The code as stored, then "-" and each modifier that is not blank, trimmed.
    QString DisplayCode() const;
    // Writes the link; stores the key the procedure returns (unchanged when the call fails).
    void Save();
};

class TICD10LinkList : public TObjectList<TICD10Link>
{
public:
    TICD10Link *GetICD10Link(int AIndex) const { return Get(AIndex); }
    // Sends every link in one call; links without a key are inserted and keep their key below 1 here.
    void Save();

    // Loaders: a new list owned by the caller, null when no link qualifies.
    static std::unique_ptr<TICD10LinkList> GetAll();
    static std::unique_ptr<TICD10LinkList> GetAllForCPT(int ACodesetPK);
    static std::unique_ptr<TICD10LinkList> GetAllForICD10(int ACodesetPK);
};
