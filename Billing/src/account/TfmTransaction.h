#pragma once
// The base of the account entries that edit one TX header row: debit adjustment, payment and credit (made against
// an invoice, whose date, total and outstanding balance the header shows) and prepayment (no invoice yet).
//
// A descendant calls LoadTransaction() at the end of its constructor: it opens the row by key and, unless the
// dialog is read-only, puts a found row into edit state (PrepareExistingTransaction) or appends one
// (InitNewTransaction). OK runs SaveRecord, which returns the row's key when it was stored.

#include "TfmSingleRecordEdit.h"

#include "Currency.h"
#include "TDateTime.h"

#include <QString>
#include <utility>

class QFormLayout;
class QLabel;
class QPushButton;
struct TSecurityControl;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;

// What differs between the entries.
struct TTransactionKind
{
    int TransactionType;
    const char *Caption;
    const char *Group;
    int TransNoteType;
    const char *NumberColumn;          // the document number's column, also copied to TRANSACTIONNO
    int (*NextNumber)();               // its key procedure
    int (*RightLevel)(const TSecurityControl &);   // the level that must be 2 when rights are enforced
    bool Stamped;                      // ADDED/ADDEDBY or LASTUPDATED/LASTUPDATEDBY are written
};

class TfmTransaction : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmTransaction(QWidget *AOwner, int ARecordPK, bool AReadOnly, const TTransactionKind &AKind,
                   const QString &AInvoiceNo = QString());

    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges; }
    void SetEnforceTransactionPrivileges(bool AValue) { FEnforceTransactionPrivileges = AValue; }

    TClientDataSet *cdsInvoice;       // the invoice header
    TClientDataSet *cdsInvoiceRows;   // every header row of the invoice
    TClientDataSet *cdsTransNotes;
    TClientDataSet *cdsDepositTo = nullptr;   // entries that name an account

    QWidget *pnInvoice;
    QLabel *lbInvoiceDate;
    QLabel *lbInvoiceAmount;
    QLabel *lbOutstanding;
    TDBDateEdit *dtTransDate;
    TDBEdit *ebdbTotoal;
    TDBLookupComboBox *cbdbTransNote;
    QPushButton *btnNewTransNote;
    TDBLookupComboBox *cbdbDepositTo = nullptr;
    QPushButton *btnNewDepositTo = nullptr;

    // The user leaves the amount (each entry's own sign rule).
    void ebdbTotoalExit();
    void btnNewTransNoteClick();
    void btnNewDepositToClick();

protected:
    // Fill a newly appended row / prepare a row that was found.
    virtual void InitNewTransaction() = 0;
    virtual void PrepareExistingTransaction() = 0;
    virtual void TotalExit() {}

    void LoadTransaction();
    // An invoice-bound entry after LoadTransaction: its notes and the invoice header.
    void OpenInvoiceEntry();
    // The deposit-to account list (DEPOSITTOPK) with its button, under the caption.
    void AddDepositTo(const QString &ACaption);
    // The invoice header: FTransDate, FTotal, FOldOutstanding, FAdmissionPK, shown above the entry.
    void LoadInvoiceHeader();
    // The invoice's rows: its patient, visit, billing provider and payer, and its outstanding balance.
    void ReadInvoice();
    // A new entry against the invoice.
    void InitInvoiceTransaction();

    // The steps of saving, each false (after its message) when the entry may not be saved.
    bool CheckRight();
    bool CheckTransactionDate();
    bool CheckTotal();
    // Document number, key, note text and apply: the row's key, or 0 when it was not applied.
    int StoreTransaction();

    QFormLayout *DetailForm;
    const TTransactionKind &FKind;
    TDateTime FTransDate = 0;
    Currency FTotal;
    Currency FOldOutstanding;
    bool FEnforceTransactionPrivileges = false;
    int FAdmissionPK = -1;
    // Invoice-bound entries.
    QString FInvoiceNo;
    int FPatientPK = -1;
    int FVisitPK = -1;
    int FBillingProviderPK = -1;
    int FInsurancePK = -1;
    Currency FOutstanding;
};
