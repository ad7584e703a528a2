#include "TfmInvoiceType.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TNextPK.h"
#include "TRadioGroup.h"
#include "UserRights.h"

#include <QFormLayout>
#include <QPushButton>

namespace {
const char *const OrderSection = "InvoiceType";
}

TfmInvoiceType::TfmInvoiceType(QWidget *AOwner, int AFormMode)
    : TfmSingleTableLookup(AOwner, AFormMode, "SELECT INVOICETYPEPK, CODE, DESCRIPT, ACTIVE, IA, PA FROM INVOICETYPE")
{
    setWindowTitle("Invoice Types");
    gbLookUp->setTitle("Invoice Types");
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"DESCRIPT", "Description"}, {"ACTIVE", "Active"}, {"IA", "Hospital"},
                             {"PA", "Office/Lab"}});
    gLookUp->SetDataSet(cdsLookUp);
    // Older rows and the demo store 1 for active, the windows write -1: both read as ticked.
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("ACTIVE"), "-1;1", "0");
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("IA"), "T", "F");
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("PA"), "T", "F");
    connect(btnOK, &QPushButton::clicked, this, &TfmInvoiceType::btnOKClick);
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    rgSearchClick();
}

TfmInvoiceType::~TfmInvoiceType() { WriteSetting(OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex())); }

void TfmInvoiceType::btnOKClick()
{
    if (FFormMode == 0) {
        if (cdsLookUp->IsEmpty()) {
            MessageDlg("You must select an Invoice Type.", mtError, mbOK, this);
            return;
        }
        FInvoiceTypePK = cdsLookUp->FieldByName("INVOICETYPEPK").AsInteger();
    }
    done(mrOk);
}

void TfmInvoiceType::NewRecord()
{
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return;
    TfmInvoiceTypeDetail dialog(this, -1, false);
    if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
}

void TfmInvoiceType::EditRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    TfmInvoiceTypeDetail dialog(this, cdsLookUp->FieldByName("INVOICETYPEPK").AsInteger(), !CanEdit(UserRights().DBMaintain));
    if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
}

void TfmInvoiceType::DeleteRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    if (CheckAccess(UserRights().BillingModule, anEdit, this)) ConfirmDeleteRecord(*cdsLookUp);
}

TfmInvoiceTypeDetail::TfmInvoiceTypeDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Invoice Type Detail");
    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Code", cdsRecord, "CODE", true);
    AddDBEdit(form, "Description", cdsRecord, "DESCRIPT");
    AddDBCheck(form, "Active", cdsRecord, "ACTIVE", "-1;1", "0");
    AddDBCheck(form, "Hospital Admissions", cdsRecord, "IA");
    AddDBCheck(form, "Office/Lab Visits", cdsRecord, "PA");
    cdsRecord->SetCommandText("SELECT INVOICETYPEPK, CODE, DESCRIPT, ACTIVE, IA, PA FROM INVOICETYPE WHERE INVOICETYPEPK=:PK");
    cdsRecord->SetUpdateTableName("INVOICETYPE");
    cdsRecord->ParamByName("PK").SetAsInteger(ARecordPK);
    cdsRecord->Open();
    if (cdsRecord->IsEmpty()) {
        cdsRecord->Append();
        cdsRecord->FieldByName("IA").SetAsString("T");
        cdsRecord->FieldByName("PA").SetAsString("T");
    } else if (!AReadOnly) {
        cdsRecord->Edit();
    }
}

int TfmInvoiceTypeDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r, {{"CODE", "You Must Enter A Code"}}, this)) return -1;
    TField &key = r.FieldByName("INVOICETYPEPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextInvoiceTypePK());
    return ConfirmApplyUpdates(r) ? key.AsInteger() : 0;
}

void ShowInvoiceTypeList(int AFormMode)
{
    TfmInvoiceType types(nullptr, AFormMode);
    ShowModal(types);
}
