#include "TCodeSet.h"

#include "CommonRoutines.h"
#include "TFileLogger.h"


TCodeSet::TCodeSet(const TCodeSet &ACodeset)
    : FCodeSetPK(ACodeset.FCodeSetPK), FCodeTypePK(ACodeset.FCodeTypePK), FCodeID(ACodeset.FCodeID),
      FShortDesc(ACodeset.FShortDesc), FLongDesc(ACodeset.FLongDesc), FProcedureTypePK(ACodeset.FProcedureTypePK),
      FMod1(ACodeset.FMod1), FMod2(ACodeset.FMod2), FMod3(ACodeset.FMod3), FMod4(ACodeset.FMod4),
      FTaxRate(ACodeset.FTaxRate), FBillingCode(ACodeset.FBillingCode), FRevenueCode(ACodeset.FRevenueCode),
      FMeasurementCode(ACodeset.FMeasurementCode), FChargeCode(ACodeset.FChargeCode), FPIDQual(ACodeset.FPIDQual),
      FIIDQual(ACodeset.FIIDQual), FCodeRequired(ACodeset.FCodeRequired), FAWP(ACodeset.FAWP), FXW(ACodeset.FXW),
      FExportRate(ACodeset.FExportRate), FCombineRate(ACodeset.FCombineRate), FUB92Desc(ACodeset.FUB92Desc),
      FICD9Proc(ACodeset.FICD9Proc), FRevenueCodePK(ACodeset.FRevenueCodePK), FNonDiminish(ACodeset.FNonDiminish),
      FQuantityOnHand(ACodeset.FQuantityOnHand), FInvPar(ACodeset.FInvPar), FPrefVendPK(ACodeset.FPrefVendPK),
      FBarcode(ACodeset.FBarcode), FUnitOfMeasure(ACodeset.FUnitOfMeasure), FItemsPerUnit(ACodeset.FItemsPerUnit),
      FManufacturer(ACodeset.FManufacturer), FLastVendorPrice(ACodeset.FLastVendorPrice),
      FMainRoomLocation(ACodeset.FMainRoomLocation), FNonRoutine(ACodeset.FNonRoutine), FBoxcode(ACodeset.FBoxcode),
      FVendorItem(ACodeset.FVendorItem), FSpecialOrder(ACodeset.FSpecialOrder), FShelf(ACodeset.FShelf),
      FIncidental(ACodeset.FIncidental), FHCPCS(ACodeset.FHCPCS), FCPTEquivalent(ACodeset.FCPTEquivalent),
      FICD9Equivalent(ACodeset.FICD9Equivalent), FNewRecord(ACodeset.FNewRecord), FHasLinks(ACodeset.FHasLinks),
      FAdmissionCount(ACodeset.FAdmissionCount)
{
    SetTaxable(ACodeset.Taxable());
    SetClaimCharge(ACodeset.ClaimCharge());
    SetInstrument(ACodeset.Instrument());
}

QString TCodeSet::FormattedDiagnosisCode() const
{
    return FCodeTypePK == ctICD9 || FCodeTypePK == ctICD10 ? FormatICD9DiagnosisCode(FCodeID) : FCodeID;
}

QString TCodeSet::FormattedICD9Proc() const
{
    return FICD9Proc.isEmpty() ? QString() : FormatICD9ProcedureCode(FICD9Proc);
}

QString TCodeSet::FormattedICD9Equivalent() const
{
    QStringList parts = FICD9Equivalent.split(' ', Qt::SkipEmptyParts);
    for (QString &p : parts) p = FormatICD9ProcedureCode(p);
    return parts.join(' ');
}

// ---- the values of a save

namespace {

TValue TrimmedOrNull(const QString &AText)
{
    const QString t = AText.trimmed();
    return t.isEmpty() ? NullValue(ftString) : TValue(t);
}

TValue MemoOrNull(const QString &AText)
{
    const QString t = AText.trimmed();
    return t.isEmpty() ? NullValue(ftMemo) : MemoValue(t);
}

// Amounts of a cent or more are sent; anything below is no amount.
bool IsAmount(Currency AValue) { return AValue.Raw() > 90; }

TValue CountOrNull(int AValue) { return AValue < 0 ? NullValue(ftInteger) : TValue(AValue); }

struct TCodesetValue
{
    const char *Param;    // of the single-row procedure
    const char *Column;   // of CodesetTable_Type
    TFieldType Type;
    int Size;
    TValue Value;
};

// The 47 values both saves send, in the order of the procedure's inputs and the table type's columns. The two
// differ only in Taxable, ClaimCharge and the type of LastVendorPrice.
std::vector<TCodesetValue> CodesetValues(const TCodeSet &c, bool ABulk)
{
    const Currency lastVendorPrice = c.LastVendorPrice();
    TValue lastPrice = IsAmount(lastVendorPrice) ? (ABulk ? TValue(lastVendorPrice.ToDouble()) : TValue(lastVendorPrice))
                                                 : NullValue(ABulk ? ftFloat : ftCurrency);
    return {
        {"@CodesetPK", "CodesetPK", ftInteger, 0, c.CodeSetPK()},
        {"@CodeTypePK", "CodeTypePK", ftInteger, 0, c.CodeTypePK()},
        {"@CodeID", "CodeID", ftString, 15, c.CodeID()},
        {"@ShortDesc", "ShortDesc", ftString, 60, c.ShortDesc()},
        {"@LongDesc", "LongDesc", ftString, 200, TrimmedOrNull(c.LongDesc())},
        {"@ProcedureTypePK", "ProcedureTypePK", ftInteger, 0, KeyOrNull(c.ProcedureTypePK())},
        {"@Mod1", "Mod1", ftString, 2, TrimmedOrNull(c.Mod1())},
        {"@Mod2", "Mod2", ftString, 2, TrimmedOrNull(c.Mod2())},
        {"@Mod3", "Mod3", ftString, 2, TrimmedOrNull(c.Mod3())},
        {"@Mod4", "Mod4", ftString, 2, TrimmedOrNull(c.Mod4())},
        {"@BillingCode", "BillingCode", ftString, 15, TrimmedOrNull(c.BillingCode())},
        {"@TaxRate", "TaxRate", ftFloat, 0, AmountOrNull(c.TaxRate())},
        {"@Taxable", "Taxable", ftString, 1, ABulk ? TValue(c.Taxable() ? "T" : "F") : TValue(c.TaxableText())},
        {"@RevenueCode", "RevenueCode", ftString, 48, TextOrNull(c.RevenueCode())},
        {"@MeasurementCode", "MeasurementCode", ftString, 2, TrimmedOrNull(c.MeasurementCode())},
        {"@ChargeCode", "ChargeCode", ftString, 15, TrimmedOrNull(c.ChargeCode())},
        {"@PIDQual", "PIDQual", ftString, 2, TrimmedOrNull(c.PIDQual())},
        {"@IIDQual", "IIDQual", ftString, 2, TrimmedOrNull(c.IIDQual())},
        {"@CodeRequired", "CodeRequired", ftString, 1, TrimmedOrNull(c.CodeRequired())},
        {"@AWP", "AWP", ftCurrency, 0, IsAmount(c.AWP()) ? TValue(c.AWP()) : NullValue(ftCurrency)},
        {"@XW", "XW", ftString, 1, TrimmedOrNull(c.XW())},
        {"@ExportRate", "ExportRate", ftString, 1, TrimmedOrNull(c.ExportRate())},
        {"@CombineRate", "CombineRate", ftString, 1, TrimmedOrNull(c.CombineRate())},
        {"@UB92Desc", "UB92Desc", ftString, 30, TrimmedOrNull(c.UB92Desc())},
        {"@ICD9Proc", "ICD9Proc", ftString, 10, TrimmedOrNull(c.ICD9Proc())},
        {"@ClaimCharge", "ClaimCharge", ftString, 1,
         ABulk ? TValue(c.ClaimCharge() ? "T" : "F") : TrimmedOrNull(c.ClaimChargeText())},
        {"@RevenueCodePK", "RevenueCodePK", ftInteger, 0, KeyOrNull(c.RevenueCodePK())},
        {"@NonDiminish", "NonDiminish", ftString, 1, TrimmedOrNull(c.NonDiminish())},
        {"@QuantityOnHand", "QuantityOnHand", ftInteger, 0, CountOrNull(c.QuantityOnHand())},
        {"@InvPar", "InvPar", ftInteger, 0, CountOrNull(c.InvPar())},
        {"@PrefVendPK", "PrefVendPK", ftInteger, 0, KeyOrNull(c.PrefVendPK())},
        {"@Barcode", "BarCode", ftString, 256, TrimmedOrNull(c.Barcode())},
        {"@UnitOfMeasure", "UnitOfMeasure", ftString, 15, TrimmedOrNull(c.UnitOfMeasure())},
        {"@ItemsPerUnit", "ItemsPerUnit", ftInteger, 0, KeyOrNull(c.ItemsPerUnit())},
        {"@LastVendorPrice", "LastVendorPrice", ABulk ? ftFloat : ftCurrency, 0, lastPrice},
        {"@Manufacturer", "Manufacturer", ftString, 100, TrimmedOrNull(c.Manufacturer())},
        {"@MainRoomLocation", "MainRoomLocation", ftString, 100, TrimmedOrNull(c.MainRoomLocation())},
        {"@NonRoutine", "NonRoutine", ftInteger, 0, c.NonRoutine()},
        {"@Boxcode", "BoxCode", ftString, 200, TrimmedOrNull(c.Boxcode())},
        {"@VendorItem", "VendorItem", ftInteger, 0, c.VendorItem()},
        {"@SpecialOrder", "SpecialOrder", ftInteger, 0, c.SpecialOrder()},
        {"@Instrument", "Instrument", ftInteger, 0, c.Instrument() ? -1 : 0},
        {"@Shelf", "Shelf", ftString, 255, TrimmedOrNull(c.Shelf())},
        {"@Incidental", "Incidental", ftString, 1, TrimmedOrNull(c.Incidental())},
        {"@HCPCS", "HCPCS", ftString, 15, TrimmedOrNull(c.HCPCS())},
        {"@CPTEquivalent", "CPTEquivalent", ftMemo, 0, MemoOrNull(c.CPTEquivalent())},
        {"@ICD9Equivalent", "ICD9Equivalent", ftMemo, 0, MemoOrNull(c.ICD9Equivalent())},
    };
}

} // namespace

void TCodeSet::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCodeset");
    for (const TCodesetValue &v : CodesetValues(*this, false)) call.Add(v.Param, v.Type, v.Value, v.Size);
    FCodeSetPK = call.Execute("@NextCodesetPK");
}

void TCodeSet::Delete()
{
    TProcedureCall("dbo.Demographics_DeleteCodeset").Add("@CodesetPK", FCodeSetPK).Execute();
}

// ---- the list in memory

std::unique_ptr<TCodeSet> TCodesetList::Extract(int ACodesetPK)
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->CodeSetPK() == ACodesetPK) {
            const std::unique_ptr<TCodeSet> item = TObjectList::Extract(i);
            return std::make_unique<TCodeSet>(*item);
        }
    return nullptr;
}

TCodeSet *TCodesetList::GetCode(const QString &ACode) const
{
    const QString code = ACode.trimmed();
    return FindFirst([&](const TCodeSet &c) { return c.CodeID().trimmed() == code; });
}

std::unique_ptr<TCodesetList> TCodesetList::GetCPTCodesFromICD9(const QString &ACode) const
{
    auto result = std::make_unique<TCodesetList>();
    for (const auto &c : *this)
        if (c->ICD9Proc() == ACode) result->Add(std::make_unique<TCodeSet>(*c));
    return result;
}

// ---- bulk saves

int TCodesetList::ReserveCodesetPKs(int ACount)
{
    TProcedureCall call("dbo.Next_CodesetPK");
    call.Add("@IncreaseBy", ACount).Execute();
    return call.ReturnValue();
}

void TCodesetList::Save()
{
    if (Count() == 0) return;
    std::vector<TCodeSet *> fresh;
    for (const auto &c : *this)
        if (c->CodeSetPK() < 1) fresh.push_back(c.get());
    if (!fresh.empty()) {
        int key = ReserveCodesetPKs(int(fresh.size())) - int(fresh.size());
        for (TCodeSet *c : fresh) {
            c->SetCodeSetPK(++key);
            c->SetNewRecord(true);
        }
    }

    QStringList columns;
    for (const TCodesetValue &v : CodesetValues(TCodeSet(), true)) columns << v.Column;
    columns << "NewRecord";
    TTableValue table("CodesetTable_Type", columns);
    for (const auto &c : *this) {
        std::vector<TValue> row;
        for (TCodesetValue &v : CodesetValues(*c, true)) row.push_back(std::move(v.Value));
        row.push_back(c->NewRecord());
        table.AddRow(std::move(row));
    }
    TProcedureCall("dbo.Demographics_Codeset_Upsert").AddTable("@Codes", table).Execute();
    // The rows exist now: a second save of the same entries must update them, not insert them again.
    for (const auto &c : *this) c->SetNewRecord(false);
}

void TCodesetList::SaveICD9Procs()
{
    TTableValue table("CodesetICD9ProcTable_Type", {"CodesetPK", "ICD9Proc"});
    for (const auto &c : *this) {
        const QString proc = c->ICD9Proc().trimmed();
        if (!proc.isEmpty()) table.AddRow({c->CodeSetPK(), proc});
    }
    if (table.RowCount() == 0) return;
    TProcedureCall("dbo.Demographics_Codeset_ICD9Proc_Upsert").AddTable("@Codes", table).Execute();
}

// ---- loaders

namespace {

// The shared select text; the row reader takes the columns by these positions.
QStringList SelectText()
{
    return {
        "Select Codeset.CodeTypePK, Codeset.CodeID, Codeset.ShortDesc, Codeset.LongDesc, Codeset.ProcedureTypePK,",
        "  Codeset.Mod1, Codeset.Mod2, Codeset.Mod3, Codeset.Mod4, Codeset.BillingCode, Codeset.Taxable,",
        "  RevenueCode.Code As RevenueCode, Codeset.MeasurementCode, Codeset.ChargeCode, Codeset.PIDQual,",
        "  Codeset.IIDQual, Codeset.CodeRequired, Codeset.AWP, Codeset.XW, Codeset.ExportRate, Codeset.CombineRate,",
        "  Codeset.UB92Desc, Codeset.ICD9Proc, Codeset.ClaimCharge, Codeset.RevenueCodePK, Codeset.CodeSetPK,",
        "  Codeset.NonDiminish, Codeset.QuantityOnHand, Codeset.InvPar, Codeset.PrefVendPK, Codeset.Barcode,",
        "  Codeset.UnitOfMeasure, Codeset.ItemsPerUnit, Codeset.LastVendorPrice, Codeset.Manufacturer,",
        "  Codeset.MainRoomLocation, Codeset.NonRoutine, Codeset.Boxcode, Codeset.VendorItem, Codeset.SpecialOrder,",
        "  Codeset.Instrument, Codeset.Shelf, Codeset.Incidental, Codeset.HCPCS, Codeset.TaxRate,",
        "  Codeset.CPTEquivalent, Codeset.ICD9Equivalent, CodeType.ModSeparator,",
        "  (Select Count(*) From Admission Where Admission.PrincipalProcedurePK = Codeset.CodesetPK) As AdmissionCount",
        "From Codeset ",
        "Inner Join CodeType On Codeset.CodeTypePK=CodeType.CodeTypePK",
        "Left Join RevenueCode On Codeset.RevenueCodePK=RevenueCode.RevenueCodePK",
    };
}

std::unique_ptr<TCodeSet> ReadCodeset(TSQLQuery &q)
{
    auto c = std::make_unique<TCodeSet>();
    auto text = [&](int i) { return q.Fields(i).AsString(); };
    auto integer = [&](int i) { return q.Fields(i).AsInteger(); };
    c->SetCodeTypePK(integer(0));
    c->SetCodeID(text(1));
    c->SetShortDesc(text(2));
    c->SetLongDesc(text(3));
    c->SetProcedureTypePK(integer(4));
    c->SetMod1(text(5));
    c->SetMod2(text(6));
    c->SetMod3(text(7));
    c->SetMod4(text(8));
    c->SetBillingCode(text(9));
    c->SetTaxable(text(10) == "T");
    c->SetRevenueCode(text(11));
    c->SetMeasurementCode(text(12));
    c->SetChargeCode(text(13));
    c->SetPIDQual(text(14));
    c->SetIIDQual(text(15));
    c->SetCodeRequired(text(16));
    c->SetAWP(q.Fields(17).AsCurrency());
    c->SetXW(text(18));
    c->SetExportRate(text(19));
    c->SetCombineRate(text(20));
    c->SetUB92Desc(text(21));
    c->SetICD9Proc(text(22));
    c->SetClaimCharge(text(23) == "T");
    c->SetRevenueCodePK(integer(24));
    c->SetCodeSetPK(integer(25));
    c->SetNonDiminish(text(26));
    c->SetQuantityOnHand(integer(27));
    c->SetInvPar(integer(28));
    c->SetPrefVendPK(integer(29));
    c->SetBarcode(text(30));
    c->SetUnitOfMeasure(text(31));
    c->SetItemsPerUnit(integer(32));
    c->SetLastVendorPrice(q.Fields(33).AsCurrency());
    c->SetManufacturer(text(34));
    c->SetMainRoomLocation(text(35));
    c->SetNonRoutine(integer(36));
    c->SetBoxcode(text(37));
    c->SetVendorItem(integer(38));
    c->SetSpecialOrder(integer(39));
    c->SetInstrument(integer(40) != 0);
    c->SetShelf(text(41));
    c->SetIncidental(text(42));
    c->SetHCPCS(text(43));
    c->SetTaxRate(q.Fields(44).AsFloat());
    c->SetCPTEquivalent(text(45));
    c->SetICD9Equivalent(text(46));
    c->SetAdmissionCount(integer(48));
    c->SetHasLinks(c->AdmissionCount() > 0);
    return c;
}

std::unique_ptr<TCodesetList> Load(const QStringList &ALines, const TParamValues &AParams, bool ALog = false)
{
    const QStringList sql = SelectText() + ALines;
    if (ALog) TFileLogger::Info(sql.join('\n'));
    return LoadList<TCodesetList>(sql, AParams, &ReadCodeset);
}

std::unique_ptr<TCodesetList> LoadType(int ACodeType, const QStringList &AMore = {})
{
    return Load(QStringList{"Where CodeType.CodeTypePK = :CodeType"} + AMore, {{"CodeType", ACodeType}});
}

// The codes of a type linked in ICD10Link to the given older code.
std::unique_ptr<TCodesetList> LoadLinked(int ACodeType, int ACodesetPK)
{
    return Load({"Inner Join ICD10Link On ICD10Link.ICD10PK = Codeset.CodesetPK",
                 "Where CodeType.CodeTypePK = :CodeType And ICD10Link.CPTPK = :PK"},
                {{"CodeType", ACodeType}, {"PK", ACodesetPK}}, true);
}

} // namespace

std::unique_ptr<TCodeSet> TCodesetList::GetSingleCode(int ACodeSetPK)
{
    return LoadSingle<TCodeSet>(SelectText() << "Where Codeset.CodesetPK = :PK", {{"PK", ACodeSetPK}}, &ReadCodeset);
}

std::unique_ptr<TCodesetList> TCodesetList::GetAllCodesForID(const QString &ACodeID)
{
    return Load({"Where Trim(Codeset.CodeID) = :CodeID"}, {{"CodeID", ACodeID}});
}

std::unique_ptr<TCodesetList> TCodesetList::GetAllCPT(bool AWithICD9Proc)
{
    return LoadType(ctCPT, AWithICD9Proc ? QStringList{"And Codeset.ICD9Proc Is Not Null"} : QStringList{});
}

std::unique_ptr<TCodesetList> TCodesetList::GetAllICD9() { return LoadType(ctICD9); }
std::unique_ptr<TCodesetList> TCodesetList::GetAllICD10Diagnostic() { return LoadType(ctICD10); }
std::unique_ptr<TCodesetList> TCodesetList::GetAllICD10PCS() { return LoadType(ctICD10PCS); }

std::unique_ptr<TCodesetList> TCodesetList::GetAllICD10PCSFromICD9Proc(const QString &AICD9Proc)
{
    return Load({"Where CodeType.CodeTypePK = :CodeType And Codeset.ICD9Proc = :ICD9Proc"},
                {{"CodeType", int(ctICD10PCS)}, {"ICD9Proc", AICD9Proc.trimmed()}}, true);
}

std::unique_ptr<TCodesetList> TCodesetList::GetAllICD10PCSFromCPT(int ACodesetPK)
{
    return LoadLinked(ctICD10PCS, ACodesetPK);
}

std::unique_ptr<TCodesetList> TCodesetList::GetAllICD10DiagnosticFromICD9(int ACodesetPK)
{
    return LoadLinked(ctICD10, ACodesetPK);
}
