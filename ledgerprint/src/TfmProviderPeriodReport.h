#pragma once
// The shape of the two transaction reports of one billing provider over a range of transaction dates
// (accounts receivable, invoices and receipts): the provider drop-down, From and To, Print and Close. A
// descendant gives the transactions' query and its report; Print does nothing while no provider is chosen.

#include "Report.h"
#include "TDateTime.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class TClientDataSet;

class TfmProviderPeriodReport : public QDialog
{
    Q_OBJECT
public:
    TfmProviderPeriodReport(QWidget *AOwner, const QString &ACaption);
    ~TfmProviderPeriodReport() override;

    // The chosen provider's key; 0 when none is chosen.
    int ChosenProviderPK() const;
    QString ChosenProviderName() const;
    // "<From> Through <To>" in the short date format.
    QString PeriodText() const;
    // Sets the provider and the half-open range [From, the day after To) on the transactions and opens them.
    void OpenInvoices();

    void btnPrintClick();
    virtual void PrintReport() = 0;

    TClientDataSet *cdsBillingProvider;   // BILLINGPROVIDERPK, LASTORGNAME, FNAME, FULLNAME
    TClientDataSet *cdsInvoices;          // with SURGDATE and PATNAME
    QComboBox *cbdbBillingProvider;
    QDateEdit *dtFrom;
    QDateEdit *dtTo;
    QPushButton *btnPrint;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;
    // Declares the invoice fields shared by both reports; call after setting the query.
    void DeclareInvoiceFields();
    // SURGDATE and PATNAME of the current row; descendants call it from their calculation.
    static void CalcInvoiceFields(TClientDataSet &ADataSet);
};
