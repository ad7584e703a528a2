#pragma once
// "Admission Cost Analysis": what a visit cost the facility (each service event's AWP) against what it charges
// (its cost per unit), per service event and per revenue code, with "Fill In Costs" taking a missing AWP from
// the code master.
//
//   ShowCostAnalysis(admissionPK);

#include "Currency.h"
#include "TfmBaseModalForm.h"

class QAction;
class QLabel;
class QMenu;
class TClientDataSet;
class TDBGrid;

class TfmCostAnalysis : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmCostAnalysis(QWidget *AOwner, int AAdmissionPK);

    TClientDataSet *cdsEvents;
    TClientDataSet *cdsRevenueCodes;
    TDBGrid *grdEvents;
    TDBGrid *grdRevenueCodes;
    QLabel *lbTotalCost;     // under "Per Unit Cost": the visit's total cost
    QLabel *lbTotalCharge;   // under "Per Unit Charge": the visit's total charge
    QMenu *pmEvents;
    QAction *miFillInCosts;

    // The visit's totals: the sums of units times AWP and of units times cost per unit.
    Currency TotalCost() const { return FTotalCost; }
    Currency TotalCharge() const { return FTotalCharge; }

    // Every event of the visit without an AWP takes its code's AWP; then both grids are read again.
    void miFillInCostsClick();
    void LoadGrids();

protected:
    bool ValidateAndSave() override { return true; }

private:
    int FAdmissionPK;
    Currency FTotalCost;
    Currency FTotalCharge;
};

void ShowCostAnalysis(int AAdmissionPK);
