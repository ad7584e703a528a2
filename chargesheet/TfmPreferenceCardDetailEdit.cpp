#include "TfmPreferenceCardDetailEdit.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TNextPK.h"
#include "TfmInventorySearchAdvanced.h"
#include "TfmInventorySearchBasic.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfmPreferenceCardDetailEdit::TfmPreferenceCardDetailEdit(QWidget *AOwner, int ARecordPK, int APreferenceCardPK,
                                                         const QString &ADetailType, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FPreferenceCardPK(APreferenceCardPK), FDetailType(ADetailType)
{
    setWindowTitle("Preference Card Detail Edit");
    gbDetail->setTitle(ADetailType);
    cdsRecord->SetCommandText("SELECT PreferenceCardDetailPK, PreferenceCardPK, DetailType, CodesetPK, Qty, Comment "
                              "FROM PreferenceCardDetail WHERE PreferenceCardDetailPK=:PK");
    cdsRecord->SetUpdateTableName("PreferenceCardDetail");
    cdsRecord->SetKeyFields("PreferenceCardDetailPK");
    auto *form = new QFormLayout(gbDetail);
    ebItem = new TButtonEdit(gbDetail);
    ebItem->setObjectName("ebItem");
    ebItem->Edit()->setReadOnly(true);
    ebItem->setMinimumWidth(360);
    form->addRow(EntryCaption("Item", true), ebItem);
    edQty = AddFieldEdit(form, "Qty", cdsRecord, "Qty", true);
    edComment = AddFieldEdit(form, "Comment", cdsRecord, "Comment");
    ebItem->Button()->setEnabled(!AReadOnly);
    connect(ebItem, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebItemButtonClick(); }); });

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] {
        cdsRecord->FieldByName("PreferenceCardPK").SetAsInteger(FPreferenceCardPK);
        cdsRecord->FieldByName("DetailType").SetAsString(FDetailType);
    });
    if (!cdsRecord->FieldByName("CodesetPK").IsNull()) ChooseItem(cdsRecord->FieldByName("CodesetPK").AsInteger());
    if (AReadOnly) ShowReadOnly(this);
}

bool TfmPreferenceCardDetailEdit::StockItemType(const QString &ADetailType)
{
    return ADetailType == "Supplies" || ADetailType == "Gloves" || ADetailType == "Sutures";
}

void TfmPreferenceCardDetailEdit::btnebItemButtonClick()
{
    int chosen = -1;
    if (StockItemType(FDetailType)) {
        TfmInventorySearchBasic search(this, stInventory);
        if (ShowModal(search) == mrOk) chosen = search.CodesetPK();
    } else {
        TfmInventorySearchAdvanced search(this, stNonConsumable);
        if (ShowModal(search) == mrOk) chosen = search.CodesetPK();
    }
    if (chosen > 0) ChooseItem(chosen);
}

void TfmPreferenceCardDetailEdit::ChooseItem(int ACodeSetPK)
{
    TField &item = cdsRecord->FieldByName("CodesetPK");
    if (item.IsNull() || item.AsInteger() != ACodeSetPK) {
        if (cdsRecord->State() != dsEdit && cdsRecord->State() != dsInsert) cdsRecord->Edit();
        item.SetAsInteger(ACodeSetPK);
    }
    ebItem->SetText(cdsRecord->Connection()->ExecScalar("SELECT SHORTDESC FROM CODESET WHERE CODESETPK=:PK", {{"PK", ACodeSetPK}}).toString());
}

int TfmPreferenceCardDetailEdit::SaveRecord()
{
    if (cdsRecord->FieldByName("CodesetPK").IsNull()) {
        MessageDlg("You must select an Item.", mtError, mbOK, this);
        return 0;
    }
    if (cdsRecord->FieldByName("Qty").IsNull()) {
        MessageDlg("You must anter a Qty.", mtError, mbOK, this);
        return 0;
    }
    return ApplyRecordWithNewKey(*cdsRecord, "PreferenceCardDetailPK", &TNextPK::GetNextPreferenceCardDetailPK);
}
