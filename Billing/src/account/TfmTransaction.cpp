#include "TfmTransaction.h"

#include "AccountEntryRoutines.h"
#include "AccountEntryServices.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Format.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const RecordSQL =
    "SELECT TRANSACTIONPK, TRANSACTIONDATE, TRANSACTIONTYPE, LINETYPE, ADMISSIONPK, SERVICEEVENTPK, PATIENTPK, "
    "TRANSACTIONNO, INVOICENO, CREDITNO, RECEIPTNO, PAYMENTNO, WRITEOFFNO, ADJUSTMENTNO, UNITS, UNITCOST, TOTAL, "
    "DISCOUNTAMOUNT, TAX, BILLINGPROVIDERPK, PAYTOPROVIDERPK, PAYMENTMETHOD, CHEQUENO, RECEIPTTYPE, TAKEBACK, "
    "PROVIDERPK, INSURANCEPK, TRANSNOTEPK, TRANSNOTE, ESTDOS, PREPAY, DEPOSITTOPK, ADDED, ADDEDBY, LASTUPDATED, "
    "LASTUPDATEDBY, PayerReceivedFrom, ReceiptFromSecondary "
    "FROM TX WHERE TX.TRANSACTIONPK = :PK";
}

TfmTransaction::TfmTransaction(QWidget *AOwner, int ARecordPK, bool AReadOnly, const TTransactionKind &AKind,
                               const QString &AInvoiceNo)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FKind(AKind), FInvoiceNo(AInvoiceNo)
{
    FAdmissionPK = -1;
    setWindowTitle(AKind.Caption);
    gbDetail->setTitle(AKind.Group);
    cdsInvoice = new TClientDataSet(MainConnection, this);
    cdsInvoiceRows = new TClientDataSet(MainConnection, this);
    cdsTransNotes = new TClientDataSet(MainConnection, this);
    auto *layout = new QVBoxLayout(gbDetail);

    pnInvoice = InvoiceHeaderPanel(gbDetail, lbInvoiceDate, lbInvoiceAmount, lbOutstanding);
    layout->addWidget(pnInvoice);

    DetailForm = new QFormLayout;
    layout->addLayout(DetailForm);
    dtTransDate = BoundControl<TDBDateEdit>("dtTransDate", cdsRecord, "TRANSACTIONDATE", gbDetail);
    DetailForm->addRow("Transaction Date", dtTransDate);
    ebdbTotoal = BoundControl<TDBEdit>("ebdbTotoal", cdsRecord, "TOTAL", gbDetail);
    DetailForm->addRow("Amount", ebdbTotoal);
    cbdbTransNote = ListCombo("cbdbTransNote", cdsRecord, "TRANSNOTEPK", cdsTransNotes, "TRANSNOTEPK", "TRANSNOTE", gbDetail);
    btnNewTransNote = PlusButton("btnNewTransNote", gbDetail);
    DetailForm->addRow("Transaction Note", WithButton(cbdbTransNote, btnNewTransNote));

    OnExit(ebdbTotoal, [this] { ebdbTotoalExit(); });
    connect(btnNewTransNote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewTransNoteClick(); }); });
}

void TfmTransaction::LoadTransaction()
{
    TClientDataSet &r = *cdsRecord;
    r.SetCommandText(RecordSQL);
    r.SetUpdateTableName("TX");
    r.ParamByName("PK").SetAsInteger(FPK);
    r.Open();
    if (FReadOnly) return;
    if (!r.IsEmpty()) {
        r.Edit();
        PrepareExistingTransaction();
    } else {
        r.Append();
        InitNewTransaction();
    }
}

void TfmTransaction::OpenInvoiceEntry()
{
    OpenTransNotes(*cdsTransNotes, FKind.TransNoteType);
    LoadInvoiceHeader();
}

void TfmTransaction::AddDepositTo(const QString &ACaption)
{
    cdsDepositTo = new TClientDataSet(MainConnection, this);
    cbdbDepositTo = ListCombo("cbdbDepositTo", cdsRecord, "DEPOSITTOPK", cdsDepositTo, "DEPOSITTOPK", "DESCRIPT", gbDetail);
    btnNewDepositTo = PlusButton("btnNewDepositTo", gbDetail);
    DetailForm->addRow(ACaption, WithButton(cbdbDepositTo, btnNewDepositTo));
    connect(btnNewDepositTo, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewDepositToClick(); }); });
    OpenDepositTo(*cdsDepositTo);
}

void TfmTransaction::LoadInvoiceHeader()
{
    OpenInvoiceHeader(*cdsInvoice, FInvoiceNo);
    const TClientDataSet &inv = *cdsInvoice;
    if (!inv.IsEmpty()) {
        FTransDate = inv.FieldByName("TRANSACTIONDATE").AsDateTime();
        FTotal = inv.FieldByName("TransactionTotal").AsCurrency();
        FOldOutstanding = inv.FieldByName("Outstanding").AsCurrency();
        if (!inv.FieldByName("ADMISSIONPK").IsNull()) FAdmissionPK = inv.FieldByName("ADMISSIONPK").AsInteger();
    }
    lbInvoiceDate->setText(ShortDateText(FTransDate));
    lbInvoiceAmount->setText(DollarText(FTotal));
    lbOutstanding->setText(DollarText(FOldOutstanding));
}

void TfmTransaction::ReadInvoice()
{
    TClientDataSet &rows = *cdsInvoiceRows;
    rows.Close();
    rows.SetCommandText("SELECT ADMISSIONPK, PATIENTPK, UNITS, UNITCOST, DISCOUNTAMOUNT, TAX, TOTAL, BILLINGPROVIDERPK, "
                        "INSURANCEPK FROM TX WHERE INVOICENO=:INVOICENO AND LINETYPE=0 "
                        "ORDER BY TRANSACTIONTYPE, TRANSACTIONDATE");
    rows.ParamByName("INVOICENO").SetAsString(FInvoiceNo);
    rows.Open();
    FOutstanding = Currency(0);
    if (rows.IsEmpty()) return;
    // The lowest kind comes first: the invoice itself.
    const auto key = [&rows](const char *field) { return rows.FieldByName(field).IsNull() ? -1 : rows.FieldByName(field).AsInteger(); };
    FPatientPK = key("PATIENTPK");
    FVisitPK = key("ADMISSIONPK");
    FBillingProviderPK = key("BILLINGPROVIDERPK");
    FInsurancePK = key("INSURANCEPK");
    for (rows.First(); !rows.Eof(); rows.Next())
        FOutstanding += rows.FieldByName("TAX").AsCurrency() + rows.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                        + rows.FieldByName("TOTAL").AsCurrency();
    rows.First();
}

void TfmTransaction::InitInvoiceTransaction()
{
    ReadInvoice();
    TClientDataSet &r = *cdsRecord;
    const auto setKey = [&r](const char *field, int value) {
        if (value > 0) r.FieldByName(field).SetAsInteger(value);
    };
    setKey("BILLINGPROVIDERPK", FBillingProviderPK);
    setKey("ADMISSIONPK", FVisitPK);
    setKey("PATIENTPK", FPatientPK);
    setKey("INSURANCEPK", FInsurancePK);
    r.FieldByName("INVOICENO").SetAsString(FInvoiceNo);
    r.FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
    r.FieldByName("TRANSACTIONTYPE").SetAsInteger(FKind.TransactionType);
    r.FieldByName("LINETYPE").SetAsInteger(0);
    r.FieldByName("PREPAY").SetAsString("F");
}

void TfmTransaction::ebdbTotoalExit()
{
    if (ebdbTotoal->ReadOnly() || cdsRecord->FieldByName("TOTAL").IsNull()) return;
    TotalExit();
}

void TfmTransaction::btnNewTransNoteClick()
{
    ShowTransNotes(true, int(dmMain->MySecurity.DBMaintain), FKind.TransNoteType);
    cdsTransNotes->Refresh();
}

void TfmTransaction::btnNewDepositToClick()
{
    ShowDepositTo(1);
    cdsDepositTo->Refresh();
}

bool TfmTransaction::CheckRight()
{
    return TransactionRightGranted(FEnforceTransactionPrivileges, FKind.RightLevel(dmMain->MySecurity), this);
}

bool TfmTransaction::CheckTransactionDate()
{
    const TField &date = cdsRecord->FieldByName("TRANSACTIONDATE");
    if (date.IsNull()) return Refuse("Youy must enter a Transaction Date.", this);
    return CheckPeriodStart(date.AsDateTime(), this) && ConfirmFutureDate(date.AsDateTime(), this);
}

bool TfmTransaction::CheckTotal()
{
    return !cdsRecord->FieldByName("TOTAL").IsNull() || Refuse("Youy must enter a Total.", this);
}

int TfmTransaction::StoreTransaction()
{
    TClientDataSet &r = *cdsRecord;
    EnsureEditing(r);
    if (r.FieldByName(FKind.NumberColumn).AsString().trimmed().isEmpty()) {
        const QString number = PadDocumentNo(FKind.NextNumber());
        r.FieldByName(FKind.NumberColumn).SetAsString(number);
        r.FieldByName("TRANSACTIONNO").SetAsString(number);
    }
    const bool isNew = r.FieldByName("TRANSACTIONPK").IsNull();
    if (isNew) r.FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
    if (FKind.Stamped) StampRow(r, isNew);
    FPK = r.FieldByName("TRANSACTIONPK").AsInteger();
    CopyTransNoteText(r, *cdsTransNotes);
    return ConfirmApplyUpdates(r) ? FPK : 0;
}
