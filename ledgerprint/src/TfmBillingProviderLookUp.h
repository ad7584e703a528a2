#pragma once
// "Billing Providers": picks one billing provider for a report. The order ("ID" or "Last Name") is remembered
// in BillingProviderLookUp/OrderBy; choosing an order moves to the first row that starts with its search box's
// text.
//
//   TfmBillingProviderLookUp list(nullptr);
//   ShowModal(list);
//   if (list.BillingProviderPK() > 0) ...   // -1 unless OK was pressed on a row

#include "TfmSingleRecordSelect.h"

class QLineEdit;
class TClientDataSet;
class TRadioGroup;

class TfmBillingProviderLookUp : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    explicit TfmBillingProviderLookUp(QWidget *AOwner = nullptr);
    ~TfmBillingProviderLookUp() override;   // remembers the order

    int BillingProviderPK() const { return FPK; }
    QString BillingProviderName() const { return FBillingProviderName; }

    TClientDataSet *cdsData;   // the list: every column of BILLINGPROVIDER and FULLNAME
    TRadioGroup *rgSearch;     // "ID", "Last Name"
    QGroupBox *gbSearch;
    QLineEdit *ebID;
    QLineEdit *ebName;

    void rgSearchClick();

protected:
    bool AcceptRecord() override;

private:
    QString FBillingProviderName;
};
