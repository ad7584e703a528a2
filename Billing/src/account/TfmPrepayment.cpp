#include "TfmPrepayment.h"

#include "AccountEntryRoutines.h"
#include "DBControls.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"

#include <QFormLayout>

namespace {
const TTransactionKind PrepaymentKind = {2, "Prepayment", "Prepayment Detail", 2, "RECEIPTNO", &TNextPK::GetNextReceiptNo,
                                         [](const TSecurityControl &s) { return int(s.Receipt); }, false};
// The placeholder payer of a payment taken before any claim: the account lists join every row to a payer.
const int PrepaymentInsurancePK = 1;
}

TfmPrepayment::TfmPrepayment(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly)
    : TfmTransaction(AOwner, ARecordPK, AReadOnly, PrepaymentKind)
{
    pnInvoice->hide();
    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    dtEstDOS = BoundControl<TDBDateEdit>("dtEstDOS", cdsRecord, "ESTDOS", gbDetail);
    DetailForm->addRow("Estimated Date of Surgeyr", dtEstDOS);
    rgdbPaymentType = PaymentTypeGroup(cdsRecord, gbDetail);
    DetailForm->addRow(rgdbPaymentType);
    ebdbChequeNo = BoundControl<TDBEdit>("ebdbChequeNo", cdsRecord, "CHEQUENO", gbDetail);
    DetailForm->addRow("Cheque No", ebdbChequeNo);
    // Patient, Insurance, Attorney and Collection Agency, with the receipt dialog's codes.
    cbdbReceiptType = ReceivedFromCombo(cdsRecord, gbDetail, 4);
    DetailForm->addRow("Received From", cbdbReceiptType);
    cbdbBillingProvider = ListCombo("cbdbBillingProvider", cdsRecord, "BILLINGPROVIDERPK", cdsBillingProviders,
                                    "BILLINGPROVIDERPK", "FullName", gbDetail);
    DetailForm->addRow("Billing Provider", cbdbBillingProvider);
    AddDepositTo("Deposit To");

    LoadTransaction();
    OpenTransNotes(*cdsTransNotes, PrepaymentKind.TransNoteType);
    OpenBillingProviders(*cdsBillingProviders);
    FPatientPK = APAtientPK;
}

void TfmPrepayment::InitNewTransaction()
{
    TClientDataSet &r = *cdsRecord;
    r.FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
    r.FieldByName("TRANSACTIONTYPE").SetAsInteger(2);
    r.FieldByName("LINETYPE").SetAsInteger(0);
    r.FieldByName("INSURANCEPK").SetAsInteger(PrepaymentInsurancePK);
    r.FieldByName("TAKEBACK").SetAsString("F");
    r.FieldByName("PREPAY").SetAsString("T");
}

void TfmPrepayment::TotalExit()
{
    const Currency total = cdsRecord->FieldByName("TOTAL").AsCurrency();
    if (total <= Currency(0)) return;
    EnsureEditing(*cdsRecord);
    cdsRecord->FieldByName("TOTAL").SetAsCurrency(-total);
}

int TfmPrepayment::SaveRecord()
{
    if (!CheckRight()) return -1;
    TClientDataSet &r = *cdsRecord;
    EnsureEditing(r);
    r.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
    if (!CheckTransactionDate() || !CheckTotal()) return -1;
    const auto missing = [&r, this](const char *field, const char *text) {
        return r.FieldByName(field).IsNull() && !Refuse(text, this);
    };
    if (missing("BILLINGPROVIDERPK", "Youy must select a Billing Provider.")
        || missing("PAYMENTMETHOD", "Youy must select a Payment Method.")
        || missing("DEPOSITTOPK", "You must select a Deposit To Account."))
        return -1;
    if (r.FieldByName("PAYMENTMETHOD").AsInteger() == 1 && r.FieldByName("CHEQUENO").AsString().trimmed().isEmpty()) {
        Refuse("You must enter a Check Number.", this);
        return -1;
    }
    return StoreTransaction();
}

bool EditPrepayment(int ARecordPK, int APatientPK, bool AReadOnly, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmPrepayment>(AEnforceTransactionPrivileges, ARecordPK, APatientPK, AReadOnly);
}
