#pragma once
// "Patient Data": a patient's clinical side data for the billing staff, one tab each: notes, encounters,
// notifications, alerts, medications and allergies, files, driver licence, insurance card and contacts.
//
//   TfmPatientData::Execute(patientPK, -1);   // modal; an admission key > 0 adds its account number to the caption
//
// The window holds the lists, their rules and the small write actions; the edit dialogs are the units of the
// allergies, medications, alerts, encounters, notifications and contacts. Clinical entries are marked, not
// deleted: removing an allergy, alert or medication asks a medical administrator to sign in, whose name is
// recorded as the remover. The notes are saved whichever way the window closes; a failed save keeps it open.
// Writes without a right of their own (notes, alerts, contacts, pictures, the patient's folder) need
// CaseManagerData 2, as the clinical ones do.

#include "PatientFiles.h"
#include "TDateTime.h"
#include "TCaregiver.h"
#include "TListDataSource.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class TClientDataSet;
class TDBGrid;
class TDBMemo;
class TSpellChecker;

using TCaregiverDataSource = TListDataSource<TCaregiverList>;

class TfmPatientData : public QDialog
{
    Q_OBJECT
public:
    TfmPatientData(QWidget *AOwner, int APatientPK, int AAdmissionPK);
    ~TfmPatientData() override;

    static void Execute(int APatientPK, int AAdmissionPK);

    QString PatientName() const { return FPatientName; }
    QString MRN() const { return FMRN; }
    TCaregiverDataSource &Contacts() { return *FContacts; }

    // ---- data
    TClientDataSet *cdsPatient;
    TClientDataSet *cdsAdmission;
    TClientDataSet *cdsNotes;
    TClientDataSet *cdsAllergies;
    TClientDataSet *cdsMedications;
    TClientDataSet *cdsEncounters;
    TClientDataSet *cdsAlerts;
    TClientDataSet *cdsNotifications;
    TClientDataSet *cdsPhysicians;
    TClientDataSet *cdsImages;
    TClientDataSet *cdsDefaultFolder;

    // ---- controls, tab by tab
    QTabWidget *pcPatientData;
    TDBMemo *mmNotes;
    TSpellChecker *Spelling;            // of the notes
    TDBGrid *tvEncounters;
    QPushButton *btnNewEncounter, *btnEditEncounter, *btnDeleteEncounter, *btnPrintEncounter;
    QMenu *pmPrintEncounter;
    QComboBox *cbFilterByPhysician;
    TDBGrid *tvNotifications;
    QPushButton *btnNewNotification, *btnEditNotification, *btnDeleteNotification;
    TDBGrid *tvAlerts;
    QPushButton *btnNewAlert, *btnEditAlert, *btnDeleteAlert;
    TDBGrid *tvAllergies;
    QPushButton *btnNewAllergy, *btnEditAllergy, *btnDeleteAllergy, *btnNKDA, *btnNKA;
    TDBGrid *tvMedications;
    QPushButton *btnNewMedication, *btnEditMedication, *btnDeleteMedication;
    TPatientFileBrowser *fbPatientFiles;
    TPictureBox *pbDriversLicence;
    TPictureBox *pbCardFront;
    TPictureBox *pbCardBack;
    TDBGrid *tvContacts;
    QPushButton *btnNewContact, *btnEditContact, *btnDeleteContact;
    QPushButton *btnViewAccessLog;
    QPushButton *btnClose;

    // ---- actions
    void NewAllergy();
    void EditAllergy();
    void DeleteAllergy();
    // "NKDA" (ADrug) and "NKA": a no-known-allergies row, numbered after the patient's highest item.
    void AddNoKnownAllergy(bool ADrug);
    void NewMedication();
    void EditMedication();
    void DeleteMedication();
    void NewAlert();
    void EditAlert();
    void DeleteAlert();
    void NewEncounter();
    void EditEncounter();
    void DeleteEncounter();
    void PrintSelectedEncounter();
    void PrintRangeOfEncounters();
    // Index 0 "[All]"; any other entry shows only the encounters with that physician.
    void FilterByPhysician(int AIndex);
    void NewNotification();
    void EditNotification();
    void DeleteNotification();
    void NewContact();
    void EditContact();
    void DeleteContact();
    // Installs a new contacts source over the patient's contacts read again.
    void RebuildContacts();
    void ViewAccessLog();

    enum TPicture { picDriversLicence, picCardFront, picCardBack };
    // "Import..." and "Load": a picture file chosen in the open dialog.
    void LoadPicture(TPicture APicture);
    // Stores the file's bytes and type in the picture's columns; the file error when it cannot be read.
    void ImportPicture(TPicture APicture, const QString &AFileName);
    void ClearPicture(TPicture APicture);
    void ShowPicture(TPicture APicture);
    // "Save" of the files tab: the folder chosen in the browser becomes the patient's folder.
    void SavePatientFolder();

    // Writes the notes; false, after showing why, when they could not be saved.
    bool SaveNotes();
    void btnCloseClick();

protected:
    void done(int result) override;

private:
    void LoadPatient();
    void LoadPatientLists();
    void LoadPhysicians();
    void BuildTabs();
    bool CanChange();
    bool HasRow(const TClientDataSet &ADataSet) const;
    // The list's edit dialog for a new row or the current one; the list is read again after OK.
    template <class TDetail> void OpenDetail(TClientDataSet &AList, const char *AKeyField, bool AExisting);
    // Marks the current row removed, by the name typed when a medical administrator signs in.
    void RemoveByAdmin(TClientDataSet &AList, const char *ADateField, const char *AByField, TDateTime AWhen);
    TPictureBox *Box(TPicture APicture) const;

    int FPatientPK;
    int FAdmissionPK;
    bool FHasAdmission;
    QString FLast, FFirst, FMiddleInitial, FPatientName, FID, FMRN;
    std::unique_ptr<TCaregiverDataSource> FContacts;
};
