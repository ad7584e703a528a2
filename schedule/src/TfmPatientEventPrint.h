#pragma once
// "Patient Event Print": the appointment sheet of one patient appointment, with the face-sheet data of the
// admission found for it, from the template "PatientEventPrint" of the "One Offs" folder. Two pipelines:
// "MainReportData" (the admission: FaceSheetData's columns, the first twelve additional procedures
// SecondaryProc01Code/SecondaryProc01/SecondaryProc01Note ... and secondary diagnoses SecondaryDiag01Code/
// SecondaryDiag01 ..., the account number, SSN and the anesthesiologist) and "Appointment" (the appointment's
// times, surgery fields, patient, emergency contact, physician, location, type and anesthesiologist).
//
//   TfmPatientEventPrint print(this, appointmentPK, admissionPK);   // admission 0: the sheet's face-sheet part is empty
//   PrintOrDesign(print, ctrlHeld);

#include "TfmBaseReportForm.h"

class TfmPatientEventPrint : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmPatientEventPrint(QWidget *AOwner, int AAppointmentPK, int AAdmissionPK);

    TClientDataSet *cdsMain;          // the admission's row
    TClientDataSet *cdsAppointment;   // the appointment's row

private:
    void CalcMainFields(TClientDataSet &ADataSet);
};
