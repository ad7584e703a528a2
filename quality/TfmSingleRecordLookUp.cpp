#include "TfmSingleRecordLookUp.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QLineEdit>
#include <QPushButton>

TfmSingleRecordLookUp::TfmSingleRecordLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity), FSecurity(ASecurity)
{
    setWindowFlags(FixedDialogFlags);
    cdsLookUp = new TClientDataSet(MainConnection, this);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(ebSearchString, &QLineEdit::textChanged, this, &TfmSingleRecordLookUp::SearchChanged);
    connect(gLookUp, &TDBGrid::SortChanged, this, &TfmSingleRecordLookUp::SortColumnChanged);
}

void TfmSingleRecordLookUp::Initialize()
{
    OpenData();
    gLookUp->SetDataSet(cdsLookUp);
    FLookUps.clear();
    for (int i = 0; i < gLookUp->ColumnCount(); ++i) FLookUps << QString();
    RestoreViewSettings();
    if (!cdsLookUp->IsEmpty()) cdsLookUp->First();
}

int TfmSingleRecordLookUp::FirstSortedColumn() const
{
    const QList<TGridSortColumn> sort = gLookUp->SortColumns();
    return sort.isEmpty() ? -1 : sort.first().Column;
}

int TfmSingleRecordLookUp::GetSelectedPK()
{
    if (!cdsLookUp->Active() || cdsLookUp->IsEmpty()) return 0;
    return cdsLookUp->Fields(0).AsInteger();
}

// The base's handler has already located the text; the column keeps it for later.
void TfmSingleRecordLookUp::SearchChanged()
{
    if (FColumChanging) return;
    const int column = FirstSortedColumn();
    if (column >= 0 && column < FLookUps.size()) FLookUps[column] = ebSearchString->text();
}

void TfmSingleRecordLookUp::SortColumnChanged()
{
    const int column = FirstSortedColumn();
    FColumChanging = true;
    ebSearchString->setText(column >= 0 && column < FLookUps.size() ? FLookUps[column] : QString());
    FColumChanging = false;
    if (cdsLookUp->Active() && !cdsLookUp->IsEmpty()) cdsLookUp->First();
    if (!ebSearchString->text().isEmpty()) gLookUp->IncrementalSearch(ebSearchString->text());
}

void TfmSingleRecordLookUp::btnNewClick()
{
    if (FSecurity < 2) return ShowPermissionDenied(this);
    NewRecord();
}

void TfmSingleRecordLookUp::btnEditClick()
{
    if (FSecurity <= 0) return ShowPermissionDenied(this);
    EditRecord();
}

void TfmSingleRecordLookUp::btnDeleteClick()
{
    if (FSecurity < 2) return ShowPermissionDenied(this);
    if (!cdsLookUp->Active() || cdsLookUp->IsEmpty()) return;
    if (ConfirmDeleteRecord(*cdsLookUp)) cdsLookUp->Refresh();
}
