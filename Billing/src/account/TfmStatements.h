#pragma once
// "Patient Statements": the month-end statement run of one billing provider. For every patient who owes that
// provider money at the end of the billing month it lists the patient's unallocated prepayments and open
// invoices with the patient's ageing buckets; the clerk marks lines "Don't Print", attaches a statement message
// to a patient's lines, saves them (PATIENTSTATEMENT) and prints through the billing reports library.
//
//   TfmStatements run(nullptr, billingProviderPK, periodStart, -1, balanceFilter);   // loads and generates
//   ShowModal(run);
//
// A patient who already has stored lines for the provider and month gets no new lines; the others get every
// qualifying invoice. New lines are not saved until Save.

#include "Currency.h"
#include "TDateTime.h"

#include <QDialog>
#include <QString>

class QAction;
class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmStatements : public QDialog
{
    Q_OBJECT
public:
    TfmStatements(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStartDate, int APatientPK,
                  int ABalanceFilter);

    int FBillingProviderPK;
    int FBalanceFilter;
    int FPatientPK;
    TDateTime FPeriodStartDate;
    // Where the billing reports library lies; empty: the program's folder.
    QString FReportsFolder;

    TClientDataSet *cdsStatements;
    TClientDataSet *cdsUnpaidInvoices;
    TClientDataSet *cdsPrepayments;
    TClientDataSet *cdsMessage;
    QGroupBox *gbStaementDetails;
    TDBGrid *gStatements;
    QPushButton *btnSave;
    QPushButton *btnPrint;
    QPushButton *btnClose;
    QAction *ppmiStatementMessage;

    // The last day of the month that starts at S, and the first day after it (transactions count before it).
    static TDateTime PeriodEnding(TDateTime APeriodStart);
    static TDateTime CutOff(TDateTime APeriodStart);
    // The invoice query's line that keeps the patients with a balance of the chosen age or older.
    static QString BalanceFilterSql(int ABalanceFilter);

    void LoadStatements();
    void GenerateStatements();
    // Keys for the new lines, then one apply; "Statements Saved" and Save disabled when it went through.
    bool SaveStatements();
    // Attaches a chosen message to every line of the focused line's patient (saved lines only).
    void ppmiStatementMessageClick();
    // ADesign: open the library's designer (only for BillingReports level 2).
    void btnPrintClick(bool ADesign);

private:
    void AppendLine(const QString &AServices, TDateTime ADateOfService, Currency AAmountBilled, Currency AAmountOwed);
    void UpdateSaveButton();
};
