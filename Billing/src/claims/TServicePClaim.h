#pragma once
// The service lines of a claim (table SERVICEPCLAIM): one line, and the owning list the claim windows keep per
// open claim. The list is read with one query and saved with one call of the list upsert, inside one transaction.
//
//   auto lines = TServicePClaimList::GetAllForClaim(claimPK);        // null when the claim has no line
//   if (!lines) lines = std::make_unique<TServicePClaimList>();
//   auto line = std::make_unique<TServicePClaim>();
//   line->SetPClaimPK(claimPK);
//   line->SetProcedureCode("99213");                                   // ProcedureID "HC:99213"
//   lines->Add(std::move(line));
//   lines->Save();                                                     // new lines keep key 0 in memory
//
// Every operation takes a connection of its own (or the transaction open on this thread) and raises database
// errors to the caller; nothing shows a message.

#include "Currency.h"
#include "DataObjects.h"
#include "TDateTime.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TServiceCode;

class TServicePClaim
{
public:
    // An empty line: numbers 0, texts empty, the service date and the anesthesia times -1.0 (unset).
    TServicePClaim() = default;
    // A copy of every field, key included.
    TServicePClaim(const TServicePClaim &AServicepclaim) = default;
    TServicePClaim &operator=(const TServicePClaim &) = default;

    DATA_PROPERTY(int, ServicePClaimPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PClaimPK);
    DATA_PROPERTY(int, ServiceEventPK);
    DATA_PROPERTY(TDateTime, ServiceDate, UnsetDate);
    DATA_PROPERTY(Currency, AmtClaimed);
    DATA_PROPERTY(Currency, AmtPaid);
    DATA_PROPERTY(int, ClaimLineNo);
    DATA_PROPERTY(QString, ProcedureID);
    DATA_PROPERTY(int, Quantity);
    DATA_PROPERTY(Currency, TaxAmount);
    DATA_PROPERTY(Currency, UnitCost);
    DATA_PROPERTY(QString, MeasurementCode);
    DATA_PROPERTY(QString, FacilityCode);
    DATA_PROPERTY(QString, DiagCodePointer);
    DATA_PROPERTY(QString, CopayStatus);
    DATA_PROPERTY(QString, AnesthesiaModUnits);
    DATA_PROPERTY(QString, Refp_NM1);
    DATA_PROPERTY(QString, Refp_Prv);
    DATA_PROPERTY(QString, Refp_Ref);
    DATA_PROPERTY(QString, Renp_NM1);
    DATA_PROPERTY(QString, Renp_Prv);
    DATA_PROPERTY(QString, Renp_Ref);
    DATA_PROPERTY(QString, Psp_NM1);
    DATA_PROPERTY(QString, Psp_Ref);
    DATA_PROPERTY(QString, Sfl_NM1);
    DATA_PROPERTY(QString, Sfl_N3);
    DATA_PROPERTY(QString, Sfl_N4);
    DATA_PROPERTY(QString, Sfl_Ref);
    DATA_PROPERTY(QString, Supp_NM1);
    DATA_PROPERTY(QString, Supp_Ref);
    DATA_PROPERTY(QString, DiagPrecedence);
    DATA_PROPERTY(QString, LineNote);
    DATA_PROPERTY(QString, LineNoteRefCode);
    DATA_PROPERTY(Currency, PatDisc);
    DATA_PROPERTY(QString, RevenueCode);
    DATA_PROPERTY(QString, BundledItem);
    DATA_PROPERTY(QString, BundleDesc);
    DATA_PROPERTY(QString, OldID);
    DATA_PROPERTY(QString, HCPCS);
    DATA_PROPERTY(QString, TOS);
    DATA_PROPERTY(QString, POS);
    DATA_PROPERTY(QString, HCFAPointer);
public:
    // The three indicators read true exactly when the field holds "Y"; writing stores "Y" or "N". A new line
    // holds empty text.
    bool Emergency() const { return FEmergency == "Y"; }
    void SetEmergency(bool Value) { FEmergency = Value ? "Y" : "N"; }
    bool EPSDT() const { return FEPSDT == "Y"; }
    void SetEPSDT(bool Value) { FEPSDT = Value ? "Y" : "N"; }
    bool FamilyPlanning() const { return FFamilyPlanning == "Y"; }
    void SetFamilyPlanning(bool Value) { FFamilyPlanning = Value ? "Y" : "N"; }
    // The stored texts behind them ("Y", "N" or empty).
    QString EmergencyText() const { return FEmergency; }
    QString EPSDTText() const { return FEPSDT; }
    QString FamilyPlanningText() const { return FFamilyPlanning; }

    // A negative value means no time. Any other value keeps only its time of day, to the minute, on
    // 31 December 1899.
    TDateTime AnesthesiaStart() const { return FAnesthesiaStart; }
    void SetAnesthesiaStart(TDateTime Value) { FAnesthesiaStart = AnesthesiaTime(Value); }
    TDateTime AnesthesiaEnd() const { return FAnesthesiaEnd; }
    void SetAnesthesiaEnd(TDateTime Value) { FAnesthesiaEnd = AnesthesiaTime(Value); }

    // The code and modifiers inside ProcedureID ("HC:99213:25"). A revenue-code line (BundledItem "T") reads
    // its RevenueCode in all five, and writing them leaves the line unchanged.
    QString ProcedureCode() const;
    void SetProcedureCode(const QString &Value);
    QString Mod(int Index) const;   // 1 to 4
    void SetMod(int Index, const QString &Value);
    QString Mod1() const { return Mod(1); }
    void SetMod1(const QString &Value) { SetMod(1, Value); }
    QString Mod2() const { return Mod(2); }
    void SetMod2(const QString &Value) { SetMod(2, Value); }
    QString Mod3() const { return Mod(3); }
    void SetMod3(const QString &Value) { SetMod(3, Value); }
    QString Mod4() const { return Mod(4); }
    void SetMod4(const QString &Value) { SetMod(4, Value); }
    // "99213-25-59", or the revenue code of a revenue-code line.
    QString DisplayCode() const;
    QString Description() const { return FBundleDesc; }
    // The description of TOS for a procedure line that has one; else empty.
    QString TypeOfService() const;

    // Writes the line through PatientData_UpdateServicePClaim and takes its key back.
    void Save();
    // Select list, row reader and the single save's parameters, in one order.
    static const TDataColumns<TServicePClaim> &Columns();
    // Deletes the stored row of ServicePClaimPK; the object itself is not changed.
    void Delete() const;

private:
    friend class TServicePClaimList;
    static TDateTime AnesthesiaTime(TDateTime Value);
    // A part of the parsed procedure identifier (empty when it holds no code), and a change stored back.
    QString ReadProcedure(const std::function<QString(const TServiceCode &)> &part) const;
    void WriteProcedure(const std::function<void(TServiceCode &)> &change);
    bool IsRevenueLine() const { return FBundledItem == "T"; }

    QString FEmergency, FEPSDT, FFamilyPlanning;
    TDateTime FAnesthesiaStart = -1.0;
    TDateTime FAnesthesiaEnd = -1.0;
};

class TServicePClaimList
{
public:
    TServicePClaimList() = default;
    // A copy of every line of the given list, in order.
    TServicePClaimList(const TServicePClaimList &AServicePclaimList);
    TServicePClaimList &operator=(const TServicePClaimList &) = delete;

    int Count() const { return int(FItems.size()); }
    // The line at a 0-based index, still owned by the list; an index outside the list raises
    // EArgumentOutOfRangeException.
    TServicePClaim *GetServicePClaim(int AIndex) const;
    // The sum of AmtClaimed over all lines.
    Currency Total() const;

    void Add(std::unique_ptr<TServicePClaim> AServicePClaim);
    // Puts the line in place of the entry at AIndex and frees the one that was there. A negative index replaces
    // the first line with the same ServicePClaimPK; with none the list's index error is raised.
    void Update(std::unique_ptr<TServicePClaim> AServicePClaim, int AIndex);
    void Remove(int AIndex);
    void Clear() { FItems.clear(); }

    // Writes every line in one call of dbo.BillingData_ServicePClaim_Upsert (one transaction). An empty list
    // writes nothing. No keys come back: new lines keep ServicePClaimPK 0. Stored lines send the version they
    // were read with: a line another user saved since is ERecordChanged and nothing is written.
    void Save();

    // Every line of the claim; null when it has none.
    static std::unique_ptr<TServicePClaimList> GetAllForClaim(int PCLaimPK);
    // The line of that key; null when there is no such row.
    static std::unique_ptr<TServicePClaimList> GetSingleClaimLine(int AServicePCLaimPK);

private:
    static std::unique_ptr<TServicePClaimList> Load(const QString &condition, int key);
    void CheckIndex(int AIndex) const;

    std::vector<std::unique_ptr<TServicePClaim>> FItems;
};
