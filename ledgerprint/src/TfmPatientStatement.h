#pragma once
// The account statement of one patient with one billing provider as of a balance date: both address blocks, the
// last 30 days' transactions, the balance aged into five buckets and a payment coupon. Balances are computed
// from the transactions at print time. Never shown; only its report is.
//
//   TfmPatientStatement form;
//   form.PrintStatement(providerPK, patientPK, Now(), 0);   // 0 preview, 1 printer

#include "Report.h"
#include "TDateTime.h"

#include <QDialog>

class TClientDataSet;

class TfmPatientStatement : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPatientStatement(QWidget *AOwner = nullptr);
    ~TfmPatientStatement() override;

    // Fills the blocks, buckets and activity, then prints to the destination. 1.
    int PrintStatement(int ABillingProviderPK, int APatientPK, TDateTime ABalanceDate, int ADestination);
    // Everything PrintStatement does but printing.
    void PrepareStatement(int ABillingProviderPK, int APatientPK, TDateTime ABalanceDate, int ADestination);

    // Sums over the patient's invoices with the provider dated after ALower and on or before AUpper (every one
    // on or before AUpper when ALower is later): the invoices' amounts, and the amounts settled against them.
    double GetInvoiceTotal(int ABillingProviderPK, int APatientPK, TDateTime ALower, TDateTime AUpper);
    double GetReceiptTotal(int ABillingProviderPK, int APatientPK, TDateTime ALower, TDateTime AUpper);

    // The texts of the blocks and labels of the last statement, by component name (lbCurrent ... memPatient).
    QString Text(const QString &AName) const;

    TClientDataSet *cdsPatient;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsTransactions;
    TReport rptStatement;

private:
    QMap<QString, QString> FTexts;
};
