#pragma once
// "Unscheduled Admissions": the pending admissions (type 2) from a date on, with a principal procedure, not
// cancelled or postponed, that no active single-patient appointment of their patient is tied to. Each row shows
// the patient's appointment with the admission's physician on the admission's day, when there is one that is not
// tied to an admission yet; the context menu ties them. "&Schedule" hands the admission back to the calendar view,
// which makes a patient appointment for it.
//
//   TfmUnscheduledAdmissions list(nullptr, Date());
//   int count = list.AdmissionCount();                              // the status bar's count, without showing
//   if (ShowModal(list) == mrOk) view->NewPatientAppointment(list.FPatientPK, list.FAdmissionPK, list.FProviderPK);

#include "TDateTime.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmUnscheduledAdmissions : public QDialog
{
    Q_OBJECT
public:
    TfmUnscheduledAdmissions(QWidget *AOwner, TDateTime ADate);

    TClientDataSet *cdsAdmissions;
    TDBGrid *grdAdmissions;
    QDateEdit *deFilter;            // "Show Patient Admitted After"
    QPushButton *btnShow, *btnSchedule, *btnClose;
    QAction *miAssociate;           // "Asscociate Appointment With Admission"

    TDateTime FDate = 0;
    int FAdmissionCount = 0;
    int FProviderPK = -1, FPatientPK = -1, FAdmissionPK = -1;

    int AdmissionCount() const { return FAdmissionCount; }
    void LoadAdmissions();
    // Finds each row's appointment on the admission's day (the window's own columns AppointmentTime and
    // APPOINTMENTGROUPPK).
    void MatchAppointments();
    void btnShowClick();
    void AssociateAppointment();
    void btnScheduleClick();

    // The patient cell's hint: "Acc No: " and the account number of the record.
    QString PatientHint(int ARecord) const;

protected:
    void reject() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};
