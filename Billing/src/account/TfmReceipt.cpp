#include "TfmReceipt.h"

#include "AccountEntryRoutines.h"
#include "AccountEntryServices.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const RecordSQL =
    "SELECT TRANSACTIONPK, TRANSACTIONDATE, TRANSACTIONTYPE, LINETYPE, ADMISSIONPK, PATIENTPK, TRANSACTIONNO, INVOICENO, "
    "RECEIPTNO, TOTAL, DISCOUNTAMOUNT, TAX, BILLINGPROVIDERPK, PAYTOPROVIDERPK, PAYMENTMETHOD, CHEQUENO, RECEIPTTYPE, "
    "TAKEBACK, INSURANCEPK, ESTDOS, PREPAY, TRANSNOTEPK, TRANSNOTE, DEPOSITTOPK, ADDED, ADDEDBY, LASTUPDATED, "
    "LASTUPDATEDBY, PayerReceivedFrom, ReceiptFromSecondary "
    "FROM TX WHERE TX.TRANSACTIONPK = :PK";
}

TfmReceipt::TfmReceipt(QWidget *AOwner, int ATransactionPK, int APatientPK, const QString &AInvoiceNo)
    : TfmBaseModalForm(AOwner), FPatientPK(APatientPK)
{
    FCannotChange = false;
    cdsRecord = new TClientDataSet(MainConnection, this);
    cdsInvoice = new TClientDataSet(MainConnection, this);
    cdsDepositTo = new TClientDataSet(MainConnection, this);
    cdsTransNotes = new TClientDataSet(MainConnection, this);
    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    cdsPayers = new TClientDataSet(MainConnection, this);
    BuildWindow();

    OpenDepositTo(*cdsDepositTo);
    OpenBillingProviders(*cdsBillingProviders);
    OpenTransNotes(*cdsTransNotes, 2);
    if (ATransactionPK < 0 && AInvoiceNo.trimmed().isEmpty()) throw EAssertionFailed("Invoice No Must Be Supplied");
    FInvoiceNo = AInvoiceNo;
    FTransactionPK = ATransactionPK;
    LoadInvoiceHeader();
    OpenVisitPayers(*cdsPayers, cdsInvoice->FieldByName("ADMISSIONPK").IsNull() ? -1 : cdsInvoice->FieldByName("ADMISSIONPK").AsInteger());
    LoadRecord();
}

void TfmReceipt::BuildWindow()
{
    setWindowTitle("Receipt");
    gbModal->setTitle("Receipt Detail");
    auto *layout = new QVBoxLayout(gbModal);

    gbInvoice = new QGroupBox("Invoice Detail", gbModal);
    auto *invoice = new QFormLayout(gbInvoice);
    lbInvoiceAmount = new QLabel(gbInvoice);
    lbInvoiceDate = new QLabel(gbInvoice);
    lbOutstanding = new QLabel(gbInvoice);
    invoice->addRow("Invoice Amount", lbInvoiceAmount);
    invoice->addRow("Date", lbInvoiceDate);
    invoice->addRow("Outstanding", lbOutstanding);
    layout->addWidget(gbInvoice);

    auto *form = new QFormLayout;
    layout->addLayout(form);
    QWidget *box = gbModal;
    dtdbTransactionDate = BoundControl<TDBDateEdit>("dtdbTransactionDate", cdsRecord, "TRANSACTIONDATE", box);
    form->addRow("Date", dtdbTransactionDate);
    ebdbTotal = BoundControl<TDBEdit>("ebdbTotal", cdsRecord, "TOTAL", box);
    form->addRow("Total", ebdbTotal);
    rgdbPaymentType = PaymentTypeGroup(cdsRecord, box);
    form->addRow(rgdbPaymentType);
    ebdbChequeNo = BoundControl<TDBEdit>("ebdbChequeNo", cdsRecord, "CHEQUENO", box);
    form->addRow("Cheque No", ebdbChequeNo);
    cbdbReceiptType = ReceivedFromCombo(cdsRecord, box, ReceiptTypes().size());
    form->addRow("Received From", cbdbReceiptType);
    cbdbDepositTo = ListCombo("cbdbDepositTo", cdsRecord, "DEPOSITTOPK", cdsDepositTo, "DEPOSITTOPK", "DESCRIPT", box);
    btnNewDepositTo = PlusButton("btnNewDepositTo", box);
    form->addRow("Deposit To", WithButton(cbdbDepositTo, btnNewDepositTo));
    cbdbTransNote = ListCombo("cbdbTransNote", cdsRecord, "TRANSNOTEPK", cdsTransNotes, "TRANSNOTEPK", "TRANSNOTE", box);
    btnNewTransNote = PlusButton("btnNewTransNote", box);
    form->addRow("Transaction Note", WithButton(cbdbTransNote, btnNewTransNote));
    ebAllowedAmount = new QLineEdit(box);
    ebAllowedAmount->setObjectName("ebAllowedAmount");
    form->addRow("Allowed Amount", ebAllowedAmount);
    ebAllowedPct = new QLineEdit(box);
    ebAllowedPct->setObjectName("ebAllowedPct");
    form->addRow("% Of Invoice", ebAllowedPct);
    cbdbBillingProvider = ListCombo("cbdbBillingProvider", cdsRecord, "BILLINGPROVIDERPK", cdsBillingProviders,
                                    "BILLINGPROVIDERPK", "LASTORGNAME", box);
    cbdbBillingProvider->hide();
    AddPayerReceivedFrom(form, cdsRecord, cdsPayers, cbdbPayerReceivedFrom, ckbdbReceiptFromSecondary);

    // Any change of the date or total text, the loading of the row included, switches the period check on.
    connect(dtdbTransactionDate->Editor(), &QLineEdit::textChanged, this, [this] { FCannotChange = true; });
    connect(ebdbTotal, &QLineEdit::textChanged, this, [this] { FCannotChange = true; });
    connect(cbdbBillingProvider, &QComboBox::activated, this, [this] { FCannotChange = true; });
    connect(cbdbDepositTo, &QComboBox::activated, this, [this] { FCannotChange = true; });
    OnExit(ebdbTotal, [this] { ebdbTotalExit(); });
    OnExit(ebAllowedAmount, [this] { ebAllowedAmountExit(); });
    connect(btnNewDepositTo, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewDepositToClick(); }); });
    connect(btnNewTransNote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewTransNoteClick(); }); });
}

void TfmReceipt::LoadInvoiceHeader()
{
    OpenInvoiceHeader(*cdsInvoice, FInvoiceNo);
    if (cdsInvoice->RecordCount() != 1) throw EAssertionFailed("Only One Invoice Per Recipt");
    lbInvoiceAmount->setText(DollarText(cdsInvoice->FieldByName("TransactionTotal").AsCurrency()));
    lbInvoiceDate->setText(ShortDateText(cdsInvoice->FieldByName("TRANSACTIONDATE").AsDateTime()));
    lbOutstanding->setText(DollarText(cdsInvoice->FieldByName("Outstanding").AsCurrency()));
    if (!cdsInvoice->FieldByName("ALLOWEDAMOUNT").IsNull())
        ebAllowedAmount->setText(DollarText(cdsInvoice->FieldByName("ALLOWEDAMOUNT").AsCurrency()));
    if (!cdsInvoice->FieldByName("PCTALLOWED").IsNull())
        ebAllowedPct->setText(FormatCurr("#0.00", cdsInvoice->FieldByName("PCTALLOWED").AsCurrency(), LocaleFormatSettings()));
}

void TfmReceipt::LoadRecord()
{
    TClientDataSet &r = *cdsRecord;
    r.SetCommandText(RecordSQL);
    r.SetUpdateTableName("TX");
    r.ParamByName("PK").SetAsInteger(FTransactionPK);
    r.Open();
    if (!r.IsEmpty()) {
        LoadInvoiceHeader();
        r.Edit();
    } else {
        const TClientDataSet &inv = *cdsInvoice;
        r.Append();
        r.FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
        r.FieldByName("TRANSACTIONTYPE").SetAsInteger(2);
        r.FieldByName("LINETYPE").SetAsInteger(0);
        r.FieldByName("INVOICENO").SetAsString(FInvoiceNo);
        r.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        if (!inv.FieldByName("ADMISSIONPK").IsNull())
            r.FieldByName("ADMISSIONPK").SetAsInteger(inv.FieldByName("ADMISSIONPK").AsInteger());
        r.FieldByName("BILLINGPROVIDERPK").SetValue(inv.FieldByName("BILLINGPROVIDERPK").Value());
        r.FieldByName("INSURANCEPK").SetValue(inv.FieldByName("INSURANCEPK").Value());
        r.FieldByName("PAYMENTMETHOD").SetAsInteger(1);
        r.FieldByName("PREPAY").SetAsString("F");
    }
    if (r.FieldByName("TRANSACTIONDATE").AsDateTime() < dmMain->PeriodStart()) {
        dtdbTransactionDate->SetReadOnly(true);
        ebdbTotal->SetReadOnly(true);
        cbdbBillingProvider->SetReadOnly(true);
    }
}

void TfmReceipt::ebdbTotalExit()
{
    TClientDataSet &r = *cdsRecord;
    Currency total;
    if (ebdbTotal->ReadOnly() || !FieldAmount(r, "TOTAL", total) || total <= Currency(0)) return;
    EnsureEditing(r);
    r.FieldByName("TOTAL").SetAsCurrency(-RoundToHundred(total));
}

void TfmReceipt::ebAllowedAmountExit()
{
    Currency allowed, percent;
    if (!ParseAllowedAmount(ebAllowedAmount->text(), allowed) || !AllowedAmountGiven(allowed)) return;
    if (AllowedPercent(allowed, cdsInvoice->FieldByName("TransactionTotal").AsCurrency(), percent))
        ebAllowedPct->setText(FormatCurr("#0.00", percent, LocaleFormatSettings()));
}

void TfmReceipt::btnNewDepositToClick()
{
    ShowDepositTo(1);
    cdsDepositTo->Refresh();
}

void TfmReceipt::btnNewTransNoteClick()
{
    ShowTransNotes(true, int(dmMain->MySecurity.DBMaintain), 2);
    cdsTransNotes->Refresh();
}

bool TfmReceipt::ValidateAndSave()
{
    LeaveFocusedControl(this);
    if (!TransactionRightGranted(FEnforceTransactionPrivileges, int(dmMain->MySecurity.Receipt), this)) return false;
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("TRANSACTIONDATE").IsNull()) return Refuse("You must select a Transaction Date.", this);
    if (r.FieldByName("TOTAL").IsNull()) return Refuse("You must enter a Total.", this);
    if (r.FieldByName("DEPOSITTOPK").IsNull()) return Refuse("You must select a Deposit To Account.", this);
    if (r.FieldByName("PAYMENTMETHOD").IsNull()) return Refuse("You must select a Payment Method.", this);
    if (r.FieldByName("PAYMENTMETHOD").AsInteger() == 1 && r.FieldByName("CHEQUENO").AsString().trimmed().isEmpty())
        return Refuse("You must enter a Cheque Number.", this);

    const QString stored = r.FieldByName("RECEIPTNO").AsString().trimmed();
    const QString receiptNo = stored.isEmpty() ? PadDocumentNo(TNextPK::GetNextReceiptNo()) : stored.rightJustified(20, '0');
    const bool isNew = r.FieldByName("TRANSACTIONPK").IsNull();
    if (isNew
        && MainConnection->ExecScalar("SELECT COUNT(TRANSACTIONPK) TXCOUNT FROM TX WHERE RECEIPTNO=:RECEIPTNO",
                                      {{"RECEIPTNO", receiptNo}})
                   .toInt()
               > 0)
        return Refuse("Receipt Number not Unique.", this);
    const TDateTime date = r.FieldByName("TRANSACTIONDATE").AsDateTime();
    if (FCannotChange && !CheckPeriodStart(date, this)) return false;
    if (!CheckInvoiceDate(date, cdsInvoice->FieldByName("TRANSACTIONDATE").AsDateTime(), this)) return false;

    EnsureEditing(r);
    CopyTransNoteText(r, *cdsTransNotes);
    if (isNew) r.FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
    StampRow(r, isNew);
    r.FieldByName("TRANSACTIONNO").SetAsString(receiptNo);
    r.FieldByName("RECEIPTNO").SetAsString(receiptNo);

    // The allowed amount lands on the invoice only with the receipt itself.
    Currency allowed;
    if (!ParseAllowedAmount(ebAllowedAmount->text(), allowed) || !AllowedAmountGiven(allowed)) return ConfirmApplyUpdates(r);
    const QString invoiceNo = cdsInvoice->FieldByName("INVOICENO").AsString();
    const Currency invoiceTotal = cdsInvoice->FieldByName("TransactionTotal").AsCurrency();
    return ConfirmApplyUpdates(r, [&] { WriteAllowedAmount(*MainConnection, invoiceNo, allowed, invoiceTotal); });
}

void TfmReceipt::done(int result)
{
    if (result != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    TfmBaseModalForm::done(result);
}

bool EditReceipt(int ATransactionPK, int APatientPK, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmReceipt>(AEnforceTransactionPrivileges, ATransactionPK, APatientPK, AInvoiceNo);
}
