#pragma once
// "Deposit To Detail": one deposit-to account (DEPOSITTO), the bank or cash account money is deposited into.

#include "TfmSingleRecordEdit.h"

class TDBEdit;

class TfmDepositToDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 for a new account.
    TfmDepositToDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *ebCode;
    TDBEdit *ebDescript;

protected:
    // The account's key once written; 0 when the code is missing or the apply was declined or failed.
    int SaveRecord() override;
};
