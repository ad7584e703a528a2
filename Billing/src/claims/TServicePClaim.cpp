#include "TServicePClaim.h"

#include "CommonRoutines.h"
#include "DataObjects.h"
#include "Format.h"
#include "X12CompositeElements.h"

namespace {

// The procedure identifier is always kept with ":" between its components.
const char *const ProcedureDelimiter = ":";

// The stored indicators and anesthesia times in their normal forms.
std::unique_ptr<TServicePClaim> ReadLine(TSQLQuery &query)
{
    auto line = ReadObject<TServicePClaim>(query);
    line->SetEmergency(line->EmergencyText() == "Y");
    line->SetEPSDT(line->EPSDTText() == "Y");
    line->SetFamilyPlanning(line->FamilyPlanningText() == "Y");
    line->SetAnesthesiaStart(line->AnesthesiaStart());
    line->SetAnesthesiaEnd(line->AnesthesiaEnd());
    return line;
}

// The columns of the table type ServicePClaim_Type, in its order.
const QStringList ClaimLineTypeColumns = {
    "ServicePClaimPK", "PClaimPK", "ServiceEventPK", "ServiceDate", "AmtClaimed", "AmtPaid", "CLaimLineNo",
    "ProcedureID", "Quantity", "TaxAmount", "UnitCost", "MeasurementCode", "FacilityCode", "DiagCodePointer",
    "Emergency", "EPSDT", "FamilyPlanning", "CopayStatus", "AnesthesiaModUnits", "REFP_NM1", "REFP_PRV", "REFP_REF",
    "RENP_NM1", "RENP_PRV", "RENP_REF", "PSP_NM1", "PSP_REF", "SFL_NM1", "SFL_N3", "SFL_N4", "SFL_REF", "SUPP_NM1",
    "SUPP_REF", "DiagPrecedence", "LineNote", "LineNoteRefCode", "PatDisc", "RevenueCode", "BundledItem",
    "BundleDesc", "OldID", "HCPCS", "TOS", "POS", "HCFAPointer", "AnesthesiaStart", "AnesthesiaEnd", "RowVersion"};

// 0.005 in ten-thousandths: amounts up to it count as none.
const Currency HalfCent = Currency::FromRaw(50);

TValue AmountAboveHalfCent(Currency value, const TValue &otherwise)
{
    return value > HalfCent ? TValue(value) : otherwise;
}

// An unset service date is stored NULL, never as a made-up day.
TValue ServiceDateValue(TDateTime value) { return IsDateSet(value) ? DateTimeValue(DateOf(value)) : NullValue(ftDateTime); }

// Each anesthesia time on its own: NULL when unset, else its text in the type's form.
TValue AnesthesiaText(TDateTime value)
{
    return value < 0 ? NullValue(ftString) : TValue(FormatDateTime("yyyy-mm-dd hh:nn:ss", value));
}

} // namespace

// ---- TServicePClaim

const TDataColumns<TServicePClaim> &TServicePClaim::Columns()
{
    using L = TServicePClaim;
    // The single save sends every text as held, an empty one as empty text.
    static const TDataColumns<L> columns = {
        {"PClaimPK", ftInteger, &L::FPClaimPK},
        {"ServiceEventPK", ftInteger, &L::FServiceEventPK},
        {.Name = "ServiceDate", .Type = ftDateTime, .Field = &L::FServiceDate, .Rule = TSendRule::TimeOrNull,
         .Send = [](const L &l) { return ServiceDateValue(l.FServiceDate); }},
        {"AmtClaimed", ftCurrency, &L::FAmtClaimed},
        {"AmtPaid", ftCurrency, &L::FAmtPaid},
        {"ClaimLineNo", ftInteger, &L::FClaimLineNo},
        {"ProcedureID", ftString, &L::FProcedureID, TSendRule::Value, 60},
        {"Quantity", ftInteger, &L::FQuantity},
        {"TaxAmount", ftCurrency, &L::FTaxAmount},
        {"UnitCost", ftCurrency, &L::FUnitCost},
        {"MeasurementCode", ftString, &L::FMeasurementCode, TSendRule::Value, 2},
        {"FacilityCode", ftString, &L::FFacilityCode, TSendRule::Value, 2},
        {"DiagCodePointer", ftString, &L::FDiagCodePointer, TSendRule::Value, 10},
        {"Emergency", ftString, &L::FEmergency, TSendRule::Value, 1},
        {"EPSDT", ftString, &L::FEPSDT, TSendRule::Value, 1},
        {"FamilyPlanning", ftString, &L::FFamilyPlanning, TSendRule::Value, 1},
        {"CopayStatus", ftString, &L::FCopayStatus, TSendRule::Value, 1},
        {"AnesthesiaModUnits", ftString, &L::FAnesthesiaModUnits, TSendRule::Value, 25},
        {"Refp_NM1", ftString, &L::FRefp_NM1, TSendRule::Value, 254},
        {"Refp_Prv", ftString, &L::FRefp_Prv, TSendRule::Value, 50},
        {"Refp_Ref", ftString, &L::FRefp_Ref, TSendRule::Value, 150},
        {"Renp_NM1", ftString, &L::FRenp_NM1, TSendRule::Value, 254},
        {"Renp_Prv", ftString, &L::FRenp_Prv, TSendRule::Value, 50},
        {"Renp_Ref", ftString, &L::FRenp_Ref, TSendRule::Value, 150},
        {"Psp_NM1", ftString, &L::FPsp_NM1, TSendRule::Value, 254},
        {"Psp_Ref", ftString, &L::FPsp_Ref, TSendRule::Value, 150},
        {"Sfl_NM1", ftString, &L::FSfl_NM1, TSendRule::Value, 254},
        {"Sfl_N3", ftString, &L::FSfl_N3, TSendRule::Value, 150},
        {"Sfl_N4", ftString, &L::FSfl_N4, TSendRule::Value, 150},
        {"Sfl_Ref", ftString, &L::FSfl_Ref, TSendRule::Value, 150},
        {"Supp_NM1", ftString, &L::FSupp_NM1, TSendRule::Value, 150},
        {"Supp_Ref", ftString, &L::FSupp_Ref, TSendRule::Value, 150},
        {"DiagPrecedence", ftString, &L::FDiagPrecedence, TSendRule::Value, 50},
        {"LineNote", ftString, &L::FLineNote, TSendRule::Value, 80},
        {"LineNoteRefCode", ftString, &L::FLineNoteRefCode, TSendRule::Value, 3},
        {"PatDisc", ftCurrency, &L::FPatDisc},
        {"RevenueCode", ftString, &L::FRevenueCode, TSendRule::Value, 46},
        {"BundledItem", ftString, &L::FBundledItem, TSendRule::Value, 1},
        {"BundleDesc", ftString, &L::FBundleDesc, TSendRule::Value, 30},
        {"OldID", ftString, &L::FOldID, TSendRule::Value, 60},
        {"HCPCS", ftString, &L::FHCPCS, TSendRule::Value, 25},
        {"TOS", ftString, &L::FTOS, TSendRule::Value, 2},
        {"POS", ftString, &L::FPOS, TSendRule::Value, 2},
        {"ServicePClaimPK", ftInteger, &L::FServicePClaimPK},
        {"RowVersion", ftInteger, &L::FRowVersion, TSendRule::KeyOrNull},
        {"HCFAPointer", ftString, &L::FHCFAPointer, TSendRule::Value, 10},
        {"AnesthesiaStart", ftDateTime, &L::FAnesthesiaStart, TSendRule::TimeOrNull},
        {"AnesthesiaEnd", ftDateTime, &L::FAnesthesiaEnd, TSendRule::TimeOrNull},
    };
    return columns;
}

TDateTime TServicePClaim::AnesthesiaTime(TDateTime Value)
{
    if (Value < 0) return Value;
    return 1.0 + TimeToMinute(Value);
}

QString TServicePClaim::ReadProcedure(const std::function<QString(const TServiceCode &)> &part) const
{
    if (IsRevenueLine()) return FRevenueCode;
    TServiceCode code(ProcedureDelimiter);
    code.SetCompundElement(FProcedureID);
    return code.ContainsData() ? part(code) : QString();
}

void TServicePClaim::WriteProcedure(const std::function<void(TServiceCode &)> &change)
{
    if (IsRevenueLine()) return;
    TServiceCode code(ProcedureDelimiter);
    code.SetCompundElement(FProcedureID);   // text that does not parse starts from an empty composite
    change(code);
    FProcedureID = code.CompundElement();
}

QString TServicePClaim::ProcedureCode() const
{
    return ReadProcedure([](const TServiceCode &c) { return c.Code(); });
}

void TServicePClaim::SetProcedureCode(const QString &Value)
{
    WriteProcedure([&Value](TServiceCode &c) {
        c.SetCodeListQulifier("HC");
        c.SetCode(Value);
    });
}

QString TServicePClaim::Mod(int Index) const
{
    return ReadProcedure([Index](const TServiceCode &c) { return c.Modifier(Index); });
}

void TServicePClaim::SetMod(int Index, const QString &Value)
{
    WriteProcedure([Index, &Value](TServiceCode &c) { c.SetModifier(Index, Value); });
}

QString TServicePClaim::DisplayCode() const
{
    if (IsRevenueLine()) return FRevenueCode;
    return JoinNonEmpty(ProcedureCode(), Mod1(), Mod2(), Mod3(), Mod4(), "-");
}

QString TServicePClaim::TypeOfService() const
{
    if (IsRevenueLine() || FTOS.trimmed().isEmpty()) return QString();
    return GetTypeOfServiceDescription(FTOS);
}

void TServicePClaim::Save()
{
    TProcedureCall call("PatientData_UpdateServicePClaim");
    AddColumnParams(call, *this, Columns());
    FServicePClaimPK = call.Execute("@NextServicepclaimPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

void TServicePClaim::Delete() const
{
    TProcedureCall("dbo.BillingData_DeleteServicePClaim")
        .Add("@ServicePCLaimPK", FServicePClaimPK)
        .Add("@RowVersion", FRowVersion)
        .Execute();
}

// ---- TServicePClaimList

TServicePClaimList::TServicePClaimList(const TServicePClaimList &AServicePclaimList)
{
    for (const auto &line : AServicePclaimList.FItems) FItems.push_back(std::make_unique<TServicePClaim>(*line));
}

void TServicePClaimList::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException();
}

TServicePClaim *TServicePClaimList::GetServicePClaim(int AIndex) const
{
    CheckIndex(AIndex);
    return FItems[AIndex].get();
}

Currency TServicePClaimList::Total() const
{
    Currency total;
    for (const auto &line : FItems) total += line->AmtClaimed();
    return total;
}

void TServicePClaimList::Add(std::unique_ptr<TServicePClaim> AServicePClaim) { FItems.push_back(std::move(AServicePClaim)); }

void TServicePClaimList::Update(std::unique_ptr<TServicePClaim> AServicePClaim, int AIndex)
{
    if (AIndex < 0) {
        AIndex = -1;
        for (int i = 0; i < Count(); ++i)
            if (FItems[i]->ServicePClaimPK() == AServicePClaim->ServicePClaimPK()) {
                AIndex = i;
                break;
            }
    }
    CheckIndex(AIndex);
    FItems[AIndex] = std::move(AServicePClaim);
}

void TServicePClaimList::Remove(int AIndex)
{
    CheckIndex(AIndex);
    FItems.erase(FItems.begin() + AIndex);
}

void TServicePClaimList::Save()
{
    if (FItems.empty()) return;
    TTableValue table("ServicePClaim_Type", ClaimLineTypeColumns);
    for (const auto &item : FItems) {
        const TServicePClaim &l = *item;
        table.AddRow({
            KeyOrNull(l.FServicePClaimPK),
            TValue(l.FPClaimPK),
            KeyOrNull(l.FServiceEventPK),
            ServiceDateValue(l.FServiceDate),
            TValue(l.FAmtClaimed),
            AmountAboveHalfCent(l.FAmtPaid, NullValue(ftCurrency)),
            TValue(l.FClaimLineNo),
            TextOrNull(l.FProcedureID),
            TValue(l.FQuantity),
            AmountAboveHalfCent(l.FTaxAmount, TValue(Currency())),
            TValue(l.FUnitCost),
            TValue(l.FMeasurementCode),
            TextOrNull(l.FFacilityCode),
            TextOrNull(l.FDiagCodePointer),
            l.Emergency() ? TValue("Y") : NullValue(ftString),
            l.EPSDT() ? TValue("Y") : NullValue(ftString),
            l.FamilyPlanning() ? TValue("Y") : NullValue(ftString),
            TextOrNull(l.FCopayStatus),
            TextOrNull(l.FAnesthesiaModUnits),
            TextOrNull(l.FRefp_NM1),
            TextOrNull(l.FRefp_Prv),
            TextOrNull(l.FRefp_Ref),
            TextOrNull(l.FRenp_NM1),
            TextOrNull(l.FRenp_Prv),
            TextOrNull(l.FRenp_Ref),
            TextOrNull(l.FPsp_NM1),
            TextOrNull(l.FPsp_Ref),
            TextOrNull(l.FSfl_NM1),
            TextOrNull(l.FSfl_N3),
            TextOrNull(l.FSfl_N4),
            TextOrNull(l.FSfl_Ref),
            TextOrNull(l.FSupp_NM1),
            TextOrNull(l.FSupp_Ref),
            TextOrNull(l.FDiagPrecedence),
            TextOrNull(l.FLineNote),
            TextOrNull(l.FLineNoteRefCode),
            AmountAboveHalfCent(l.FPatDisc, TValue(Currency())),
            TextOrNull(l.FRevenueCode),
            TextOrNull(l.FBundledItem),
            TextOrNull(l.FBundleDesc),
            TextOrNull(l.FOldID),
            TextOrNull(l.FHCPCS),
            TextOrNull(l.FTOS),
            TextOrNull(l.FPOS),
            TextOrNull(l.FHCFAPointer),
            AnesthesiaText(l.FAnesthesiaStart),
            AnesthesiaText(l.FAnesthesiaEnd),
            KeyOrNull(l.FRowVersion),
        });
    }
    TProcedureCall("dbo.BillingData_ServicePClaim_Upsert").AddTable("@ClaimLines", table).Execute();
    // A stored line read with its version holds the one the save left, so the next save is checked too.
    for (const auto &item : FItems)
        if (item->FServicePClaimPK > 0 && item->FRowVersion > 0) item->FRowVersion = NextRowVersion(item->FRowVersion);
}

std::unique_ptr<TServicePClaimList> TServicePClaimList::Load(const QString &condition, int key)
{
    const QStringList sql = SelectColumns("Servicepclaim", TServicePClaim::Columns())
                            << condition
                            // the order the lines were stored in, on every engine
                            << "Order By Servicepclaim.Servicepclaimpk";
    return LoadList<TServicePClaimList>(sql, {{"PK", key}}, &ReadLine);
}

std::unique_ptr<TServicePClaimList> TServicePClaimList::GetAllForClaim(int PCLaimPK)
{
    return Load("Where Servicepclaim.Pclaimpk = :PK", PCLaimPK);
}

std::unique_ptr<TServicePClaimList> TServicePClaimList::GetSingleClaimLine(int AServicePCLaimPK)
{
    return Load("Where Servicepclaim.Servicepclaimpk = :PK", AServicePCLaimPK);
}
