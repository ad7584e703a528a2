#pragma once
// "Patient Encounters": a patient's encounters newest first, filtered by physician, with New, Edit, Delete (a
// medical administrator confirms by signing in again) and "Print" ("Selected" one, or a "Range" in the
// encounters report window).
//
//   TfmPatientEncounters encounters(nullptr, patientPK, -1);
//   ShowModal(encounters);

#include "TfmBasePatientData.h"

class QAction;
class QComboBox;
class QToolButton;
class TDBGrid;

class TfmPatientEncounters : public TfmBasePatientData
{
    Q_OBJECT
public:
    TfmPatientEncounters(QWidget *AOwner, int APatientPK, int AAdmissionPK);

    TClientDataSet *cdsEncounters;
    TDBGrid *grdEncounters;
    QComboBox *cbPhysician;        // "Filter By Physician:", "[All]" first
    QToolButton *btnPrint;         // "Print": "Selected", "Range"
    QAction *ppmiSelected, *ppmiRange;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void cbPhysicianChange();
    void ppmiSelectedClick();
    void ppmiRangeClick();

protected:
    void LoadData() override;
};
