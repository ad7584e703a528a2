#include "TfmNonClaimItems.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmNonClaimItemDetail.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

TfmNonClaimItems::TfmNonClaimItems(QWidget *AOwner, int AFormMode) : TfmSingleTableLookup(AOwner, AFormMode)
{
    setWindowTitle("Non Claim Items");
    cdsLookUp->SetCommandText("SELECT CODESET.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC, ITEM.ITEMPK FROM CODESET, ITEM "
                              "WHERE CODESET.CODESETPK=ITEM.CODESETPK AND CODETYPEPK=8");
    cdsLookUp->SetUpdateTableName("CODESET");
    cdsLookUp->SetKeyFields("CODESETPK");
    cdsLookUp->AddField("CODEID", ftString, 15).DisplayLabel = "Code";
    cdsLookUp->AddField("SHORTDESC", ftString, 60).DisplayLabel = "Description";
    cdsLookUp->AddField("CODESETPK", ftInteger).Visible = false;
    cdsLookUp->AddField("ITEMPK", ftInteger).Visible = false;
    cdsLookUp->Open();
    FCodeField = "CODEID";
    FDescriptField = "SHORTDESC";

    // "&Pricing" stands beside the edit buttons.
    btnPricing = DialogButton("&Pricing", this);
    btnPricing->setObjectName("btnPricing");
    if (QLayout *outer = layout()) {
        if (auto *row = qobject_cast<QHBoxLayout *>(outer->itemAt(outer->count() - 1)->layout()))
            row->insertWidget(row->indexOf(btnDelete) + 1, btnPricing);
    }
    connect(btnPricing, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPricingClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });

    bool ok = false;
    const int order = ReadSetting("NonClaimItems", "Order").trimmed().toInt(&ok);
    rgSearch->SetItemIndex(ok ? order : 0);
    rgSearchClick();
}

TfmNonClaimItems::~TfmNonClaimItems() { WriteSetting("NonClaimItems", "Order", QString::number(rgSearch->ItemIndex())); }

bool TfmNonClaimItems::HasRow() const
{
    return cdsLookUp->Active() && !cdsLookUp->IsEmpty() && !cdsLookUp->FieldByName("CODESETPK").IsNull();
}

void TfmNonClaimItems::NewRecord()
{
    if (!CheckAccess(dmMain->MySecurity.DBMaintain, anEdit, this)) return;
    TfmNonClaimItemDetail detail(nullptr, -1, -1, false);
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmNonClaimItems::EditRecord()
{
    const int level = dmMain->MySecurity.DBMaintain;
    if (!CheckAccess(level, anEdit, this)) return;
    if (!HasRow()) return;
    TfmNonClaimItemDetail detail(nullptr, cdsLookUp->FieldByName("CODESETPK").AsInteger(),
                                 cdsLookUp->FieldByName("ITEMPK").AsInteger(), level != 2);
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmNonClaimItems::DeleteRecord()
{
    if (!HasRow()) return;
    if (!CheckAccess(dmMain->MySecurity.BillingModule, anEdit, this)) return;
    ConfirmDeleteRecord(*cdsLookUp);
}

void TfmNonClaimItems::btnOKClick()
{
    if (FFormMode != 0) return;
    if (!HasRow()) {
        MessageDlg("You must select an Item.", mtError, mbOK, this);
        return;
    }
    FCodeSetPK = cdsLookUp->FieldByName("CODESETPK").AsInteger();
    done(mrOk);
}

void TfmNonClaimItems::btnPricingClick()
{
    // The coverage and pricing dialog of the code windows is not part of the program yet.
}
