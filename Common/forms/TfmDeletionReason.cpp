#include "TfmDeletionReason.h"

#include "TRadioGroup.h"

#include <QGroupBox>
#include <QVBoxLayout>

TfmDeletionReason::TfmDeletionReason(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Deletion Reason");
    gbModal->setFlat(true);
    rgReason = new TRadioGroup("Reason For Deleting", {"Correction", "Removal"}, gbModal);
    rgReason->SetItemIndex(0);
    rgReason->setMinimumWidth(240);
    (new QVBoxLayout(gbModal))->addWidget(rgReason);
}

bool TfmDeletionReason::ValidateAndSave()
{
    FCorrection = rgReason->ItemIndex() == 0;
    FRemoval = rgReason->ItemIndex() == 1;
    return true;
}
