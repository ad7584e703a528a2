#include "TfmBillingNote.h"

#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "NoteSpelling.h"
#include "TSpellChecker.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmBillingNote::TfmBillingNote(QWidget *AOwner, int AAdmissionPK, int ATransactionPK, int ABillingNotePK,
                               bool AReadOnly)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FAdmissionPK(AAdmissionPK)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Billing Note");
    gbInvoiceDetail = new QGroupBox("Invoice Detail", this);
    auto *detail = new QFormLayout(gbInvoiceDetail);
    lblTransactionDate = new QLabel("N/A");
    lblInvoiceAmount = new QLabel("N/A");
    lblDateOfService = new QLabel("N/A");
    detail->addRow("Transaction Date: ", lblTransactionDate);
    detail->addRow("Invoice Amount: ", lblInvoiceAmount);
    detail->addRow("Date Of Service: ", lblDateOfService);
    mmNote = new QPlainTextEdit(this);
    mmNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmNote->setTabChangesFocus(true);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbInvoiceDetail);
    layout->addWidget(mmNote, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(520, 420);
    connect(btnOK, &QPushButton::clicked, this, &TfmBillingNote::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmBillingNote::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnCancel);
    Spelling = new TSpellChecker(this);

    if (dmMain && dmMain->dbMain()) dmMain->GetDictionaries();
    FillInvoiceDetail(ATransactionPK);
    cdsNote = new TClientDataSet(MainConnection, this);
    cdsNote->SetCommandText("SELECT * FROM BILLINGNOTE WHERE BILLINGNOTEPK=:PK");
    cdsNote->SetUpdateTableName("BILLINGNOTE");
    cdsNote->ParamByName("PK").SetAsInteger(ABillingNotePK);
    cdsNote->Open();
    if (!cdsNote->IsEmpty()) {
        cdsNote->Edit();
        mmNote->setPlainText(QString::fromUtf8(cdsNote->FieldByName("NOTE").AsBytes()));
    } else {
        cdsNote->Append();
        if (AAdmissionPK > 0) cdsNote->FieldByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
        cdsNote->FieldByName("ADDEDBY").SetAsString(CurrentUserName.left(50));
        const TDateTime now = Now();
        cdsNote->FieldByName("ADDED").SetAsDateTime(DateOf(now) + TimeToMinute(now));
        if (ATransactionPK > 0) cdsNote->FieldByName("TRANSACTIONPK").SetAsInteger(ATransactionPK);
    }
    mmNote->document()->setModified(false);
    if (dmMain) LoadDictionaries(dmMain->DictionaryList);
    Spelling->CheckAsYouType(mmNote);
    if (AReadOnly) {
        btnOK->hide();
        btnCancel->setText("&Close");
        mmNote->setReadOnly(true);
    }
    if (ATransactionPK < 0) {
        gbInvoiceDetail->hide();
        setWindowTitle("Admission Note");
    } else {
        setWindowTitle("Invoice Note");
    }
}

int TfmBillingNote::LoadDictionaries(const TDictionaryList &ADictionaries)
{
    return AddHunspellDictionaries(*Spelling, ADictionaries);
}

void TfmBillingNote::FillInvoiceDetail(int ATransactionPK)
{
    const TDialect d(*MainConnection);
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT ADMISSION.ADMITDATE DateOfService, TX.TRANSACTIONDATE InvoiceDate, "
             + d.IsNull("TX.DISCOUNTAMOUNT", "0.00") + " + " + d.IsNull("TX.TOTAL", "0.00") + " + "
             + d.IsNull("TX.TAX", "0.00")
             + " TansactionAmount FROM TX, ADMISSION WHERE ADMISSION.ADMISSIONPK=TX.ADMISSIONPK "
               "AND TX.TRANSACTIONPK=:PK AND TX.TRANSACTIONTYPE=0 AND TX.LINETYPE=0");
    q.ParamByName("PK").SetAsInteger(ATransactionPK);
    q.Open();
    if (q.Eof()) return;
    const TFormatSettings fs = LocaleFormatSettings();
    const auto date = [&](const char *AField) {
        return q.FieldByName(AField).IsNull() ? QString("N/A") : FormatDateTime("ddddd", q.FieldByName(AField).AsDateTime(), fs);
    };
    lblTransactionDate->setText(date("InvoiceDate"));
    lblDateOfService->setText(date("DateOfService"));
    lblInvoiceAmount->setText("$" + FormatCurr("#0.00", q.FieldByName("TansactionAmount").AsCurrency(), fs));
}

void TfmBillingNote::btnOKClick()
{
    RunGuarded([this] {
        if (cdsNote->State() != dsEdit && cdsNote->State() != dsInsert) cdsNote->Edit();
        cdsNote->FieldByName("NOTE").SetAsBytes(mmNote->toPlainText().toUtf8());
        if (!ConfirmApplyUpdates(*cdsNote)) return;
        FClosing = true;
        QDialog::done(mrOk);
    });
}

void TfmBillingNote::btnCancelClick() { done(mrCancel); }

void TfmBillingNote::done(int r)
{
    if (FClosing) {
        QDialog::done(r);
        return;
    }
    // Typed text not yet saved is a change to ask about; a note nobody wrote in closes without a question.
    bool keep = false;
    RunGuarded([&] {
        if (mmNote->document()->isModified()) {
            if (cdsNote->State() != dsEdit && cdsNote->State() != dsInsert) cdsNote->Edit();
            cdsNote->FieldByName("NOTE").SetAsBytes(mmNote->toPlainText().toUtf8());
            keep = KeepOpenForChanges(*cdsNote);
        } else {
            cdsNote->Cancel();
            cdsNote->CancelUpdates();
        }
    });
    if (keep) return;
    FClosing = true;
    QDialog::done(r);
}

bool EditBillingNoteWindow(int AAdmissionPK, int ATransactionPK, int ABillingNotePK, bool AReadOnly)
{
    TfmBillingNote note(nullptr, AAdmissionPK, ATransactionPK, ABillingNotePK, AReadOnly);
    return ShowModal(note) == mrOk;
}
