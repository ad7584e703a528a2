#pragma once
// "Provider Detail": one outside provider or service facility (a PROVIDER row with INTERNAL 'F'), with its CLIA
// number and, for users of the billing module, its reimbursement.
//
//   TfmProviderDetail dlg(nullptr, providerPK, false);   // -1: a new provider
//   if (ShowModal(dlg) == mrOk) providers->Refresh();

#include "DetailControls.h"
#include "TfmSingleRecordEdit.h"

class QGroupBox;
class QLineEdit;
class TClientDataSet;
class TDBEdit;
class TDBLookupComboBox;

// Every PROVIDER column the provider and physician dialogs read but EMAIL.
extern const char *const ProviderDetailColumns;
// The id code qualifiers of a provider or physician ("24", "34", "XX").
extern const TComboItems ProviderIDCodeQualifiers;

class TfmProviderDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmProviderDetail(QWidget *AOwner, int AProviderPK, bool AFacility);
    ~TfmProviderDetail() override;

    bool FFacility;
    TClientDataSet *cdsSpecialty;
    TDBEdit *ebProviderID;
    TDBLookupComboBox *cbType;
    TDBEdit *ebLastOrgName;
    TDBLookupComboBox *cbIDCodeQualifier;
    TDBLookupComboBox *lcbSpecialty;
    QLineEdit *ebCLIA;
    QGroupBox *gbAdmitting;
    QGroupBox *gbOperating;

    int SaveRecord() override;
};

// Shows the CLIA number of a row's CLIANO in the box, and writes the box back as the REF text with qualifier "X4"
// (a blank box: NULL). The provider and billing provider dialogs share them.
void ShowCLIANumber(TClientDataSet &ARecord, QLineEdit *ABox);
void StoreCLIANumber(TClientDataSet &ARecord, QLineEdit *ABox);
