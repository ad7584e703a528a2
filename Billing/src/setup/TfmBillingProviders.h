#pragma once
// "Billing Providers": the billing providers and sub-providers (table BILLINGPROVIDER) with their payer reference
// ids beneath; picks one (form mode 0, the statement run) or maintains them. Every change needs BillingModule
// above 1.
//
//   TfmBillingProviders list(nullptr, 0);
//   if (ShowModal(list) == mrOk) billingProvider = list.FBillingProviderPK;

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class QLineEdit;
class TDBLookupComboBox;
class TField;
class TGridLevels;

class TfmBillingProviders : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    enum TLevel { lvBillingProviders, lvRefIds };

    TfmBillingProviders(QWidget *AOwner, int AFormMode);
    ~TfmBillingProviders() override;   // remembers the order ("BiilingProvider"/"OrderBy")

    // The picker behind the service SelectBillingProvider: the chosen key after OK, else -1.
    static int SelectBillingProvider(int AFormMode);

    int FBillingProviderPK = -1;
    TClientDataSet *cdsRefIds;   // every billing provider's reference ids, shown under the current one
    TDBGrid *gRefIds;
    QAction *ppmiNewSubProvider;

    TLevel FocusedLevel() const;
    void SetFocusedLevel(TLevel ALevel);
    void NewSubProvider();
    void btnOKClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    bool MayChange();
    bool HasBillingProvider() const;
    int CurrentBillingProviderPK() const;
    TGridLevels *FLevels;
};

// "Billing Provider Detail": one top-level billing provider (tabs "Details" and "ID Numbers").
class TfmBillingProviderDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmBillingProviderDetail(QWidget *AOwner, int ABillingProviderPK);

    QLineEdit *ebCLIA;

protected:
    int SaveRecord() override;
};

// "Billing SubProvider": a sub-provider, which bills with its parent's claim type.
class TfmBillingSubProvider : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmBillingSubProvider(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TClientDataSet *cdsParents;   // top-level billing providers other than this one
    TDBLookupComboBox *lcbParent;

protected:
    int SaveRecord() override;
};

// The texts of a billing provider row as the list shows them.
QString BillingProviderDisplayName(const QString &ALastOrgName, const QString &AFirstName);
QString BillingProviderX12Code(const TField &AX12Type);
