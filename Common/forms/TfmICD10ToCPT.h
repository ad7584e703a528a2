#pragma once
// "ICD10 To CPT": the CPT codes linked to one ICD-10-PCS code, with their fees; the grid's pop-up menu moves the
// fee of a linked CPT code onto the ICD-10 code ("Migrate Fee To ICD10").
//
//   TfmICD10ToCPT dlg(nullptr, 0, false, rights.SetPricing, pcsKey);   // the user's pricing level
//   ShowModal(dlg);

#include "TICD10Link.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <QAbstractTableModel>
#include <memory>

class QAction;
class QMenu;

// The grid's rows: the links of one ICD-10 code, loaded at creation and by Refresh. Columns: 0 the link's key
// (hidden), 1 "Code", 2 "Description", 3 "Fee", 4 "Minute Charge"; the fees sort by their amounts.
class TGridDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TGridDataSource(int ACodesetPK, QObject *AParent = nullptr);

    const TICD10LinkList *CPTCodes() const { return FCPTCodes.get(); }
    void Refresh();
    // The value of a record in a column as the grid shows it; no value (invalid) for a missing fee.
    QVariant Value(int ARecord, int AColumn) const;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

private:
    int FCodesetPK;
    std::unique_ptr<TICD10LinkList> FCPTCodes;
};

class TfmICD10ToCPT : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    // ASecurity is the signed-in user's pricing level: migrating a fee needs 2.
    TfmICD10ToCPT(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity, int ACodesetPK);
    ~TfmICD10ToCPT() override;

    TGridDataSource *DataSource() const { return FDataSource; }

    // The focused record's link key; without one, tells "You must select a record." and gives -1.
    int GetSelectedPK() override;
    // Moves the focused link's fee onto the ICD-10 code; refused without the pricing level.
    void MigrateFee();

    QMenu *pmGrid;
    QAction *miMigrateFee;

private:
    void LoadGrid();

    int FSecurity;
    int FCodesetPK;
    TGridDataSource *FDataSource = nullptr;
};
