/*
 * Holds the service lines of a claim, loads them from Servicepclaim and writes them back through
 * stored procedures. LineColumns drives loading: it supplies the select list and the setter that
 * each column feeds. A line can save itself alone, which updates its key, or the list can send its
 * lines together as one table value; the two ways differ in how they store empty values. The
 * procedure code and its modifiers are not kept apart but are read from and written into the one
 * composite text FProcedureID, except on revenue lines, where the revenue code takes their place.
 */
#include "TServicePClaim.h"

#include "CommonRoutines.h"
#include "DataObjects.h"
#include "Format.h"
#include "X12CompositeElements.h"

namespace {

// The procedure identifier is always kept with ":" between its components.
const char *const ProcedureDelimiter = ":";

// Only an exact "Y" sets the indicator; NULL, "N" or a lower-case "y" all read as false.
template <void (TServicePClaim::*Setter)(bool)> void ReadIndicator(TServicePClaim &line, const TField &field)
{
    (line.*Setter)(field.AsString() == "Y");
}

// A NULL time leaves the line's "no time" (-1.0).
template <void (TServicePClaim::*Setter)(TDateTime)> void ReadAnesthesia(TServicePClaim &line, const TField &field)
{
    if (!field.IsNull()) (line.*Setter)(field.AsDateTime());
}

void ReadServiceDate(TServicePClaim &line, const TField &field)
{
    // NULL becomes UnsetDate, the marker that ServiceDateValue turns back into NULL on saving.
    line.SetServiceDate(field.IsNull() ? UnsetDate : field.AsDateTime());
}

// Each entry gives the select expression, the result column's name and the reader that passes the
// field to the line's setter. SelectItems and ReadColumns both work from this table, so a new
// column is added here once for loading. Saving does not use it: a new column also needs its
// parameter in TServicePClaim::Save and its place in ClaimLineTypeColumns and the row built by
// TServicePClaimList::Save.
const TColumnMap<TServicePClaim> LineColumns[] = {
    {"Servicepclaim.Pclaimpk", "PCLAIMPK", ReadInt<&TServicePClaim::SetPClaimPK>},
    {"Servicepclaim.Serviceeventpk", "SERVICEEVENTPK", ReadInt<&TServicePClaim::SetServiceEventPK>},
    {"Servicepclaim.Servicedate", "SERVICEDATE", ReadServiceDate},
    {"Servicepclaim.Amtclaimed", "AMTCLAIMED", ReadMoney<&TServicePClaim::SetAmtClaimed>},
    {"Servicepclaim.Amtpaid", "AMTPAID", ReadMoney<&TServicePClaim::SetAmtPaid>},
    {"Servicepclaim.Claimlineno", "CLAIMLINENO", ReadInt<&TServicePClaim::SetClaimLineNo>},
    {"Servicepclaim.Procedureid", "PROCEDUREID", ReadText<&TServicePClaim::SetProcedureID>},
    {"Servicepclaim.Quantity", "QUANTITY", ReadInt<&TServicePClaim::SetQuantity>},
    {"Servicepclaim.Taxamount", "TAXAMOUNT", ReadMoney<&TServicePClaim::SetTaxAmount>},
    {"Servicepclaim.Unitcost", "UNITCOST", ReadMoney<&TServicePClaim::SetUnitCost>},
    {"Servicepclaim.Measurementcode", "MEASUREMENTCODE", ReadText<&TServicePClaim::SetMeasurementCode>},
    {"Servicepclaim.Facilitycode", "FACILITYCODE", ReadText<&TServicePClaim::SetFacilityCode>},
    {"Servicepclaim.Diagcodepointer", "DIAGCODEPOINTER", ReadText<&TServicePClaim::SetDiagCodePointer>},
    {"Servicepclaim.Emergency", "EMERGENCY", ReadIndicator<&TServicePClaim::SetEmergency>},
    {"Servicepclaim.Epsdt", "EPSDT", ReadIndicator<&TServicePClaim::SetEPSDT>},
    {"Servicepclaim.Familyplanning", "FAMILYPLANNING", ReadIndicator<&TServicePClaim::SetFamilyPlanning>},
    {"Servicepclaim.Copaystatus", "COPAYSTATUS", ReadText<&TServicePClaim::SetCopayStatus>},
    {"Servicepclaim.Anesthesiamodunits", "ANESTHESIAMODUNITS", ReadText<&TServicePClaim::SetAnesthesiaModUnits>},
    {"Servicepclaim.Refp_nm1", "REFP_NM1", ReadText<&TServicePClaim::SetRefp_NM1>},
    {"Servicepclaim.Refp_prv", "REFP_PRV", ReadText<&TServicePClaim::SetRefp_Prv>},
    {"Servicepclaim.Refp_ref", "REFP_REF", ReadText<&TServicePClaim::SetRefp_Ref>},
    {"Servicepclaim.Renp_nm1", "RENP_NM1", ReadText<&TServicePClaim::SetRenp_NM1>},
    {"Servicepclaim.Renp_prv", "RENP_PRV", ReadText<&TServicePClaim::SetRenp_Prv>},
    {"Servicepclaim.Renp_ref", "RENP_REF", ReadText<&TServicePClaim::SetRenp_Ref>},
    {"Servicepclaim.Psp_nm1", "PSP_NM1", ReadText<&TServicePClaim::SetPsp_NM1>},
    {"Servicepclaim.Psp_ref", "PSP_REF", ReadText<&TServicePClaim::SetPsp_Ref>},
    {"Servicepclaim.Sfl_nm1", "SFL_NM1", ReadText<&TServicePClaim::SetSfl_NM1>},
    {"Servicepclaim.Sfl_n3", "SFL_N3", ReadText<&TServicePClaim::SetSfl_N3>},
    {"Servicepclaim.Sfl_n4", "SFL_N4", ReadText<&TServicePClaim::SetSfl_N4>},
    {"Servicepclaim.Sfl_ref", "SFL_REF", ReadText<&TServicePClaim::SetSfl_Ref>},
    {"Servicepclaim.Supp_nm1", "SUPP_NM1", ReadText<&TServicePClaim::SetSupp_NM1>},
    {"Servicepclaim.Supp_ref", "SUPP_REF", ReadText<&TServicePClaim::SetSupp_Ref>},
    {"Servicepclaim.Diagprecedence", "DIAGPRECEDENCE", ReadText<&TServicePClaim::SetDiagPrecedence>},
    {"Servicepclaim.Linenote", "LINENOTE", ReadText<&TServicePClaim::SetLineNote>},
    {"Servicepclaim.Linenoterefcode", "LINENOTEREFCODE", ReadText<&TServicePClaim::SetLineNoteRefCode>},
    {"Servicepclaim.Patdisc", "PATDISC", ReadMoney<&TServicePClaim::SetPatDisc>},
    {"Servicepclaim.Revenuecode", "REVENUECODE", ReadText<&TServicePClaim::SetRevenueCode>},
    {"Servicepclaim.Bundleditem", "BUNDLEDITEM", ReadText<&TServicePClaim::SetBundledItem>},
    {"Servicepclaim.Bundledesc", "BUNDLEDESC", ReadText<&TServicePClaim::SetBundleDesc>},
    {"Servicepclaim.Oldid", "OLDID", ReadText<&TServicePClaim::SetOldID>},
    {"Servicepclaim.Hcpcs", "HCPCS", ReadText<&TServicePClaim::SetHCPCS>},
    {"Servicepclaim.Tos", "TOS", ReadText<&TServicePClaim::SetTOS>},
    {"Servicepclaim.Pos", "POS", ReadText<&TServicePClaim::SetPOS>},
    {"Servicepclaim.Servicepclaimpk", "SERVICEPCLAIMPK", ReadInt<&TServicePClaim::SetServicePClaimPK>},
    {"Servicepclaim.Hcfapointer", "HCFAPOINTER", ReadText<&TServicePClaim::SetHCFAPointer>},
    {"Servicepclaim.Anesthesiastart", "ANESTHESIASTART", ReadAnesthesia<&TServicePClaim::SetAnesthesiaStart>},
    {"Servicepclaim.Anesthesiaend", "ANESTHESIAEND", ReadAnesthesia<&TServicePClaim::SetAnesthesiaEnd>},
};

// Builds one line from the query's current row; Load hands this function to LoadList.
std::unique_ptr<TServicePClaim> ReadLine(TSQLQuery &query)
{
    auto line = std::make_unique<TServicePClaim>();
    ReadColumns(*line, query, LineColumns);
    return line;
}

// The columns of the table type ServicePClaim_Type, in its order.
const QStringList ClaimLineTypeColumns = {
    "ServicePClaimPK", "PClaimPK", "ServiceEventPK", "ServiceDate", "AmtClaimed", "AmtPaid", "CLaimLineNo",
    "ProcedureID", "Quantity", "TaxAmount", "UnitCost", "MeasurementCode", "FacilityCode", "DiagCodePointer",
    "Emergency", "EPSDT", "FamilyPlanning", "CopayStatus", "AnesthesiaModUnits", "REFP_NM1", "REFP_PRV", "REFP_REF",
    "RENP_NM1", "RENP_PRV", "RENP_REF", "PSP_NM1", "PSP_REF", "SFL_NM1", "SFL_N3", "SFL_N4", "SFL_REF", "SUPP_NM1",
    "SUPP_REF", "DiagPrecedence", "LineNote", "LineNoteRefCode", "PatDisc", "RevenueCode", "BundledItem",
    "BundleDesc", "OldID", "HCPCS", "TOS", "POS", "HCFAPointer", "AnesthesiaStart", "AnesthesiaEnd"};

// 0.005 in ten-thousandths: amounts up to it count as none.
const Currency HalfCent = Currency::FromRaw(50);

// The comparison is strict: 0.0050 (raw 50) gives the substitute, 0.0051 (raw 51) is kept.
// Negative amounts give the substitute too. The caller picks the substitute, which is NULL for the
// paid amount and zero for tax and patient discount.
TValue AmountAboveHalfCent(Currency value, const TValue &otherwise)
{
    return value > HalfCent ? TValue(value) : otherwise;
}

// Text that is never NULL: an empty value is stored as empty text.
TValue PlainText(const QString &value) { return TValue(value.isNull() ? QString("") : value); }

// An unset service date is stored NULL, never as a made-up day.
TValue ServiceDateValue(TDateTime value) { return IsDateSet(value) ? DateTimeValue(DateOf(value)) : NullValue(ftDateTime); }

// Each anesthesia time on its own: NULL when unset, else its text in the type's form.
TValue AnesthesiaText(TDateTime value)
{
    // Any negative value means "no time". In the format, "nn" stands for minutes, since "mm" is
    // the month.
    return value < 0 ? NullValue(ftString) : TValue(FormatDateTime("yyyy-mm-dd hh:nn:ss", value));
}

// The same rule as AnesthesiaText, but as a date-time value for the single-line procedure; the
// table type gets text.
TValue AnesthesiaDateTime(TDateTime value) { return value < 0 ? NullValue(ftDateTime) : DateTimeValue(value); }

} // namespace

// ---- TServicePClaim

TServicePClaim::TServicePClaim() { FServiceDate = UnsetDate; }

// Puts a time on a fixed day so that only its time of day matters. When TimeToMinute gives 0.5,
// the result is 1.5, noon of day 1 in the TDateTime count. A negative value is the "no time"
// marker and must pass unchanged, because adding 1.0 to -1.0 would turn it into a real time.
TDateTime TServicePClaim::AnesthesiaTime(TDateTime Value)
{
    if (Value < 0) return Value;
    return 1.0 + TimeToMinute(Value);
}

// Parses FProcedureID afresh on each call and lets the callback pick one part. On a revenue line
// the callback is not run and the revenue code is the answer whichever part was asked for. A
// composite without data gives an empty string.
QString TServicePClaim::ReadProcedure(const std::function<QString(const TServiceCode &)> &part) const
{
    if (IsRevenueLine()) return FRevenueCode;
    TServiceCode code(ProcedureDelimiter);
    code.SetCompundElement(FProcedureID);
    return code.ContainsData() ? part(code) : QString();
}

// Parses the stored composite, applies the change and writes the whole text back, so parts the
// callback does not touch are carried over. For example, setting code 99213 on "HC:99212:25" keeps
// modifier 25. On a revenue line the change is dropped without an error.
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
    // The qualifier is written with every code, so an identifier that started empty still gets
    // one, and a different qualifier already there is replaced.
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
    // Changes only this modifier; the qualifier and the code stay as parsed. On a line without a
    // procedure yet, the modifier is set on an empty composite.
    WriteProcedure([Index, &Value](TServiceCode &c) { c.SetModifier(Index, Value); });
}

QString TServicePClaim::DisplayCode() const
{
    // Tested before joining because ReadProcedure answers with the revenue code for any part, and
    // the joined text would repeat it.
    if (IsRevenueLine()) return FRevenueCode;
    return JoinNonEmpty(ProcedureCode(), Mod1(), Mod2(), Mod3(), Mod4(), "-");
}

QString TServicePClaim::TypeOfService() const
{
    // A blank type and a revenue line give empty text without a lookup.
    if (IsRevenueLine() || FTOS.trimmed().isEmpty()) return QString();
    return GetTypeOfServiceDescription(FTOS);
}

// Writes this one line. Text goes out as empty text rather than NULL, and the amounts go out as
// they are, without the half-cent rule of TServicePClaimList::Save. Only an unset service date and
// unset anesthesia times become NULL.
void TServicePClaim::Save()
{
    TProcedureCall call("PatientData_UpdateServicePClaim");
    call.Add("@Pclaimpk", FPClaimPK)
        .Add("@Serviceeventpk", FServiceEventPK)
        .Add("@Servicedate", ServiceDateValue(FServiceDate))
        .Add("@Amtclaimed", FAmtClaimed)
        .Add("@Amtpaid", FAmtPaid)
        .Add("@Claimlineno", FClaimLineNo)
        .Add("@Procedureid", PlainText(FProcedureID), 60)
        .Add("@Quantity", FQuantity)
        .Add("@Taxamount", FTaxAmount)
        .Add("@Unitcost", FUnitCost)
        .Add("@Measurementcode", PlainText(FMeasurementCode), 2)
        .Add("@Facilitycode", PlainText(FFacilityCode), 2)
        .Add("@Diagcodepointer", PlainText(FDiagCodePointer), 10)
        .Add("@Emergency", PlainText(FEmergency), 1)
        .Add("@Epsdt", PlainText(FEPSDT), 1)
        .Add("@Familyplanning", PlainText(FFamilyPlanning), 1)
        .Add("@Copaystatus", PlainText(FCopayStatus), 1)
        .Add("@Anesthesiamodunits", PlainText(FAnesthesiaModUnits), 25)
        .Add("@Refp_nm1", PlainText(FRefp_NM1), 254)
        .Add("@Refp_prv", PlainText(FRefp_Prv), 50)
        .Add("@Refp_ref", PlainText(FRefp_Ref), 150)
        .Add("@Renp_nm1", PlainText(FRenp_NM1), 254)
        .Add("@Renp_prv", PlainText(FRenp_Prv), 50)
        .Add("@Renp_ref", PlainText(FRenp_Ref), 150)
        .Add("@Psp_nm1", PlainText(FPsp_NM1), 254)
        .Add("@Psp_ref", PlainText(FPsp_Ref), 150)
        .Add("@Sfl_nm1", PlainText(FSfl_NM1), 254)
        .Add("@Sfl_n3", PlainText(FSfl_N3), 150)
        .Add("@Sfl_n4", PlainText(FSfl_N4), 150)
        .Add("@Sfl_ref", PlainText(FSfl_Ref), 150)
        .Add("@Supp_nm1", PlainText(FSupp_NM1), 150)
        .Add("@Supp_ref", PlainText(FSupp_Ref), 150)
        .Add("@Diagprecedence", PlainText(FDiagPrecedence), 50)
        .Add("@Linenote", PlainText(FLineNote), 80)
        .Add("@Linenoterefcode", PlainText(FLineNoteRefCode), 3)
        .Add("@Patdisc", FPatDisc)
        .Add("@Revenuecode", PlainText(FRevenueCode), 46)
        .Add("@Bundleditem", PlainText(FBundledItem), 1)
        .Add("@Bundledesc", PlainText(FBundleDesc), 30)
        .Add("@Oldid", PlainText(FOldID), 60)
        .Add("@Hcpcs", PlainText(FHCPCS), 25)
        .Add("@Tos", PlainText(FTOS), 2)
        .Add("@Pos", PlainText(FPOS), 2)
        .Add("@Servicepclaimpk", FServicePClaimPK)
        .Add("@Hcfapointer", PlainText(FHCFAPointer), 10)
        .Add("@Anesthesiastart", AnesthesiaDateTime(FAnesthesiaStart))
        .Add("@Anesthesiaend", AnesthesiaDateTime(FAnesthesiaEnd));
    // Takes over the key the procedure returns, so a later Save or Delete addresses the stored
    // row. If Execute throws, the assignment does not happen and the old key stays.
    FServicePClaimPK = call.Execute("@NextServicepclaimPK");
}

void TServicePClaim::Delete() const
{
    // Removes the stored row by its key only. The object keeps its values and key, and a list that
    // holds it must drop it separately with Remove.
    TProcedureCall("dbo.BillingData_DeleteServicePClaim").Add("@ServicePCLaimPK", FServicePClaimPK).Execute();
}

// ---- TServicePClaimList

TServicePClaimList::TServicePClaimList(const TServicePClaimList &AServicePclaimList)
{
    // Each line is cloned, so changing a line in the copy leaves the source alone. The clones
    // carry the same keys, so both lists still refer to the same stored rows.
    for (const auto &line : AServicePclaimList.FItems) FItems.push_back(std::make_unique<TServicePClaim>(*line));
}

void TServicePClaimList::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException();
}

// The list keeps ownership. The pointer stays good when lines are added, since growing the vector
// moves only the owning pointers, but it dangles once Update or Remove replaces or erases that
// line.
TServicePClaim *TServicePClaimList::GetServicePClaim(int AIndex) const
{
    CheckIndex(AIndex);
    return FItems[AIndex].get();
}

Currency TServicePClaimList::Total() const
{
    Currency total;
    // Sums claimed amounts only; paid amounts, tax and discounts do not enter.
    for (const auto &line : FItems) total += line->AmtClaimed();
    return total;
}

// Takes ownership and appends at the end, with no check for a line that has the same key.
void TServicePClaimList::Add(std::unique_ptr<TServicePClaim> AServicePClaim) { FItems.push_back(std::move(AServicePClaim)); }

// With an index of 0 or more, replaces the line at that position whatever its key. With a negative
// index, looks for the line that has the new line's key; the new line must not be null then, as
// its key is read.
void TServicePClaimList::Update(std::unique_ptr<TServicePClaim> AServicePClaim, int AIndex)
{
    if (AIndex < 0) {
        AIndex = -1;
        // The first match wins when several lines share a key. Without a match AIndex stays -1 and
        // CheckIndex throws, so an unknown line is refused rather than added.
        for (int i = 0; i < Count(); ++i)
            if (FItems[i]->ServicePClaimPK() == AServicePClaim->ServicePClaimPK()) {
                AIndex = i;
                break;
            }
    }
    CheckIndex(AIndex);
    // The replaced line is destroyed here, along with the validity of pointers to it that
    // GetServicePClaim gave out.
    FItems[AIndex] = std::move(AServicePClaim);
}

void TServicePClaimList::Remove(int AIndex)
{
    CheckIndex(AIndex);
    FItems.erase(FItems.begin() + AIndex);
}

void TServicePClaimList::Save() const
{
    // An empty list makes no call at all, so saving it leaves the stored lines as they are.
    if (FItems.empty()) return;
    TTableValue table("ServicePClaim_Type", ClaimLineTypeColumns);
    for (const auto &item : FItems) {
        const TServicePClaim &l = *item;
        // The cells must stand in the order of ClaimLineTypeColumns, as they carry no names; a
        // cell moved alone would put its value under another column. Unlike the single-line Save,
        // most text goes through TextOrNull, though the measurement code stays empty text.
        // Indicators are "Y" or NULL. A paid amount of 0.005 or less becomes NULL, while tax and
        // patient discount become zero.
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
            PlainText(l.FMeasurementCode),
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
        });
    }
    // All lines travel in one call. No keys are read back into the list, so lines stored for the
    // first time must be loaded again before their new keys are known here.
    TProcedureCall("dbo.BillingData_ServicePClaim_Upsert").AddTable("@ClaimLines", table).Execute();
}

// The condition is placed in the statement as text and must name its parameter :PK, which is bound
// to the key.
std::unique_ptr<TServicePClaimList> TServicePClaimList::Load(const QString &condition, int key)
{
    // The select list comes from the same table that ReadLine reads by, so the two stay in step.
    const QStringList sql = {"Select " + SelectItems(LineColumns).join(", "), "From Servicepclaim", condition,
                             // the order the lines were stored in, on every engine
                             "Order By Servicepclaim.Servicepclaimpk"};
    return LoadList<TServicePClaimList>(sql, {{"PK", key}}, &ReadLine);
}

std::unique_ptr<TServicePClaimList> TServicePClaimList::GetAllForClaim(int PCLaimPK)
{
    // Finds lines by the claim they belong to, not by their own key.
    return Load("Where Servicepclaim.Pclaimpk = :PK", PCLaimPK);
}

std::unique_ptr<TServicePClaimList> TServicePClaimList::GetSingleClaimLine(int AServicePCLaimPK)
{
    // The result is still a list; when no row has the key there is no line at index 0, and
    // GetServicePClaim(0) on an empty list throws.
    return Load("Where Servicepclaim.Servicepclaimpk = :PK", AServicePCLaimPK);
}
