#pragma once
// "Rounding Correction": the stored TOTAL, DISCOUNTAMOUNT and TAX of one transaction header, typed as plain numbers
// in the user's number format. An empty discount or tax field leaves that column as it is.
//
//   ShowRoundingCorrection(transactionPK);
//
// All three fields are checked before anything is written; the columns are then written in one transaction, and
// only for a transaction dated on or after the billing period start (user 1 excepted).

#include "Currency.h"
#include "TDateTime.h"
#include "TfmBaseModalForm.h"

#include <QStringList>

class QLineEdit;

class TfmRoundingCorrection : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmRoundingCorrection(QWidget *AOwner, int ATransactionPK);

    QLineEdit *ebTotal;
    QLineEdit *ebDiscount;
    QLineEdit *ebTax;

protected:
    bool ValidateAndSave() override;
    void done(int r) override;

private:
    QStringList Texts() const;

    int FTransactionPK;
    TDateTime FTransactionDate = 0;
    QStringList FLoadedTexts;
};

// Shows the dialog modally; true when it saved.
bool ShowRoundingCorrection(int ATransactionPK);
