#include "TfmDepositTo.h"

#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmDepositToDetail.h"

#include <QPushButton>

namespace {
const char *const OrderSection = "DepositTo";
const char *const OrderKey = "OrderBy";
} // namespace

TfmDepositTo::TfmDepositTo(QWidget *AOwner, int /*AFormMode: always chosen from*/)
    : TfmSingleTableLookup(AOwner, 0)
{
    setWindowTitle("Deposit To");
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    cdsLookUp->SetCommandText("SELECT DEPOSITTOPK, CODE, DESCRIPT FROM DEPOSITTO");
    cdsLookUp->SetUpdateTableName("DEPOSITTO");
    cdsLookUp->AddField("CODE", ftString, 10).DisplayLabel = "Code";
    cdsLookUp->AddField("DESCRIPT", ftString, 50).DisplayLabel = "Description";
    cdsLookUp->AddField("DEPOSITTOPK", ftInteger).Visible = false;
    cdsLookUp->Open();
    connect(btnOK, &QPushButton::clicked, this, &TfmDepositTo::btnOKClick);

    const int order = ReadIntegerSetting(OrderSection, OrderKey);
    rgSearch->SetItemIndex(order == 1 ? 1 : 0);
    rgSearchClick();
}

TfmDepositTo::~TfmDepositTo() { WriteIntegerSetting(OrderSection, OrderKey, rgSearch->ItemIndex()); }

void TfmDepositTo::btnOKClick()
{
    if (cdsLookUp->IsEmpty()) {
        MessageDlg("You must select a Deposit To option.", mtError, mbOK);
        return;
    }
    FDepositToPK = cdsLookUp->FieldByName("DEPOSITTOPK").AsInteger();
    done(mrOk);
}

void TfmDepositTo::NewRecord()
{
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return;
    TfmDepositToDetail detail(this, -1, false);
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmDepositTo::EditRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    TfmDepositToDetail detail(this, cdsLookUp->FieldByName("DEPOSITTOPK").AsInteger(), !CanEdit(UserRights().DBMaintain));
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmDepositTo::DeleteRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return;
    ConfirmDeleteRecord(*cdsLookUp);
}
