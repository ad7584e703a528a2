#pragma once
// What the office visit and hospital admission windows share: the ADMISSION row and the lists behind its
// drop-downs (providers, locations, the patient's coverages, invoice types), the grid of the admission's charge
// lines with its colours and filter by kind, the additional diagnoses, the referral text, the billing statuses
// the user may set, and the closing question.
//
// A new admission (key -1) covers the charge lines until its first save, which draws its key; the row stays in
// edit state for the window's life. A save writes the admission and its detail rows in one transaction.
// Below the BillingModule level 2 the window opens read-only and every change is refused.

#include "ClientDataSet.h"

#include "RegistrationServices.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TButtonEdit;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TFormKeys;

class TfmBaseAdmission : public QDialog
{
    Q_OBJECT
public:
    // AAdmissionType 0 office visit, 1 hospital admission (the invoice-type flag and the grid's columns).
    TfmBaseAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK, int AAdmissionType);
    ~TfmBaseAdmission() override;

    // ---- components
    QGroupBox *gbVisitDetail;
    QGridLayout *VisitFields;     // the subclass's fields
    QGroupBox *gbAdditionalDiagnoses;
    TDBGrid *lvDiags;             // "Code", "Description", "POA"
    QToolButton *btnNewDiag;
    QToolButton *btnDeleteDiag;
    QToolButton *btnClearDiag;
    QPushButton *btnSaveAdmission;
    QGroupBox *gbServices;
    TDBGrid *gServices;
    QWidget *pnServicesCover;
    QLabel *lblSaveFirst;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnCancel;       // "&Close"
    QWidget *pnServiceButtons;    // the subclass adds its "New" at the start
    QMenu *ppmServices;
    QAction *miItems, *miDrugs, *miServices, *miAll, *miGridColours;

    // Fields both kinds of admission edit; each window places them.
    TDBLookupComboBox *lcbLocation;
    TDBLookupComboBox *lcbProvider;
    TDBLookupComboBox *lcbInsurance;
    TDBLookupComboBox *lcbSecondaryInsurance;
    TButtonEdit *beReferral;
    TDBLookupComboBox *lcbBillingStatus;
    TDBLookupComboBox *lcbInvoiceType;
    QToolButton *btnAddInvoiceType;   // "+"
    TDBCheckBox *cbHideFromPending;
    TDBEdit *ebPlanNo;
    TDBEdit *ebDeductible;
    TDBEdit *ebOutOfPocketMax;
    TDBEdit *ebCoInsurance;

    TClientDataSet *cdsAdmission;
    TClientDataSet *cdsServices;
    TClientDataSet *cdsDiags;
    TClientDataSet *cdsProviders;
    TClientDataSet *cdsLocations;
    TClientDataSet *cdsPrimaryCoverage;
    TClientDataSet *cdsSecondaryCoverage;
    TClientDataSet *cdsInvoiceTypes;

    // ---- state
    int AdmissionPK() const { return FAdmissionPK; }
    int PatientPK() const { return FPatientPK; }
    bool Editing() const { return FEditing; }
    bool UseICD10() const { return FUseICD10; }
    bool ReadOnly() const { return FReadOnly; }
    const QStringList &Diags() const { return slDiags; }
    int DrugColour() const { return GridColours[0]; }
    int ItemColour() const { return GridColours[1]; }
    int ServicesColour() const { return GridColours[2]; }
    // The grid's style of a charge-line row (visible row of cdsServices).
    QColor RowColour(int ARow, bool *AInvalidCost = nullptr) const;

    // ---- the subclass's steps
    virtual void EnableServices() = 0;
    virtual void DisableServices() = 0;
    virtual bool SaveAdmission() = 0;
    virtual bool HasChanges() = 0;
    virtual void OpenAdmission(int AAdmissionPK);
    // Opening: the lists, the row and the fields' texts. Runs once, before the window is first shown (sets
    // FShown).
    virtual void FormShow() = 0;
    // Runs FormShow when it has not run, then the window modally; the admission's key afterwards (the new key
    // once saved, -1 when a new admission was never saved).
    int Execute();
    int ResultPK() const { return FEditing || FSaved ? FAdmissionPK : -1; }
    virtual void CancelAdmissionChanges();

    // ---- commands
    virtual void btnSaveAdmissionClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCancelClick();
    // Grid filter: -1 all, else the line kind (0 services, 1 items, 2 drugs).
    void FilterServices(int AKind);
    void miGridColoursClick();
    void btnNewDiagClick();
    void btnDeleteDiagClick();
    void btnClearDiagClick();
    // The invoice types window from a "+" button, then the list again.
    void btnAddInvoiceTypeClick();
    // The patient's referral list: the chosen key, -1 when none.
    int ChooseReferral();
    // "<date> - <number>" of a referral; empty when there is none.
    QString ReferralText(int AReferralPK) const;
    void RestrictBillingStatuses(TDBLookupComboBox *ABillingStatus);
    void LoadInvoiceTypes(int AAdmissionPK, int AAdmissionType);
    void RefreshServices();
    void FillDiagnoses();
    // The referral button: a chosen referral goes into REFERRALPK.
    void beReferralButtonClick();
    // A diagnosis from the look-up of the window's code set (ICD-10 or ICD-9); false when cancelled.
    bool PickDiagnosis(TCodeChoice &AChoice);
    // A procedure: the ICD-10-PCS look-up in ICD-10 mode, else the item search for procedures.
    bool PickProcedure(TCodeChoice &AChoice);
    // A procedure code with its modifiers joined by "-", followed (when asked and linked) by its ICD-9
    // procedure code in parentheses.
    static QString ProcedureText(int ACodeSetPK, bool AWithICD9, QString &ADescription);

protected:
    // The charge-line area covered (no admission yet) or open.
    void SetServicesEnabled(bool AEnabled, const QList<QWidget *> &AButtons);
    // True when any of the sets holds unapplied changes; pending edits are posted and the sets go back to edit.
    bool DataSetsHaveChanges(const QList<TClientDataSet *> &ADataSets);
    // Posts the admission, asks "Apply Updates?" when it changed, and writes it and the detail sets in one
    // transaction; detail rows of an unsaved admission take its key. True when everything was written; a
    // refusal is shown and the window keeps the changes. The admission goes back to edit state either way.
    bool ApplyAdmission(const QList<TClientDataSet *> &ADetails);
    // Shows the message (error box) and returns false.
    bool Refuse(const QString &AText);
    // Needs BillingModule 2 or more; otherwise shows the refusal.
    bool CheckEditRight();
    void EnsureEditing();
    // A labelled field in VisitFields; required captions are blue.
    QLabel *AddField(int ARow, int AColumn, const QString &ACaption, QWidget *AField, bool ARequired = false);
    void AddDiagnosis(int ACodeSetPK, const QString &APOA, bool AAskPOA);
    // Removes the first row of the set whose code is the focused entry of the list (ACodes: the list's codes).
    bool DeleteListedCode(TDBGrid *AList, const QStringList &ACodes, TClientDataSet *ADataSet);
    void DeleteAllRows(TClientDataSet *ADataSet);
    // The item search of the kind, then a new charge line of it; the grid is read again after OK.
    void AddChargeLine(int AKind);
    // A diagnosis look-up into the admission: the key into AKeyField and, when given, the qualifier into
    // ATypeField (ICD-10 or ICD-9 value); the box shows the code (with its "." when AFormatted) and the hint
    // the description.
    void PickDiagnosisInto(TButtonEdit *ABox, const char *AKeyField, const char *ATypeField, const char *AICD10Type,
                           const char *AICD9Type, bool AFormatted);
    // Saving: a new admission's key, and who created it.
    void DrawAdmissionKey();
    // Opening: both coverage lists of the patient.
    void OpenCoverages();
    // A drop-down of a list's rows bound to a column of the admission.
    TDBLookupComboBox *ListCombo(TClientDataSet *AList, const QString &AKeyField, const QString &AShownField,
                                 const QString &AField);
    void StampCreation();
    // The diagnosis buttons' tag: 1 asks for the present-on-admission indicator.
    int FDiagTag = 0;

    // A key with its modifier on a drop-down empties the admission's column behind it (Alt+Backspace on the
    // invoice type, Ctrl+Delete on the coverages).
    void ClearOnKey(QWidget *ABox, int AKey, Qt::KeyboardModifiers AModifiers, const QString &AField);
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    void done(int r) override;
    void showEvent(QShowEvent *AEvent) override;
    // Writes a text field unless it holds that value already (opening must not count as a change).
    void SetText(const QString &AField, const QString &AValue);
    void SetInteger(const QString &AField, int AValue);
    bool FShown = false;
    bool FSaved = false;

    QStringList slDiags;
    int GridColours[3];           // drug, item, services
    int FAdmissionPK;
    int FPatientPK;
    int FAdmissionType;
    bool FEditing = false;
    bool FUseICD10 = false;
    bool FInitializing = false;
    bool FReadOnly = false;
    TFormKeys *FKeys;

private:
    struct TClearKey
    {
        QObject *Box;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Field;
    };
    std::vector<TClearKey> FClearKeys;
    void CreateDataSets();
    void CreateControls();
    void CalcServiceFields(TClientDataSet &ADataSet);
    void CoverageChosen();
    bool FClosing = false;
};
