#include "TfmView.h"

#include "BusyCursor.h"
#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "ScheduleRoutines.h"
#include "ScheduleWindows.h"
#include "TDateNavigator.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TfmConfirmation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

const char *const ColourKeys[SchedulerStyleCount] = {
    "BackgroundColor",     "ContentColor",        "DayHeaderColor", "EventColor",           "GroupSeperatorColor",
    "HorizontalSplitterColor", "ResourceHeaderColor", "SelectionColor", "VerticalSplitterColor"};
const char *const ColourCaptions[SchedulerStyleCount] = {
    "Background Colour",  "Content Colour",    "Day Header Colour", "Event Colour",    "Group Seperator Colour",
    "Horizontal Splitter Color", "Resource Header Colour", "Selection Colour", "Vertical Splitter Colour"};

const TSecurityControl &Rights() { return dmMain->MySecurity; }

// A date's decimal text parts as stored, 0 when absent or not a number.
int SettingNumber(const QString &ASection, const QString &AKey)
{
    bool ok = false;
    const int value = ReadSetting(ASection, AKey).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The rows of the views, with the count of each appointment's patients that have notes read in the same statement:
// grouped over the window's own appointments only, so the cost follows the window, not the table.
QString TfmView::EventsQuery(const TDialect &d)
{
    return "SELECT APPOINTMENT.APPOINTMENTPK APPOINTMENTPK, APPOINTMENT.PROVIDERPK PROVIDERPK, APPOINTMENT.SUBLOCATIONPK "
           "SUBLOCATIONPK, APPOINTMENT.LABELCOLOR LABELCOLOR, APPOINTMENT.CAPTION CAPTION, APPOINTMENT.APPTMESSAGE "
           "APPTMESSAGE, APPOINTMENT.APPOINTMENTSTATE APPOINTMENTSTATE, APPOINTMENT.APPOINTMENTTIME APPOINTMENTTIME, "
           "APPOINTMENT.ENDTIME ENDTIME, APPOINTMENT.APPOINTMENTTYPE APPOINTMENTTYPE, APPOINTMENT.RECURRENCEINDEX "
           "RECURRENCEINDEX, APPOINTMENT.RECURRENCEINFO RECURRENCEINFO, APPOINTMENT.PARENTAPPOINTMENTPK "
           "PARENTAPPOINTMENTPK, APPOINTMENT.RELATEDPATIENT RELATEDPATIENT, APPOINTMENT.GRP GRP, APPOINTMENT.OPTIONS "
           "OPTIONS, APPOINTMENT.LASTUPDATED LASTUPDATED, APPOINTMENT.UPDATEDBY UPDATEDBY, APPOINTMENT.CANCELED CANCELED, "
           "APPOINTMENT.CANCELREASON CANCELREASON, APPOINTMENT.CONFIRMED CONFIRMED, APPOINTMENT.CONFIRMEDMETHOD "
           "CONFIRMEDMETHOD, APPOINTMENT.CONFIRMEDLETTER CONFIRMEDLETTER, " +
           d.Concat({"PROVIDER.LASTORGNAME", "', '", "PROVIDER.FNAME"}) +
           " ProviderName, SUBLOCATION.CODE LOCCODE, SUBLOCATION.DESCRIPT LOCDESCRIPT, SUBLOCATION.APPTCOLOUR APPTCOLOR, "
           "COALESCE(NOTES.NOTECOUNT, 0) NOTECOUNT "
           "FROM APPOINTMENT INNER JOIN SUBLOCATION ON APPOINTMENT.SUBLOCATIONPK = SUBLOCATION.SUBLOCATIONPK "
           "INNER JOIN PROVIDER ON APPOINTMENT.PROVIDERPK = PROVIDER.PROVIDERPK "
           "LEFT JOIN (SELECT APPOINTMENTGROUP.APPOINTMENTPK NOTEDPK, COUNT(PATIENT.PATIENTPK) NOTECOUNT FROM APPOINTMENT "
           "NOTED INNER JOIN APPOINTMENTGROUP ON APPOINTMENTGROUP.APPOINTMENTPK = NOTED.APPOINTMENTPK INNER JOIN PATIENT "
           "ON PATIENT.PATIENTPK = APPOINTMENTGROUP.PATIENTPK WHERE NOTED.APPOINTMENTTIME<:MAXDATETIME AND "
           "NOTED.APPOINTMENTTIME>=:MINDATETIME AND PATIENT.COMMENTS IS NOT NULL GROUP BY APPOINTMENTGROUP.APPOINTMENTPK) "
           "NOTES ON NOTES.NOTEDPK = APPOINTMENT.APPOINTMENTPK "
           "WHERE APPOINTMENT.APPOINTMENTTIME<:MAXDATETIME AND APPOINTMENT.APPOINTMENTTIME>=:MINDATETIME AND "
           "APPOINTMENT.CANCELED IS NULL";
}

TfmView::TfmView(QWidget *AOwner) : QMainWindow(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyDesignedFont(this);
    TSQLConnection *conn = dmMain->dbMain();
    for (TClientDataSet *ds : {&cdsEvents, &cdsProviders, &cdsPatient}) ds->SetConnection(conn);
    const TDialect d(*conn);
    cdsEvents.SetCommandText(EventsQuery(d));
    cdsEvents.ParamByName("MINDATETIME").SetAsDateTime(0);
    cdsEvents.ParamByName("MAXDATETIME").SetAsDateTime(0);
    cdsEvents.SetUpdateTableName("APPOINTMENT");
    cdsEvents.SetKeyFields("APPOINTMENTPK");
    cdsEvents.AddCalcField("DisplayCaption", ftString, 100);
    cdsEvents.AddCalcField("ApptColour", ftInteger);
    cdsEvents.AddCalcField("AnesthesiologistPK", ftInteger);
    cdsEvents.OnCalcFields = [this](TClientDataSet &ds) { CalcFields(ds); };
    // Worked out as the calendar takes each row, right after the read, rather than in a pass of its own.
    cdsEvents.SetCalcWhenRead(true);
    cdsEvents.BeforeUpdateRecord = [this](TClientDataSet &ds, TUpdateKind kind, bool &applied) {
        ApplyRowRights(ds, kind, applied);
    };
    cdsProviders.SetCommandText("SELECT PROVIDERPK, LASTORGNAME, FNAME, SCHEDULECOLOR FROM PROVIDER WHERE "
                                "INTERNAL='T' AND ISACTIVE='T' ORDER BY LASTORGNAME");
    cdsPatient.SetCommandText("SELECT APPOINTMENTGROUP.PATIENTPK PATIENTPK, PATIENT.LNAME LNAME, PATIENT.FNAME FNAME, "
                              "PATIENT.COMMENTS COMMENTS FROM APPOINTMENTGROUP, PATIENT WHERE "
                              "APPOINTMENTGROUP.PATIENTPK=PATIENT.PATIENTPK AND APPOINTMENTGROUP.APPOINTMENTPK=:PK");
    BuildWindow();
    ConnectCommands();
}

TfmView::~TfmView() = default;

void TfmView::BuildWindow()
{
    scMain = new TSchedulerControl(this);
    scMain->setObjectName("scMain");
    scMain->SetStorage(&Storage);
    setCentralWidget(scMain);

    const auto action = [this](QObject *owner, const char *name, const QString &caption) {
        auto *a = new QAction(caption, owner);
        a->setObjectName(name);
        return a;
    };
    tbMain = addToolBar("Main");
    tbMain->setObjectName("tbMain");
    tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnOpen = action(this, "btnOpen", "Open");
    btnDelete = action(this, "btnDelete", "Delete");
    btnUnscheduled = action(this, "btnUnscheduled", "Unscheduled Admissions");
    btnUnscheduled->setToolTip("Pending Admissions");
    btnCustomReports = action(this, "btnCustomReports", "Custom Reports");
    btnColorScheme = action(this, "btnColorScheme", "Color Scheme");
    btnClose = action(this, "btnClose", "Close");
    for (QAction *a : {btnOpen, btnDelete, btnUnscheduled, btnCustomReports, btnColorScheme, btnClose})
        tbMain->addAction(a);

    menView = new QMenu("&View", this);
    menView->setObjectName("menView");
    miDay = menView->addAction("&Day");
    miWorkWeek = menView->addAction("W&ork Week");
    miWeek = menView->addAction("&Week");
    miMonth = menView->addAction("&Month");
    miTimeGrid = menView->addAction("Time Grid");
    menView->addSeparator();
    mi30Min = menView->addAction("30 Min");
    mi15Min = menView->addAction("15 Min");
    miTimeAsClock = menView->addAction("Time As Clock");
    menView->addSeparator();
    miPrintSchedule = menView->addAction("Print Schedule");
    for (QAction *a : {mi30Min, mi15Min, miTimeAsClock}) a->setCheckable(true);

    ppmColours = new QMenu(this);
    ppmColours->setObjectName("ppmColours");
    for (int i = 0; i < SchedulerStyleCount; ++i) miColours[size_t(i)] = ppmColours->addAction(ColourCaptions[i]);
    miUseDefaultColours = ppmColours->addAction("Use Default Colours");
    btnColorScheme->setMenu(ppmColours);
    if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(btnColorScheme)))
        button->setPopupMode(QToolButton::InstantPopup);

    ppmNew = new QMenu(this);
    ppmNew->setObjectName("ppmNew");
    QMenu *newMenu = ppmNew->addMenu("New");
    miNewPatientAppointment = newMenu->addAction("Patient Appointment");
    miNewGroupAppointment = newMenu->addAction("Group Appointment");
    miNewPhysicianEvent = newMenu->addAction("Physician Event");
    ppmNew->addSeparator();
    miToday = ppmNew->addAction("Today");

    ppmEvent = new QMenu(this);
    ppmEvent->setObjectName("ppmEvent");
    miOpen = ppmEvent->addAction("Open");
    miConfirm = ppmEvent->addAction("Confirm");
    miDischarge = ppmEvent->addAction("Discharge");
    ppmEvent->addSeparator();
    miDelete = ppmEvent->addAction("Delete");
    ppmEvent->addSeparator();
    miPatientEncounters = ppmEvent->addAction("Patient Encounters");
    miViewFacesheet = ppmEvent->addAction("View Facesheet");
    miViewPatientNotes = ppmEvent->addAction("View Patient Notes");

    scMain->SetPopupMenus(ppmEvent, ppmNew);
    // "Discharge" follows the right as it is when the menu opens.
    scMain->OnPopupMenu = [this](TSchedulerHit AHit, QMenu *) {
        if (AHit == TSchedulerHit::Event) miDischarge->setVisible(Rights().DischargePatient == 2);
    };
    scMain->OnBeforeDrag = [this](const TSchedulerEvent &e) { return AllowDragOrResize(e); };
    scMain->OnBeforeResize = [this](const TSchedulerEvent &e) { return AllowDragOrResize(e); };
    scMain->OnEventModified = [this](const TSchedulerEvent &e, bool &handled) {
        RunGuarded([&] { EventModified(e, handled); });
        handled = true;   // written (or refused and re-read) by the view, never by the storage
    };
}

void TfmView::ConnectCommands()
{
    const auto on = [this](QAction *a, const std::function<void()> &handler) {
        connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
    };
    on(btnOpen, [this] { OpenSelectedEvent(); });
    on(miOpen, [this] { OpenSelectedEvent(); });
    on(btnDelete, [this] { DeleteSelectedEvent(); });
    on(miDelete, [this] { DeleteSelectedEvent(); });
    on(btnUnscheduled, [this] { ShowUnscheduledAdmissions(); });
    on(btnCustomReports, [this] {
        if (OnCustomReports) OnCustomReports();
    });
    connect(btnClose, &QAction::triggered, this, &QWidget::close);
    on(miConfirm, [this] { ConfirmSelectedEvent(); });
    on(miDischarge, [this] { DischargeSelectedEvent(); });
    on(miPatientEncounters, [this] { PatientEncountersOfSelectedEvent(); });
    on(miViewFacesheet, [this] { FacesheetOfSelectedEvent(); });
    on(miViewPatientNotes, [this] { PatientNotesOfSelectedEvent(); });
    on(miNewPatientAppointment, [this] { NewPatientAppointment(-1, -1, -1); });
    on(miNewGroupAppointment, [this] { NewGroupAppointment(); });
    on(miNewPhysicianEvent, [this] { NewProviderEvent(); });
    on(miToday, [this] { SetViewMode(scMain->ViewType(), QDate::currentDate()); });

    const auto date = [this] { return ShownDate(); };
    on(miDay, [=, this] { SetViewMode(TSchedulerViewType::Day, date()); });
    on(miWorkWeek, [=, this] { SetViewMode(TSchedulerViewType::WorkWeek, date()); });
    on(miWeek, [=, this] { SetViewMode(TSchedulerViewType::Week, date()); });
    on(miMonth, [=, this] { SetViewMode(TSchedulerViewType::Month, date()); });
    on(miTimeGrid, [this] { SetViewMode(TSchedulerViewType::TimeGrid, QDate()); });
    on(mi15Min, [this] { SetTimeScale(15); });
    on(mi30Min, [this] { SetTimeScale(30); });
    on(miTimeAsClock, [this] { scMain->SetTimeAsClock(miTimeAsClock->isChecked()); });
    on(miPrintSchedule, [this] { PrintSchedule(); });
    for (int i = 0; i < SchedulerStyleCount; ++i)
        on(miColours[size_t(i)], [this, i] { ChooseColour(TSchedulerStyle(i)); });
    on(miUseDefaultColours, [this] {
        SetDefaultColours();
        SaveColours();
        UpdateColourSwatches();
    });

    connect(scMain, &TSchedulerControl::ResourceCheckChanged, this, [this] { RunGuarded([this] { SaveVisibleResources(); }); });
    connect(scMain, &TSchedulerControl::PeriodChanged, this, [this] {
        if (!FLoadingSettings) RunGuarded([this] { NavigatorRangeLoad(); });
    });
    connect(scMain, &TSchedulerControl::SelectedDaysChanged, this, [this] { NotifyDateRange(); });
    // Double-click and Enter open the appointment, or make a new one in the free time chosen; Delete is the
    // menu's Delete.
    connect(scMain, &TSchedulerControl::Activated, this, [this] { RunGuarded([this] { ActivateSelection(); }); });
    connect(scMain, &TSchedulerControl::DeletePressed, this, [this] { RunGuarded([this] { DeleteSelectedEvent(); }); });
}

// ---------------------------------------------------------------- creation and destruction

void TfmView::FormCreate()
{
    setWindowState(Qt::WindowMaximized);
    LoadResources();
    ApplyVisibleResources();
    FillResourceList();
    LoadViewSettings();
    SetTimeScale(ReadSetting("ExpressView", "Resolution") == "15" ? 15 : 30);
    const bool clock = ReadSetting("ExpressView", "TimeAsClock") == "T";
    miTimeAsClock->setChecked(clock);
    scMain->SetTimeAsClock(clock);
    LoadColours();
    UpdateColourSwatches();
}

void TfmView::FormDestroy()
{
    if (FDestroyed) return;
    FDestroyed = true;
    WriteSetting("ExpressView", "Resolution", scMain->TimeScale() == 15 ? "15" : "30");
    WriteSetting("ExpressView", "TimeAsClock", scMain->TimeAsClock() ? "T" : "F");
    SaveViewSettings();
}

void TfmView::closeEvent(QCloseEvent *AEvent)
{
    QMainWindow::closeEvent(AEvent);
}

QAction *TfmView::AddButtonBeforeClose(const char *AName, const QString &ACaption,
                                       const std::function<void()> &AHandler)
{
    auto *a = new QAction(ACaption, this);
    a->setObjectName(AName);
    tbMain->insertAction(btnClose, a);
    connect(a, &QAction::triggered, this, [AHandler] { RunGuarded(AHandler); });
    return a;
}

void TfmView::WriteLastView(const QString &ALetter) { WriteSetting("Main", "LastView", ALetter); }

// ---------------------------------------------------------------- appointments

void TfmView::LoadEvents(TDateTime AFrom, TDateTime ATo)
{
    FLoadedFrom = AFrom;
    FLoadedTo = ATo;
    cdsEvents.ParamByName("MINDATETIME").SetAsDateTime(AFrom);
    cdsEvents.ParamByName("MAXDATETIME").SetAsDateTime(ATo);
    {
        const TBusyCursor busy;
        if (cdsEvents.Active()) {
            cdsEvents.Close();
            cdsEvents.ParamByName("MINDATETIME").SetAsDateTime(AFrom);
            cdsEvents.ParamByName("MAXDATETIME").SetAsDateTime(ATo);
        }
        cdsEvents.Open();
    }
    TSchedulerFieldMap map;
    map.ID = "APPOINTMENTPK";
    map.Start = "APPOINTMENTTIME";
    map.Finish = "ENDTIME";
    map.Resource = ResourceField();
    map.Caption = "DisplayCaption";
    map.Message = "APPTMESSAGE";
    map.EventType = "APPOINTMENTTYPE";
    map.LabelColor = "ApptColour";
    map.Location = "LOCDESCRIPT";
    map.Options = "OPTIONS";
    map.State = "APPOINTMENTSTATE";
    map.Custom = CustomFields();
    Storage.SetEvents(EventsFromDataSet(cdsEvents, map));
}

void TfmView::ReloadEvents() { LoadEvents(FLoadedFrom, FLoadedTo); }

void TfmView::NavigatorRangeLoad()
{
    const TDateNavigator *n = scMain->DateNavigator();
    LoadEvents(FromQDate(n->FirstVisibleDate()), FromQDate(n->LastVisibleDate()) + 1.0);
}

void TfmView::CalcCaption(TClientDataSet &ADataSet)
{
    // Run for every row read: the fields are found where they were on the row before.
    thread_local int key = -1, noteCount = -1, stored = -1, display = -1;
    if (ADataSet.FieldByName(QStringLiteral("APPOINTMENTPK"), key).IsNull()) return;
    const int notes = ADataSet.FieldByName(QStringLiteral("NOTECOUNT"), noteCount).AsInteger();
    const QString caption = ADataSet.FieldByName(QStringLiteral("CAPTION"), stored).AsString();
    ADataSet.FieldByName(QStringLiteral("DisplayCaption"), display)
        .SetAsString(notes > 0 ? QStringLiteral("(N) ") + caption : caption);
}

void TfmView::CalcFields(TClientDataSet &ADataSet)
{
    CalcCaption(ADataSet);
    CalcViewFields(ADataSet);
}

void TfmView::ApplyRowRights(TClientDataSet &ADataSet, TUpdateKind AKind, bool &AApplied)
{
    if (Rights().SchedulerEvent < 2) {
        ShowPermissionDenied(this);
        AApplied = true;   // done without writing; the view reads its rows again
        FRowRefused = true;
        return;
    }
    if (AKind == ukDelete) return;
    ADataSet.FieldByName("LASTUPDATED").SetAsDateTime(Now());
    ADataSet.FieldByName("UPDATEDBY").SetAsString(CurrentUserName);
}

bool TfmView::AllowDragOrResize(const TSchedulerEvent &) { return Rights().SchedulerEvent >= 2; }

void TfmView::EventModified(const TSchedulerEvent &AEvent, bool &AHandled)
{
    AHandled = true;
    EventMoved(AEvent);
}

void TfmView::WriteMovedEvent(const TSchedulerEvent &AEvent, const QString &AResourceField)
{
    const int key = AEvent.ID.toInt();
    if (!LocateAppointment(key)) return;
    const TDateTime formerStart = cdsEvents.FieldByName("APPOINTMENTTIME").AsDateTime();
    const bool single = cdsEvents.FieldByName("RELATEDPATIENT").AsString() == "T" &&
                        cdsEvents.FieldByName("GRP").AsString() != "T";
    cdsEvents.Edit();
    if (AEvent.ResourceID.isValid()) cdsEvents.FieldByName(AResourceField).SetAsInteger(AEvent.ResourceID.toInt());
    cdsEvents.FieldByName("APPOINTMENTTIME").SetAsDateTime(FromQDateTime(AEvent.Start));
    cdsEvents.FieldByName("ENDTIME").SetAsDateTime(FromQDateTime(AEvent.Finish));

    int patient = -1;
    bool tied = false;
    std::vector<TPendingAdmission> admissions;
    if (single) {
        QString name, last, first;
        GetEventPatient(key, name, last, first, patient);
        admissions = dmSchedule->AdmissionsOfAppointment(key, patient, formerStart, tied);
    }
    cdsEvents.Post();
    FRowRefused = false;
    const int failed = cdsEvents.ApplyUpdates(0);
    if (FRowRefused) {
        // Without the right nothing was written: the rows come back as the database has them.
        cdsEvents.CancelUpdates();
        ReloadEvents();
        return;
    }
    if (failed != 0) {
        const QString why = cdsEvents.ApplyErrors().empty() ? QString() : cdsEvents.ApplyErrors().front().Message;
        cdsEvents.CancelUpdates();
        ReloadEvents();
        throw EDatabaseError(why);
    }
    ReloadEvents();

    const bool moved = FromQDateTime(AEvent.Start) != formerStart;
    if (single && moved && !admissions.empty()) {
        const int chosen = AskPendingAdmission(admissions, "Update Admission with new date?", this);
        if (chosen > 0) {
            // An untied appointment is tied to the admission the user chose, so the next move asks about it alone.
            TDBTransaction transaction(*dmMain->dbMain());
            dmSchedule->UpdateAdmission(chosen, FromQDateTime(AEvent.Start));
            if (!tied) dmSchedule->TieAdmission(key, chosen);
            transaction.Commit();
        }
    }
    if (patient > 0) ShowNotificationsOf(patient);
}

void TfmView::ShowNotificationsOf(int APatientPK) { ShowUncompletedNotifications(APatientPK); }

bool TfmView::LocateAppointment(int AAppointmentPK)
{
    return cdsEvents.Active() && cdsEvents.Locate("APPOINTMENTPK", TValue(AAppointmentPK));
}

// ---------------------------------------------------------------- view mode, scale, resources

void TfmView::SetViewMode(TSchedulerViewType AMode, const QDate &ADate)
{
    if (AMode == TSchedulerViewType::WorkWeek) {
        // A failure while switching to the work week leaves the view as it was.
        try {
            scMain->SetViewType(AMode, ADate);
        } catch (const std::exception &) {
        }
        return;
    }
    scMain->SetViewType(AMode, ADate);
}

void TfmView::ShowToday()
{
    const QDate today = QDate::currentDate();
    SetViewMode(scMain->ViewType(), today);
    // A work week seen on a weekend lies in the past: the whole week holds today.
    if (!scMain->VisibleDays().contains(today)) SetViewMode(TSchedulerViewType::Week, today);
}

QDate TfmView::ShownDate() const
{
    const QList<QDate> days = scMain->VisibleDays();
    const QDateTime chosen = scMain->SelectionStart();
    if (chosen.isValid() && days.contains(chosen.date())) return chosen.date();
    if (days.contains(scMain->AnchorDate())) return scMain->AnchorDate();
    return days.isEmpty() ? scMain->AnchorDate() : days.first();
}

void TfmView::SetTimeScale(int AMinutes)
{
    scMain->SetTimeScale(AMinutes);
    mi15Min->setChecked(AMinutes == 15);
    mi30Min->setChecked(AMinutes != 15);
}

bool TfmView::IsInKeyList(const QString &AList, int AKey)
{
    if (AList.isEmpty()) return false;
    for (const QString &piece : AList.split(',')) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if ((ok ? value : -1) == AKey) return true;
    }
    return false;
}

void TfmView::ReadVisibleResources(const QString &ASection, bool AHideAllWithoutList)
{
    const QString list = ReadSetting(ASection, "Visible").trimmed();
    if (list.isEmpty() && !AHideAllWithoutList) return;
    for (int i = 0; i < Storage.ResourceCount(); ++i)
        Storage.SetResourceVisible(i, IsInKeyList(list, Storage.Resource(i).ID.toInt()));
}

void TfmView::WriteVisibleResources(const QString &ASection)
{
    QStringList keys;
    for (int i = 0; i < Storage.ResourceCount(); ++i)
        if (Storage.Resource(i).Visible) keys << QString::number(Storage.Resource(i).ID.toInt());
    WriteSetting(ASection, "Visible", keys.join(','));
}

void TfmView::ReadViewSettings(const QString &ASection, bool AQueryStartToday)
{
    const QDate today = QDate::currentDate();
    int year = SettingNumber(ASection, "QueryStartYear"), month = SettingNumber(ASection, "QueryStartMonth"),
        day = SettingNumber(ASection, "QueryStartDay");
    if (AQueryStartToday) {
        if (year == 0) year = today.year();
        if (month == 0) month = today.month();
        if (day == 0) day = today.day();
    }
    QDate queryStart(year, month, day);
    if (!queryStart.isValid()) queryStart = QDate(today.year(), today.month(), 1);

    FLoadingSettings = true;
    scMain->DateNavigator()->SetFirstDate(queryStart);
    FLoadingSettings = false;
    NavigatorRangeLoad();

    QDate anchor(SettingNumber(ASection, "AnchorDateYear"), SettingNumber(ASection, "AnchorDateMonth"),
                 SettingNumber(ASection, "AnchorDateDay"));
    if (!anchor.isValid()) anchor = today;
    const QString view = ReadSetting(ASection, "UserView").trimmed();
    SetViewMode(view == "D"   ? TSchedulerViewType::Day
                : view == "W" ? TSchedulerViewType::Week
                : view == "M" ? TSchedulerViewType::Month
                              : TSchedulerViewType::WorkWeek,
                anchor);
}

void TfmView::WriteViewSettings(const QString &ASection)
{
    const QDate start = scMain->DateNavigator()->FirstDate();
    WriteSetting(ASection, "QueryStartYear", QString::number(start.year()));
    WriteSetting(ASection, "QueryStartMonth", QString::number(start.month()));
    WriteSetting(ASection, "QueryStartDay", QString::number(start.day()));
    const QDate anchor = scMain->DateNavigator()->HasSelection() ? scMain->DateNavigator()->SelectionStart()
                                                                 : scMain->AnchorDate();
    WriteSetting(ASection, "AnchorDateYear", QString::number(anchor.year()));
    WriteSetting(ASection, "AnchorDateMonth", QString::number(anchor.month()));
    WriteSetting(ASection, "AnchorDateDay", QString::number(anchor.day()));
    const qint64 span = scMain->FirstVisibleDate().daysTo(scMain->LastVisibleDate());
    WriteSetting(ASection, "UserView", span <= 3 ? "D" : span == 4 ? "WW" : span <= 6 ? "W" : "M");
}

void TfmView::NotifyDateRange()
{
    const TDateNavigator *n = scMain->DateNavigator();
    if (OnDateRangeNotify && n->HasSelection())
        OnDateRangeNotify(FromQDate(n->SelectionStart()), FromQDate(n->SelectionFinish()));
}

// ---------------------------------------------------------------- colours

TColorValue TfmView::DefaultColour(TSchedulerStyle AStyle)
{
    switch (AStyle) {
    case TSchedulerStyle::Background: return 0xFF000009u;
    case TSchedulerStyle::Content: return 12317183u;
    default: return clDefault;
    }
}

void TfmView::LoadColours()
{
    std::array<TColorValue, SchedulerStyleCount> colours;
    for (int i = 0; i < SchedulerStyleCount; ++i) {
        const QString stored = ReadSetting("View", ColourKeys[i]).trimmed();
        bool ok = false;
        const qint64 value = stored.toLongLong(&ok);
        colours[size_t(i)] = ok && value != -1 ? TColorValue(value) : DefaultColour(TSchedulerStyle(i));
    }
    scMain->SetStyleColors(colours);
}

void TfmView::SaveColours()
{
    for (int i = 0; i < SchedulerStyleCount; ++i)
        WriteIntegerSetting("View", ColourKeys[i], int(scMain->StyleColor(TSchedulerStyle(i))));
}

void TfmView::SetDefaultColours()
{
    std::array<TColorValue, SchedulerStyleCount> colours;
    for (int i = 0; i < SchedulerStyleCount; ++i) colours[size_t(i)] = DefaultColour(TSchedulerStyle(i));
    scMain->SetStyleColors(colours);
}

void TfmView::UpdateColourSwatches()
{
    for (int i = 0; i < SchedulerStyleCount; ++i) {
        const TColorValue value = scMain->StyleColor(TSchedulerStyle(i));
        if (value == clDefault) {
            miColours[size_t(i)]->setIcon(QIcon());
            continue;
        }
        QPixmap swatch(16, 16);
        swatch.fill(scMain->PaintColor(TSchedulerStyle(i)));
        miColours[size_t(i)]->setIcon(QIcon(swatch));
    }
}

void TfmView::ChooseColour(TSchedulerStyle AStyle)
{
    QColorDialog dialog(scMain->PaintColor(AStyle), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ShowModal(dialog) != mrOk) return;
    scMain->SetStyleColor(AStyle, ValueFromColor(dialog.currentColor()));
    SaveColours();
    UpdateColourSwatches();
}

void TfmView::PrintSchedule()
{
    if (!CheckAccess(Rights().SchedulerReports, anOpen, this)) return;
    const auto day = [](const QDate &ADate) { return FormatDateTime("ddddd", FromQDate(ADate), LocaleFormatSettings()); };
    scMain->PrintPreview(windowTitle() + "  " + day(scMain->FirstVisibleDate()) + " - " + day(scMain->LastVisibleDate()));
}
