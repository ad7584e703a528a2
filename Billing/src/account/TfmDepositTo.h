#pragma once
// "Deposit To": the deposit-to accounts, ordered and searched by code or description, added, changed and deleted
// here. The transaction dialogs open it beside their account list and read their list again afterwards.
//
//   ShowDepositTo(1);   // AccountEntryServices.h
//
// The window always opens for choosing (OK shown) whatever form mode it is given; the order chosen is kept in the
// preference "DepositTo"/"OrderBy".

#include "TfmSingleTableLookup.h"

class TfmDepositTo : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmDepositTo(QWidget *AOwner, int AFormMode);
    ~TfmDepositTo() override;

    // The account chosen with OK; -1 until then.
    int DepositToPK() const { return FDepositToPK; }

    // OK: "You must select a Deposit To option." without a row, else takes the row and closes with OK.
    void btnOKClick();

protected:
    // New and Delete need the user's BillingModule level above 1; Edit opens read-only below DBMaintain 2.
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    int FDepositToPK = -1;
};
