#include "TfmInventorySearchAdvanced.h"

#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmCodeSetEdit.h"
#include "TfmItemPricing.h"
#include "TfmNonConsumableEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char *const SelectRecordText = "You must select a record.";

} // namespace

TfmInventorySearchAdvanced::TfmInventorySearchAdvanced(QWidget *AOwner, TSearchType ASearchType)
    : TfmInventorySearchBasic(AOwner, ASearchType)
{
    cdsResults->FieldByName("Awp").Visible = true;
    cdsResults->FieldByName("Awp").DisplayFormat = "0.00";
    cdsResults->SetUpdateTableName("CODESET");
    cdsResults->SetKeyFields("CodeSetPK");
    gResults->SetDataSet(cdsResults);   // shows the added column

    pnButtons = new QWidget(this);
    pnButtons->setObjectName("pnButtons");
    btnNew = DialogButton("New", pnButtons);
    btnEdit = DialogButton("Edit", pnButtons);
    btnDelete = DialogButton("Delete", pnButtons);
    btnPricing = DialogButton("Pricing", pnButtons);
    auto *buttons = new QHBoxLayout(pnButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete, btnPricing}) buttons->addWidget(b);
    buttons->addStretch(1);
    if (auto *left = qobject_cast<QBoxLayout *>(layout()->itemAt(0)->layout()))
        left->insertWidget(2, pnButtons);

    btnPricing->setVisible(dmMain->MySecurity.SetPricing == 2 && ASearchType != stNonConsumable);
    btnDelete->setVisible(ASearchType != stProcedure);

    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
    connect(btnPricing, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPricingClick(); }); });
}

bool TfmInventorySearchAdvanced::HasRow() const
{
    return cdsResults->Active() && !cdsResults->IsEmpty() && !cdsResults->FieldByName("CodeSetPK").IsNull();
}

std::unique_ptr<TfmSingleRecordEdit> TfmInventorySearchAdvanced::CodeDialog(int ACodeSetPK) const
{
    switch (SearchType()) {
    case stDrug: return std::make_unique<TfmDrugEdit>(nullptr, ACodeSetPK, false);
    case stProcedure: return std::make_unique<TfmCPTEdit>(nullptr, ACodeSetPK, false);
    case stNonConsumable: return std::make_unique<TfmNonConsumableEdit>(nullptr, ACodeSetPK, false);
    default: return std::make_unique<TfmItemEdit>(nullptr, ACodeSetPK, false);
    }
}

void TfmInventorySearchAdvanced::btnNewClick()
{
    const auto dialog = CodeDialog(-1);
    if (ShowModal(*dialog) != mrOk) return;
    // The new code is listed even when the search text does not match it.
    Search(ebSearch->text(), dialog->NewRecordPK());
}

void TfmInventorySearchAdvanced::btnEditClick()
{
    if (!HasRow()) {
        MessageDlg(SelectRecordText, mtError, mbOK, this);
        return;
    }
    const auto dialog = CodeDialog(cdsResults->FieldByName("CodeSetPK").AsInteger());
    if (ShowModal(*dialog) == mrOk) cdsResults->Refresh();
}

void TfmInventorySearchAdvanced::btnDeleteClick()
{
    if (!HasRow()) {
        MessageDlg(SelectRecordText, mtError, mbOK, this);
        return;
    }
    if (MessageDlg("Delete Item " + cdsResults->FieldByName("ShortDesc").AsString() + "?", mtConfirmation, mbYesNo, this)
        != mrYes)
        return;
    cdsResults->Edit();
    cdsResults->FieldByName("CodeTypePk").SetAsInteger(SearchType() == stDrug ? 7 : 6);
    cdsResults->Post();
    if (cdsResults->ApplyUpdates(0) != 0) {
        const QString why = cdsResults->ApplyErrors().front().Message;
        cdsResults->CancelUpdates();
        throw EDatabaseError(why);
    }
}

void TfmInventorySearchAdvanced::btnPricingClick()
{
    if (!HasRow()) {
        MessageDlg(SelectRecordText, mtError, mbOK, this);
        return;
    }
    TfmItemPricing pricing(nullptr, cdsResults->FieldByName("CodeSetPK").AsInteger(), dmMain->MySecurity.SetPricing);
    ShowModal(pricing);
}
