#include "TfmReceiptDetail.h"

#include "AccountEntryRoutines.h"
#include "AccountEntryServices.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString Caption(int kind)
{
    switch (kind) {
    case 5: return "Write Off";
    case 6: return "Insurance Adjustment";
    default: return "Insurance Payment";
    }
}
} // namespace

TfmReceiptDetail::TfmReceiptDetail(QWidget *AOwner, int ATransactionType, int ATransactionPK, int AParentTransactionType,
                                   const QString &AParentTransactionNo, int ABillingProviderPK, int AAdmissionPK,
                                   int APatientPK, int AInsurancePK)
    : QDialog(AOwner, FixedDialogFlags), FTransactionType(ATransactionType), FTransactionPK(ATransactionPK),
      FParentTransactionType(AParentTransactionType), FParentTransactionNo(AParentTransactionNo),
      FBillingProviderPK(ABillingProviderPK), FAdmissionPK(AAdmissionPK), FPatientPK(APatientPK),
      FInsurancePK(AInsurancePK), FPrepayment(ABillingProviderPK < 1)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsRecord = new TClientDataSet(MainConnection, this);
    cdsInvoice = new TClientDataSet(MainConnection, this);
    cdsTransNotes = new TClientDataSet(MainConnection, this);
    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    cdsPayers = new TClientDataSet(MainConnection, this);
    BuildWindow();

    OpenBillingProviders(*cdsBillingProviders);
    OpenTransNotes(*cdsTransNotes, FTransactionType);
    OpenVisitPayers(*cdsPayers, FAdmissionPK);
    FindInvoice();
    LoadRecord(ABillingProviderPK, AAdmissionPK, AInsurancePK);
    // What the balance question compares with: the invoice's total less what this entry already took from it.
    FInvoiceTotal = FPrepayment ? Currency(0) : FOriginalInvoiceAmount - FOriginalAmount;
}

void TfmReceiptDetail::BuildWindow()
{
    setWindowTitle(Caption(FTransactionType));
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Transaction Detail");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    auto *layout = new QVBoxLayout(gbDetail);

    layout->addWidget(InvoiceHeaderPanel(gbDetail, lbInvoiceDate, lbInvoiceAmount, lbOutstanding));

    FForm = new QFormLayout;
    layout->addLayout(FForm);
    QWidget *box = gbDetail;
    dtdbTransactionDate = BoundControl<TDBDateEdit>("dtdbTransactionDate", cdsRecord, "TRANSACTIONDATE", box);
    FForm->addRow("Date", dtdbTransactionDate);
    ebdbTotal = BoundControl<TDBEdit>("ebdbTotal", cdsRecord, "TOTAL", box);
    FForm->addRow("Total", ebdbTotal);

    lbReceiptNo = new QLabel(FTransactionType == 5 ? "Write Off No:" : "Insurance Adjustment No:", box);
    lbReceiptNo->setObjectName("lbReceiptNo");
    lbdbWriteOffNo = BoundControl<TDBEdit>("lbdbWriteOffNo", cdsRecord, "WRITEOFFNO", box);
    lbdbWriteOffNo->SetReadOnly(true);
    lbdbWriteOffNo->setFrame(false);
    ebdbReceiptNo = BoundControl<TDBEdit>("ebdbReceiptNo", cdsRecord, "RECEIPTNO", box);
    if (FTransactionType == 5) {
        FForm->addRow(lbReceiptNo, lbdbWriteOffNo);
        ebdbReceiptNo->hide();
    } else {
        FForm->addRow(lbReceiptNo, ebdbReceiptNo);
        lbdbWriteOffNo->hide();
    }

    cbdbReceiptType = BoundControl<TDBLookupComboBox>("cbdbReceiptType", cdsRecord, "RECEIPTTYPE", box);
    cbdbReceiptType->AddItem("Copay/Co-Insurance Waiver", "C");
    cbdbReceiptType->AddItem("Deductable Waiver", "D");
    cbdbReceiptType->AddItem("Other", "O");
    FForm->addRow("Write Off Type", cbdbReceiptType);
    rgdbWriteOffReason = BoundControl<TDBRadioGroup>("rgdbWriteOffReason", cdsRecord, "WriteOffReason", box, "WriteOff Reason",
                                                     QStringList{"Patient", "Insurance"}, QStringList{"Patient", "Insurance"});
    rgdbWriteOffReason->SetColumns(2);
    FForm->addRow(rgdbWriteOffReason);

    ebdbIAInvoiceNo = BoundControl<TDBEdit>("ebdbIAInvoiceNo", cdsRecord, "IAINVOICENO", box);
    ebdbIAInvoiceNo->SetReadOnly(true);
    btnFindIAInvoice = PlusButton("btnFindIAInvoice", box);
    btnFindIAInvoice->setText("...");
    QWidget *iaInvoice = WithButton(ebdbIAInvoiceNo, btnFindIAInvoice);
    FForm->addRow("Original Invoice No", iaInvoice);

    ebAllowedAmount = new QLineEdit(box);
    ebAllowedAmount->setObjectName("ebAllowedAmount");
    FForm->addRow("Allowed Amount", ebAllowedAmount);
    ebAllowedPct = new QLineEdit(box);
    ebAllowedPct->setObjectName("ebAllowedPct");
    FForm->addRow("% Of Invoice", ebAllowedPct);
    lbAllowedErr = new QLabel("Could Not Calculate % Allowed Amount", box);
    lbAllowedErr->setObjectName("lbAllowedErr");
    lbAllowedErr->setStyleSheet("color: red;");
    FForm->addRow(lbAllowedErr);

    cbdbTransNote = ListCombo("cbdbTransNote", cdsRecord, "TRANSNOTEPK", cdsTransNotes, "TRANSNOTEPK", "TRANSNOTE", box);
    btnNewTransNote = PlusButton("btnNewTransNote", box);
    FForm->addRow("Transaction Note", WithButton(cbdbTransNote, btnNewTransNote));
    AddPayerReceivedFrom(FForm, cdsRecord, cdsPayers, cbdbPayerReceivedFrom, ckbdbReceiptFromSecondary);
    cbdbBillingProvider = ListCombo("cbdbBillingProvider", cdsRecord, "BILLINGPROVIDERPK", cdsBillingProviders,
                                    "BILLINGPROVIDERPK", "FullName", box);
    FForm->addRow("Billing Provider", cbdbBillingProvider);

    // What each kind shows; the billing provider only for a new entry in free mode (LoadRecord).
    const bool writeOff = FTransactionType == 5;
    FForm->setRowVisible(cbdbReceiptType, writeOff);
    FForm->setRowVisible(rgdbWriteOffReason, writeOff);
    FForm->setRowVisible(ebAllowedAmount, writeOff);
    FForm->setRowVisible(ebAllowedPct, writeOff);
    FForm->setRowVisible(lbAllowedErr, false);
    FForm->setRowVisible(iaInvoice, FTransactionType == 6);
    FForm->setRowVisible(cbdbBillingProvider, false);

    connect(cdsRecord, &TClientDataSet::FieldChanged, this, [this](int index) {
        const QString name = cdsRecord->Fields(index).FieldName().toUpper();
        if (name == "TRANSACTIONDATE" || name == "TOTAL") FCannotChange = true;
    });
    OnExit(ebdbTotal, [this] { ebdbTotalExit(); });
    OnExit(ebAllowedAmount, [this] { ebAllowedAmountExit(); });
    connect(btnFindIAInvoice, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnFindIAInvoiceClick(); }); });
    connect(btnNewTransNote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewTransNoteClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfmReceiptDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmReceiptDetail::FindInvoice()
{
    OpenInvoiceHeader(*cdsInvoice, FParentTransactionNo);
    TClientDataSet &inv = *cdsInvoice;
    Currency outstanding;
    if (!inv.IsEmpty()) {
        FOringinalInvoiceNo = inv.FieldByName("INVOICENO").AsString().trimmed();
        FOringinalInvoiceDate = inv.FieldByName("TRANSACTIONDATE").AsDateTime();
        outstanding = inv.FieldByName("Outstanding").AsCurrency();
        const TField &allowed = inv.FieldByName("ALLOWEDAMOUNT");
        if (!allowed.IsNull() && allowed.AsCurrency() > Currency::FromRaw(90)) {
            ebAllowedAmount->setText(FormatCurr("#0.00", allowed.AsCurrency(), LocaleFormatSettings()));
            ebAllowedPct->setText(FormatCurr("#0.00", inv.FieldByName("PCTALLOWED").AsCurrency(), LocaleFormatSettings()));
        }
    }
    for (inv.First(); !inv.Eof(); inv.Next()) FOriginalInvoiceAmount += inv.FieldByName("TransactionTotal").AsCurrency();
    inv.First();
    lbInvoiceDate->setText(ShortDateText(FOringinalInvoiceDate));
    lbInvoiceAmount->setText(DollarText(FOriginalInvoiceAmount));
    lbOutstanding->setText(DollarText(outstanding));
}

void TfmReceiptDetail::LoadRecord(int ABillingProviderPK, int AAdmissionPK, int AInsurancePK)
{
    TClientDataSet &r = *cdsRecord;
    r.SetCommandText("SELECT * FROM TX WHERE TRANSACTIONPK=:PK");
    r.SetUpdateTableName("TX");
    r.ParamByName("PK").SetAsInteger(FTransactionPK);
    r.Open();
    if (!r.IsEmpty()) {
        ebdbReceiptNo->SetReadOnly(true);
        FOriginalAmount = r.FieldByName("TOTAL").AsCurrency();
        r.Edit();
        return;
    }
    r.Append();
    r.FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
    r.FieldByName("TRANSACTIONTYPE").SetAsInteger(FTransactionType);
    r.FieldByName("LINETYPE").SetAsInteger(0);
    r.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
    r.FieldByName("ReceiptFromSecondary").SetAsInteger(0);
    r.FieldByName("TAKEBACK").SetAsString("F");
    if (AInsurancePK > 0) r.FieldByName("INSURANCEPK").SetAsInteger(AInsurancePK);
    if (FTransactionType == 5) r.FieldByName("WriteOffReason").SetAsString("Insurance");
    if (FPrepayment) {
        FForm->setRowVisible(cbdbBillingProvider, true);
        r.FieldByName("PREPAY").SetAsString("T");
    } else {
        r.FieldByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
        if (AAdmissionPK > 0) r.FieldByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
        r.FieldByName("PREPAY").SetAsString("F");
        if (FParentTransactionType == 0) r.FieldByName("INVOICENO").SetAsString(FParentTransactionNo);
    }
    r.FieldByName("PAYMENTMETHOD").SetAsInteger(1);
}

void TfmReceiptDetail::ebdbTotalExit()
{
    TClientDataSet &r = *cdsRecord;
    Currency total;
    if (!FieldAmount(r, "TOTAL", total)) return;
    total = RoundToHundred(total);
    if ((FTransactionType == 5 || FTransactionType == 6) && total > Currency(0)) total = -total;
    EnsureEditing(r);
    r.FieldByName("TOTAL").SetAsCurrency(total);
    FCannotChange = true;
}

void TfmReceiptDetail::ebAllowedAmountExit()
{
    Currency allowed, percent;
    const bool calculated = ParseAllowedAmount(ebAllowedAmount->text(), allowed)
                            && AllowedPercent(allowed, FOriginalInvoiceAmount, percent);
    if (calculated) ebAllowedPct->setText(FormatCurr("#0.00", percent, LocaleFormatSettings()));
    FForm->setRowVisible(lbAllowedErr, !calculated);
}

void TfmReceiptDetail::btnFindIAInvoiceClick()
{
    bool restricted = false, collections = false, lawsuit = false;
    const int patientPK = LookUpPatient(0, int(dmMain->MySecurity.UserID), restricted, collections, lawsuit, false);
    if (patientPK < 1) return;
    TFoundTransaction found;
    if (!SearchTransaction(patientPK, -1, found)) return;
    if (found.TransactionType != 0) {
        Refuse("You must select an Invoice.", this);
        return;
    }
    EnsureEditing(*cdsRecord);
    cdsRecord->FieldByName("IAINVOICENO").SetAsString(found.InvoiceNo);
}

void TfmReceiptDetail::btnNewTransNoteClick()
{
    ShowTransNotes(true, int(dmMain->MySecurity.DBMaintain), FTransactionType);
    cdsTransNotes->Refresh();
}

int TfmReceiptDetail::RightLevel() const
{
    return FTransactionType == 5 ? int(dmMain->MySecurity.Writeoff) : int(dmMain->MySecurity.Adjustment);
}

bool TfmReceiptDetail::SaveTransaction()
{
    LeaveFocusedControl(this);
    if (!TransactionRightGranted(FEnforceTransactionPrivileges, RightLevel(), this)) return false;
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("TRANSACTIONDATE").IsNull()) return Refuse("Youy must enter a Transaction Date.", this);
    const TDateTime date = r.FieldByName("TRANSACTIONDATE").AsDateTime();
    if (FCannotChange && !CheckPeriodStart(date, this)) return false;
    if (!ConfirmFutureDate(date, this)) return false;
    if (r.FieldByName("TOTAL").IsNull()) return Refuse("Youy must enter a Total.", this);

    EnsureEditing(r);
    const QString numberColumn = FTransactionType == 5 ? "WRITEOFFNO" : "INSURANCEADJUSMENTNO";
    if (r.FieldByName(numberColumn).AsString().trimmed().isEmpty()) {
        const QString number = PadDocumentNo(FTransactionType == 5 ? TNextPK::GetNextWriteOffNo()
                                                                   : TNextPK::GetNextInsuranceAdjustmentNo());
        r.FieldByName(numberColumn).SetAsString(number);
        r.FieldByName("TRANSACTIONNO").SetAsString(number);
    }
    Currency total = r.FieldByName("TOTAL").AsCurrency();
    if ((FTransactionType == 5 || FTransactionType == 6) && total > Currency(0)) {
        total = Currency::FromRaw(-RoundHalfEven(total.Raw(), 100));
        r.FieldByName("TOTAL").SetAsCurrency(total);
    }
    if (!FPrepayment) {
        const Currency amount = total < Currency(0) ? -total : total;
        if (total + FInvoiceTotal <= Currency::FromRaw(-100)
            && MessageDlg("A balance of only $" + FormatCurr("#0.00", FInvoiceTotal, LocaleFormatSettings())
                              + " remains for this invoice.\nAre you sure you wish to add a receipt for $"
                              + FormatCurr("#0.00", amount, LocaleFormatSettings()),
                          mtConfirmation, mbYesNo, this)
                   != mrYes)
            return false;
        if (!CheckInvoiceDate(date, FOringinalInvoiceDate, this)) return false;
    }
    CopyTransNoteText(r, *cdsTransNotes);
    const bool isNew = r.FieldByName("TRANSACTIONPK").IsNull();
    if (isNew) r.FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
    StampRow(r, isNew);

    // The allowed amount lands on the invoice only with the entry itself.
    Currency allowed;
    if (!ParseAllowedAmount(ebAllowedAmount->text(), allowed) || !AllowedAmountGiven(allowed)) return ConfirmApplyUpdates(r);
    const Currency invoiceTotal = FOriginalInvoiceAmount;
    const QString invoiceNo = FParentTransactionNo;
    return ConfirmApplyUpdates(r, [&] { WriteAllowedAmount(*MainConnection, invoiceNo, allowed, invoiceTotal); });
}

void TfmReceiptDetail::btnOKClick()
{
    RunGuarded([this] {
        if (SaveTransaction()) done(mrOk);
    });
}

void TfmReceiptDetail::done(int result)
{
    if (result != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    QDialog::done(result == QDialog::Rejected ? int(mrCancel) : result);
}

bool EditReceiptDetail(int ATransactionType, int ATransactionPK, int AParentTransactionType,
                       const QString &AParentTransactionNo, int ABillingProviderPK, int AAdmissionPK, int APatientPK,
                       int AInsurancePK, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmReceiptDetail>(AEnforceTransactionPrivileges, ATransactionType, ATransactionPK,
                                                   AParentTransactionType, AParentTransactionNo, ABillingProviderPK,
                                                   AAdmissionPK, APatientPK, AInsurancePK);
}
