#pragma once
// The transaction search: the criteria dialog first, then the header rows of TX that match, one of which the
// user picks.
//
//   auto search = TfmTransactionSearch::Create(nullptr, patientPK, -1);   // null: the criteria were cancelled
//   if (search && ShowModal(*search) == mrOk) goTo(search->TransactionPK(), search->InvoiceNo());
//
// Only keys and dates reach the query, as parameters; nothing typed does.

#include "AccountEntryServices.h"
#include "TfmBaseModalForm.h"
#include "TfmTransactionSearchOptions.h"

#include <QString>
#include <memory>

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmTransactionSearch : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // Shows the criteria dialog for the patient (a billing provider above 0 is preset) and searches; null when
    // the criteria dialog did not end with OK.
    static std::unique_ptr<TfmTransactionSearch> Create(QWidget *AOwner, int APatientPK, int ABillingProviderPK);

    int TransactionPK() const { return FTransactionPK; }
    int PatientPK() const { return FPatientPK; }
    int TransactionType() const { return FTransactionType; }
    QString TransactionNo() const { return FTransactionNo; }
    QString InvoiceNo() const { return FInvoiceNo; }
    const TTransactionSearchCriteria &Criteria() const { return FCriteria; }

    // An empty result list; Search fills it.
    explicit TfmTransactionSearch(QWidget *AOwner);

    TClientDataSet *cdsTransactions;
    TDBGrid *grdTransactions;
    QPushButton *btnNewSearch;

    // Rebuilds the query for the criteria and runs it.
    void Search(const TTransactionSearchCriteria &ACriteria);
    // The criteria dialog again, for the same patient; with OK the search runs anew.
    void btnNewSearchClick();

protected:
    bool ValidateAndSave() override;

private:
    TTransactionSearchCriteria FCriteria;
    int FTransactionPK = -1;
    int FPatientPK = -1;
    int FTransactionType = -1;
    QString FTransactionNo;
    QString FInvoiceNo;
};

// The type text of a search row: 0 "Invoice", 1 "Credit", 2 "Pre-Payment" for a prepayment and "Receipt" for
// any other, 3 "Payment", 4 "Adjustment", 5 "Write Off", other kinds empty.
QString SearchTypeText(int ATransactionType, bool APrepayment);
// Whether a receipt is a prepayment: it has no visit, and it is marked as one or belongs to no invoice yet. A
// receipt taken on an invoice without a visit (record copies, say) is a receipt.
bool IsPrepaymentReceipt(bool AHasVisit, const QString &APrepay, const QString &AInvoiceNo);

// The criteria, then the list, modally; true with the picked transaction in AFound (the SearchTransaction
// service of the account entry dialogs).
bool RunTransactionSearch(int APatientPK, int ABillingProviderPK, TFoundTransaction &AFound);
