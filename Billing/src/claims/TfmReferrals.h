#pragma once
// "Referrals": one patient's referrals and prior authorisations (table REFERRAL), newest first; the caller picks
// one. New and Delete need the level handed in to be 2 or more; below it a referral opens read-only.
//
//   TfmReferrals list(nullptr, true, level, patientPK);
//   if (ShowModal(list) == mrOk) referralPK = list.RecordPK();

#include "TfmSingleRecordEdit.h"
#include "TfmSingleRecordSelect.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfmReferrals : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    TfmReferrals(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK);

    // The service SelectReferral: the chosen REFERRALPK after OK, else -1.
    static int SelectReferral(bool AEditing, int ASecurity, int APatientPK);

    int FPatientPK;

protected:
    void NewRecord() override;
    void EditRecord() override;
    bool AcceptRecord() override;
};

// "Referral Detail": one referral; the referring provider is picked through SelectProvider.
class TfmReferralDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmReferralDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int APatientPK);

    int FPatientPK;
    int FProviderPK = -1;
    int FProviderType = 0;       // the "Show" filter handed to SelectProvider
    TClientDataSet *cdsInsurance;
    QLineEdit *ebProvider;       // the referring provider's code
    QPushButton *btnProvider;
    QLabel *lblProviderName;

    // Shows the provider of the key (none: cleared).
    void ShowProvider(int AProviderPK);
    void btnProviderClick();

protected:
    int SaveRecord() override;
};

// "Referral", "Prior Authorisation" or empty for a stored referral type.
QString ReferralTypeText(const QString &AReferralType);
