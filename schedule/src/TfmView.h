#pragma once
// The base of the scheduler's three calendar views (TfmPhysicianView, TfmLocationView, TfmAnesthesiaView): a
// child window of the main window that shows the APPOINTMENT rows of the days its date navigator covers on the
// calendar control, one column per resource of the view, with the resource check list, the saved time scale,
// clock display and colours, moving and resizing under the user's SchedulerEvent right, and the commands on
// appointments (open, new, delete or cancel, confirm, discharge, patient side windows).
//
//   auto *view = new TfmPhysicianView;                       // reads its resources, settings and appointments
//   view->OnDateRangeNotify = [&](TDateTime from, TDateTime to) { ShowDate(from, to); };
//   ShowMDIChild(area, view, msMaximized);
//
// A view writes its settings when it is destroyed. Windows that belong to other units open through
// ScheduleWindows(); a moved appointment is written at once with LASTUPDATED and UPDATEDBY, and only by a
// user holding SchedulerEvent 2.

#include "ClientDataSet.h"
#include "Dialect.h"
#include "SQLQuery.h"
#include "SchedulerDataBinding.h"
#include "TDateTime.h"
#include "TSchedulerControl.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

class TfmView : public QMainWindow
{
    Q_OBJECT
public:
    ~TfmView() override;

    // The statement of cdsEvents: the appointments from :MINDATETIME (inclusive) to :MAXDATETIME with their room,
    // provider and NOTECOUNT, how many of their patients have notes.
    static QString EventsQuery(const TDialect &d);
    // The calculated DisplayCaption of a row of that statement: its CAPTION, marked "(N) " when NOTECOUNT > 0.
    static void CalcCaption(TClientDataSet &ADataSet);

    // ---- components
    TSchedulerStorage Storage;
    TSchedulerControl *scMain;
    TClientDataSet cdsEvents;      // the appointments of the loaded range: :MINDATETIME (inclusive), :MAXDATETIME
    TClientDataSet cdsProviders;   // internal active providers
    TClientDataSet cdsPatient;     // the patient of an appointment: :PK
    std::vector<TSchedulerResource> Resources;   // the view's resource table

    QToolBar *tbMain;
    QAction *btnOpen, *btnDelete, *btnUnscheduled, *btnCustomReports, *btnColorScheme, *btnClose;
    QMenu *menView;   // "&View", merged into the main window's menu before "&Help"
    QAction *miDay, *miWorkWeek, *miWeek, *miMonth, *miTimeGrid, *mi30Min, *mi15Min, *miTimeAsClock, *miPrintSchedule;
    QMenu *ppmColours;
    std::array<QAction *, SchedulerStyleCount> miColours;   // in the order of TSchedulerStyle
    QAction *miUseDefaultColours;
    QMenu *ppmNew;     // right click on free time
    QAction *miNewPatientAppointment, *miNewGroupAppointment, *miNewPhysicianEvent, *miToday;
    QMenu *ppmEvent;   // right click on an appointment
    QAction *miOpen, *miConfirm, *miDischarge, *miDelete, *miPatientEncounters, *miViewFacesheet, *miViewPatientNotes;

    // The first and last day of the navigator's selection, whenever it changes; none when unset.
    std::function<void(TDateTime AFrom, TDateTime ATo)> OnDateRangeNotify;
    // The toolbar's "Custom Reports": the main window starts the report explorer.
    std::function<void()> OnCustomReports;

    // ---- the eight operations each view supplies
    virtual void LoadResources() = 0;
    virtual void FillResourceList() = 0;
    virtual void SaveVisibleResources() = 0;
    virtual void ApplyVisibleResources() = 0;
    virtual void LoadViewSettings() = 0;
    virtual void SaveViewSettings() = 0;
    virtual int GetNewEventResource() = 0;
    // The room of a new entry: the clicked column's in the location view, -1 elsewhere.
    virtual int GetNewEventLocation() { return -1; }
    virtual void EventMoved(const TSchedulerEvent &AEvent) = 0;

    // ---- operations of the base
    // Reads the appointments from AFrom (inclusive) to ATo (exclusive) and shows them.
    void LoadEvents(TDateTime AFrom, TDateTime ATo);
    // Reads the loaded range again (after an editor saved, or a refused write).
    void ReloadEvents();
    void SetViewMode(TSchedulerViewType AMode, const QDate &ADate);
    // The day a view switch keeps: the chosen time's, else the anchor's, else the first shown.
    QDate ShownDate() const;
    // The view's kind on today, in a view that shows today.
    void ShowToday();
    // Whether the comma-separated decimal keys hold the key; pieces that are no number match nothing.
    static bool IsInKeyList(const QString &AList, int AKey);
    void SetTimeScale(int AMinutes);
    void LoadColours();
    void SaveColours();
    void SetDefaultColours();
    void UpdateColourSwatches();
    // The stored default of each colour style.
    static TColorValue DefaultColour(TSchedulerStyle AStyle);

    // ---- commands on appointments
    int SelectedAppointmentPK() const;   // -1 when none is selected
    // Double-click or Enter: the selected appointment opens; selected free time gets a new patient appointment.
    void ActivateSelection();
    void OpenSelectedEvent();
    void OpenProviderEvent(int AAppointmentPK);
    void OpenPatientAppointment(int AAppointmentPK);
    void OpenGroupAppointment(int AAppointmentPK);
    void NewProviderEvent();
    void NewGroupAppointment();
    void NewPatientAppointment(int APatientPK, int AAdmissionPK, int AProviderPK);
    void DeleteSelectedEvent();
    void DeleteProviderEvent(int AAppointmentPK);
    // True when the appointment was cancelled.
    bool CancelAppointment(int AAppointmentPK, bool AIsGroup);
    void CheckPendingAdmission(int AAppointmentPK);
    void GetEventPatient(int AAppointmentPK, QString &AName, QString &ALastName, QString &AFirstName, int &APatientPK);
    void ShowPatientNotes(int APatientPK);
    void ShowPatientEncounters(int APatientPK);
    void ShowConfirmation(int AAppointmentPK);
    void ConfirmSelectedEvent();
    void DischargeSelectedEvent();
    void PatientEncountersOfSelectedEvent();
    void PatientNotesOfSelectedEvent();
    void FacesheetOfSelectedEvent();
    void ShowUnscheduledAdmissions();
    void PrintSchedule();

    // ---- the control's protocol (public for tests that drive it without a mouse)
    bool AllowDragOrResize(const TSchedulerEvent &AEvent);
    void EventModified(const TSchedulerEvent &AEvent, bool &AHandled);

protected:
    explicit TfmView(QWidget *AOwner = nullptr);
    // The creation steps after the window is built; the most derived constructor calls it.
    void FormCreate();
    // Writes the settings; the most derived destructor calls it (after its own last writes).
    void FormDestroy();
    void closeEvent(QCloseEvent *AEvent) override;

    // What each view decides for the mapping of its rows.
    virtual QString ResourceField() const = 0;
    virtual QStringList CustomFields() const = 0;
    // The view's computed fields of a fetched row, after the base's (DisplayCaption).
    virtual void CalcViewFields(TClientDataSet &ADataSet) = 0;

    // Shared pieces of the views' operations, by their settings section.
    void ReadVisibleResources(const QString &ASection, bool AHideAllWithoutList);
    void WriteVisibleResources(const QString &ASection);
    // AQueryStartToday: absent parts of the query start are today's (the anesthesia view).
    void ReadViewSettings(const QString &ASection, bool AQueryStartToday);
    void WriteViewSettings(const QString &ASection);
    // Writes a moved or resized appointment of the provider and location views (the resource column given),
    // with the pending-admission question and the patient's notifications that follow it.
    void WriteMovedEvent(const TSchedulerEvent &AEvent, const QString &AResourceField);
    // The patient's notifications list when the patient has uncompleted ones.
    void ShowNotificationsOf(int APatientPK);
    void NavigatorRangeLoad();
    // A toolbar button of a view, placed before "Close"; its handler runs guarded.
    QAction *AddButtonBeforeClose(const char *AName, const QString &ACaption, const std::function<void()> &AHandler);
    // The letter of the view the main window opens first next time.
    static void WriteLastView(const QString &ALetter);

    bool FLoadingSettings = false;

private:
    void BuildWindow();
    void ConnectCommands();
    void CalcFields(TClientDataSet &ADataSet);
    void ApplyRowRights(TClientDataSet &ADataSet, TUpdateKind AKind, bool &AApplied);
    bool LocateAppointment(int AAppointmentPK);
    // The selected appointment, its patient and the patient's hospital admissions of its day (the first one's
    // key); false after the message when no appointment is selected.
    bool SelectedHospitalDay(int &AAppointmentPK, int &APatientPK, int &AAdmissionPK, int &ACount);
    QDateTime SelectionStartFor(int AAppointmentPK) const;
    TDateTime NewEventStart() const;
    void ChooseColour(TSchedulerStyle AStyle);
    void NotifyDateRange();
    bool FRowRefused = false;
    bool FDestroyed = false;
    TDateTime FLoadedFrom = 0, FLoadedTo = 0;
};
