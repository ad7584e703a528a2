#include "TfmInvoiceProperties.h"

#include "AccountEntryRoutines.h"
#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmInvoiceProperties::TfmInvoiceProperties(QWidget *AOwner, int ATransactionPK) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Invoice Propertiees");
    gbModal->setTitle("Change Invoice Properties");
    auto make = [this](const QString &sql) { return NewScreenDataSet(this, sql); };
    // Through its visit: an invoice without one has no row here, so nothing can be written.
    cdsInvoice = make("SELECT TX.TRANSACTIONPK, TX.INVOICENO, TX.TRANSACTIONDATE, TX.INVOICETYPEPK, TX.PHYSICIANGROUPPK, "
                      "TX.PAYTOPROVIDERPK, TX.ALLOWEDAMOUNT, TX.INSURANCEPK, TX.PAYMENTPLAN, "
                      "ADMISSION.PROVIDERPK AS ADMISSIONPROVIDERPK "
                      "FROM TX INNER JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK WHERE TX.TRANSACTIONPK = :PK");
    cdsInvoice->SetUpdateTableName("TX");
    cdsInvoice->SetKeyFields("TRANSACTIONPK");
    cdsInvoice->ParamByName("PK").SetAsInteger(ATransactionPK);
    cdsInvoice->Open();

    cdsInvoiceType = make("SELECT INVOICETYPEPK, CODE FROM INVOICETYPE ORDER BY CODE");
    cdsPhysicianGroup = make("SELECT PHYSICIANGROUP.PHYSICIANGROUPPK, PHYSICIANGROUP.DESCRIPT FROM PHYSICIANGROUP "
                             "INNER JOIN PHYSICIANGROUP_PROVIDER_LINK "
                             "ON PHYSICIANGROUP_PROVIDER_LINK.PHYSICIANGROUPPK = PHYSICIANGROUP.PHYSICIANGROUPPK "
                             "WHERE PHYSICIANGROUP_PROVIDER_LINK.PROVIDERPK = :PROVIDERPK ORDER BY PHYSICIANGROUP.DESCRIPT");
    cdsPayToProvider = make("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME, FNAME");
    cdsPayToProvider->AddCalcField("PROVIDERNAME", ftString, 110);
    cdsPayToProvider->OnCalcFields = [](TClientDataSet &ds) {
        QString name = ds.FieldByName("LASTORGNAME").AsString().trimmed();
        const QString first = ds.FieldByName("FNAME").AsString().trimmed();
        if (!first.isEmpty()) name += ", " + first;
        ds.FieldByName("PROVIDERNAME").SetAsString(name);
    };
    cdsPayer = make("SELECT INSURANCEPK, DESCRIPT FROM INSURANCE ORDER BY INSURANCEID");
    cdsInvoiceType->Open();
    cdsPhysicianGroup->ParamByName("PROVIDERPK")
        .SetAsInteger(cdsInvoice->IsEmpty() ? -1 : cdsInvoice->FieldByName("ADMISSIONPROVIDERPK").AsInteger());
    cdsPhysicianGroup->Open();
    cdsPayToProvider->Open();
    cdsPayer->Open();

    auto combo = [this](const char *name, TClientDataSet *list, const QString &key, const QString &shown,
                        const QString &field) { return NewLookupCombo(gbModal, name, list, key, shown, cdsInvoice, field); };
    cbdbInvoiceType = combo("cbdbInvoiceType", cdsInvoiceType, "INVOICETYPEPK", "CODE", "INVOICETYPEPK");
    cbdbPhysicianGroup = combo("cbdbPhysicianGroup", cdsPhysicianGroup, "PHYSICIANGROUPPK", "DESCRIPT", "PHYSICIANGROUPPK");
    cbdbPayToProvider = combo("cbdbPayToProvider", cdsPayToProvider, "BILLINGPROVIDERPK", "PROVIDERNAME", "PAYTOPROVIDERPK");
    ClearFieldOnDelete(cbdbPayToProvider, Qt::ShiftModifier);
    ebdbAllowedAmount = new TDBEdit(gbModal);
    ebdbAllowedAmount->setObjectName("ebdbAllowedAmount");
    ebdbAllowedAmount->Bind(cdsInvoice, "ALLOWEDAMOUNT");
    cbdbPayer = combo("cbdbPayer", cdsPayer, "INSURANCEPK", "DESCRIPT", "INSURANCEPK");
    ckbdbPaymentPlan = new TDBCheckBox("Payment Plan", gbModal);
    ckbdbPaymentPlan->setObjectName("ckbdbPaymentPlan");
    ckbdbPaymentPlan->Bind(cdsInvoice, "PAYMENTPLAN");
    ckbdbPaymentPlan->SetValues("-1", "0");
    auto *form = new QFormLayout(gbModal);
    form->addRow(new QLabel("Invoice Type", gbModal), cbdbInvoiceType);
    form->addRow(new QLabel("Physician Group", gbModal), cbdbPhysicianGroup);
    form->addRow(new QLabel("Pay To Provider", gbModal), cbdbPayToProvider);
    form->addRow(new QLabel("Allowed Amount", gbModal), ebdbAllowedAmount);
    form->addRow(new QLabel("Payer", gbModal), cbdbPayer);
    form->addRow(QString(), ckbdbPaymentPlan);

    if (cdsInvoice->IsEmpty()) SetDataControlsReadOnly(this, true);
    else cdsInvoice->Edit();
}

bool TfmInvoiceProperties::ValidateAndSave()
{
    if (cdsInvoice->IsEmpty()) return true;   // no visit: nothing to write
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return false;
    if (!CheckPeriodStart(cdsInvoice->FieldByName("TRANSACTIONDATE").AsDateTime(), this)) return false;
    cdsInvoice->CheckBrowseMode();
    if (cdsInvoice->ChangeCount() > 0 && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo) != mrYes) {
        cdsInvoice->Edit();
        return false;
    }
    const bool written = WriteInOneTransaction([this] {
        ApplyOrThrow(*cdsInvoice);
        // The payer of the invoice is the payer of each of its rows.
        const TField &payer = cdsInvoice->FieldByName("INSURANCEPK");
        if (cdsInvoice->FieldByName("INVOICENO").AsString().trimmed().isEmpty()) return true;
        MainConnection->ExecSQL("UPDATE TX SET INSURANCEPK = :PAYER WHERE INVOICENO = :NO",
                                {{"PAYER", payer.IsNull() ? NullValue(ftInteger) : TValue(payer.AsInteger())},
                                 {"NO", cdsInvoice->FieldByName("INVOICENO").AsString()}});
        return true;
    });
    if (!written) cdsInvoice->Edit();
    return written;
}

void TfmInvoiceProperties::done(int r)
{
    if (r != mrOk && KeepOpenForChanges(*cdsInvoice)) return;
    TfmBaseModalForm::done(r);
}

bool ShowInvoiceProperties(int ATransactionPK)
{
    TfmInvoiceProperties dialog(nullptr, ATransactionPK);
    return ShowModal(dialog) == mrOk;
}
