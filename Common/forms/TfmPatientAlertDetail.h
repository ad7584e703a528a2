#pragma once
// The alert dialog ("Patient Alert Detail"): one PATIENTALERT row of a patient, an alert code and its text.
//
//   TfmPatientAlertDetail dlg(this, alertPK, patientPK, false);   // -1: a new alert
//   if (ShowModal(dlg) == mrOk) cdsAlerts->Refresh();
//
// OK needs CaseManagerData 2, a code and a description. A new alert records who added it and when; an edited
// one keeps them.

#include "TfmSingleRecordEdit.h"

class TDBEdit;
class TDBLookupComboBox;

class TfmPatientAlertDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPatientAlertDetail(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly);

    TDBLookupComboBox *cbCode;
    TDBEdit *ebDescription;

    int SaveRecord() override;

private:
    bool FNew = false;
};
