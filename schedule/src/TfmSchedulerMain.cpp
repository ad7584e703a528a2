#include "TfmSchedulerMain.h"

#include "Format.h"
#include "NamedAction.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "MDIFrame.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "ProgramLauncher.h"
#include "RegistrationServices.h"
#include "ScheduleWindows.h"
#include "TScheduleReports.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmAnesthesiaView.h"
#include "TfmDBConnection.h"
#include "TfmHelpAbout.h"
#include "TfmImproperlyScheduled.h"
#include "TfmLocationMaintanence.h"
#include "TfmLocationView.h"
#include "TfmPhysicianView.h"
#include "TfmScheduleConfig.h"
#include "TfmUserLogin.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

const TSecurityControl &Rights() { return dmMain->MySecurity; }
int SchedulerGate(const TSecurityControl &s) { return s.Scheduler; }

} // namespace

TfmSchedulerMain::TfmSchedulerMain(QWidget *AOwner) : TMDIMainWindow(AOwner)
{
    setObjectName("fmSchedulerMain");
    ApplyDesignedFont(this);
    MDIArea = new QMdiArea(this);
    MDIArea->setObjectName("MDIArea");
    setCentralWidget(MDIArea);
    CreateMenus();
    CreateStatusBar();
    tmMain = new QTimer(this);
    tmMain->setObjectName("tmMain");
    tmMain->setInterval(2000);
    tmMain->setSingleShot(true);
    connect(tmMain, &QTimer::timeout, this, [this] { RunGuarded([this] { tmMainTimer(); }); });
    ConnectCommands();

    PlaceMainWindow(this, QSize(1300, 800));

    QString version = GetVersionString();   // "Version: major.minor.release.build"
    const QStringList parts = version.mid(QString("Version: ").size()).split('.');
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString("0"); };
    version = QString("Version: %1.%2.%3").arg(part(0), part(1), part(2));
    if (DebuggerPresent()) version += " Build: " + part(3);
    setWindowTitle("Scheduler (64 Bit) " + version);
    SetProgramFolder(QCoreApplication::applicationDirPath());
}

TfmSchedulerMain::~TfmSchedulerMain()
{
    // The view goes first, while the window it writes its settings and menu to is whole.
    qDeleteAll(MDIArea->subWindowList());
}

void TfmSchedulerMain::CreateMenus()
{
    menFile = menuBar()->addMenu("&File");
    miAppConfig = AddNamedAction(menFile, "miAppConfig", "App Config");
    miLocations = AddNamedAction(menFile, "miLocations", "&Locations");
    miAppointmentTypes = AddNamedAction(menFile, "miAppointmentTypes", "&Appointment Types");
    miProviders = AddNamedAction(menFile, "miProviders", "Providers");
    miServiceFacilities = AddNamedAction(menFile, "miServiceFacilities", "Service Facilities");
    miSpecialties = AddNamedAction(menFile, "miSpecialties", "Specialties");
    miAnesthesiologists = AddNamedAction(menFile, "miAnesthesiologists", "Anesthesiologists");
    menFile->addSeparator();
    miSwitchUser = AddNamedAction(menFile, "miSwitchUser", "Switch User");
    menFile->addSeparator();
    miExit = AddNamedAction(menFile, "miExit", "E&xit");
    menShow = menuBar()->addMenu("Show");
    miProviderView = AddNamedAction(menShow, "miProviderView", "Provider View");
    miLocationView = AddNamedAction(menShow, "miLocationView", "Location View");
    miAnesthesiaView = AddNamedAction(menShow, "miAnesthesiaView", "Anesthesia View");
    menReports = menuBar()->addMenu("Reports && Letters");
    miRecalls = AddNamedAction(menReports, "miRecalls", "Recalls");
    miDailySchedule = AddNamedAction(menReports, "miDailySchedule", "Daily Schedule");
    miSelectedReport = AddNamedAction(menReports, "miSelectedReport", "Selected Report...");
    menHelp = menuBar()->addMenu("&Help");
    miAbout = AddNamedAction(menHelp, "miAbout", "&About");
    miDatabaseDetails = AddNamedAction(menHelp, "miDatabaseDetails", "Database Details");
}

void TfmSchedulerMain::CreateStatusBar()
{
    sbMain = statusBar();
    sbMain->setObjectName("sbMain");
    const auto panel = [this](const char *name, int width) {
        auto *l = new QLabel(sbMain);
        l->setObjectName(name);
        l->setFixedWidth(width);
        sbMain->addWidget(l);
        return l;
    };
    sbUser = panel("sbUser", 200);
    sbDateRange = panel("sbDateRange", 300);
    sbUnscheduled = panel("sbUnscheduled", 200);
}

void TfmSchedulerMain::ConnectCommands()
{
    const auto on = [this](QAction *a, const std::function<void()> &handler) {
        connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
    };
    const auto maintenance = [on](QAction *a, const std::function<void()> &handler) {
        on(a, [handler] {
            if (CheckAccess(Rights().DBMaintain)) handler();
        });
    };
    on(miAppConfig, [] {
        TfmScheduleConfig config(nullptr, -1, false);
        ShowModal(config);
    });
    maintenance(miLocations, [] {
        TfmLocationMaintanence locations(nullptr, 1, true);
        ShowModal(locations);
    });
    maintenance(miAppointmentTypes, [] { ScheduleWindows().ShowServiceGroups(1); });
    maintenance(miProviders, [] {
        int show = 0;   // "All"
        SelectProvider(1, show);
    });
    maintenance(miServiceFacilities, [] { SelectServiceFacility(1); });
    maintenance(miSpecialties, [] { ShowSpecialties(1); });
    on(miAnesthesiologists, [] { ScheduleWindows().ShowAnesthesiologists(1, Rights().Scheduler < 2); });
    on(miSwitchUser, [this] { miSwitchUserClick(); });
    connect(miExit, &QAction::triggered, this, &QWidget::close);

    const auto show = [this, on](QAction *a, const QString &letter) {
        on(a, [this, letter] {
            SetUserPanel();
            if (dmMain->dbMain() && dmMain->dbMain()->Connected()) ShowView(letter);
        });
    };
    show(miProviderView, "P");
    show(miLocationView, "L");
    show(miAnesthesiaView, "A");

    void *const window = static_cast<QWidget *>(this);
    on(miRecalls, [this, window] {
        TScheduleReports::RunReport([window](TScheduleReports &r) { r.GetRecalls(window); }, FProgramFolder);
    });
    on(miSelectedReport, [this, window] {
        TScheduleReports::RunReport([window](TScheduleReports &r) { r.RunSelectedReport(window); }, FProgramFolder);
    });
    on(miDailySchedule, [] {
        const bool design = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        ScheduleWindows().PrintDailySchedule(design);
    });
    on(miAbout, [] {
        TfmHelpAbout about(nullptr);
        ShowModal(about);
    });
    on(miDatabaseDetails, [] {
        TfmDBConnection details(nullptr);
        ShowModal(details);
    });
}

void TfmSchedulerMain::SetProgramFolder(const QString &AFolder)
{
    FProgramFolder = AFolder;
    // Without slotprint beside the program its reports are not offered; the daily schedule is the program's own.
    const bool slotprint = QFileInfo::exists(TScheduleReports::LibraryPath(FProgramFolder));
    miRecalls->setVisible(slotprint);
    miSelectedReport->setVisible(slotprint);
}

void TfmSchedulerMain::SetUserPanel() { sbUser->setText("User: " + CurrentUserName); }

void TfmSchedulerMain::FormShow()
{
    if (ActiveView()) return;
    ShowUserView();
    if (Rights().ShowWronglyScheduled == 2) tmMain->start();
}

void TfmSchedulerMain::ShowUserView()
{
    QString letter = "P";
    const int type = Rights().SchedulingType;
    if (type == 1) {
        letter = "L";
    } else if (type == 2) {
        const QString last = ReadSetting("Main", "LastView");
        letter = last == "L" || last == "A" ? last : "P";
    }
    menShow->menuAction()->setVisible(type == 2);
    ShowView(letter);
    SetUserPanel();
}

TfmView *TfmSchedulerMain::ActiveView() const
{
    for (QMdiSubWindow *w : MDIArea->subWindowList())
        if (auto *view = dynamic_cast<TfmView *>(w->widget())) return view;
    return nullptr;
}

bool TfmSchedulerMain::CloseViews()
{
    const QList<QMdiSubWindow *> open = MDIArea->subWindowList();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!(*it)->close()) return false;
        delete *it;   // the view writes its settings now, before the next one reads them
    }
    return true;
}

TfmView *TfmSchedulerMain::ShowView(const QString &ALetter)
{
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] { setUpdatesEnabled(true); });
    CloseViews();
    TfmView *view = ALetter == "L"   ? static_cast<TfmView *>(new TfmLocationView)
                    : ALetter == "A" ? static_cast<TfmView *>(new TfmAnesthesiaView)
                                     : static_cast<TfmView *>(new TfmPhysicianView);
    view->OnDateRangeNotify = [this](TDateTime from, TDateTime to) { ShowDate(from, to); };
    view->OnCustomReports = [this] { StartReportExplorer(); };
    // The view's own menu stands before "&Help" while the view is open.
    QAction *viewMenu = menuBar()->insertMenu(menHelp->menuAction(), view->menView);
    QMenuBar *bar = menuBar();
    connect(view, &QObject::destroyed, bar, [bar, viewMenu] { bar->removeAction(viewMenu); });
    ShowMDIChild(MDIArea, view, msMaximized);
    const QDate first = view->scMain->FirstVisibleDate(), last = view->scMain->LastVisibleDate();
    ShowDate(FromQDate(first), FromQDate(last));
    return view;
}

void TfmSchedulerMain::ShowDate(TDateTime ADateFrom, TDateTime ADateTo)
{
    sbDateRange->setText("Date Range: " + FormatDateTime("ddddd", ADateFrom, LocaleFormatSettings()) + " - "
                         + FormatDateTime("ddddd", ADateTo, LocaleFormatSettings()));
}

int TfmSchedulerMain::GetUnscheduledAdmissionsCount(TDateTime ADate)
{
    return ScheduleWindows().UnscheduledAdmissionCount(ADate);
}

void TfmSchedulerMain::tmMainTimer()
{
    tmMain->stop();
    const int count = GetUnscheduledAdmissionsCount(Date());
    if (count > 0) sbUnscheduled->setText("Unscheduled Admissions: " + QString::number(count));
    if (Rights().ShowWronglyScheduled != 2) return;
    TfmImproperlyScheduled list(nullptr);
    if (list.GetRecords(Date()) > 0) ShowModal(list);
}

void TfmSchedulerMain::miSwitchUserClick()
{
    TfmUserLogin login(nullptr, true);
    if (ShowModal(login) != mrOk) return;
    // The open view writes its settings for the user who had it, and the view comes back with the rights, rooms,
    // providers and settings of whoever is signed in afterwards. The new user must hold the program's own right;
    // otherwise the signed-in user stays.
    const bool hadView = ActiveView() != nullptr;
    if (hadView && !CloseViews()) return;
    const bool switched = dmMain->SwitchUser(login.UserName(), SchedulerGate);
    if (hadView) ShowUserView();
    SetUserPanel();
    if (switched && Rights().ShowWronglyScheduled == 2) tmMain->start();
}

void TfmSchedulerMain::StartReportExplorer()
{
    StartProgram(ChildProgramLaunch(ProgramFilePath(FProgramFolder, "Kestaview"), FProgramArguments));
}

void TfmSchedulerMain::BringForward()
{
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}
