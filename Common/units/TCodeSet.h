#pragma once
// The code sets: one row of CODESET (a procedure, diagnosis, drug, item or equipment code) and the list that
// loads them, looks them up in memory and saves them in bulk.
//
//   auto code = TCodesetList::GetSingleCode(pk);            // null when there is no such row
//   if (code) label->setText(code->FormattedDiagnosisCode());
//
//   TCodesetList list;                                      // new entries have no key yet
//   list.Add(std::make_unique<TCodeSet>(...));
//   list.Save();                                            // one key block for the new entries, one upsert call

#include "DataObjects.h"

#include <QString>
#include <memory>

// Code types (CODESET.CodeTypePK, keys of CODETYPE) that the code-set classes and searches name.
enum TCodeTypeKey : int {
    ctCPT = 1,             // CPT/HCPCS procedure: the only type shown with its modifiers
    ctICD9 = 2,            // ICD-9 diagnosis
    ctDrug = 3,            // drug: the code is an eleven-digit NDC
    ctItem = 5,            // hospital item (stock-keeping inventory)
    ctDeleted = 6,         // a deleted drug or item
    ctICD10 = 9,           // ICD-10-CM diagnosis
    ctOtherEquipment = 10, // non-consumable equipment
    ctICD10PCS = 11,       // ICD-10-PCS procedure
};

// A field F<NAME> with its read accessor NAME() and write accessor SetNAME(), for the code-set data classes.
#define CODESET_PROPERTY(TYPE, NAME, DEFAULT)                                                                           \
public:                                                                                                                \
    const TYPE &NAME() const { return F##NAME; }                                                                       \
    void Set##NAME(const TYPE &AValue) { F##NAME = AValue; }                                                           \
                                                                                                                       \
private:                                                                                                               \
    TYPE F##NAME = DEFAULT;

class TCodeSet
{
public:
    TCodeSet() = default;
    // A copy of every field. Taxable and ClaimCharge pass through their Boolean form (any text but "T" becomes
    // "F"), Instrument through its Boolean form (-1 or 0).
    TCodeSet(const TCodeSet &ACodeset);
    TCodeSet &operator=(const TCodeSet &) = delete;

    CODESET_PROPERTY(int, CodeSetPK, 0)
    CODESET_PROPERTY(int, CodeTypePK, -1)
    CODESET_PROPERTY(QString, CodeID, {})
    CODESET_PROPERTY(QString, ShortDesc, {})
    CODESET_PROPERTY(QString, LongDesc, {})
    CODESET_PROPERTY(int, ProcedureTypePK, -1)
    CODESET_PROPERTY(QString, Mod1, {})
    CODESET_PROPERTY(QString, Mod2, {})
    CODESET_PROPERTY(QString, Mod3, {})
    CODESET_PROPERTY(QString, Mod4, {})
    CODESET_PROPERTY(double, TaxRate, 0)
    CODESET_PROPERTY(QString, BillingCode, {})
    CODESET_PROPERTY(QString, RevenueCode, {})
    CODESET_PROPERTY(QString, MeasurementCode, {})
    CODESET_PROPERTY(QString, ChargeCode, {})
    CODESET_PROPERTY(QString, PIDQual, {})
    CODESET_PROPERTY(QString, IIDQual, {})
    CODESET_PROPERTY(QString, CodeRequired, {})
    CODESET_PROPERTY(Currency, AWP, {})
    CODESET_PROPERTY(QString, XW, {})
    CODESET_PROPERTY(QString, ExportRate, {})
    CODESET_PROPERTY(QString, CombineRate, {})
    CODESET_PROPERTY(QString, UB92Desc, {})
    CODESET_PROPERTY(QString, ICD9Proc, {})
    CODESET_PROPERTY(int, RevenueCodePK, 0)
    CODESET_PROPERTY(QString, NonDiminish, {})
    CODESET_PROPERTY(int, QuantityOnHand, -1)
    CODESET_PROPERTY(int, InvPar, -1)
    CODESET_PROPERTY(int, PrefVendPK, 0)
    CODESET_PROPERTY(QString, Barcode, {})
    CODESET_PROPERTY(QString, UnitOfMeasure, {})
    CODESET_PROPERTY(int, ItemsPerUnit, -1)
    CODESET_PROPERTY(QString, Manufacturer, {})
    CODESET_PROPERTY(Currency, LastVendorPrice, {})
    CODESET_PROPERTY(QString, MainRoomLocation, {})
    CODESET_PROPERTY(int, NonRoutine, 0)
    CODESET_PROPERTY(QString, Boxcode, {})
    CODESET_PROPERTY(int, VendorItem, 0)
    CODESET_PROPERTY(int, SpecialOrder, 0)
    CODESET_PROPERTY(QString, Shelf, {})
    CODESET_PROPERTY(QString, Incidental, {})
    CODESET_PROPERTY(QString, HCPCS, {})
    CODESET_PROPERTY(QString, CPTEquivalent, {})
    CODESET_PROPERTY(QString, ICD9Equivalent, {})
    // Set by the bulk save on the entries it gives a new key; no column of CODESET.
    CODESET_PROPERTY(bool, NewRecord, false)
    // Filled at load: the admissions that name this code as their principal procedure.
    CODESET_PROPERTY(bool, HasLinks, false)
    CODESET_PROPERTY(int, AdmissionCount, 0)

public:
    // Flags over their stored forms: "T"/"F" texts and an integer -1/0.
    bool Taxable() const { return FTaxable == "T"; }
    void SetTaxable(bool AValue) { FTaxable = AValue ? "T" : "F"; }
    bool ClaimCharge() const { return FClaimCharge == "T"; }
    void SetClaimCharge(bool AValue) { FClaimCharge = AValue ? "T" : "F"; }
    bool Instrument() const { return FInstrument != 0; }
    void SetInstrument(bool AValue) { FInstrument = AValue ? -1 : 0; }
    const QString &TaxableText() const { return FTaxable; }        // as stored, possibly empty
    const QString &ClaimChargeText() const { return FClaimCharge; }
    int InstrumentValue() const { return FInstrument; }

    // Display forms, computed on each read.
    QString FormattedDiagnosisCode() const;   // "." after the third character for ICD-9 and ICD-10-CM codes
    QString FormattedICD9Proc() const;        // "." after the second character
    QString FormattedICD9Equivalent() const;  // each blank-separated code so, joined by single blanks

    // Writes the entry through its update procedure; a new entry gets its key (unchanged when the call fails).
    void Save();
    // Deletes the row of CodeSetPK.
    void Delete();

private:
    friend class TCodesetList;
    QString FTaxable;
    QString FClaimCharge;
    int FInstrument = 0;
};

class TCodesetList : public TObjectList<TCodeSet>
{
public:
    TCodeSet *GetCodeset(int AIndex) const { return Get(AIndex); }
    // Takes the first entry with the key out of the list and hands over a copy; null when none has it.
    std::unique_ptr<TCodeSet> Extract(int ACodesetPK);
    // The first entry whose trimmed code equals the trimmed text (case counts); the list keeps it.
    TCodeSet *GetCode(const QString &ACode) const;
    // Copies of the entries whose ICD9Proc equals the text exactly, in list order; never null.
    std::unique_ptr<TCodesetList> GetCPTCodesFromICD9(const QString &ACode) const;

    // Saves every entry in one call. Entries without a key first get keys from one reserved block and are marked
    // NewRecord; once the save succeeded they are no longer new, so saving again updates them.
    void Save();
    // Writes the ICD-9 procedure code of every entry that has one onto its row, in one call.
    void SaveICD9Procs();

    // Loaders: a new list (or entry) owned by the caller, null when no row qualifies.
    static std::unique_ptr<TCodeSet> GetSingleCode(int ACodeSetPK);
    static std::unique_ptr<TCodesetList> GetAllCodesForID(const QString &ACodeID);
    static std::unique_ptr<TCodesetList> GetAllCPT(bool AWithICD9Proc);
    static std::unique_ptr<TCodesetList> GetAllICD9();
    static std::unique_ptr<TCodesetList> GetAllICD10Diagnostic();
    static std::unique_ptr<TCodesetList> GetAllICD10PCS();
    static std::unique_ptr<TCodesetList> GetAllICD10PCSFromICD9Proc(const QString &AICD9Proc);
    static std::unique_ptr<TCodesetList> GetAllICD10PCSFromCPT(int ACodesetPK);
    static std::unique_ptr<TCodesetList> GetAllICD10DiagnosticFromICD9(int ACodesetPK);

private:
    // The last key of a block of ACount consecutive keys reserved for new entries.
    static int ReserveCodesetPKs(int ACount);
};
