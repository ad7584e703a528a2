#pragma once
// The criteria of the transaction search: a patient's transactions by transaction date, date of service and
// billing provider ("By Patient"), or one invoice by its number ("By Invoice No"), which then stands for its
// patient, date, date of service and billing provider. The choices are kept in the user's settings
// (section "TransactionSearch") for the next search.
//
//   TfmTransactionSearchOptions dlg(nullptr, patientPK, -1);   // a billing provider above 0 is preset
//   if (ShowModal(dlg) == mrOk) criteria = dlg.Criteria();

#include "TDateTime.h"
#include "TfmBaseModalForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TClientDataSet;

struct TTransactionSearchCriteria
{
    int PatientPK = -1;
    bool SearchDateOfService = false;
    TDateTime DateOfService = 0;
    bool SearchTransactionDate = false;
    TDateTime TransactionDate = 0;
    bool SearchBillingProvider = false;
    int BillingProviderPK = -1;
    // A search by invoice number lists that invoice and what was entered against it, not other invoices of the day.
    QString InvoiceNo;
};

class TfmTransactionSearchOptions : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmTransactionSearchOptions(QWidget *AOwner, int APatientPK, int ABillingProviderPK);

    int PatientPK() const { return FPatientPK; }
    bool SearchDateOfService() const { return FSearchDOS; }
    TDateTime DateOfService() const { return FDOS; }
    bool SearchTransactionDate() const { return FSearchTransDate; }
    TDateTime TransactionDate() const { return FTransDate; }
    bool SearchBillingProvider() const { return FSearchBillingProvider; }
    int BillingProviderPK() const { return FBillingProviderPK; }
    TTransactionSearchCriteria Criteria() const;
    // The number searched on "By Invoice No" (20 characters); empty for a search by patient.
    QString InvoiceNo() const { return FInvoiceNo; }

    QTabWidget *pcSearch;
    QWidget *tsByPatient;
    QWidget *tsByInvoiceNo;
    QLineEdit *ebPatient;
    QToolButton *btnFindPatient;
    QCheckBox *cbTransDate;
    QDateEdit *dtTransDate;
    QCheckBox *cbDOS;
    QDateEdit *dtDOS;
    QCheckBox *cbBillingProvider;
    QComboBox *cbdbBillingProvider;
    QLineEdit *ebInvoiceNo;

    TClientDataSet *cdsPatient;
    TClientDataSet *cdsBillingProviders;
    TClientDataSet *cdsInvoice;

    // Shows the patient's name; an unknown patient empties the field.
    void SetPatient(int APatientPK);
    // The patient look-up; a chosen patient replaces the one searched.
    void btnFindPatientClick();

protected:
    bool ValidateAndSave() override;

private:
    void RestoreSettings();
    void SaveSettings();
    void ShowEnabledCriteria();

    int FPatientPK = -1;
    QString FInvoiceNo;
    bool FSearchDOS = false;
    TDateTime FDOS = 0;
    bool FSearchTransDate = false;
    TDateTime FTransDate = 0;
    bool FSearchBillingProvider = false;
    int FBillingProviderPK = -1;
    bool FBillingProviderPreset = false;
};
