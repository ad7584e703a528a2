#include "TCodeSet.h"

#include "CommonRoutines.h"
#include "TFileLogger.h"


TCodeSet::TCodeSet(const TCodeSet &ACodeset)
{
    *this = ACodeset;
    SetTaxable(ACodeset.Taxable());
    SetClaimCharge(ACodeset.ClaimCharge());
    SetInstrument(ACodeset.Instrument());
}

const TDataColumns<TCodeSet> &TCodeSet::Columns()
{
    using C = TCodeSet;
    // The single save sends Taxable and ClaimCharge as held; the bulk save (below) their "T"/"F" forms.
    static const TDataColumns<C> columns = {
        {"CodeTypePK", ftInteger, &C::FCodeTypePK},
        {"CodeID", ftString, &C::FCodeID, TSendRule::Value, 15},
        {"ShortDesc", ftString, &C::FShortDesc, TSendRule::Value, 60},
        {"LongDesc", ftString, &C::FLongDesc, TSendRule::TrimmedOrNull, 200},
        {"ProcedureTypePK", ftInteger, &C::FProcedureTypePK, TSendRule::KeyOrNull},
        {"Mod1", ftString, &C::FMod1, TSendRule::TrimmedOrNull, 2},
        {"Mod2", ftString, &C::FMod2, TSendRule::TrimmedOrNull, 2},
        {"Mod3", ftString, &C::FMod3, TSendRule::TrimmedOrNull, 2},
        {"Mod4", ftString, &C::FMod4, TSendRule::TrimmedOrNull, 2},
        {"BillingCode", ftString, &C::FBillingCode, TSendRule::TrimmedOrNull, 15},
        {"Taxable", ftString, &C::FTaxable, TSendRule::Value, 1},
        {.Name = "RevenueCode", .Type = ftString, .Field = &C::FRevenueCode, .Rule = TSendRule::TextOrNull, .Width = 48,
         .Expression = "RevenueCode.Code"},
        {"MeasurementCode", ftString, &C::FMeasurementCode, TSendRule::TrimmedOrNull, 2},
        {"ChargeCode", ftString, &C::FChargeCode, TSendRule::TrimmedOrNull, 15},
        {"PIDQual", ftString, &C::FPIDQual, TSendRule::TrimmedOrNull, 2},
        {"IIDQual", ftString, &C::FIIDQual, TSendRule::TrimmedOrNull, 2},
        {"CodeRequired", ftString, &C::FCodeRequired, TSendRule::TrimmedOrNull, 1},
        {"AWP", ftCurrency, &C::FAWP, TSendRule::CentsOrNull},
        {"XW", ftString, &C::FXW, TSendRule::TrimmedOrNull, 1},
        {"ExportRate", ftString, &C::FExportRate, TSendRule::TrimmedOrNull, 1},
        {"CombineRate", ftString, &C::FCombineRate, TSendRule::TrimmedOrNull, 1},
        {"UB92Desc", ftString, &C::FUB92Desc, TSendRule::TrimmedOrNull, 30},
        {"ICD9Proc", ftString, &C::FICD9Proc, TSendRule::TrimmedOrNull, 10},
        {"ClaimCharge", ftString, &C::FClaimCharge, TSendRule::TrimmedOrNull, 1},
        {"RevenueCodePK", ftInteger, &C::FRevenueCodePK, TSendRule::KeyOrNull},
        {"CodeSetPK", ftInteger, &C::FCodeSetPK},
        {"RowVersion", ftInteger, &C::FRowVersion, TSendRule::KeyOrNull},
        {"NonDiminish", ftString, &C::FNonDiminish, TSendRule::TrimmedOrNull, 1},
        {"QuantityOnHand", ftInteger, &C::FQuantityOnHand, TSendRule::CountOrNull},
        {"InvPar", ftInteger, &C::FInvPar, TSendRule::CountOrNull},
        {"PrefVendPK", ftInteger, &C::FPrefVendPK, TSendRule::KeyOrNull},
        {"Barcode", ftString, &C::FBarcode, TSendRule::TrimmedOrNull, 256},
        {"UnitOfMeasure", ftString, &C::FUnitOfMeasure, TSendRule::TrimmedOrNull, 15},
        {"ItemsPerUnit", ftInteger, &C::FItemsPerUnit, TSendRule::KeyOrNull},
        {"LastVendorPrice", ftCurrency, &C::FLastVendorPrice, TSendRule::CentsOrNull},
        {"Manufacturer", ftString, &C::FManufacturer, TSendRule::TrimmedOrNull, 100},
        {"MainRoomLocation", ftString, &C::FMainRoomLocation, TSendRule::TrimmedOrNull, 100},
        {"NonRoutine", ftInteger, &C::FNonRoutine},
        {"Boxcode", ftString, &C::FBoxcode, TSendRule::TrimmedOrNull, 200},
        {"VendorItem", ftInteger, &C::FVendorItem},
        {"SpecialOrder", ftInteger, &C::FSpecialOrder},
        {"Instrument", ftInteger, &C::FInstrument},
        {"Shelf", ftString, &C::FShelf, TSendRule::TrimmedOrNull, 255},
        {"Incidental", ftString, &C::FIncidental, TSendRule::TrimmedOrNull, 1},
        {"HCPCS", ftString, &C::FHCPCS, TSendRule::TrimmedOrNull, 15},
        {"TaxRate", ftFloat, &C::FTaxRate, TSendRule::FloatOrNull},
        {"CPTEquivalent", ftMemo, &C::FCPTEquivalent, TSendRule::TrimmedOrNull},
        {"ICD9Equivalent", ftMemo, &C::FICD9Equivalent, TSendRule::TrimmedOrNull},
        // The admissions that name the code as their principal procedure.
        JoinedColumn("(Select Count(*) From Admission Where Admission.PrincipalProcedurePK = Codeset.CodesetPK)",
                     "AdmissionCount", &C::FAdmissionCount, ftInteger),
    };
    return columns;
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

void TCodeSet::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCodeset");
    AddColumnParams(call, *this, Columns());
    FCodeSetPK = call.Execute("@NextCodesetPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

void TCodeSet::Delete()
{
    TProcedureCall("dbo.Demographics_DeleteCodeset").Add("@CodesetPK", FCodeSetPK).Execute();
}

// ---- the list in memory

std::unique_ptr<TCodeSet> TCodesetList::Extract(int ACodesetPK)
{
    const auto item = ExtractFirst([&](const TCodeSet &c) { return c.CodeSetPK() == ACodesetPK; });
    return item ? std::make_unique<TCodeSet>(*item) : nullptr;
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

    const TDataColumns<TCodeSet> &columns = TCodeSet::Columns();
    QStringList names;
    for (const auto &c : columns)
        if (c.Rule != TSendRule::NotSent) names << c.Name;
    TTableValue table("CodesetTable_Type", names << "NewRecord");
    for (const auto &c : *this) {
        std::vector<TValue> row;
        for (const auto &column : columns) {
            if (column.Rule == TSendRule::NotSent) continue;
            // The table type takes the flags as "T"/"F" and the last vendor price as a double.
            if (column.Name == "Taxable") row.push_back(c->Taxable() ? "T" : "F");
            else if (column.Name == "ClaimCharge") row.push_back(c->ClaimCharge() ? "T" : "F");
            else if (column.Name == "LastVendorPrice")
                row.push_back(CentsOrNull(c->LastVendorPrice()).IsNull() ? NullValue(ftFloat)
                                                                         : TValue(c->LastVendorPrice().ToDouble()));
            else row.push_back(ColumnValue(*c, column));
        }
        row.push_back(c->NewRecord());
        table.AddRow(std::move(row));
    }
    TProcedureCall("dbo.Demographics_Codeset_Upsert").AddTable("@Codes", table).Execute();
    // The rows exist now: a second save of the same entries must update them, not insert them again, and checks
    // the version this save left (an entry saved by key without one read stays unchecked).
    for (const auto &c : *this) {
        if (c->NewRecord() || c->RowVersion() > 0) c->SetRowVersion(NextRowVersion(c->RowVersion()));
        c->SetNewRecord(false);
    }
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

QStringList SelectText()
{
    return SelectList("Codeset", TCodeSet::Columns()) << "From Codeset "
                                                        << "Inner Join CodeType On Codeset.CodeTypePK=CodeType.CodeTypePK"
                                                        << "Left Join RevenueCode On Codeset.RevenueCodePK=RevenueCode.RevenueCodePK";
}

// The stored flags in their Boolean forms.
std::unique_ptr<TCodeSet> ReadCodeset(TSQLQuery &q)
{
    auto c = ReadObject<TCodeSet>(q);
    c->SetTaxable(c->TaxableText() == "T");
    c->SetClaimCharge(c->ClaimChargeText() == "T");
    c->SetInstrument(c->InstrumentValue() != 0);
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
