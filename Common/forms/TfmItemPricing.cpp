#include "TfmItemPricing.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmItemPricing::TfmItemPricing(QWidget *AOwner, int ACodeSetPK, int ASecurity)
    : QDialog(AOwner), FCodeSetPK(ACodeSetPK), FSecurity(ASecurity)
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    ApplyDesignedFont(this);

    cdsItem = new TClientDataSet(MainConnection, this);
    cdsItem->SetCommandText("SELECT CODEID, SHORTDESC, BARCODE, CODETYPEPK\nFROM CODESET WHERE CODESETPK=:PK");
    cdsPricing = new TClientDataSet(MainConnection, this);
    cdsPricing->SetCommandText("SELECT ITEMPK, CODESETPK, BILLINGUNIT, BASEFEE, MINUTECHARGE,\nINCREMENT, INSURANCEFEE, "
                               "INSURANCEMINUTECHARGE\nFROM ITEM\nWHERE CODESETPK=:PK");
    cdsPricing->SetUpdateTableName("ITEM");
    cdsPricing->SetKeyFields("ITEMPK");
    cdsItemPayerPricing = new TClientDataSet(MainConnection, this);
    cdsItemPayerPricing->AddField("Payer", ftString, 50).InUpdate = false;
    cdsItemPayerPricing->AddField("Customary", ftCurrency).DisplayLabel = "Customary Charge";
    cdsItemPayerPricing->AddField("MinuteCharge", ftCurrency).DisplayLabel = "Minute Charge";
    cdsItemPayerPricing->AddField("Notify", ftInteger);
    for (const char *hidden : {"ItemPayerPricingPK", "InsurancePK", "ItemPK", "Increment", "QtyLimit"})
        cdsItemPayerPricing->AddField(hidden, ftInteger).Visible = false;
    cdsItemPayerPricing->SetCommandText(
        "SELECT ItemPayerPricing.ItemPayerPricingPK, ItemPayerPricing.InsurancePK, ItemPayerPricing.ItemPK, "
        "ItemPayerPricing.Customary, ItemPayerPricing.MinuteCharge, ItemPayerPricing.Increment, ItemPayerPricing.QtyLimit, "
        "ItemPayerPricing.Notify, INSURANCE.DESCRIPT AS Payer FROM ItemPayerPricing "
        "INNER JOIN INSURANCE ON ItemPayerPricing.InsurancePK = INSURANCE.INSURANCEPK "
        "WHERE ItemPayerPricing.ItemPK=:PK ORDER BY INSURANCE.DESCRIPT");
    cdsItemPayerPricing->SetUpdateTableName("ItemPayerPricing");
    cdsItemPayerPricing->SetKeyFields("ItemPayerPricingPK");

    gbPrice = new QGroupBox("Item Price", this);
    auto *price = new QHBoxLayout(gbPrice);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    edBASEFEE = AddFieldEdit(left, "Base Price", cdsPricing, "BASEFEE", true);
    edMINUTECHARGE = AddFieldEdit(left, "Minute Charge", cdsPricing, "MINUTECHARGE");
    edINSURANCEFEE = AddFieldEdit(right, "Insurance Price", cdsPricing, "INSURANCEFEE");
    edINSURANCEMINUTECHARGE = AddFieldEdit(right, "Insurance Minute Charge", cdsPricing, "INSURANCEMINUTECHARGE");
    btnApply = DialogButton("&Apply", gbPrice);
    price->addLayout(left, 1);
    price->addLayout(right, 1);
    price->addWidget(btnApply, 0, Qt::AlignBottom);

    auto *gbPayers = new QGroupBox("Payer Pricing", this);
    gPayerPricing = new TDBGrid(gbPayers);
    gPayerPricing->SetDataSet(cdsItemPayerPricing);
    gPayerPricing->SetCheckColumn(gPayerPricing->ColumnOf("Notify"), "-1", "0");
    (new QVBoxLayout(gbPayers))->addWidget(gPayerPricing);

    pnNewEditDelete = new QWidget(this);
    auto *ned = new QHBoxLayout(pnNewEditDelete);
    ned->setContentsMargins(0, 0, 0, 0);
    btnNew = DialogButton("&New", pnNewEditDelete);
    btnEdit = DialogButton("&Edit", pnNewEditDelete);
    btnDelete = DialogButton("&Delete", pnNewEditDelete);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) ned->addWidget(b);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbPrice);
    layout->addWidget(gbPayers, 1);
    layout->addLayout(ButtonRow({pnNewEditDelete}, {btnClose}));
    resize(640, 480);

    ConnectGuarded(btnApply, [this] { btnApplyClick(); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(cdsPricing, &TClientDataSet::FieldChanged, this, [this] { btnApply->setEnabled(true); });
    (new TFormKeys(this))->Bind(Qt::Key_Escape, btnClose);

    pnNewEditDelete->setEnabled(false);
    gPayerPricing->setEnabled(false);
    btnApply->setEnabled(false);
    cdsItem->ParamByName("PK").SetAsInteger(FCodeSetPK);
    cdsItem->Open();
    LoadPricing();
    setWindowTitle("Item Pricing: " + cdsItem->FieldByName("CODEID").AsString() + " - " + cdsItem->FieldByName("SHORTDESC").AsString());
}

TfmItemPricing::~TfmItemPricing() { delete gPayerPricing; }

void TfmItemPricing::LoadPricing()
{
    cdsPricing->Close();
    cdsPricing->ParamByName("PK").SetAsInteger(FCodeSetPK);
    cdsPricing->Open();
    if (!cdsPricing->IsEmpty()) {
        cdsPricing->Edit();
        if (!cdsItemPayerPricing->Active()) {
            cdsItemPayerPricing->ParamByName("PK").SetAsInteger(cdsPricing->FieldByName("ITEMPK").AsInteger());
            cdsItemPayerPricing->Open();
            pnNewEditDelete->setEnabled(true);
            gPayerPricing->setEnabled(true);
        }
    } else {
        cdsPricing->Append();
        cdsPricing->FieldByName("CODESETPK").SetAsInteger(FCodeSetPK);
        btnApply->setEnabled(true);
    }
}

bool TfmItemPricing::MayChange() { return CheckAccess(FSecurity, anEdit, this); }

void TfmItemPricing::btnApplyClick()
{
    if (!MayChange()) return;
    if (cdsPricing->FieldByName("BASEFEE").IsNull()) {
        MessageDlg("You must enter a Base Fee.", mtError, mbOK, this);
        return;
    }
    // A refused write keeps the typed prices and says why, rather than reloading over them.
    ApplyOrRaise(*cdsPricing);
    LoadPricing();
    btnApply->setEnabled(false);
}

bool TfmItemPricing::PayerRowToChange()
{
    if (!cdsItemPayerPricing->Active() || cdsItemPayerPricing->IsEmpty()) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return false;
    }
    return MayChange();
}

void TfmItemPricing::RefreshPayers()
{
    cdsItemPayerPricing->Close();
    cdsItemPayerPricing->Open();
}

void TfmItemPricing::btnNewClick()
{
    if (!MayChange()) return;
    TfmPayerPricingDetail detail(nullptr, -1, cdsPricing->FieldByName("ITEMPK").AsInteger(), false);
    if (ShowModal(detail) == mrOk) RefreshPayers();
}

void TfmItemPricing::btnEditClick()
{
    if (!PayerRowToChange()) return;
    TfmPayerPricingDetail detail(nullptr, cdsItemPayerPricing->FieldByName("ItemPayerPricingPK").AsInteger(),
                                 cdsPricing->FieldByName("ITEMPK").AsInteger(), false);
    if (ShowModal(detail) == mrOk) RefreshPayers();
}

void TfmItemPricing::btnDeleteClick()
{
    if (!PayerRowToChange()) return;
    ConfirmDeleteRecord(*cdsItemPayerPricing);
}

// ---- TfmPayerPricingDetail

TfmPayerPricingDetail::TfmPayerPricingDetail(QWidget *AOwner, int ARecordPK, int AItemPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FItemPK(AItemPK)
{
    setWindowTitle("Payer Pricing Detail");
    gbDetail->setTitle("Payer Pricing");
    cdsPayer = new TClientDataSet(MainConnection, this);
    cdsPayer->SetCommandText("SELECT INSURANCE.INSURANCEPK INSURANCEPK,\nINSURANCE.DESCRIPT Payer\nFROM INSURANCE\nORDER BY Payer");
    cdsPayer->Open();
    cdsRecord->SetCommandText("SELECT ItemPayerPricingPK, InsurancePK, ItemPK, Customary, MinuteCharge, Increment, QtyLimit, "
                              "Notify FROM ItemPayerPricing WHERE ItemPayerPricingPK=:PK");
    cdsRecord->SetUpdateTableName("ItemPayerPricing");
    cdsRecord->SetKeyFields("ItemPayerPricingPK");

    auto *form = new QFormLayout(gbDetail);
    cbInsurancePK = AddFieldLookup(form, "Payer", cdsRecord, "InsurancePK", cdsPayer, "INSURANCEPK", "Payer", true);
    edCustomary = AddFieldEdit(form, "Customary Charge", cdsRecord, "Customary", true);
    edMinuteCharge = AddFieldEdit(form, "Minute Charge", cdsRecord, "MinuteCharge");
    edIncrement = AddFieldEdit(form, "Increment", cdsRecord, "Increment");
    edQtyLimit = AddFieldEdit(form, "Qty Limit", cdsRecord, "QtyLimit");
    cbNotify = new TDBCheckBox("Notification", gbDetail);
    cbNotify->SetValues("-1", "0");
    cbNotify->Bind(cdsRecord, "Notify");
    form->addRow(QString(), cbNotify);
    gbDetail->setMinimumWidth(400);

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] {
        cdsRecord->FieldByName("ItemPK").SetAsInteger(FItemPK);
        cdsRecord->FieldByName("Increment").SetAsInteger(1);
        cdsRecord->FieldByName("QtyLimit").SetAsInteger(0);
        cdsRecord->FieldByName("Notify").SetAsInteger(0);
    });
}

int TfmPayerPricingDetail::SaveRecord()
{
    if (cdsRecord->FieldByName("InsurancePK").IsNull()) {
        MessageDlg("You must select a Payer.", mtError, mbOK, this);
        return -1;
    }
    if (cdsRecord->FieldByName("Customary").IsNull()) {
        MessageDlg("You must enter a Customary charge.", mtError, mbOK, this);
        return -1;
    }
    const int key = ApplyRecordWithNewKey(*cdsRecord, "ItemPayerPricingPK", &TNextPK::GetNextItemPayerPricingPK);
    return key > 0 ? key : 0;
}
