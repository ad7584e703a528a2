#pragma once
// The itemized bill of one invoice: the billing provider's and the patient's blocks, the insurer, the charge
// lines by revenue code, and the discount, subtotal, amount paid and remaining balance. Never shown; only its
// report is.
//
//   TfmPatientInvoice form;
//   form.PrintItemizedBill("INV-1001");   // previews

#include "Report.h"

#include <QDialog>

class TClientDataSet;

class TfmPatientInvoice : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPatientInvoice(QWidget *AOwner = nullptr);
    ~TfmPatientInvoice() override;

    // Opens the invoice's header and lines and prints (preview). 1.
    int PrintItemizedBill(const QString &AInvoiceNo);
    // Opens the header and lines of the invoice without printing.
    void OpenInvoice(const QString &AInvoiceNo);

    TClientDataSet *cdsTransHeader;
    TClientDataSet *cdsTransDetail;
    TClientDataSet *cdsInsuranceAddress;
    TReport rptInvoice;
};
