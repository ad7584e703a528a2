#pragma once
// The 5010 health care claim editor of one invoice: TfmHealthcareClaimInstitutional (X12Type 0) and
// TfmHealthcareClaimProfessional (X12Type 1). A claim key without a row builds a new claim from the invoice's
// admission (dates, diagnoses, HI texts of the further diagnoses and, institutional, procedures). OK stores the
// claim and its lines in one transaction; closing with changes asks first.
//
//   TfmHealthcareClaimProfessional editor(nullptr, -1, invoiceTransactionPK);
//   if (ShowModal(editor) == mrOk) refresh();

#include "TDateTime.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAdmission;
class TButtonEdit;
class TDBDateEdit;
class THealthcareClaim;
class THealthcareClaimLineList;
class TInsurance;
class TInsuranceHistory;
class TTransaction;
class TTransactionList;

class TfmHealthcareClaimBase : public QDialog
{
    Q_OBJECT
public:
    ~TfmHealthcareClaimBase() override;

    THealthcareClaim &Claim() const { return *FClaim; }
    THealthcareClaimLineList &ClaimLines() const { return *FClaimLines; }

    // The claim's values from the controls, and the claim with its lines stored in one transaction; the window
    // closes with OK only when that worked.
    void btnOKClick();
    void btnCancelClick();
    bool Modified() const;

    void btnSelectRenderingProviderClick();
    void btnSelectReferringProviderClick();
    void btnSelectReferringPhysicianClick();
    void btnSelectServiceFacilityClick();
    void btnSelectSupervisingProviderClick();
    virtual void btnebReferralButtonClick() {}

    QTabWidget *pcMain;
    TDBDateEdit *dtClaimDate, *dtAdmitDate, *dtDischargeDate, *dtAccident;
    QLabel *lbSubmitted;
    QComboBox *cbPayer, *cbClaimType, *cbServiceLocation, *cbClaimFrequency;
    QDoubleSpinBox *neClaimAmount;
    TButtonEdit *btnebReferral;
    QComboBox *cbClaimNoteRefCode, *cbReportType, *cbReportTransmissionType, *cbReportIDCodeQualifier;
    QLineEdit *ebClaimNote, *ebReportIDCode, *ebState, *ebCountry;
    QComboBox *cbCode1, *cbCode2, *cbCode3;
    QLabel *lbRenPLastorgName, *lbRenPFName, *lbRenPMName, *lbRenPNPI;
    QLabel *lbRefPLastorgName, *lbRefPFName, *lbRefPMName, *lbRefPIDCode, *lbRefPTaxonomyCode, *lbRefPNPI;
    QLabel *lbSFLastorgName, *lbSFAdd1, *lbSFIDCode, *lbSFCity, *lbSFStateZip, *lbSFNPI;
    QLabel *lbSupPLastorgName, *lbSupPFName, *lbSupPMName, *lbSupPNPI;
    QPushButton *btnSelectRenderingProvider, *btnSelectReferringProvider, *btnSelectReferringPhysician,
        *btnSelectServiceFacility, *btnSelectSupervisingProvider, *btnOK, *btnCancel;

protected:
    TfmHealthcareClaimBase(QWidget *AOwner, int AHealthcareClaimPK, int ATransactionPK);
    // The part of construction that calls the kind's operations; the kind's constructor runs it.
    void Initialise(int AHealthcareClaimPK, int AX12Type);

    virtual void LoadServiceLocations() = 0;
    virtual void LoadClaimFrequencies() = 0;
    virtual void ClaimFromAdmission();
    void AdditionalToControls();
    void AdditionalFromControls();
    void HeaderToControls();
    void HeaderFromControls();
    void LoadPayers();
    void ShowRenderingProvider();
    void ShowReferringProvider();
    void ShowServiceFacility();
    void ShowSupervisingProvider();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    std::unique_ptr<THealthcareClaim> FClaim;
    std::unique_ptr<THealthcareClaimLineList> FClaimLines;
    std::unique_ptr<TTransaction> FTransaction;
    std::unique_ptr<TTransactionList> FTransactionLines;
    std::unique_ptr<TAdmission> FAdmission;
    std::unique_ptr<TInsurance> FPayer;
    std::unique_ptr<TInsuranceHistory> FInsuranceHistory;
    bool FClaimChanged = false;   // a party or referral was chosen

private:
    QString ControlsState() const;
    void SetReferring(int AProviderPK);   // the referring party from a picked provider or physician
    QString FShownState;   // the controls as they showed the claim, to tell whether anything changed
    bool FClosing = false;
};

class TfmHealthcareClaimInstitutional : public TfmHealthcareClaimBase
{
    Q_OBJECT
public:
    TfmHealthcareClaimInstitutional(QWidget *AOwner, int AHealthcareClaimPK, int ATransactionPK);
    void btnebReferralButtonClick() override;

protected:
    void LoadServiceLocations() override;
    void LoadClaimFrequencies() override;
    void ClaimFromAdmission() override;
};

class TfmHealthcareClaimProfessional : public TfmHealthcareClaimBase
{
    Q_OBJECT
public:
    TfmHealthcareClaimProfessional(QWidget *AOwner, int AHealthcareClaimPK, int ATransactionPK);

protected:
    void LoadServiceLocations() override;
    void LoadClaimFrequencies() override;
};

// The account workspace's editors: true when the claim was stored.
bool EditHealthcareClaimProfessional(int AClaimPK, int ATransactionPK);
bool EditHealthcareClaimInstitutional(int AClaimPK, int ATransactionPK);
