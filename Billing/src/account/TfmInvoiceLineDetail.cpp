#include "TfmInvoiceLineDetail.h"

#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmInvoiceLineDetail::TfmInvoiceLineDetail(QWidget *AOwner, TClientDataSet *ADataSource)
    : TfmBaseModalForm(AOwner), FLines(ADataSource)
{
    setWindowTitle("Invoice Line");
    gbModal->setTitle("Line Item");
    cdsItems = new TClientDataSet(MainConnection, this);
    cdsItems->SetCommandText("SELECT CODESET.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC, CODESET.HCPCS, ITEM.BASEFEE "
                             "FROM CODESET INNER JOIN ITEM ON ITEM.CODESETPK = CODESET.CODESETPK "
                             "WHERE CODESET.CODETYPEPK = 8 ORDER BY CODESET.CODEID");
    cdsItems->AddCalcField("ITEMNAME", ftString, 80);
    cdsItems->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("ITEMNAME").SetAsString(ds.FieldByName("CODEID").AsString().trimmed() + " - "
                                               + ds.FieldByName("SHORTDESC").AsString().trimmed());
    };
    cdsItems->Open();

    cbdbItem = new TDBLookupComboBox(gbModal);
    cbdbItem->setObjectName("cbdbItem");
    cbdbItem->setMinimumWidth(320);
    cbdbItem->SetListSource(cdsItems, "CODESETPK", "ITEMNAME");
    cbdbItem->Bind(FLines, "CODESETPK");
    ebdbUnitCost = new TDBEdit(gbModal);
    ebdbUnitCost->setObjectName("ebdbUnitCost");
    ebdbUnitCost->Bind(FLines, "UNITCOST");
    ebdbQty = new TDBEdit(gbModal);
    ebdbQty->setObjectName("ebdbQty");
    ebdbQty->Bind(FLines, "UNITS");
    auto *form = new QFormLayout(gbModal);
    form->addRow(new QLabel("Item", gbModal), cbdbItem);
    form->addRow(new QLabel("Unit Cost", gbModal), ebdbUnitCost);
    form->addRow(new QLabel("Qty", gbModal), ebdbQty);

    connect(FLines, &TClientDataSet::FieldChanged, this, [this](int index) {
        if (FLines->Fields(index).FieldName().compare("CODESETPK", Qt::CaseInsensitive) == 0)
            RunGuarded([this] { ItemChanged(); });
    });
}

void TfmInvoiceLineDetail::ItemChanged()
{
    const TField &code = FLines->FieldByName("CODESETPK");
    if (code.IsNull() || !cdsItems->Locate("CODESETPK", TValue(code.AsInteger()))) return;
    CopyFieldValue(FLines->FieldByName("UNITCOST"), cdsItems->FieldByName("BASEFEE"));
    for (const char *shown : {"CODEID", "SHORTDESC", "HCPCS"})
        CopyFieldValue(FLines->FieldByName(shown), cdsItems->FieldByName(shown));
}

bool TfmInvoiceLineDetail::ValidateAndSave()
{
    const char *message = nullptr;
    if (FLines->FieldByName("CODESETPK").IsNull()) message = "You must select an Item.";
    else if (FLines->FieldByName("UNITCOST").IsNull()) message = "You must enter a Unit Cost.";
    else if (FLines->FieldByName("UNITS").IsNull()) message = "You must enter a Quantity.";
    if (!message) return true;
    MessageDlg(message, mtError, mbOK);
    return false;
}
