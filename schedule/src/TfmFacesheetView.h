#pragma once
// "Facesheet": a read-only summary of one admission: the patient, SSN, physician, address, phones, height and
// weight, both coverages, the additional diagnoses and procedures, admission and discharge, the admitting
// diagnosis and the principal procedure. "&Print" (shown for PrintFaceSheet above 0) closes the window with OK,
// which tells the caller to print.
//
//   TfmFacesheetView facesheet(nullptr, patientPK, admissionPK, appointmentPK);
//   if (ShowModal(facesheet) == mrOk) printTheAppointmentSheet();

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QTreeWidget;
class TClientDataSet;

class TfmFacesheetView : public QDialog
{
    Q_OBJECT
public:
    TfmFacesheetView(QWidget *AOwner, int APatientPK, int AAdmissionPK, int AAppointmentPK);

    TClientDataSet *cdsFaceSheet;   // FaceSheetData's row
    TClientDataSet *cdsAddlProcs, *cdsAddlDiags;
    QTreeWidget *lvDiagnoses, *lvProcedures;   // "Code", "Description"
    QPushButton *btnClose, *btnPrint;

    // The text a field of the face sheet shows (dates as short dates); empty without a row.
    QString Shown(const QString &AField) const;
    int PatientPK() const { return FPatientPK; }
    int AdmissionPK() const { return FAdmissionPK; }
    int AppointmentPK() const { return FAppointmentPK; }

private:
    QLabel *Value(const QString &AField);
    int FPatientPK, FAdmissionPK, FAppointmentPK;
    QMap<QString, QLabel *> FLabels;
};
