#pragma once
// Order sheet templates of the patient-data database: a template (code and description) and its lines (the
// order's text and, where the order takes an amount, the amount's unit). They belong to no admission; each is
// loaded in full or by its key and saved and deleted one record at a time.
//
//   auto all = TOrderSheetTemplateList::GetAll();                            // null when there is none
//   auto lines = TOrderSheetTemplateItemList::GetAllForTemplate(templatePK);  // null when it has none

#include "ChartRecordStore.h"

class TOrderSheetTemplate
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TOrderSheetTemplate> &Columns();
    // Insert (key 0 or less) or update; the record then carries the row's key.
    void Save() { FOrderSheetTemplatePK = SaveChartRecord(*this); }
    // Deletes the template and its lines.
    void Delete() const;

    DATA_PROPERTY(int, OrderSheetTemplatePK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(QString, Code);
    DATA_PROPERTY(QString, Descript);
};

class TOrderSheetTemplateList : public TChartRecordList<TOrderSheetTemplate, TOrderSheetTemplateList>
{
public:
    TOrderSheetTemplate *GetOrderSheetTemplate(int AIndex) const { return Get(AIndex); }
    // The first entry of the key, now the caller's; null (the list unchanged) when none.
    std::unique_ptr<TOrderSheetTemplate> Extract(int AOrderSheetTemplatePK);
    static std::unique_ptr<TOrderSheetTemplateList> GetAll();
    static std::unique_ptr<TOrderSheetTemplate> GetSingleOrderSheetTemplate(int AOrderSheetTemplatePK)
    {
        return GetSingle(AOrderSheetTemplatePK);
    }
};

class TOrderSheetTemplateItem
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TOrderSheetTemplateItem> &Columns();
    void Save() { FOrderSheetTemplateItemPK = SaveChartRecord(*this); }
    void Delete() const;

    DATA_PROPERTY(int, OrderSheetTemplateItemPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, OrderSheetTemplatePK);
    DATA_PROPERTY(QString, ItemText);
    DATA_PROPERTY(bool, HasAmount);
    DATA_PROPERTY(QString, AmountUnits);
};

class TOrderSheetTemplateItemList : public TChartRecordList<TOrderSheetTemplateItem, TOrderSheetTemplateItemList>
{
public:
    TOrderSheetTemplateItem *GetOrderSheetTemplateItem(int AIndex) const { return Get(AIndex); }
    std::unique_ptr<TOrderSheetTemplateItem> Extract(int AOrderSheetTemplateItemPK);
    static std::unique_ptr<TOrderSheetTemplateItemList> GetAllForTemplate(int AOrderSheetTemplatePK)
    {
        return LoadChartRecords<TOrderSheetTemplateItemList, TOrderSheetTemplateItem>("OrderSheetTemplatePK",
                                                                                      AOrderSheetTemplatePK);
    }
    static std::unique_ptr<TOrderSheetTemplateItem> GetSingleOrderSheetTemplateItem(int AOrderSheetTemplateItemPK)
    {
        return GetSingle(AOrderSheetTemplateItemPK);
    }
};

// The width of a unit's name wherever it is kept.
constexpr int UnitNameWidth = 10;
