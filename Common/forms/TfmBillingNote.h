#pragma once
// "Billing Note": a note of the billing staff on an admission ("Admission Note") or on one of its invoices
// ("Invoice Note"), table BILLINGNOTE, checked for spelling as the user types with the database's Hunspell
// dictionaries.
//
//   if (EditBillingNote(admissionPK, -1, -1, false)) refresh();   // a new admission note

#include "ClientDataSet.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDictionaryList;
class TSpellChecker;

class TfmBillingNote : public QDialog
{
    Q_OBJECT
public:
    TfmBillingNote(QWidget *AOwner, int AAdmissionPK, int ATransactionPK, int ABillingNotePK, bool AReadOnly);

    QGroupBox *gbInvoiceDetail;
    QLabel *lblTransactionDate;   // the values after "Transaction Date: ", "Invoice Amount: ", "Date Of Service: "
    QLabel *lblInvoiceAmount;
    QLabel *lblDateOfService;
    QPlainTextEdit *mmNote;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TClientDataSet *cdsNote;
    TSpellChecker *Spelling;

    // Adds the Hunspell dictionaries (type 0) of the list to the checker; the number added.
    int LoadDictionaries(const TDictionaryList &ADictionaries);
    // OK: the memo into NOTE, then "Apply Updates?" and the write; closes with OK once written.
    void btnOKClick();
    void btnCancelClick();

protected:
    void done(int r) override;

private:
    void FillInvoiceDetail(int ATransactionPK);
    int FAdmissionPK;
    bool FClosing = false;
};

// Shows the note window modally; true when it was closed with OK.
bool EditBillingNoteWindow(int AAdmissionPK, int ATransactionPK, int ABillingNotePK, bool AReadOnly);
