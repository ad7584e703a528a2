#pragma once
// "Patient Event": a single-patient appointment (RELATEDPATIENT "T", GRP "F") with its one member row in
// APPOINTMENTGROUP (patient, appointment type, confirmation, anesthesiologist, the admission it belongs to), its
// surgery fields (procedure, anesthesia type, stay after surgery) and its encounter note in PATIENTENCOUNTER,
// beside a read-only summary of the patient; the patient's open notifications pop up once a patient is shown.
//
//   TfmPatientEvent editor(nullptr, start, -1, providerPK, patientPK, -1);     // new, from a calendar cell
//   TfmPatientEvent editor(nullptr, 0, -1, providerPK, patientPK, admissionPK); // new, for an unscheduled admission
//   TfmPatientEvent editor(nullptr, start, appointmentPK, -1, -1, -1);          // an existing appointment
//   if (ShowModal(editor) == mrOk) view->ReloadEvents();
//
// An appointment is tied by key to the admission it was made for; moving it asks whether that admission moves
// too. An untied one offers the patient's untied pending admissions of its day, and the one chosen becomes its
// tie; a save changes the tie only then. OK writes the appointment, the
// admission's date, the member row and the encounter in one transaction: all of it or nothing.

#include "TfmCustomEvent.h"

#include <QMap>

class QLineEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBDateEdit;
class TDBEdit;
class TDBRichEdit;

class TfmPatientEvent : public TfmCustomEvent
{
    Q_OBJECT
public:
    TfmPatientEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK, int APatientPK,
                    int AAdmissionPK, int ALocationPK = -1);
    ~TfmPatientEvent() override;

    TClientDataSet *cdsMember;            // the APPOINTMENTGROUP row
    TClientDataSet *cdsEncounter;         // the PATIENTENCOUNTER row of the appointment
    TClientDataSet *cdsServiceGroups;     // appointment types by code
    TClientDataSet *cdsAnesthesiologists; // not retired, by last name; Name "Last, First"
    TClientDataSet *cdsPatient;           // the patient shown

    QLineEdit *ebPatient;
    QToolButton *btnFindPatient;
    TDBLookupComboBox *cbAppointmentType, *cbConfirmed, *cbAnesthesiologist, *cbAnesthesiaType, *cbPostSurgery;
    TDBDateEdit *deConfirmDate, *deLetterSent;
    TDBEdit *ebProcedure;
    TDBRichEdit *mmNote;                  // the message memo: the encounter note
    QToolButton *btnFindProcedure;
    QPushButton *btnPrint;
    QTreeWidget *vgPatient;               // the patient summary
    QTimer *tmNotifications;              // once, 2000 ms after a patient is shown

    int PatientPK() const { return FPatientPK; }
    int AdmissionPK() const { return FAdmissionPK; }
    int AdmissionCount() const { return FAdmissionCount; }
    // A row of the patient summary ("Age", "Gender", "PriPayer", "NextAppointment", ...).
    QString SummaryValue(const QString &AField) const { return FSummary.value(AField); }

    void ShowPatient(int APatientPK);
    // The find button of the patient: the look-up and its questions (SchedulerEvent 2 only).
    void ChoosePatient();
    // The find button of "Procedure": the CPT look-up; its description becomes the procedure.
    void ChooseProcedure();
    // "&Print": the appointment sheet with the admission of the appointment's day; ADesign (Ctrl held) opens the
    // designer for a user with ReportAccess 2.
    void PrintAppointment(bool ADesign);
    void tmNotificationsTimer();

    void SaveEventDetails() override;
    void LoadEventDetails() override;
    bool SaveEvent() override;
    bool CancelEvent() override;

private:
    void OpenEncounter();
    int FPatientPK = -1;
    bool FDirty = false;
    QMap<QString, QString> FSummary;
    QMap<QString, QTreeWidgetItem *> FSummaryItems;
};
