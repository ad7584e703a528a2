#pragma once
// "Billing Notes": the billing notes of one admission or visit of a patient, of a range of admission dates or
// of a range of note dates (both ranges include the "To" day), listed and printed by patient.
//
//   TfmBillingNotesReport form;
//   form.btnebPatient->SetText(form.LoadPatient(patientPK));
//   form.LoadNotes();   // "You must select a Patient." for the admission filter without one

#include "Report.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QWidget;
class TButtonEdit;
class TClientDataSet;
class TDBGrid;
class TRadioGroup;

class TfmBillingNotesReport : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBillingNotesReport(QWidget *AOwner = nullptr);
    ~TfmBillingNotesReport() override;

    // Loads the patient and his admissions (newest first, the newest chosen); the patient's name, or empty text
    // when there is no such patient (then none is loaded).
    QString LoadPatient(int APatientPK);
    // Runs the search of the current filter.
    void LoadNotes();
    int PatientPK() const { return FPatientPK; }

    void rgFilterClick();
    void ckbPatientClick();
    void btnebPatientButtonClick();
    void btnebPatientChange();
    void btnPrintClick();

    QString sSQL;
    TClientDataSet *cdsBillingNotes;
    TClientDataSet *cdsPatient;
    TClientDataSet *cdsAdmission;
    TRadioGroup *rgFilter;   // "Admission/Visit", "Admission/Visit Date Range", "Note Date Range"
    QCheckBox *ckbPatient;
    TButtonEdit *btnebPatient;
    QWidget *pnAdmission;
    QComboBox *cbdbAdmission;   // ADMISSIONPK behind each ADM text
    QWidget *pnDateRange;
    QDateEdit *dtFrom;
    QDateEdit *dtTo;
    QPushButton *btnGetNotes;
    TDBGrid *tvNotes;
    QPushButton *btnPrint;
    QPushButton *btnClose;
    TReport rptNotes;

private:
    int FPatientPK = -1;
    QString FPatientName;
};

// The text of a stored note: rich text reduced to its plain text.
QString NotePlainText(const QString &ANote);
