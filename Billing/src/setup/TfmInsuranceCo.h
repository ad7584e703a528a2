#pragma once
// "Insurance Co / Plan": the payers with their contacts on the left, the current payer's plans on the right; picks
// a plan (form mode 0) or maintains payers, contacts and plans through the grids' right-click menus. Neither
// the payer nor the plan with key 1 is edited or deleted here.
//
//   const int plan = TfmInsuranceCo::SelectInsuranceCoPlan(0);   // INSURANCEPLANPK, or -1

#include <QDialog>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;
class TLookUpSearch;
class TRadioGroup;

class TfmInsuranceCo : public QDialog
{
    Q_OBJECT
public:
    TfmInsuranceCo(QWidget *AOwner, int AFormMode);
    ~TfmInsuranceCo() override;   // remembers both orders ("InsuranceCo")

    // The picker behind the service of the same name: the chosen plan after OK, else -1.
    static int SelectInsuranceCoPlan(int AFormMode);

    int FInsurancePK = -1;
    int FInsurancePlanPK = -1;
    bool ShiftPlans = false;   // BillingConfig allows moving plans between payers

    QGroupBox *gbInsurance;
    TRadioGroup *rgInsuranceOrder;   // "Code", "Description"
    QLineEdit *ebInsuranceCode;
    QLineEdit *ebInsuranceDescript;
    TDBGrid *gInsurance;
    TDBGrid *gContacts;
    TRadioGroup *rgPlanOrder;        // "Order Plans"
    QGroupBox *gbSearchPlans;
    QLineEdit *ebPlanCode;
    QLineEdit *ebPlanDescript;
    TDBGrid *gPlans;
    QPushButton *btnOK;
    QPushButton *btnClose;
    QMenu *ppmInsurance;
    QAction *miNewInsuranceCo, *miNewContact, *miEditInsuranceCo, *miEditContact, *miDeleteInsuranceCo,
        *miDeleteContact;
    QMenu *ppmPlans;
    QAction *miNewPlan, *miEditPlan, *miDeletePlan, *miShiftPlan;
    TClientDataSet *cdsInsurance;
    TClientDataSet *cdsContacts;
    TClientDataSet *cdsPlans;

    void NewInsuranceCo();
    void NewContact();
    void EditInsuranceCo();
    void EditContact();
    void DeleteInsuranceCo();
    void DeleteContact();
    void NewPlan();
    void EditPlan();
    void DeletePlan();
    void ShiftPlan();
    void btnOKClick();

private:
    int CurrentPayerPK() const;   // -1 without a current payer
    int CurrentPlanPK() const;
    void ReadPlans();

    int FFormMode;
    TLookUpSearch *FPayerSearch;
    TLookUpSearch *FPlanSearch;
    TFormKeys *FKeys;
};
