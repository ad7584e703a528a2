#pragma once
// "Edit Location": one LOCATION row (code, description, billing provider, place-of-service code, sales tax,
// active). A new location is active unless the box is cleared.

#include "TfmSingleRecordEdit.h"

class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

// The place-of-service codes a location offers: the caption shown and the two-digit code stored.
struct TFacilityCode
{
    const char *Caption;
    const char *Code;
};
extern const TFacilityCode FacilityCodes[28];

class TfmLocationEdit : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row) starts a new location.
    TfmLocationEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TClientDataSet *cdsBillingProviders;   // BILLINGPROVIDERPK, BillProvName
    TDBEdit *edLOCATIONID;
    TDBEdit *edDESCRIPT;
    TDBLookupComboBox *cbBILLINGPROVIDERPK;
    TDBLookupComboBox *cbFACILITYCODE;
    TDBEdit *edSALESTAX;
    TDBCheckBox *ckbACTIVE;

    // The saved LOCATIONPK; -1 when a check failed or the apply was refused or failed.
    int SaveRecord() override;
};
