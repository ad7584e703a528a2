#pragma once
// "Insurance Contact Detail": one contact of a payer (table INSURANCECONTACT).
//
//   if (EditInsuranceContact(-1, payerPK)) contacts->Refresh();   // a new contact of the payer

#include "TfmBaseDetailForm.h"

class TClientDataSet;

class TfmInsuranceContactDetail : public TfmBaseDetailForm
{
    Q_OBJECT
public:
    TfmInsuranceContactDetail(QWidget *AOwner, int AContactPK, int AInsurancePK);

    int iContactPK;
    int iInsurancePK;
    TClientDataSet *cdsContactType;

protected:
    int SaveRecord() override;
};

// Shows the contact dialog modally (-1: a new contact of the payer); true when it saved.
bool EditInsuranceContact(int AContactPK, int AInsurancePK);
