#include "TfmCaremonMain.h"
#include "DateEdits.h"

#include "CaremonRoutines.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Format.h"
#include "GridColumns.h"
#include "MDIFrame.h"
#include "Preferences.h"
#include "ProgramLauncher.h"
#include "TCaremonReports.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TdmCaremon.h"
#include "TdmMain.h"
#include "TfmDBConnection.h"
#include "TfmHelpAbout.h"
#include "TfmInfectionControl.h"
#include "TfmPhoneSurvey.h"
#include "TfmSCIPProtocol.h"
#include "TfmSurgery.h"
#include "TfmUserLogin.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const DateSection = "Main";

TDateTime DateFromSettings(const char *AYear, const char *AMonth, const char *ADay)
{
    // Missing or non-numeric parts count as 0, which forms no date.
    const int year = StrToIntDef(ReadSetting(DateSection, AYear).trimmed(), 0);
    const int month = StrToIntDef(ReadSetting(DateSection, AMonth).trimmed(), 0);
    const int day = StrToIntDef(ReadSetting(DateSection, ADay).trimmed(), 0);
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? date : Date();
}

void WriteDate(const QDate &ADate, const char *AYear, const char *AMonth, const char *ADay)
{
    WriteSetting(DateSection, AYear, QString::number(ADate.year()));
    WriteSetting(DateSection, AMonth, QString::number(ADate.month()));
    WriteSetting(DateSection, ADay, QString::number(ADate.day()));
}

} // namespace

TfmCaremonMain::TfmCaremonMain(QWidget *AOwner) : QMainWindow(AOwner)
{
    setObjectName("fmCaremonMain");
    setWindowTitle("Caremon");
    ApplyDesignedFont(this);
    FProgramFolder = QCoreApplication::applicationDirPath();
    BuildWindow();

    PlaceMainWindow(this, QSize(1280, 1000));

    LoadDateRange();
    LoadInvoiceTypes();
    SetStatusBar();
    LoadList();
}

TfmCaremonMain::~TfmCaremonMain() = default;

// ---------------------------------------------------------------- building

void TfmCaremonMain::BuildWindow()
{
    QMenuBar *menus = menuBar();
    QMenu *file = menus->addMenu("&File");
    miSwitchUser = file->addAction("Switch User");
    miSwitchUser->setObjectName("miSwitchUser");
    file->addSeparator();
    miExit = file->addAction("E&xit");
    miExit->setObjectName("miExit");
    // Ctrl+X belongs to the text fields; Exit takes the platform's quit key.
    miExit->setShortcut(QKeySequence::Quit);
    QMenu *reports = menus->addMenu("Reports && Letters");
    miPrintedReports = reports->addAction("Printed Reports");
    miPrintedReports->setObjectName("miPrintedReports");
    QMenu *help = menus->addMenu("Help");
    miAbout = help->addAction("About");
    miAbout->setObjectName("miAbout");
    miDatabaseConnection = help->addAction("Database Connection");
    miDatabaseConnection->setObjectName("miDatabaseConnection");

    tbMain = addToolBar("Main");
    tbMain->setObjectName("tbMain");
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnInfectionControl = tbMain->addAction("Infection Control");
    btnCourtesyCalls = tbMain->addAction("Courtesy Calls");
    btnSurgeryLog = tbMain->addAction("Surgery Log");
    btnSCIPProtocol = tbMain->addAction("SCIP Protocol");
    tbMain->addSeparator();
    btnCustomReports = tbMain->addAction("Custom Reports");

    auto *central = new QWidget(this);
    setCentralWidget(central);
    gbAdmissions = new QGroupBox("Admissions", central);
    gbAdmissions->setFixedWidth(235);
    gbFilter = new QGroupBox("Filter", gbAdmissions);
    deDateFrom = new TDateEdit(gbFilter);
    deDateFrom->setObjectName("deDateFrom");
    deDateTo = new TDateEdit(gbFilter);
    deDateTo->setObjectName("deDateTo");
    for (QDateEdit *e : {deDateFrom, deDateTo}) e->setCalendarPopup(true);
    cbType = new QComboBox(gbFilter);
    cbType->setObjectName("cbType");
    btnGetRecords = new QPushButton("Get Records", gbFilter);
    btnGetRecords->setObjectName("btnGetRecords");
    auto *filter = new QFormLayout(gbFilter);
    filter->addRow("Date From", deDateFrom);
    filter->addRow("Date To", deDateTo);
    filter->addRow("Type", cbType);
    filter->addRow(btnGetRecords);

    cdsAdmissions = new TClientDataSet(MainConnection, this);
    cdsAdmissions->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, ADMISSION.INVOICETYPEPK, "
        "PATIENT.LNAME PATLNAME, PATIENT.FNAME PATFNAME, PATIENT.PATIENTPK, PATIENT.PATIENTID, "
        "PROVIDER.LASTORGNAME PROVLNAME, PROVIDER.FNAME PROVFNAME, "
        "(SELECT COUNT(tblSURGERYLOG.SURGERYLOGPK) FROM tblSURGERYLOG "
        "WHERE tblSURGERYLOG.ADMISSIONPK=ADMISSION.ADMISSIONPK) LogCount, "
        "(SELECT COUNT(ADMPHONESURVEY.ADMPHONESURVEYPK) FROM ADMPHONESURVEY "
        "WHERE ADMPHONESURVEY.ADMISSIONPK=ADMISSION.ADMISSIONPK) CallCount "
        "FROM ADMISSION, PATIENT, PROVIDER "
        "WHERE ADMISSION.PATIENTPK=PATIENT.PATIENTPK AND ADMISSION.RENDERINGPROVIDERPK=PROVIDER.PROVIDERPK "
        "AND ADMISSION.ADMITTYPE=1 AND ADMISSION.ADMITDATE>=:DATEFROM AND ADMISSION.ADMITDATE<:DATETO "
        "ORDER BY PROVIDER.LASTORGNAME, ADMISSION.ADMITDATE");
    cdsAdmissions->AddField("LogCount", ftInteger);
    cdsAdmissions->AddField("CallCount", ftInteger);
    cdsAdmissions->AddCalcField("PatientName", ftString, 100);
    cdsAdmissions->AddCalcField("ProviderName", ftString, 100);
    cdsAdmissions->AddCalcField("AdmDate", ftString, 12);
    cdsAdmissions->AddCalcField("MRN", ftString, 25);
    cdsAdmissions->AddCalcField("AcctNo", ftString, 20);
    cdsAdmissions->OnCalcFields = &TfmCaremonMain::CalcAdmission;
    cdsAdmissions->AfterScroll = [this](TClientDataSet &) { RunGuarded([this] { AdmissionFocused(); }); };

    cvAdmissions = new TDBGrid(gbAdmissions);
    cvAdmissions->setObjectName("cvAdmissions");
    cvAdmissions->SetAllowSorting(false);
    cvAdmissions->SetRowStyle([this](int record) {
        TRowStyle style;
        const TField *count = cdsAdmissions->Active() ? cdsAdmissions->FindField("LogCount") : nullptr;
        // No surgery log yet.
        if (count && cdsAdmissions->RowValue(record, count->Index()).toInt() <= 0) style.Background = QColor(255, 0, 255);
        return style;
    });
    lblMRN = new QLabel(gbAdmissions);
    lblMRN->setObjectName("lblMRN");
    lblAcctNo = new QLabel(gbAdmissions);
    lblAcctNo->setObjectName("lblAcctNo");
    auto *numbers = new QFormLayout;
    numbers->addRow("MRN: ", lblMRN);
    numbers->addRow("Acct #:", lblAcctNo);
    auto *admissions = new QVBoxLayout(gbAdmissions);
    admissions->addWidget(gbFilter);
    admissions->addWidget(cvAdmissions, 1);
    admissions->addLayout(numbers);

    MDIArea = new QMdiArea(central);
    MDIArea->setObjectName("MDIArea");
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(gbAdmissions);
    layout->addWidget(MDIArea, 1);

    sbUser = new QLabel(statusBar());
    sbUser->setObjectName("sbUser");
    sbUser->setFixedWidth(235);
    sbSecond = new QLabel(statusBar());
    sbSecond->setFixedWidth(50);
    statusBar()->addWidget(sbUser);
    statusBar()->addWidget(sbSecond);

    cdsInvoiceType = new TClientDataSet(MainConnection, this);
    cdsInvoiceType->SetCommandText("SELECT INVOICETYPEPK, CODE FROM INVOICETYPE ORDER BY CODE");

    const auto command = [this](QAction *a, std::function<void()> handler) {
        connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
    };
    command(miSwitchUser, [this] { miSwitchUserClick(); });
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    command(miPrintedReports, [this] { miPrintedReportsClick(); });
    command(miAbout, [] {
        TfmHelpAbout about(nullptr);
        ShowModal(about);
    });
    command(miDatabaseConnection, [] {
        TfmDBConnection details(nullptr);
        ShowModal(details);
    });
    for (QAction *a : {btnInfectionControl, btnCourtesyCalls, btnSurgeryLog, btnSCIPProtocol})
        command(a, [this, a] { OpenQualityWindow(a); });
    command(btnCustomReports, [this] { btnCustomReportsClick(); });
    ConnectGuarded(btnGetRecords, [this] { btnGetRecordsClick(); });
}

void TfmCaremonMain::CalcAdmission(TClientDataSet &ADataSet)
{
    const auto text = [&](const char *field) { return ADataSet.FieldByName(field).AsString(); };
    const int admission = ADataSet.FieldByName("ADMISSIONPK").AsInteger();
    ADataSet.FieldByName("PatientName").SetAsString(FormatPersonName(text("PATLNAME"), text("PATFNAME"), QString()));
    ADataSet.FieldByName("ProviderName").SetAsString(FormatPersonName(text("PROVLNAME"), text("PROVFNAME"), QString()));
    ADataSet.FieldByName("AdmDate").SetAsString(ShortDateText(ADataSet.FieldByName("ADMITDATE")));
    ADataSet.FieldByName("MRN").SetAsString(text("PATIENTID").trimmed() + "-" + QString::number(admission));
    ADataSet.FieldByName("AcctNo")
        .SetAsString(MakeRecordNumber(ADataSet.FieldByName("PATIENTPK").AsInteger(), text("PATFNAME").trimmed(), admission));
}

// ---------------------------------------------------------------- the admissions

void TfmCaremonMain::LoadDateRange()
{
    deDateFrom->setDate(ToQDate(DateFromSettings("YearFrom", "MonthFrom", "DayFrom")));
    deDateTo->setDate(ToQDate(DateFromSettings("YearTo", "MonthTo", "DayTo")));
}

void TfmCaremonMain::SaveDateRange()
{
    WriteDate(deDateFrom->date(), "YearFrom", "MonthFrom", "DayFrom");
    WriteDate(deDateTo->date(), "YearTo", "MonthTo", "DayTo");
}

void TfmCaremonMain::LoadInvoiceTypes()
{
    cdsInvoiceType->Close();
    cdsInvoiceType->Open();
    cbType->clear();
    cbType->addItem("[All]", 0);
    for (cdsInvoiceType->First(); !cdsInvoiceType->Eof(); cdsInvoiceType->Next())
        cbType->addItem(cdsInvoiceType->FieldByName("CODE").AsString(), cdsInvoiceType->FieldByName("INVOICETYPEPK").AsInteger());
    cbType->setCurrentIndex(0);
}

int TfmCaremonMain::CurrentAdmissionPK() const
{
    if (!cdsAdmissions->Active() || cdsAdmissions->IsEmpty()) return 0;
    return cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger();
}

void TfmCaremonMain::btnGetRecordsClick()
{
    // A surgery log with unsaved edits is asked before the list (and with it the focus) changes.
    if (auto *surgery = dynamic_cast<TfmSurgery *>(ChildWindow()); surgery && !surgery->CanMoveOn()) return;
    LoadList();
}

void TfmCaremonMain::LoadList()
{
    FRestoringFocus = true;   // the list is being replaced: the focus follows once it stands
    cdsAdmissions->Close();
    // The range runs to the end of its "Date To" day.
    cdsAdmissions->ParamByName("DATEFROM").SetAsDateTime(FromQDate(deDateFrom->date()));
    cdsAdmissions->ParamByName("DATETO").SetAsDateTime(IncDay(FromQDate(deDateTo->date()), 1));
    cdsAdmissions->Open();
    const int type = cbType->currentIndex() < 0 ? 0 : cbType->currentData().toInt();
    if (type > 0) {
        cdsAdmissions->SetFilter("INVOICETYPEPK=" + QString::number(type));
        cdsAdmissions->SetFiltered(true);
    } else {
        cdsAdmissions->SetFiltered(false);
        cdsAdmissions->SetFilter(QString());
    }
    ShowColumns(*cdsAdmissions, {{"PatientName", "Patient"}, {"AdmDate", "Admit Date"}, {"ProviderName", "Provider"}});
    cdsAdmissions->FieldByName("PatientName").DisplayWidth = 14;
    cdsAdmissions->FieldByName("AdmDate").DisplayWidth = 10;
    cvAdmissions->SetDataSet(cdsAdmissions);
    cvAdmissions->SetGroupColumn(cvAdmissions->ColumnOf("ProviderName"));
    cvAdmissions->setColumnHidden(cvAdmissions->ColumnOf("ProviderName"), true);
    cvAdmissions->ExpandAll();
    cdsAdmissions->First();
    FRestoringFocus = false;
    AdmissionFocused();
}

void TfmCaremonMain::ShowRowTexts()
{
    const bool row = cdsAdmissions->Active() && !cdsAdmissions->IsEmpty();
    lblMRN->setText(row ? cdsAdmissions->FieldByName("MRN").AsString() : QString());
    lblAcctNo->setText(row ? cdsAdmissions->FieldByName("AcctNo").AsString() : QString());
}

QWidget *TfmCaremonMain::ChildWindow() const
{
    const QList<QMdiSubWindow *> windows = MDIArea->subWindowList();
    return windows.isEmpty() ? nullptr : windows.first()->widget();
}

void TfmCaremonMain::AdmissionFocused()
{
    if (FRestoringFocus) return;
    const int admission = CurrentAdmissionPK();
    if (admission == FFocusedAdmissionPK) {
        ShowRowTexts();
        return;
    }
    QWidget *child = ChildWindow();
    if (auto *surgery = dynamic_cast<TfmSurgery *>(child); surgery && !surgery->CanMoveOn()) {
        // The surgery log keeps its edits: the focus goes back to its admission.
        FRestoringFocus = true;
        cdsAdmissions->Locate("ADMISSIONPK", TValue(FFocusedAdmissionPK));
        FRestoringFocus = false;
        ShowRowTexts();
        return;
    }
    FFocusedAdmissionPK = admission;
    ShowRowTexts();
    if (auto *form = dynamic_cast<TfmBaseCaremonForm *>(child)) {
        form->SetAdmissionPK(admission);
        form->RefreshData();
    } else if (auto *surgery = dynamic_cast<TfmSurgery *>(child)) {
        surgery->SetAdmissionPK(admission);
        surgery->RefreshData();
    }
}

// ---------------------------------------------------------------- commands

void TfmCaremonMain::OpenQualityWindow(QAction *AButton)
{
    if (!dmMain || dmMain->MySecurity.CaremonIC <= 0) return ShowPermissionDenied(this);
    const int admission = CurrentAdmissionPK();
    if (admission <= 0) {
        MessageDlg("You must select an Admission", mtError, mbOK, this);
        return;
    }
    setUpdatesEnabled(false);
    struct TRedraw
    {
        QWidget *Window;
        ~TRedraw() { Window->setUpdatesEnabled(true); }
    } redraw{this};
    // One quality window at a time; a surgery log with unsaved edits may keep its place.
    if (!CloseChildWindows()) return;
    QWidget *form = nullptr;
    if (AButton == btnInfectionControl) form = new TfmInfectionControl(nullptr, admission);
    else if (AButton == btnCourtesyCalls) form = new TfmPhoneSurvey(nullptr, admission);
    else if (AButton == btnSurgeryLog) form = new TfmSurgery(nullptr, admission);
    else form = new TfmSCIPProtocol(nullptr, admission);
    FFocusedAdmissionPK = admission;
    ShowMDIChild(MDIArea, form, msMaximizedBare);
    QApplication::processEvents();
}

void TfmCaremonMain::SetStatusBar() { sbUser->setText("User: " + (dmMain ? dmMain->UserName() : CurrentUserName)); }

void TfmCaremonMain::miSwitchUserClick()
{
    TfmUserLogin login(nullptr, true);
    if (ShowModal(login) != mrOk) return;
    // The new user must hold the program's own right; otherwise the signed-in user stays.
    if (!dmMain->SwitchUser(login.UserName(), &TdmCaremon::GateRight)) return;
    dmMain->SetUserName(CurrentUserName);
    SetStatusBar();
}

void TfmCaremonMain::miPrintedReportsClick()
{
    TCaremonReports::RunReport<TCaremonReports>(TCaremonReports::LibraryPath(FProgramFolder),
                                                [this](TCaremonReports &r) { r.RunSelectedReport(window()); });
}

void TfmCaremonMain::btnCustomReportsClick()
{
    StartProgram(ChildProgramLaunch(ProgramFilePath(FProgramFolder, "Kestaview"), FProgramArguments));
}

bool TfmCaremonMain::CloseChildWindows()
{
    const QList<QMdiSubWindow *> windows = MDIArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->close()) return false;
        delete *it;   // gone at once, so the next window is the only one
    }
    return true;
}

void TfmCaremonMain::closeEvent(QCloseEvent *AEvent)
{
    if (!CloseChildWindows()) {
        AEvent->ignore();
        return;
    }
    SaveDateRange();
    QMainWindow::closeEvent(AEvent);
}
