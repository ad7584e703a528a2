#pragma once
// "Insurance Plan Detail": one plan of a payer (table INSURANCEPLAN). A plan keeps its own copy of its payer's EDI
// identity, address, contact, filing indicator, bundling, pricing defaults and paper-only flag, taken whenever
// its payer is chosen. After a save the user may have the plan's price list generated (AddPlanPrices).
//
//   if (EditInsurancePlan(-1, payerPK)) plans->Refresh();   // a new plan of the payer

#include "Currency.h"
#include "TfmBaseDetailForm.h"

class TClientDataSet;
class TDBLookupComboBox;

class TfmInsurancePlanDetail : public TfmBaseDetailForm
{
    Q_OBJECT
public:
    TfmInsurancePlanDetail(QWidget *AOwner, int APlanPK, int AInsurancePK);

    int iPlanPK;
    int iInsurancePK;
    TClientDataSet *cdsInsurance;   // the payers, by name
    TDBLookupComboBox *lcbInsurance;

    // Copies the defaults of the payer the plan points at into the plan.
    void TakePayerDefaults();

protected:
    int SaveRecord() override;

private:
    bool FLoading = false;
};

// Shows the plan dialog modally (-1: a new plan of the payer); true when the plan was saved.
bool EditInsurancePlan(int APlanPK, int AInsurancePK);

// One plan price: the base fee times the multiplier, to the nearest cent (halves to even).
Currency PlanPrice(Currency ABaseFee, Currency AMultiplier);
// Writes the plan's price of every service, drug and stock item (INSURANCEITEM) from its base fee and the plan's
// multiplier and minimum for its kind. Items without a multiplier or minimum, and items that already have two
// or more prices for the plan, are left alone; one existing price is overwritten. A price row the database
// refuses is skipped. The number of prices written.
int AddPlanPrices(int APlanPK);
