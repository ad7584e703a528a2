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

class TCodeSet
{
public:
    TCodeSet() = default;
    // A copy of every field. Taxable and ClaimCharge pass through their Boolean form (any text but "T" becomes
    // "F"), Instrument through its Boolean form (-1 or 0).
    TCodeSet(const TCodeSet &ACodeset);

    // Select list, row reader and the values of both saves, in one order.
    static const TDataColumns<TCodeSet> &Columns();

    DATA_PROPERTY(int, CodeSetPK, 0);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, CodeTypePK, -1);
    DATA_PROPERTY(QString, CodeID);
    DATA_PROPERTY(QString, ShortDesc);
    DATA_PROPERTY(QString, LongDesc);
    DATA_PROPERTY(int, ProcedureTypePK, -1);
    DATA_PROPERTY(QString, Mod1);
    DATA_PROPERTY(QString, Mod2);
    DATA_PROPERTY(QString, Mod3);
    DATA_PROPERTY(QString, Mod4);
    DATA_PROPERTY(double, TaxRate, 0);
    DATA_PROPERTY(QString, BillingCode);
    DATA_PROPERTY(QString, RevenueCode);
    DATA_PROPERTY(QString, MeasurementCode);
    DATA_PROPERTY(QString, ChargeCode);
    DATA_PROPERTY(QString, PIDQual);
    DATA_PROPERTY(QString, IIDQual);
    DATA_PROPERTY(QString, CodeRequired);
    DATA_PROPERTY(Currency, AWP);
    DATA_PROPERTY(QString, XW);
    DATA_PROPERTY(QString, ExportRate);
    DATA_PROPERTY(QString, CombineRate);
    DATA_PROPERTY(QString, UB92Desc);
    DATA_PROPERTY(QString, ICD9Proc);
    DATA_PROPERTY(int, RevenueCodePK, 0);
    DATA_PROPERTY(QString, NonDiminish);
    DATA_PROPERTY(int, QuantityOnHand, -1);
    DATA_PROPERTY(int, InvPar, -1);
    DATA_PROPERTY(int, PrefVendPK, 0);
    DATA_PROPERTY(QString, Barcode);
    DATA_PROPERTY(QString, UnitOfMeasure);
    DATA_PROPERTY(int, ItemsPerUnit, -1);
    DATA_PROPERTY(QString, Manufacturer);
    DATA_PROPERTY(Currency, LastVendorPrice);
    DATA_PROPERTY(QString, MainRoomLocation);
    DATA_PROPERTY(int, NonRoutine, 0);
    DATA_PROPERTY(QString, Boxcode);
    DATA_PROPERTY(int, VendorItem, 0);
    DATA_PROPERTY(int, SpecialOrder, 0);
    DATA_PROPERTY(QString, Shelf);
    DATA_PROPERTY(QString, Incidental);
    DATA_PROPERTY(QString, HCPCS);
    DATA_PROPERTY(QString, CPTEquivalent);
    DATA_PROPERTY(QString, ICD9Equivalent);
    // Set by the bulk save on the entries it gives a new key; no column of CODESET.
    DATA_PROPERTY(bool, NewRecord, false);
    // Filled at load: the admissions that name this code as their principal procedure.
    DATA_PROPERTY(bool, HasLinks, false);
    DATA_PROPERTY(int, AdmissionCount, 0);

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
    TCodeSet &operator=(const TCodeSet &) = default;   // for the copy only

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
