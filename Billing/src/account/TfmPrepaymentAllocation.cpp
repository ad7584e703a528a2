#include "TfmPrepaymentAllocation.h"

#include "AccountFormat.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

const char *const TfmPrepaymentAllocation::FSQL =
    "SELECT tblPREPAYTRACK.PREPAYTRACKPK, tblPREPAYTRACK.PREPAYMENTPK, tblPREPAYTRACK.INVOICEPK,\n"
    "tblPREPAYTRACK.AMOUNT, INVOICE.TRANSACTIONDATE INVOICEDATE, INVOICE.DISCOUNTAMOUNT, INVOICE.TAX,\n"
    "INVOICE.TOTAL INVOICETOTAL, INVOICE.BILLINGPROVIDERPK INVOICEBILLINGPROVIDER,\n"
    "PREPAYMENT.TRANSACTIONDATE PREPAYMENTDATE, PREPAYMENT.TOTAL PREPAYTOTAL,\n"
    "PREPAYMENT.BILLINGPROVIDERPK PREPAYBILLINGPROVIDER, ADMISSION.ADMITDATE\n"
    "FROM tblPREPAYTRACK\n"
    "JOIN TX INVOICE ON INVOICE.TRANSACTIONPK=tblPREPAYTRACK.INVOICEPK\n"
    "JOIN TX PREPAYMENT ON PREPAYMENT.TRANSACTIONPK=tblPREPAYTRACK.PREPAYMENTPK\n"
    "LEFT OUTER JOIN ADMISSION ON ADMISSION.ADMISSIONPK=INVOICE.ADMISSIONPK\n"
    "WHERE 1=1";

TfmPrepaymentAllocation::TfmPrepaymentAllocation(QWidget *AOwner, int ATransactionPK, int ATransactionType)
    : QDialog(AOwner, FixedDialogFlags), FParentTransType(ATransactionType), FParentTransPK(ATransactionPK)
{
    setObjectName("fmPrepaymentAllocation");
    setWindowTitle("Prepayment Allocation");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);

    // The parent row.
    cdsParent = new TClientDataSet(MainConnection, this);
    cdsParent->SetCommandText("SELECT TX.TRANSACTIONDATE TransDate, TX.DISCOUNTAMOUNT DISCOUNTAMOUNT, TX.TAX TAX,\n"
                              "TX.TOTAL TOTAL, TX.PATIENTPK PATIENTPK,\n"
                              "CASE\n"
                              "    when (TX.TRANSACTIONTYPE=0) then 'Invoice'\n"
                              "    else 'Pre Payment'\n"
                              "END TxType,\n"
                              "    (SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK=TX.ADMISSIONPK) AdmitDate\n"
                              "FROM TX\n"
                              "WHERE TRANSACTIONPK=:PK");
    cdsParent->AddField("TransDate", ftDateTime);
    cdsParent->AddField("AdmitDate", ftDateTime);
    cdsParent->ParamByName("PK").SetAsInteger(ATransactionPK);
    cdsParent->Open();

    gbParent = new QGroupBox("Parent Transaction", this);
    ebTransDate = new QLineEdit(gbParent);
    ebDateOfService = new QLineEdit(gbParent);
    ebTransTotal = new QLineEdit(gbParent);
    for (QLineEdit *e : {ebTransDate, ebDateOfService, ebTransTotal}) e->setReadOnly(true);
    auto *parent = new QFormLayout(gbParent);
    parent->addRow("Transaction Date", ebTransDate);
    parent->addRow("DateOfService", ebDateOfService);
    parent->addRow("Transaction Total", ebTransTotal);
    if (!cdsParent->IsEmpty()) {
        gbParent->setTitle(cdsParent->FieldByName("TxType").AsString());
        ebTransDate->setText(ShortDateOf(cdsParent->FieldByName("TransDate")));
        ebDateOfService->setText(ShortDateOf(cdsParent->FieldByName("AdmitDate")));
        const Currency total = HeaderAmount(cdsParent->FieldByName("TOTAL"), cdsParent->FieldByName("DISCOUNTAMOUNT"),
                                            cdsParent->FieldByName("TAX"));
        ebTransTotal->setText(DollarFormatText(total));
    }

    // The allocation rows of that parent.
    cdsAllocations = new TClientDataSet(MainConnection, this);
    cdsAllocations->SetCommandText(QString(FSQL)
                                   + (FParentTransType == 0 ? " AND tblPREPAYTRACK.INVOICEPK=:PK"
                                                            : " AND tblPREPAYTRACK.PREPAYMENTPK=:PK"));
    cdsAllocations->SetKeyFields("PREPAYTRACKPK");
    const auto column = [this](const char *name, TFieldType type, const char *caption, const char *format = "") {
        TField &f = cdsAllocations->AddField(name, type);
        f.DisplayLabel = caption;
        f.DisplayFormat = format;
    };
    column("INVOICEDATE", ftDateTime, "Invoice Date", "ddddd");
    column("ADMITDATE", ftDateTime, "Date Of Service", "ddddd");
    column("INVOICETOTAL", ftCurrency, "Invoice Total");
    column("PREPAYMENTDATE", ftDateTime, "Prepayment Date", "ddddd");
    column("PREPAYTOTAL", ftCurrency, "Prepayment Total");
    column("AMOUNT", ftCurrency, "Amount");
    ShowFirstFieldsOnly(*cdsAllocations, 6);
    cdsAllocations->ParamByName("PK").SetAsInteger(FParentTransPK);

    gbPrepayments = new QGroupBox("Prepayments", this);
    grdAllocations = new TDBGrid(gbPrepayments);
    grdAllocations->setObjectName("grdAllocations");
    grdAllocations->SetDataSet(cdsAllocations);
    (new QVBoxLayout(gbPrepayments))->addWidget(grdAllocations);
    cdsAllocations->Open();

    // The allocation rows are written elsewhere: these buttons have nothing to do.
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbParent);
    layout->addWidget(gbPrepayments, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnClose}));
    resize(720, 440);

    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
}

void TfmPrepaymentAllocation::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}
