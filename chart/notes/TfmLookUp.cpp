#include "TfmLookUp.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Preferences.h"
#include "TRadioGroup.h"

#include <QPushButton>

TfmLookUp::TfmLookUp(QWidget *AOwner, int FormMode, bool AllowEdits)
    : TfmSingleTableLookup(AOwner, FormMode), FAllowEdits(AllowEdits)
{
    // Without edits the keys of New, Edit and Delete find their buttons hidden and do nothing.
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) {
        b->setVisible(AllowEdits);
        b->setEnabled(AllowEdits);
    }
    for (QAction *a : {ppmiNew, ppmiEdit, miDelete}) a->setVisible(AllowEdits);
}

TfmLookUpCodeDescript::~TfmLookUpCodeDescript()
{
    if (!FRegistryKey.isEmpty()) WriteIntegerSetting(FRegistryKey, "OrderBy", rgSearch->ItemIndex());
}

void TfmLookUpCodeDescript::ApplyStoredOrder()
{
    bool ok = false;
    const int order = ReadSetting(FRegistryKey, "OrderBy").toInt(&ok);
    rgSearch->SetItemIndex(ok && order == 1 ? 1 : 0);
    rgSearchClick();
}

void TfmLookUpCodeDescript::DeleteRecord()
{
    if (!FAllowEdits || cdsLookUp->IsEmpty()) return;
    ConfirmDeleteRecord(*cdsLookUp);
}
