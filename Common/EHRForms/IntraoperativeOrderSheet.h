#pragma once
// "Intraoperative Order Sheet": the intra-operative order sheet of the admission. An admission without a sheet
// starts one from an order sheet template the user picks; the user ticks orders, enters amounts, writes other
// orders and saves. Every save writes the whole sheet and reads it back, so its lines keep their keys.
//
//   if (QWidget *w = OpenIntraoperativeOrderSheet(admission)) ShowMDIChild(area, w, msMaximized);

#include "IntraOpOrderSheet.h"
#include "TfmBaseChartForm.h"

#include <QAbstractTableModel>

class QPlainTextEdit;
class QPushButton;
class TDBGrid;

// The grid's view of the sheet's lines: tick, amount (for lines that take one) and the rest shown.
class TIntraOpDataSource : public QAbstractTableModel
{
public:
    explicit TIntraOpDataSource(TIntraOpOrderSheetItemList &AItems) : FItems(AItems) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    enum { colPK, colSelected, colDescript, colUnits, colUnitDescript };

private:
    TIntraOpOrderSheetItemList &FItems;
};

class TfmIntraoperativeOrderSheet : public TfmBaseChartForm
{
    Q_OBJECT
public:
    // AOrderSheetTemplatePK: the template of a new sheet (the admission has none yet); ignored otherwise.
    TfmIntraoperativeOrderSheet(QWidget *AOwner, const TAdmission &AAdmission, std::unique_ptr<TIntraOpOrderSheet> ASheet);
    ~TfmIntraoperativeOrderSheet() override;

    TDBGrid *gOrderSheetItems;
    QPlainTextEdit *memOther;
    QPushButton *btnSave;
    TIntraOpDataSource *DataSource() const { return FSource.get(); }
    TIntraOpOrderSheet &OrderSheet() const { return *FOrderSheet; }

    void btnSaveClick();
    bool Modified() const { return FModified; }

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void BindGrid();
    bool FModified = false;
    std::unique_ptr<TIntraOpOrderSheet> FOrderSheet;
    std::unique_ptr<TIntraOpDataSource> FSource;
};

// The admission's first sheet; for an admission without one, a new sheet from the template the user picks.
// Null when the user picked none.
std::unique_ptr<TIntraOpOrderSheet> OpenOrderSheetFor(const TAdmission &AAdmission, int ASecurity);
// The window over OpenOrderSheetFor's sheet, with the signed-in user's template level; null when none was picked.
TfmIntraoperativeOrderSheet *OpenIntraoperativeOrderSheet(const TAdmission &AAdmission);
