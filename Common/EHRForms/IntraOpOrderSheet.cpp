#include "IntraOpOrderSheet.h"

#include "OrderSheetTemplate.h"

TValue SignatureTime(const QString &AName, TDateTime ATime, TDateTime ANow)
{
    if (AName.trimmed().isEmpty()) return NullValue(ftDateTime);
    const TDateTime at = ATime >= 2 ? ATime : ANow;
    return DateTimeValue(MSecsToDateTime(DateTimeToMSecs(at) / 1000 * 1000));
}

const TChartTable &TIntraOpOrderSheetItem::ChartTable()
{
    static const TChartTable t{"IntraOpOrderSheetItem", "Intra Op Order Sheet Item",
                               "PatientData_UpdateIntraOpOrderSheetItem", "@NextIntraOpOrderSheetItemPK"};
    return t;
}

const TDataColumns<TIntraOpOrderSheetItem> &TIntraOpOrderSheetItem::Columns()
{
    using T = TIntraOpOrderSheetItem;
    static const TDataColumns<T> c = {CHART_KEY_OR_NULL(T, IntraOpOrderSheetItemPK), CHART_VERSION(T),
                                      CHART_INT(T, IntraOpOrderSheetPK),
                                      CHART_BIT(T, Selected), CHART_TEXT(T, DescriptionText, 150),
                                      CHART_BIT(T, HasUnits), CHART_TEXT(T, UnitValue, 10),
                                      CHART_TEXT(T, UnitDescript, UnitNameWidth)};
    return c;
}

void TIntraOpOrderSheetItem::Save() { FIntraOpOrderSheetItemPK = SaveChartRecord(*this); }

TTableValue TIntraOpOrderSheetItemList::GetParamTable() const
{
    return ChartListTable(*this, "IntraOpOrderSheetItemTable_Type");
}

void TIntraOpOrderSheetItemList::Save() const
{
    SaveChartList("PatientData_IntraOpOrderSheetItem_Upsert", "@Items", GetParamTable());
}

const TChartTable &TIntraOpOrderSheet::ChartTable()
{
    static const TChartTable t{"IntraOpOrderSheet", "Intra Op Order Sheet", "PatientData_UpdateIntraOpOrderSheet",
                               "@NextIntraOpOrderSheetPK"};
    return t;
}

const TDataColumns<TIntraOpOrderSheet> &TIntraOpOrderSheet::Columns()
{
    using T = TIntraOpOrderSheet;
    static const TDataColumns<T> c = {
        CHART_INT(T, IntraOpOrderSheetPK),     CHART_VERSION(T),
        CHART_INT(T, PatientPK),               CHART_INT(T, AdmissionPK),
        CHART_MEMO(T, OtherOrders),            CHART_TEXT(T, RNSignedBy, 50),   CHART_DATE(T, RNSigned),
        CHART_TEXT(T, PhysicianSignedBy, 50),  CHART_DATE(T, PhysicianSigned),  CHART_TEXT(T, PharmicistSignedBy, 50),
        CHART_DATE(T, PharmicistSigned)};
    return c;
}

void TIntraOpOrderSheet::AddSheetParams(TProcedureCall &ACall) const
{
    const TDateTime now = Now();
    const auto name = [](const QString &n) { return n.trimmed().isEmpty() ? NullValue(ftString) : TValue(n); };
    ACall.Add("@IntraOpOrderSheetPK", FIntraOpOrderSheetPK)
        .Add("@RowVersion", ftInteger, KeyOrNull(FRowVersion))
        .Add("@PatientPK", FPatientPK)
        .Add("@AdmissionPK", FAdmissionPK)
        .Add("@OtherOrders", ftMemo, TValue(FOtherOrders))
        .Add("@RNSignedBy", name(FRNSignedBy), 50)
        .Add("@RNSigned", ftDateTime, SignatureTime(FRNSignedBy, FRNSigned, now))
        .Add("@PhysicianSignedBy", name(FPhysicianSignedBy), 50)
        .Add("@PhysicianSigned", ftDateTime, SignatureTime(FPhysicianSignedBy, FPhysicianSigned, now))
        .Add("@PharmicistSignedBy", name(FPharmicistSignedBy), 50)
        .Add("@PharmicistSigned", ftDateTime, SignatureTime(FPharmicistSignedBy, FPharmicistSigned, now));
}

void TIntraOpOrderSheet::Save()
{
    TProcedureCall call("PatientData_UpdateIntraOpOrderSheet", PatientDataDefinition);
    AddSheetParams(call);
    FIntraOpOrderSheetPK = call.Execute("@NextIntraOpOrderSheetPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

void TIntraOpOrderSheet::SaveAll()
{
    TProcedureCall call("PatientData_UpdateIntraOpOrderSheetWithItems", PatientDataDefinition);
    AddSheetParams(call);
    call.AddTable("@Items", Items.GetParamTable());
    FIntraOpOrderSheetPK = call.Execute("@NextIntraOpOrderSheetPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

namespace {
void AttachItems(TIntraOpOrderSheet &ASheet)
{
    ASheet.Items.Clear();
    if (auto items = TIntraOpOrderSheetItemList::GetIntraOpOrderSheetItems(ASheet.IntraOpOrderSheetPK()))
        for (int i = 0; i < items->Count(); ++i) ASheet.Items.Add(std::make_unique<TIntraOpOrderSheetItem>(*items->Get(i)));
}
} // namespace

std::unique_ptr<TIntraOpOrderSheetList> TIntraOpOrderSheetList::GetIntraOpOrderSheetsForAdmission(int AAdmissionPK)
{
    auto sheets = GetAllForAdmission(AAdmissionPK);
    if (sheets)
        for (int i = 0; i < sheets->Count(); ++i) AttachItems(*sheets->Get(i));
    return sheets;
}

std::unique_ptr<TIntraOpOrderSheet> TIntraOpOrderSheetList::GetSingleIntraOpOrderSheet(int AIntraOpOrderSheetPK)
{
    auto sheet = GetSingle(AIntraOpOrderSheetPK);
    if (sheet) AttachItems(*sheet);
    return sheet;
}
