#pragma once
// "PAT Worksheet": the pre-admission testing worksheet of each admission of a day, one PATWorksheet row per
// admission: operating room and stay after surgery, tests, anesthesia, history and physical, the appointment
// message, and the patient's height and weight; beside them the patient's current allergies and medications,
// each with "Add". A new worksheet takes its operating room, anesthesia and stay from the patient's appointment
// of that day with the admission's physician (when the appointment names an anesthesiologist).
//
//   TfmPATWorkSheet worksheet(nullptr);   // the day last shown
//   ShowModal(worksheet);                 // "Fetch" lists the day's admissions; "&Print" prints the day's worksheets
//
// "Save" (enabled by the first change) needs an operating room. Moving to another admission saves the worksheet
// shown when the user changed it, and writes nothing otherwise; "Fetch" asks before dropping unsaved changes; "&Close" asks "Cancel Changes?".

#include "TDateTime.h"
#include "TfmBaseModalForm.h"

#include <QMetaObject>
#include <vector>

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class TClientDataSet;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBMemo;

class TfmPATWorkSheet : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmPATWorkSheet(QWidget *AOwner = nullptr);
    ~TfmPATWorkSheet() override;   // remembers the day ("PATWorksheet": "Year", "Month", "Day")

    // ---- data
    TClientDataSet *cdsPATWorkSheet;       // the admission's worksheet; only its own columns are written
    TClientDataSet *cdsAdmission;          // the admission and its patient; HEIGHT and INITIALWT are written to PATIENT
    TClientDataSet *cdsPendingAdmissions;  // the day's admissions not cancelled, postponed or discharged
    TClientDataSet *cdsSubLocation;        // the operating rooms
    TClientDataSet *cdsAppointment;        // the patient's appointment with the provider that day

    // ---- controls
    QDateEdit *deDate;
    QPushButton *btnFetch, *btnPrint, *btnSave;
    TDBGrid *grdPending;
    QLabel *lblTime, *lblPatientName, *lblMRN, *lblDOB, *lblGender, *lblPhysician, *lblProcedureDesc, *lblProcedureNote;
    TDBLookupComboBox *cbOperatingRoom;
    TDBCheckBox *ckORInPatient, *ckOROutPatient, *ckOR23Hour, *ckORLocal;
    TDBCheckBox *ckChestXray, *ckEKG, *ckMRI, *ckUS, *ckUGI, *ckTestOther;
    TDBCheckBox *ckGeneral, *ckLocal, *ckMAC, *ckSpinal, *ckAnesthesiaOther;
    TDBEdit *ebAnesthesiaNote;
    TDBCheckBox *ckHistoryPhysical;
    TDBMemo *mmApptMessage;
    QListWidget *lbAllergies, *lbMedications;
    QAction *ppmiAdd, *ppmiAddMed;
    TDBEdit *ebHeight, *ebWeight;

    // ---- behaviour
    void btnFetchClick();
    void LoadPendingAdmissions(TDateTime ADay);
    void LoadAdmission(int AAdmissionPK);
    void LoadWorksheet(int AAdmissionPK, int APatientPK, int AProviderPK, TDateTime ADay);
    void GetAppointment(int APatientPK, int AProviderPK, TDateTime AAdmitDate);
    void LoadAllergies(int APatientPK);
    void LoadMedications(int APatientPK);
    void btnSaveClick();
    void btnPrintClick();
    void btnCloseClick();
    void ppmiAddClick();
    void ppmiAddMedClick();
    void AnesthesiaOtherClick();
    void FieldChange();
    void PendingAdmissionsAfterScroll();
    // Writes the worksheet shown and the patient's measures when the user changed them; false when the write was
    // refused.
    bool AutoSaveWorksheet();
    void HookChangeEvents();
    void UnhookChangeEvents();

protected:
    bool ValidateAndSave() override { return false; }   // the hidden OK does nothing
    void reject() override;

private:
    void LoadCurrentPending();
    void StampWorksheet(bool ANewKeyOnly);
    // Writes the worksheet and the patient's height and weight in one transaction; false after the message.
    bool WriteWorksheet();
    std::vector<QMetaObject::Connection> FChangeHooks;
    int FPatientPK = -1;
};

// The worksheet's joins (from "FROM PATWorksheet" on): its admission, the operating room (optional, so one
// admission's worksheet is found with or without a room), the patient, the physician and the principal procedure.
extern const char *const PATWorksheetFrom;
// The appointments of :PATIENT with :PROVIDER from :FROMTIME to :TOTIME (exclusive) that name an anesthesiologist,
// earliest first, with the columns given (of APPOINTMENT, APPOINTMENTGROUP, PATIENT and ANESTHESIOLOGIST).
QString PATAppointmentQuery(const QString &AColumns);
