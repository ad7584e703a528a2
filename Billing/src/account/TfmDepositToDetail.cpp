#include "TfmDepositToDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmDepositToDetail::TfmDepositToDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Deposit To Detail");
    gbDetail->setTitle("Detail");
    ebCode = new TDBEdit(gbDetail);
    ebCode->setObjectName("ebCode");
    ebDescript = new TDBEdit(gbDetail);
    ebDescript->setObjectName("ebDescript");
    ebDescript->setMinimumWidth(300);
    auto *form = new QFormLayout(gbDetail);
    form->addRow(new QLabel("Code", gbDetail), ebCode);
    form->addRow(new QLabel("Description", gbDetail), ebDescript);

    cdsRecord->SetCommandText("SELECT DEPOSITTOPK, CODE, DESCRIPT FROM DEPOSITTO WHERE DEPOSITTOPK=:PK");
    cdsRecord->SetUpdateTableName("DEPOSITTO");
    cdsRecord->ParamByName("PK").SetAsInteger(ARecordPK);
    cdsRecord->Open();
    ebCode->Bind(cdsRecord, "CODE");
    ebDescript->Bind(cdsRecord, "DESCRIPT");
    if (cdsRecord->IsEmpty()) cdsRecord->Append();
    else if (!AReadOnly) cdsRecord->Edit();
}

int TfmDepositToDetail::SaveRecord()
{
    if (cdsRecord->FieldByName("CODE").AsString().isEmpty()) {
        MessageDlg("You Must Enter A Code", mtError, mbOK);
        return 0;
    }
    if (cdsRecord->FieldByName("DEPOSITTOPK").IsNull())
        cdsRecord->FieldByName("DEPOSITTOPK").SetAsInteger(TNextPK::GetNextDepositToPK());
    if (!ConfirmApplyUpdates(*cdsRecord)) return 0;
    return cdsRecord->FieldByName("DEPOSITTOPK").AsInteger();
}
