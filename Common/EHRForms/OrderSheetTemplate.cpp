#include "OrderSheetTemplate.h"

const TChartTable &TOrderSheetTemplate::ChartTable()
{
    static const TChartTable t{"OrderSheetTemplate", "Order Sheet Template", "PatientData_UpdateOrderSheetTemplate",
                               "@NextOrderSheetTemplatePK"};
    return t;
}

const TDataColumns<TOrderSheetTemplate> &TOrderSheetTemplate::Columns()
{
    using T = TOrderSheetTemplate;
    static const TDataColumns<T> c = {CHART_KEY_OR_NULL(T, OrderSheetTemplatePK), CHART_VERSION(T), CHART_TEXT(T, Code, 10),
                                      CHART_TEXT(T, Descript, 50)};
    return c;
}

void TOrderSheetTemplate::Delete() const
{
    TProcedureCall("PatientData_DeleteOrderSheetTemplate", PatientDataDefinition)
        .Add("@OrderSheetTemplatePK", KeyOrNull(FOrderSheetTemplatePK))
        .Execute();
}

std::unique_ptr<TOrderSheetTemplate> TOrderSheetTemplateList::Extract(int AOrderSheetTemplatePK)
{
    return ExtractFirst([&](const TOrderSheetTemplate &t) { return t.OrderSheetTemplatePK() == AOrderSheetTemplatePK; });
}

std::unique_ptr<TOrderSheetTemplateList> TOrderSheetTemplateList::GetAll()
{
    return LoadList<TOrderSheetTemplateList, TOrderSheetTemplate>(
        SelectColumns("OrderSheetTemplate", TOrderSheetTemplate::Columns()), {}, &ReadObject<TOrderSheetTemplate>,
        PatientDataDefinition);
}

const TChartTable &TOrderSheetTemplateItem::ChartTable()
{
    static const TChartTable t{"OrderSheetTemplateItem", "Order Sheet Template Item",
                               "PatientData_UpdateOrderSheetTemplateItem", "@NextOrderSheetTemplateItemPK"};
    return t;
}

const TDataColumns<TOrderSheetTemplateItem> &TOrderSheetTemplateItem::Columns()
{
    using T = TOrderSheetTemplateItem;
    static const TDataColumns<T> c = {CHART_KEY_OR_NULL(T, OrderSheetTemplateItemPK), CHART_VERSION(T),
                                      CHART_INT(T, OrderSheetTemplatePK),
                                      CHART_TEXT(T, ItemText, 150), CHART_BIT(T, HasAmount),
                                      CHART_TEXT(T, AmountUnits, UnitNameWidth)};
    return c;
}

void TOrderSheetTemplateItem::Delete() const
{
    TProcedureCall("PatientData_DeleteOrderSheetTemplateItem", PatientDataDefinition)
        .Add("@OrderSheetTemplateItemPK", KeyOrNull(FOrderSheetTemplateItemPK))
        .Execute();
}

std::unique_ptr<TOrderSheetTemplateItem> TOrderSheetTemplateItemList::Extract(int AOrderSheetTemplateItemPK)
{
    return ExtractFirst(
        [&](const TOrderSheetTemplateItem &t) { return t.OrderSheetTemplateItemPK() == AOrderSheetTemplateItemPK; });
}
