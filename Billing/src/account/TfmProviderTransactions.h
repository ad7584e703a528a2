#pragma once
// "Physician Transactions": a browse view of the main window. For one physician, one billing provider and a
// date range it lists the invoices of the visits the physician admitted or rendered, each with the receipts
// posted against it. The choices are remembered per user ("ProviderTransactions").
//
//   if (TfmProviderTransactions *view = TfmProviderTransactions::Create(nullptr, -1)) ShowMDIChild(area, view);

#include "TDateTime.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class TButtonEdit;
class TClientDataSet;
class TDBGrid;

class TfmProviderTransactions : public QWidget
{
    Q_OBJECT
public:
    // Null when no physician is stored or picked: the view does not open.
    static TfmProviderTransactions *Create(QWidget *AOwner, int AProviderPK);
    // Stores the choices and "PR" as the main window's open view.
    ~TfmProviderTransactions() override;

    int FProviderPK = -1;

    TClientDataSet *cdsPhysician;
    TClientDataSet *cdsBillingProviders;
    TClientDataSet *cdsInvoices;   // one row per invoice and receipt of it
    TClientDataSet *cdsReceipts;   // the same rows, those of the current invoice
    QGroupBox *gbFilters;
    TButtonEdit *beProvider;
    QDateEdit *deFrom;
    QDateEdit *deTo;
    QComboBox *lcbBillingProvider;   // item data: the key
    QPushButton *btnGetRecords;
    QGroupBox *gbInvoices;
    TDBGrid *tvInvoices;
    TDBGrid *cvReceipts;

    int BillingProviderPK() const;
    void SetDates(TDateTime AFrom, TDateTime ATo);
    // "Get Records".
    void LoadInvoices();
    // The find button of the physician: another physician (the invoices wait for "Get Records").
    void PickPhysician();

private:
    TfmProviderTransactions(QWidget *AOwner, int AProviderPK);
    void LoadPhysician(int AProviderPK);
};
