/*
 * Lists the caregiver types in a grid and maintains them through the detail window. The grid reads
 * from FSource, which owns the list of types; after a change RebuildGrid replaces the whole source
 * instead of patching rows. Edit and Delete find their type through the key in the hidden first
 * column, and every change first passes CheckAccess with the level given to the constructor.
 */
#include "TfmCaregiverTypeLookUp.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TCaregiverType.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TfmCaregiverTypeDetail.h"

#include <QGroupBox>
#include <QPushButton>

TfmCaregiverTypeLookUp::TfmCaregiverTypeLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity), FSecurity(ASecurity)
{
    setWindowTitle("Caregiver Types");
    gbGrid->setTitle("Records");
    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
    RebuildGrid();
    // Restored once, after the first fill; later rebuilds carry the current sort over themselves.
    RestoreGridSort(tvData, "CaregiverTypeLookUp");
}

TfmCaregiverTypeLookUp::~TfmCaregiverTypeLookUp()
{
    SaveGridSort(tvData, "CaregiverTypeLookUp");
    // FSource is destroyed right after this body, while the grid lives on until the base class
    // goes, so the grid must let go of it first.
    tvData->SetSourceModel(nullptr);
}

void TfmCaregiverTypeLookUp::RebuildGrid()
{
    TBusyCursor busy;
    const auto sort = tvData->SortColumns();
    tvData->setUpdatesEnabled(false);
    auto source = std::make_unique<TSource>(TCaregiverTypeList::GetAll(), QStringList{"Key", "Code", "Description"},
                                            [](const TCaregiverType &t, int column) -> QVariant {
                                                switch (column) {
                                                case 0: return t.CaregiverTypePK();
                                                case 1: return t.Code();
                                                default: return t.Descript();
                                                }
                                            });
    // The grid switches to the new source before the assignment below destroys the old one; the
    // other way round it would point at a freed model.
    tvData->SetSourceModel(source.get());
    FSource = std::move(source);
    // The key column stays in the model for FocusedKey and is hidden again for each new source.
    tvData->setColumnHidden(0, true);
    tvData->SetSortColumns(sort);
    tvData->setUpdatesEnabled(true);
}

int TfmCaregiverTypeLookUp::FocusedKey() const
{
    const int record = tvData->FocusedRecord();
    return record < 0 ? -1 : tvData->Value(record, 0).toInt();
}

int TfmCaregiverTypeLookUp::GetSelectedPK()
{
    const int key = FocusedKey();
    if (key < 0) MessageDlg(MustSelectRecordText, mtError, mbOK, this);
    return key;
}

void TfmCaregiverTypeLookUp::btnNewClick()
{
    if (!CheckAccess(FSecurity, anEdit, this)) return;
    // Key 0 has no row, so the detail window starts a new type.
    TfmCaregiverTypeDetail dlg(this, 0);
    if (ShowModal(dlg) == mrOk) RebuildGrid();
}

void TfmCaregiverTypeLookUp::btnEditClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !CheckAccess(FSecurity, anEdit, this)) return;
    TfmCaregiverTypeDetail dlg(this, key);
    if (ShowModal(dlg) == mrOk) RebuildGrid();
}

void TfmCaregiverTypeLookUp::btnDeleteClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !CheckAccess(FSecurity, anEdit, this)) return;
    if (MessageDlg("Are you sure you want to delete this record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    // Extract takes the type out of the list under the grid and hands over its ownership, so the
    // list no longer matches the grid and is rebuilt on both paths. A null result skips the
    // delete.
    std::unique_ptr<TCaregiverType> gone = FSource->List().Extract(key);
    // The grid shows the table again whether or not the database let the type go.
    try {
        if (gone) gone->Delete();
    } catch (...) {
        RebuildGrid();
        // Passed on after the rebuild, so the click's RunGuarded still gets the error.
        throw;
    }
    RebuildGrid();
}
