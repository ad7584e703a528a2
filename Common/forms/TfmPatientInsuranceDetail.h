#pragma once
// "Patient Insurance Detail": one coverage of a patient (TInsuranceHistory): the plan, the period, the claim
// sequence, the subscriber and the claim indicators, with the checks the claims need and the refusal of a
// coverage that overlaps another of the same sequence.
//
//   TfmPatientInsuranceDetail dlg(this, -1, patientPK);      // a new coverage, saved on OK
//   TfmPatientInsuranceDetail copy(this, &coverage, false);   // checks only; the caller saves Coverage()

#include "TfmBaseModalForm.h"
#include "TCaregiver.h"
#include "TInsuranceHistory.h"
#include "TPatient.h"
#include "TRelationship.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TButtonEdit;

class TfmPatientInsuranceDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPatientInsuranceDetail(QWidget *AOwner, int AInsuranceHistoryPK, int APatientPK, bool AReadOnly = false);
    TfmPatientInsuranceDetail(QWidget *AOwner, const TInsuranceHistory *AInsuranceHistory, bool ASaveOnOK);

    TButtonEdit *beInsurancePlan;
    QLineEdit *ebGroupNo, *ebGroupName, *ebPatientNo, *ebPreCertPh, *ebCustSrvPh;
    QComboBox *cbHCFA1500Type;
    QLineEdit *deStartDate, *deEndDate;
    QComboBox *cbInsurancePreference;   // "Insurance Type"
    QComboBox *cbInsuranceSequence;     // "Claim Sequence"
    QComboBox *cbFilingCode;
    QComboBox *cbInsuranceType;         // "Medicare Secondary Type"
    QComboBox *cbDeductableType;
    QLineEdit *ebDeductable, *ebCopay;
    QCheckBox *cbAssignBenefits;
    QComboBox *cbSignatureSource;
    QComboBox *cbInfoReleaseCode;
    QComboBox *cbRelationship;
    QLineEdit *ebPrimaryLast, *ebPrimaryFirst, *ebSSN;
    QLineEdit *dePrimaryDOB;
    QLineEdit *ebPrimaryID;
    QComboBox *cbIDCodeType;
    QRadioButton *rbMale, *rbFemale;
    QComboBox *cbEntityType;
    QComboBox *cbHowAcquired;
    QLineEdit *ebAdd1, *ebAdd2, *ebCity, *ebState, *ebZip, *ebCountry;
    QCheckBox *cbUseCaregiver;
    QComboBox *cbCaregiver;

    const TInsuranceHistory &Coverage() const { return *FInsuranceHistory; }
    bool Medicare() const { return FMedicare; }

    // Shows the plan (its description and payer) and takes it into the coverage.
    void ShowPlan(int AInsurancePlanPK);
    void btnInsurancePlanClick();
    void ShowRecord();
    void ReadRecord();
    void RelationshipChanged();
    void CaregiverChanged();
    bool ValidateAndSave() override;

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    void CreateControls();
    void FillLists();

    std::unique_ptr<TInsuranceHistory> FInsuranceHistory;
    std::unique_ptr<TRelationshipList> FRelationshipList;
    std::unique_ptr<TCaregiverList> FCaregiverList;
    std::unique_ptr<TPatient> FPatient;
    int FInsuranceHistoryPK = -1;
    int FPatientPK = -1;
    bool FMedicare = false;
    bool FSaveOnOK = true;
};
