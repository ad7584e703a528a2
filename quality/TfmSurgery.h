#pragma once
// "Surgery Log": the surgeries of one admission for quality review: date and times, surgeon and staff, up to ten
// procedures with who did each, up to ten complications, counts, drains, specimens, implants and the wound class.
// One surgery shows at a time (chosen in the drop-down). The window is read-only until New or Edit (both need
// CaremonIC 2, as Save does); Save and Cancel return it to read-only. Every way of leaving a surgery with unsaved
// edits asks first: another surgery or New, the main window's focus moving to another admission (CanMoveOn),
// closing the window.
//
// Times: the four times share the surgery date; an end earlier than its start lies on the next day.

#include "ClientDataSet.h"
#include "TSurgerySlots.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBRadioGroup;

class TfmSurgery : public QWidget
{
    Q_OBJECT
public:
    TfmSurgery(QWidget *AOwner, int AAdmissionPK);

    int AdmissionPK() const { return FAdmissionPK; }
    void SetAdmissionPK(int AValue) { FAdmissionPK = AValue; }
    void RefreshData();
    // Whether the focus may leave the admission: with unsaved edits asks "Discard changes?"; Yes drops them.
    bool CanMoveOn();
    bool Editing() const { return FEditing; }

    // ---- data
    TClientDataSet *cdsSurgicalLog;   // the surgery shown or edited; the only one saved
    TClientDataSet *cdsSurgeries;     // the admission's surgeries (SurgeryDisplay)
    TClientDataSet *cdsAdm;           // the admission's defaults for a new surgery
    TClientDataSet *cdsAdmission;     // the header (MRN, AcctNo)
    TClientDataSet *cdsAddlProc;      // the admission's additional procedures
    TClientDataSet *cdsProvider;      // the surgeon choices (PROVIDERNAME)

    // The lists as shown: rows of the record's non-empty slots.
    struct TProcedureRow
    {
        int Number;
        QString Description;
        QString DoneBy;
    };
    struct TComplicationRow
    {
        int Number;
        int ComplicationPK;
        QString Description;
    };
    std::vector<TProcedureRow> cdsProcedures;
    std::vector<TComplicationRow> cdsComplications;

    // ---- controls
    QLabel *lblDOB, *lblGender, *lblDiagnosis, *lblMRN, *lblAcctNo;
    QComboBox *cbSurgeries;
    QPushButton *btnNew, *btnEdit, *btnSave, *btnCancel;
    QLineEdit *ebSurgeryDate, *ebSurgeryStart, *ebSurgeryEnd, *ebAnesthesiaStart, *ebAnesthesiaEnd;
    TDBLookupComboBox *cbSurgeon;
    TDBEdit *ebAnesthesia, *ebScrubNurse, *ebCirculatorNurse, *ebAssistant, *ebPostOpDiagnosis;
    QToolButton *btnFindDiagnosis;
    TDBCheckBox *cbUnexpectedReturn, *cbWithin48Hrs, *cbOutpatient;
    TDBRadioGroup *rgAnesthesiaType, *rgSpongeCount, *rgNeedleCount, *rgInstCount;
    TDBCheckBox *cbDrains, *cbPacking, *cbSpecimens, *cbCultures, *cbImplants;
    TDBEdit *ebDrainsNote, *ebPackingNote, *ebSpecimensNote, *ebCulturesNote, *ebImplantsNote;
    TDBLookupComboBox *cbWoundClass;
    TDBGrid *gProcedures, *gComplications;
    QPushButton *btnAddProcedure, *btnEditProcedure, *btnDeleteProcedure, *btnPrimary;
    QPushButton *btnAddComplication, *btnEditComplication, *btnDeleteComplication;

    // ---- commands
    void btnNewClick();
    void btnEditClick();
    void btnSaveClick();
    void btnCancelClick();
    void SurgeryChosen();
    void UnexpectedReturnClicked();
    void FindDiagnosis();
    void AddProcedureClick();
    void EditProcedureClick();
    void DeleteProcedureClick();
    void PrimaryClick();
    void AddComplicationClick();
    void EditComplicationClick();
    void DeleteComplicationClick();
    // The "Done By" choices: the surgeon of the shown surgery and the record's assistant, comma-delimited.
    QString PerformerChoices() const;

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void BuildWindow();
    void LoadSurgery(int ASurgeryLogPK);
    void LoadSurgeryList(int ASelectPK);
    void RebuildLists();
    void ShowLists();
    void ClearEntries();
    void SetEditMode(bool AEditing);
    bool RecordBusy() const;
    // With unsaved edits asks AQuestion; true when the edits may go (they are dropped).
    bool ConfirmLeave(const QString &AQuestion);
    void DropEdits();
    // Runs a change of the slots while the record is being edited, then shows the lists again.
    template <class F> void ChangeSlots(F AChange);
    int FocusedSlot(const TDBGrid *AGrid) const;
    QString OperatingName() const;

    int FAdmissionPK;
    bool FEditing = false;
    bool FLoading = false;
};
