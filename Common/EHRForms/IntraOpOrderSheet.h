#pragma once
// The intra-operative order sheet of an admission (patient-data database): its lines, each an order ticked or not
// with an amount where the order takes one, the other orders in free text and three signature slots. A sheet is
// written whole (row and lines in one call) and read back with the keys its lines got.
//
//   auto sheets = TIntraOpOrderSheetList::GetIntraOpOrderSheetsForAdmission(admissionPK);   // null: none yet
//   sheet.SaveAll();

#include "ChartRecordStore.h"

class TIntraOpOrderSheetItem
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TIntraOpOrderSheetItem> &Columns();
    // Writes the line alone; the line then carries its key.
    void Save();

    DATA_PROPERTY(int, IntraOpOrderSheetItemPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, IntraOpOrderSheetPK);
    DATA_PROPERTY(bool, Selected);
    DATA_PROPERTY(QString, DescriptionText);
    DATA_PROPERTY(bool, HasUnits);
    DATA_PROPERTY(QString, UnitValue);
    DATA_PROPERTY(QString, UnitDescript);
};

class TIntraOpOrderSheetItemList : public TChartRecordList<TIntraOpOrderSheetItem, TIntraOpOrderSheetItemList>
{
public:
    TIntraOpOrderSheetItem *GetIntraOpOrderSheetItem(int AIndex) const { return Get(AIndex); }
    // Every line in one call; an empty list calls nothing.
    void Save() const;
    static std::unique_ptr<TIntraOpOrderSheetItemList> GetIntraOpOrderSheetItems(int AIntraOpOrderSheetPK)
    {
        return LoadChartRecords<TIntraOpOrderSheetItemList, TIntraOpOrderSheetItem>("IntraOpOrderSheetPK",
                                                                                    AIntraOpOrderSheetPK);
    }
    // The lines as the procedures' table-valued parameter (a line not stored yet goes with a NULL key).
    TTableValue GetParamTable() const;
};

class TIntraOpOrderSheet
{
public:
    TIntraOpOrderSheet() = default;
    TIntraOpOrderSheet(const TIntraOpOrderSheet &ASource) = default;
    static const TChartTable &ChartTable();
    static const TDataColumns<TIntraOpOrderSheet> &Columns();
    // The sheet row alone.
    void Save();
    // The row and all lines in one call; the sheet then carries its key. The lines in memory keep theirs: read
    // the sheet again to have the lines' keys.
    void SaveAll();
    TIntraOpOrderSheetItemList Items;   // the sheet's lines, owned by the sheet

    DATA_PROPERTY(int, IntraOpOrderSheetPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(int, AdmissionPK);
    DATA_PROPERTY(QString, OtherOrders);
    DATA_PROPERTY(QString, RNSignedBy);
    DATA_PROPERTY(TDateTime, RNSigned, UnsetDate);
    DATA_PROPERTY(QString, PhysicianSignedBy);
    DATA_PROPERTY(TDateTime, PhysicianSigned, UnsetDate);
    DATA_PROPERTY(QString, PharmicistSignedBy);
    DATA_PROPERTY(TDateTime, PharmicistSigned, UnsetDate);

private:
    void AddSheetParams(TProcedureCall &ACall) const;
};

class TIntraOpOrderSheetList : public TChartRecordList<TIntraOpOrderSheet, TIntraOpOrderSheetList>
{
public:
    TIntraOpOrderSheet *GetIntraOpOrderSheet(int AIndex) const { return Get(AIndex); }
    // Every sheet of the admission with its lines; null when it has none.
    static std::unique_ptr<TIntraOpOrderSheetList> GetIntraOpOrderSheetsForAdmission(int AAdmissionPK);
    static std::unique_ptr<TIntraOpOrderSheet> GetSingleIntraOpOrderSheet(int AIntraOpOrderSheetPK);
};

// The signing rule: a blank name sends NULL for name and time; otherwise the name and the record's time (the
// clock's when the record has none), without milliseconds.
TValue SignatureTime(const QString &AName, TDateTime ATime, TDateTime ANow);
