#pragma once
// "Payer Invoice": every account transaction of one month of the patients whose visit a payer covers (primary
// coverage), grouped by patient with the invoices' line items, and the payer invoice summary printed for one
// billing provider through the billing reports library. Writes nothing to the database.
//
//   ShowPayerInvoice(insurancePK, programFolder);
//
// The month and year shown are kept in the preferences "PayerTransaction"/"Month" and "Year".

#include "TDateTime.h"
#include "TfmBaseModalForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TClientDataSet;
class TDBGrid;

class TfmPayerInvoice : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPayerInvoice(QWidget *AOwner, int AInsurancePK);
    ~TfmPayerInvoice() override;

    TClientDataSet *cdsTransactions;
    TClientDataSet *cdsLineItems;   // the lines of the focused transaction
    QComboBox *cbMonth;
    QLineEdit *ebYear;
    QLineEdit *ebPayer;
    QPushButton *btnFindPayer;
    QComboBox *cbdbBillProv;
    QLabel *lbCount;
    TDBGrid *grdTransactions;
    TDBGrid *grdLineItems;
    QPushButton *btnPrint;

    // The folder of the billing reports library (the program's folder when empty).
    void SetReportsFolder(const QString &AFolder) { FReportsFolder = AFolder; }
    TDateTime StartDate() const { return FStartDate; }
    int PayerPK() const { return FInsurancePK; }
    int BillingProviderPK() const;
    int LineItemCount() const { return FLineItemCount; }

    // Reads the payer's name, the month's transactions and line items, and the counts.
    void LoadTransactions();
    void cbMonthChange();
    // Four characters reload for that year; leaving the field with another length puts the year back.
    void ebYearChange();
    void ebYearExit();
    void btnFindPayerClick();
    void cbdbBillProvChange();
    // Prints the summary for the chosen billing provider; ADesign (Ctrl held) opens the designer instead when the
    // user's BillingReports right is 2.
    void Print(bool ADesign);

protected:
    bool ValidateAndSave() override { return true; }

private:
    void SetStartDate(int AYear, int AMonth);
    void ApplyProviderFilter();
    void ShowCount();

    int FInsurancePK;
    TDateTime FStartDate = 0;
    int FLineItemCount = 0;
    QString FReportsFolder;
};

// Opens the dialog modally for the payer.
void ShowPayerInvoice(int AInsurancePK, const QString &AReportsFolder);
