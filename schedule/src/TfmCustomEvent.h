#pragma once
// The base of the scheduler's three appointment editors (provider events, patient appointments, group
// appointments): one APPOINTMENT row with its provider, location, date, start, duration, all-day option, "Show
// Time As" state and message, and the protocol of saving and cancelling that each kind completes.
//
//   TfmProviderEvent editor(nullptr, start, -1, providerPK);   // key -1: a new entry from the calendar cell
//   if (ShowModal(editor) == mrOk) view->ReloadEvents();        // 1 (OK) means saved
//
// OK runs SaveEvent and closes with 1 when it stored everything; "&Cancel" runs CancelEvent ("Cancel Updates?")
// and closes with 2; the title bar's close button (and Esc) closes with 2, asking "Discard changes to record?"
// first when the user changed anything. A user whose SchedulerEvent right is below 2 sees the entry read-only and
// has no OK. A save that the database refuses shows why and keeps the
// window open with the input.

#include "TDateTime.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;
class TClientDataSet;
class TDBLookupComboBox;
class QTextEdit;
class TSpellChecker;

class TfmCustomEvent : public QDialog
{
    Q_OBJECT
public:
    ~TfmCustomEvent() override;

    // ---- data
    TClientDataSet *cdsProviders;   // internal providers; a new entry offers only the active ones
    TClientDataSet *cdsLocations;   // sub-locations the user may book, with LocationDescript and APPTCOLOR
    TClientDataSet *cdsEvent;       // the APPOINTMENT row

    // ---- controls
    QGroupBox *gbTop, *gbMiddle, *gbBottom;
    TDBLookupComboBox *cbProvider, *cbLocation;
    QComboBox *cbShowTimeAs;
    QDateEdit *deDate;              // empty: no date
    QTimeEdit *teStart;
    QComboBox *cbDuration;          // item i: (i + 1) x 15 minutes
    QCheckBox *ckAllDay;
    QCheckBox *ckRecurring;         // hidden: entries never recur
    QPushButton *btnRecurrence;     // hidden
    QTextEdit *mmMessage;           // the patient editor's is a TDBRichEdit on the encounter note
    TSpellChecker *Spelling;
    QPushButton *btnOK, *btnCancel;

    // ---- the kind's operations
    virtual void SaveEventDetails() = 0;   // the kind's columns of the row (caption and kind flags)
    virtual void LoadEventDetails() = 0;   // the kind's controls from the row
    virtual bool SaveEvent() = 0;          // true when everything was stored
    virtual bool CancelEvent() = 0;        // true when the window may close

    // ---- shared steps of the kinds' saves
    bool ValidateEvent();       // the first missing entry in an information box; false then
    void StoreEventFields();    // colour, stamps, times, state, message and the key of the row
    void ShowEventFields();     // the row in the controls
    bool ReadOnly() const { return FReadOnly; }
    int EventPK() const { return FEventPK; }

    void btnOKClick();
    void btnCancelClick();

    static QStringList DurationTexts(const QString &ALastText);

protected:
    // AStartTime: the start of a new entry when it is a real date (1.0 or more); AProviderPK above 0: the provider
    // of a new entry. ALastDuration: the text of the 40th duration.
    // ALocationPK above 0: the room of a new entry.
    TfmCustomEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK, const QString &ACaption,
                   const QString &ALastDuration = "10 Hours", int ALocationPK = -1);
    // The creation steps after the window is built; the most derived constructor calls it.
    void FormCreate();
    // The key step, the post of the row and its write; false after showing the database's refusal.
    bool ApplyEvent();
    // "Cancel Updates?": Yes drops the unsaved changes of the row and of the other data sets given; false on No.
    bool AskCancelUpdates(const std::vector<TClientDataSet *> &AAlso = {});
    // From here on a change of the user's counts as an unsaved edit (the most derived constructor's last step).
    void TrackEdits(const std::vector<TClientDataSet *> &AAlso = {});
    bool Edited() const { return FEdited; }
    // The row back in edit state for another attempt.
    void EditEvent();
    // Shows a refusal of the database; the window stays open.
    void ShowSaveError(const QString &AMessage);
    // Shows a save refused because another user changed the appointment meanwhile and offers to reload: Yes drops
    // the edits and shows the row and the other data sets given as stored now (true); No keeps the edits for
    // another try.
    bool OfferReload(const QString &AMessage, const std::vector<TClientDataSet *> &AAlso = {});
    // Whether the data set's last apply was refused for a row another user changed or removed.
    static bool RefusedAsChanged(const TClientDataSet &ADataSet);
    void reject() override;

    int FEventPK = -1;
    int FAdmissionCount = 0;
    int FAdmissionPK = 0;
    TDateTime FAdmitDate = 0;
    int FAppointmentPK = -1;
    bool FDataSetCreated = false;
    // The start the database holds (a new entry: the start it was created with); a refused save leaves it.
    TDateTime FStoredStart = 0;
    bool FReadOnly = false;
    bool FEdited = false;

private:
    void BuildWindow(const QString &ALastDuration);
    // Drops the unsaved changes of the row and of the other data sets given; AReadAgain reads each as stored now
    // and puts it back in edit.
    void DropChanges(const std::vector<TClientDataSet *> &AAlso, bool AReadAgain);
    void OpenLocations();
    TDateTime FStartTime;
    int FProviderPK;
    int FLocationPK;
};
