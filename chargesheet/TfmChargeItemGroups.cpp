#include "TfmChargeItemGroups.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmItemGroups.h"   // the shared window: how a group item's code is shown

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ChargeSheet {

namespace {
const char *const OrderSection = "ItemGroup";
}

TfmItemGroups::TfmItemGroups(QWidget *AOwner, int AFormMode) : TfmSingleTableLookup(AOwner, AFormMode)
{
    setWindowTitle("Preference Cards");
    gbLookUp->setTitle("Item Groups");
    cdsLookUp->SetCommandText("SELECT * FROM ITEMGROUP");
    cdsLookUp->Open();
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"DESCRIPT", "Description"}});
    gLookUp->SetDataSet(cdsLookUp);   // the columns just chosen
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    // No maintenance here: no buttons, no pop-up menu.
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->hide();
    gLookUp->setContextMenuPolicy(Qt::NoContextMenu);
    gLookUp->setToolTip(QString());

    cdsGroupItems = new TClientDataSet(cdsLookUp->Connection(), this);
    const std::vector<TGridColumn> columns = {{"CODEDISPLAY", "Code", ftString, 30, true},
                                              {"SHORTDESC", "Description", ftString, 60},
                                              {"QUANTITY", "Qty", ftInteger}};
    DeclareColumns(*cdsGroupItems, columns);
    cdsGroupItems->OnCalcFields = [](TClientDataSet &ds) { ds.FieldByName("CODEDISPLAY").SetAsString(GroupItemCodeDisplay(ds)); };
    cdsGroupItems->SetCommandText(
        "SELECT GROUPITEMS.GROUPITEMPK, GROUPITEMS.ITEMGROUPPK, GROUPITEMS.CODESETPK, GROUPITEMS.QUANTITY, CODESET.CODEID, "
        "CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, CODESET.BILLINGCODE, "
        "CODETYPE.MODSEPARATOR FROM GROUPITEMS, CODESET, CODETYPE WHERE GROUPITEMS.CODESETPK=CODESET.CODESETPK "
        "AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK");
    cdsGroupItems->SetUpdateTableName("GROUPITEMS");
    cdsGroupItems->SetMasterSource(cdsLookUp, "ITEMGROUPPK", "ITEMGROUPPK");
    cdsGroupItems->Open();
    ShowColumns(*cdsGroupItems, columns);
    auto *gbItems = new QGroupBox("Items", this);
    gGroupItems = new TDBGrid(gbItems);
    gGroupItems->SetDataSet(cdsGroupItems);
    (new QVBoxLayout(gbItems))->addWidget(gGroupItems);
    static_cast<QBoxLayout *>(gbLookUp->layout())->addWidget(gbItems, 1);
    resize(640, 600);

    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "Order"), 0) == 1 ? 1 : 0);
    rgSearchClick();
}

TfmItemGroups::~TfmItemGroups() { WriteSetting(OrderSection, "Order", QString::number(rgSearch->ItemIndex())); }

void TfmItemGroups::btnOKClick()
{
    if (cdsLookUp->Active() && !cdsLookUp->IsEmpty() && !cdsLookUp->FieldByName("ITEMGROUPPK").IsNull())
        FItemGroupPK = cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger();
    done(mrOk);
}

} // namespace ChargeSheet
