#include "TfmNonClaimItemDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>

namespace {

void BackToEdit(TClientDataSet &ds)
{
    if (ds.Active() && !ds.IsEmpty() && ds.State() == dsBrowse) ds.Edit();
}

} // namespace

TfmNonClaimItemDetail::TfmNonClaimItemDetail(QWidget *AOwner, int ARecordPK, int AItemPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FItemPK(AItemPK)
{
    setWindowTitle("Item Detail");
    gbDetail->setTitle("Non Claim Item");
    cdsRecord->SetCommandText("SELECT CODESETPK, CODEID, SHORTDESC, LONGDESC, MEASUREMENTCODE, CODETYPEPK, TAXABLE, "
                              "CLAIMCHARGE FROM CODESET WHERE CODESETPK=:PK");
    cdsRecord->SetUpdateTableName("CODESET");
    cdsRecord->SetKeyFields("CODESETPK");
    cdsItem = new TClientDataSet(MainConnection, this);
    cdsItem->SetCommandText("SELECT * FROM ITEM WHERE ITEMPK=:PK");
    cdsItem->SetUpdateTableName("ITEM");
    cdsItem->SetKeyFields("ITEMPK");

    auto *form = new QFormLayout(gbDetail);
    edCODEID = AddFieldEdit(form, "Code", cdsRecord, "CODEID", true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    edSHORTDESC = AddFieldEdit(form, "Description", cdsRecord, "SHORTDESC", true);
    edBASEFEE = AddFieldEdit(form, "Unit Price", cdsItem, "BASEFEE", true);
    gbDetail->setMinimumWidth(420);
    if (AReadOnly) ShowReadOnly(this);

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] {
        cdsRecord->FieldByName("TAXABLE").SetAsString("F");
        cdsRecord->FieldByName("CLAIMCHARGE").SetAsString("F");
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(8);
        cdsRecord->FieldByName("MEASUREMENTCODE").SetAsString("UN");
    });
    OpenRecordForEdit(*cdsItem, AItemPK, {});
    // The price shows as money.
    cdsItem->FieldByName("BASEFEE").DisplayFormat = "0.00";
}

int TfmNonClaimItemDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"CODEID", "You must enter a Code."}, {"SHORTDESC", "You must enter a Description."}})
        || !CheckRequiredFields(*cdsItem, {{"BASEFEE", "You must enter a Unit Price."}}))
        return -1;
    TField &key = cdsRecord->FieldByName("CODESETPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextCodesetPK());   // drawn before the transaction
    const int codeSetPK = key.AsInteger();
    if (cdsItem->FieldByName("CODESETPK").AsInteger() != codeSetPK) cdsItem->FieldByName("CODESETPK").SetAsInteger(codeSetPK);
    cdsRecord->CheckBrowseMode();
    cdsItem->CheckBrowseMode();
    if (cdsRecord->ChangeCount() + cdsItem->ChangeCount() > 0
        && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo, this) != mrYes) {
        BackToEdit(*cdsRecord);
        BackToEdit(*cdsItem);
        return 0;
    }
    // The code and its price land together or not at all.
    QString error;
    {
        TDBTransaction transaction(*MainConnection);
        if (cdsRecord->ApplyUpdates(0) != 0) error = cdsRecord->ApplyErrors().front().Message;
        else if (cdsItem->ApplyUpdates(0) != 0) error = cdsItem->ApplyErrors().front().Message;
        if (error.isEmpty()) transaction.Commit();
    }
    if (!error.isEmpty()) {
        MessageDlg(error, mtError, mbOK, this);
        BackToEdit(*cdsRecord);
        BackToEdit(*cdsItem);
        return 0;
    }
    FItemPK = cdsItem->FieldByName("ITEMPK").AsInteger();
    return codeSetPK;
}

void TfmNonClaimItemDetail::done(int AResult)
{
    // One question for both rows: the code row's when it changed, else the price row's.
    if (AResult != mrOk) {
        const auto pending = [](const TClientDataSet &ds) { return ds.Active() && (ds.Modified() || ds.ChangeCount() > 0); };
        if (pending(*cdsRecord)) {
            if (KeepOpenForChanges(*cdsRecord)) return;
            cdsItem->Cancel();
            cdsItem->CancelUpdates();
        } else if (pending(*cdsItem) && KeepOpenForChanges(*cdsItem)) {
            return;
        }
    }
    TfmSingleRecordEdit::done(AResult);
}
