#include "TfmModalDetail.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"

#include <QGroupBox>

TfmModalDetail::TfmModalDetail(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    gbModal->setTitle("Detail");
    cdsRecord = new TClientDataSet(MainConnection, this);
}

void TfmModalDetail::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    TfmBaseModalForm::done(AResult);
}
