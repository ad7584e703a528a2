#pragma once
// "Line Item Edit": the date of service of one invoice line, which must fall within its visit (from the admission
// day, up to the discharge day when the visit has one; times of day do not count).
//
//   ShowLineItemEdit(transactionPK);

#include "TfmBaseModalForm.h"

class TClientDataSet;
class TDBDateEdit;

class TfmLineItemEdit : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmLineItemEdit(QWidget *AOwner, int ATransactionPK);

    // When on, saving needs the user's Invoice right at 2.
    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges; }
    void SetEnforceTransactionPrivileges(bool AValue) { FEnforceTransactionPrivileges = AValue; }

    TClientDataSet *cdsLine;   // the line with its visit's ADMITDATE and DISCHARGEDATE
    TDBDateEdit *dtdbTransactionDate;

protected:
    bool ValidateAndSave() override;
    void done(int r) override;

private:
    bool FEnforceTransactionPrivileges = false;
};

// Shows the dialog modally; true when it saved.
bool ShowLineItemEdit(int ATransactionPK);
