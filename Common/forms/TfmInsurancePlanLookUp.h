#pragma once
// The modal plan look-up: every insurance plan with its payer, ordered by payer and plan name; typing in the
// search box moves to the first plan of the payer whose name begins with the text.
//
//   const int planPK = SelectInsurancePlan();   // -1 when nothing was chosen

#include "ClientDataSet.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TDBGrid;

class TfmInsurancePlanLookUp : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInsurancePlanLookUp(QWidget *AOwner = nullptr);
    ~TfmInsurancePlanLookUp() override;

    // The chosen plan and its payer; -1 until OK is pressed on a plan.
    int PlanPK() const { return FPlanPK; }
    int InsurancePK() const { return FInsurancePK; }

    // The plan list (columns PAYERNAME, PLANNAME, INSURANCEPLANPK, INSURANCEPK).
    TClientDataSet &Plans() { return *FPlans; }

    // Moves to the first plan whose payer name begins with the text (trimmed, any letter case); stays put when
    // no payer name does. Up and Down in the search box move through the list.
    void LocatePayer(const QString &AText);
    // Takes the current plan (if any) and closes with OK.
    void btnOKClick();
    // Cancel and Escape: closes without a choice. Enter anywhere clicks OK.
    void reject() override;

    QGroupBox *gbSearch;
    QLineEdit *edSearch;
    QGroupBox *gbPlans;
    TDBGrid *grdPlans;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    std::unique_ptr<TSQLConnection> FConnection;
    std::unique_ptr<TClientDataSet> FPlans;
    int FPlanPK = -1;
    int FInsurancePK = -1;
};

// Shows the look-up modally: the chosen plan's key after OK, else -1.
int SelectInsurancePlan();
