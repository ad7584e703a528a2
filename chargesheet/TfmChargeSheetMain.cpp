#include "TfmChargeSheetMain.h"
#include "DateEdits.h"

#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Gs1Label.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "ScannerObjects.h"
#include "SQLQuery.h"
#include "StoredProc.h"
#include "TBillingConfig.h"
#include "TCodeSetFunctions.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TScannerInterface.h"
#include "TSecurityControl.h"
#include "TdmChargeSheet.h"
#include "TdmMain.h"
#include "TfmChargeItemGroups.h"
#include "TfmDBConnection.h"
#include "TfmInventorySearchBasic.h"
#include "TfmPreferenceCards.h"
#include "TfmSelectFromBarcode.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const FilterSection = "ChargeSheetMain";

// The hourglass for the length of a scope, restored however the scope ends.
struct THourglass
{
    THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
};

const std::vector<TGridColumn> &AdmissionColumns()
{
    static const std::vector<TGridColumn> columns = {{"PatientName", "Patient", ftString, 102},
                                                     {"DateofService", "DOS", ftString, 12, true},
                                                     {"Physician", "Physician", ftString, 101},
                                                     {"ProcedureCode", "Procedure", ftString, 77},
                                                     {"MRN", "Acc #", ftString, 25, true}};
    return columns;
}

const std::vector<TGridColumn> &ChargeColumns()
{
    static const std::vector<TGridColumn> columns = {
        {"SERVICEDATE", "Date", ftDateTime},        {"CODEDISPLAY", "Code", ftString, 20, true},
        {"SHORTDESC", "Description", ftString, 60}, {"UNITS", "Quantity", ftInteger},
        {"TIMEADDED", "Added", ftDateTime},         {"ADDEDBY", "Added By", ftString, 25},
        {"PulledFrom", "Pulled From", ftString, 50}, {"DeletedItem", "Deleted Item", ftInteger, 0, true},
        {"LOTNUMBER", "Lot", ftString, 20},         {"EXPIRYDATE", "Expiry", ftDateTime},
        {"SERIALNUMBER", "Serial No", ftString, 20}};
    return columns;
}

TDateTime DateFromSettings(const char *AYear, const char *AMonth, const char *ADay, TDateTime ADefault)
{
    bool y = false, m = false, d = false;
    const int year = ReadSetting(FilterSection, AYear).trimmed().toInt(&y);
    const int month = ReadSetting(FilterSection, AMonth).trimmed().toInt(&m);
    const int day = ReadSetting(FilterSection, ADay).trimmed().toInt(&d);
    TDateTime date = 0;
    return y && m && d && TryEncodeDate(year, month, day, date) ? date : ADefault;
}

} // namespace

TfmChargeSheetMain::TfmChargeSheetMain(QWidget *AOwner) : QMainWindow(AOwner)
{
    setObjectName("fmChargeSheetMain");
    setWindowTitle("Charge Sheet (64 Bit)");
    ApplyDesignedFont(this);
    BuildWindow();

    PlaceMainWindow(this, QSize(1117, 819));

    LoadFilterSettings();
    LPreferenceCardType = MainConnection->ExecScalar("SELECT PreferenceCardType FROM BillingConfig WHERE BillingConfigPK=1").toInt();
    EnableDateRange();
    LoadAdmissionList();
    StartScanner();
    miPreferenceCards->setEnabled(dmMain && dmMain->MySecurity.PreferenceCards > 0);
}

TfmChargeSheetMain::~TfmChargeSheetMain()
{
    if (ScannerAvailable && FIntf) {
        try {
            FIntf->SetConnected(false);
        } catch (const std::exception &e) {
            WriteStartupLog(QString("The barcode scanner did not close: %1").arg(e.what()));
        }
    }
    FIntf.reset();
    ScannerAvailable = false;
    SaveFilterSettings();
}

int TfmChargeSheetMain::Level() const { return dmMain ? int(dmMain->MySecurity.Wardtally) : 0; }

// ---------------------------------------------------------------- building

void TfmChargeSheetMain::BuildWindow()
{
    QMenu *file = menuBar()->addMenu("&File");
    miPreferenceCards = file->addAction("Preference Cards");
    miPreferenceCards->setObjectName("miPreferenceCards");
    file->addSeparator();
    miExit = file->addAction("E&xit");
    miExit->setObjectName("miExit");
    QMenu *help = menuBar()->addMenu("Help");
    miDBDetails = help->addAction("Database Details");
    miDBDetails->setObjectName("miDBDetails");

    auto *central = new QWidget(this);
    setCentralWidget(central);

    gbAdmissions = new QGroupBox("Admisisons", central);
    cbFilter = new QComboBox(gbAdmissions);
    cbFilter->addItems({"Currently Admitted", "Last 7 Days", "Last 14 Days", "Last 30 Days", "Date Range"});
    lblFrom = new QLabel("From", gbAdmissions);
    lblTo = new QLabel("To", gbAdmissions);
    deFrom = new TDateEdit(gbAdmissions);
    deTo = new TDateEdit(gbAdmissions);
    for (QDateEdit *edit : {deFrom, deTo}) edit->setCalendarPopup(true);
    btnSelect = new QPushButton("Select", gbAdmissions);
    cdsAdmissions = new TClientDataSet(MainConnection, this);
    // Declared first, so the list shows them in this order whatever the query's.
    DeclareColumns(*cdsAdmissions, AdmissionColumns());
    cdsAdmissions->OnCalcFields = [](TClientDataSet &ds) {
        const TField &admit = ds.FieldByName("ADMITDATE");
        ds.FieldByName("DateofService")
            .SetAsString(admit.IsNull() ? QString() : FormatDateTime("ddddd", admit.AsDateTime(), LocaleFormatSettings()));
        ds.FieldByName("MRN").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(), ds.FieldByName("PATFNAME").AsString(),
                                                           ds.FieldByName("ADMISSIONPK").AsInteger()));
    };
    cdsAdmissions->AfterScroll = [this](TClientDataSet &ds) {
        RunGuarded([&] { LoadCharges(ds.IsEmpty() ? 0 : ds.FieldByName("ADMISSIONPK").AsInteger()); });
    };
    cvAdmissions = new TDBGrid(gbAdmissions);
    cvAdmissions->setObjectName("cvAdmissions");
    auto *filter = new QGridLayout;
    filter->addWidget(cbFilter, 0, 0, 1, 4);
    filter->addWidget(lblFrom, 1, 0);
    filter->addWidget(deFrom, 1, 1);
    filter->addWidget(lblTo, 1, 2);
    filter->addWidget(deTo, 1, 3);
    filter->addWidget(btnSelect, 2, 3);
    auto *admissions = new QVBoxLayout(gbAdmissions);
    admissions->addLayout(filter);
    admissions->addWidget(cvAdmissions, 1);

    pcCharges = new QTabWidget(central);
    auto *chargesPage = new QWidget(pcCharges);
    pcCharges->addTab(chargesPage, "Charges");
    cdsServiceEvents = new TClientDataSet(MainConnection, this);
    DeclareColumns(*cdsServiceEvents, ChargeColumns());
    cdsServiceEvents->FieldByName("SERVICEDATE").DisplayFormat = "ddddd";
    cdsServiceEvents->FieldByName("EXPIRYDATE").DisplayFormat = "ddddd";
    // A charge row the database refuses: the database's reason, for each row.
    cdsServiceEvents->AfterApplyUpdates = [this](TClientDataSet &ds, int errors) {
        if (errors == 0) return;
        for (const TApplyError &e : ds.ApplyErrors()) MessageDlg("Error in Update: " + e.Message, mtError, mbOK, this);
    };
    cdsServiceEvents->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("CODEDISPLAY").SetAsString(ChargeCodeDisplay(ds));
        const int codeType = ds.FieldByName("CODETYPEPK").AsInteger();
        ds.FieldByName("DeletedItem").SetAsInteger(codeType == 6 || codeType == 7 ? 1 : 0);
    };
    cdsServiceEvents->SetCommandText(
        "SELECT SERVICEEVENT.SERVICEEVENTPK, SERVICEEVENT.ADMISSIONPK, "
        + TDialect(*MainConnection).DateOf("SERVICEEVENT.SERVICEDATE")
        + " SERVICEDATE, SERVICEEVENT.CODESETPK, SERVICEEVENT.LINEITEMTYPE, SERVICEEVENT.TIMEADDED, SERVICEEVENT.ADDEDBY, "
          "SERVICEEVENT.UNITS, SERVICEEVENT.RELATEDTOPRIMARYDIAG, SERVICEEVENT.EXCLUDEFROMCLAIM, SERVICEEVENT.COSTPERUNIT, "
          "SERVICEEVENT.AWP, CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, "
          "CODETYPE.MODSEPARATOR, CODESET.CODETYPEPK, SERVICEEVENT.STOCKROOMPK, SERVICEEVENT.LOTNUMBER, "
          "SERVICEEVENT.EXPIRYDATE, SERVICEEVENT.SERIALNUMBER, "
          "(SELECT STOCKROOM.DESCRIPT FROM STOCKROOM WHERE STOCKROOM.STOCKROOMPK=SERVICEEVENT.STOCKROOMPK) PulledFrom "
          "FROM SERVICEEVENT, CODESET, CODETYPE WHERE SERVICEEVENT.CODESETPK=CODESET.CODESETPK "
          "AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK AND SERVICEEVENT.ADMISSIONPK=:PK "
          "ORDER BY SERVICEEVENT.SERVICEDATE DESC, CODESET.SHORTDESC");
    cdsServiceEvents->SetUpdateTableName("SERVICEEVENT");
    cdsServiceEvents->SetKeyFields("SERVICEEVENTPK");
    tvCharges = new TDBGrid(chargesPage);
    tvCharges->setObjectName("tvCharges");

    btnNew = new QPushButton("&New", chargesPage);
    ppmNewCharges = new QMenu(btnNew);
    ppmiProcedure = ppmNewCharges->addAction("Procedure");
    ppmiItem = ppmNewCharges->addAction("Item");
    ppmiDrug = ppmNewCharges->addAction("Drug");
    ppmiAddGroup = ppmNewCharges->addAction("Preference Card");
    btnNew->setMenu(ppmNewCharges);
    btnEditCharge = new QPushButton("Edit", chargesPage);
    btnDeleteCharge = new QPushButton("Delete", chargesPage);
    auto *chargeButtons = new QHBoxLayout;
    chargeButtons->addWidget(btnNew);
    chargeButtons->addWidget(btnEditCharge);
    chargeButtons->addWidget(btnDeleteCharge);
    chargeButtons->addStretch(1);
    auto *charges = new QVBoxLayout(chargesPage);
    charges->addWidget(tvCharges, 1);
    charges->addLayout(chargeButtons);

    auto *layout = new QHBoxLayout(central);
    layout->addWidget(gbAdmissions, 4);
    layout->addWidget(pcCharges, 5);

    lblScanner = new QLabel(this);
    lblScanner->setObjectName("lblScanner");
    lblScansWaiting = new QLabel(this);
    lblScansWaiting->setObjectName("lblScansWaiting");
    statusBar()->addWidget(lblScanner, 1);
    statusBar()->addPermanentWidget(lblScansWaiting);
    lblScanner->hide();
    lblScansWaiting->hide();

    const auto guarded = [this](QAction *a, void (TfmChargeSheetMain::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    guarded(miPreferenceCards, &TfmChargeSheetMain::miPreferenceCardsClick);
    guarded(miDBDetails, &TfmChargeSheetMain::miDBDetailsClick);
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    guarded(ppmiProcedure, &TfmChargeSheetMain::ppmiProcedureClick);
    guarded(ppmiItem, &TfmChargeSheetMain::ppmiItemClick);
    guarded(ppmiDrug, &TfmChargeSheetMain::ppmiDrugClick);
    guarded(ppmiAddGroup, &TfmChargeSheetMain::ppmiAddGroupClick);
    connect(ppmNewCharges, &QMenu::aboutToShow, this, &TfmChargeSheetMain::ppmNewChargesPopup);
    ConnectGuarded(btnEditCharge, [this] { btnEditChargeClick(); });
    ConnectGuarded(btnDeleteCharge, [this] { btnDeleteChargeClick(); });
    ConnectGuarded(btnSelect, [this] { btnSelectClick(); });
    connect(cbFilter, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbFilterChange(); }); });
}

QString TfmChargeSheetMain::ChargeCodeDisplay(const TClientDataSet &ADataSet)
{
    const auto text = [&](const char *field) { return ADataSet.FieldByName(field).AsString(); };
    switch (ADataSet.FieldByName("LINEITEMTYPE").AsInteger()) {
    case 0:
        return JoinNonEmpty(text("CODEID"), text("MOD1"), text("MOD2"), text("MOD3"), text("MOD4"), text("MODSEPARATOR").trimmed());
    case 1: return text("CODEID").trimmed();
    case 2: return FormatNDC(text("CODEID"));
    default: return {};
    }
}

// ---------------------------------------------------------------- admissions

void TfmChargeSheetMain::LoadFilterSettings()
{
    bool ok = false;
    const int filter = ReadSetting(FilterSection, "Filter").trimmed().toInt(&ok);
    const QSignalBlocker quiet(cbFilter);
    cbFilter->setCurrentIndex(ok && filter >= 0 && filter < cbFilter->count() ? filter : 0);
    deFrom->setDate(ToQDate(DateFromSettings("FromYear", "FromMonth", "FromDay", Date() - 7)));
    deTo->setDate(ToQDate(DateFromSettings("ToYear", "ToMonth", "ToDay", Date())));
}

void TfmChargeSheetMain::SaveFilterSettings()
{
    WriteSetting(FilterSection, "Filter", QString::number(cbFilter->currentIndex()));
    const QDate from = deFrom->date(), to = deTo->date();
    WriteSetting(FilterSection, "FromYear", QString::number(from.year()));
    WriteSetting(FilterSection, "FromMonth", QString::number(from.month()));
    WriteSetting(FilterSection, "FromDay", QString::number(from.day()));
    WriteSetting(FilterSection, "ToYear", QString::number(to.year()));
    WriteSetting(FilterSection, "ToMonth", QString::number(to.month()));
    WriteSetting(FilterSection, "ToDay", QString::number(to.day()));
}

void TfmChargeSheetMain::EnableDateRange()
{
    const bool range = cbFilter->currentIndex() == 4;
    for (QWidget *w : std::initializer_list<QWidget *>{deFrom, deTo, lblFrom, lblTo, btnSelect}) w->setEnabled(range);
}

void TfmChargeSheetMain::cbFilterChange()
{
    EnableDateRange();
    LoadAdmissionList();
}

void TfmChargeSheetMain::btnSelectClick() { LoadAdmissionList(); }

void TfmChargeSheetMain::LoadAdmissionList()
{
    cdsAdmissions->Close();
    const TDialect d(*cdsAdmissions->Connection());
    QString sql = "SELECT PATIENT.PATIENTPK, PATIENT.FNAME PATFNAME, " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"})
                  + " PatientName, ADMISSION.ADMISSIONPK, ADMISSION.INSURANCEHISTORYPK, ADMISSION.ADMITDATE, "
                  + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"}) + " Physician, "
                  + d.Concat({"CODESET.CODEID", "': '", "CODESET.SHORTDESC"})
                  + " ProcedureCode FROM PATIENT, ADMISSION, CODESET, PROVIDER "
                    "WHERE PATIENT.PATIENTPK=ADMISSION.PATIENTPK AND ADMISSION.PRINCIPALPROCEDUREPK=CODESET.CODESETPK "
                    "AND ADMISSION.PROVIDERPK=PROVIDER.PROVIDERPK ";
    const int filter = cbFilter->currentIndex();
    const TDateTime today = Date();
    TDateTime from = 0, before = 0;
    switch (filter) {
    case 1: from = today - 7; before = today + 1; break;
    case 2: from = today - 14; before = today + 1; break;
    case 3: from = today - 30; before = today + 1; break;
    case 4: from = FromQDate(deFrom->date()); before = FromQDate(deTo->date()) + 1; break;
    default: break;
    }
    if (filter >= 1 && filter <= 4) {
        sql += "AND ADMISSION.ADMITDATE>=:FROMDATE AND ADMISSION.ADMITDATE<:BEFOREDATE AND ADMISSION.DISCHARGEDATE IS NOT NULL ";
    } else {
        sql += "AND ADMISSION.DISCHARGEDATE IS NULL ";
    }
    sql += "AND ADMISSION.ADMITTYPE=1 AND Coalesce(ADMISSION.CANCELLED, 0) = 0 AND Coalesce(ADMISSION.POSTPONED, 0) = 0 "
           "ORDER BY ADMISSION.ADMITDATE DESC ";
    cdsAdmissions->SetCommandText(sql);
    if (filter >= 1 && filter <= 4) {
        cdsAdmissions->ParamByName("FROMDATE").SetValue(DateTimeValue(from));
        cdsAdmissions->ParamByName("BEFOREDATE").SetValue(DateTimeValue(before));
    }
    WriteStartupLog(sql);
    {
        THourglass hourglass;
        cdsAdmissions->Open();
    }
    ShowColumns(*cdsAdmissions, AdmissionColumns());
    // Narrow enough that the five columns fit the panel (the last takes the rest).
    for (const auto &[field, width] : {std::pair{"PatientName", 13}, {"DateofService", 9}, {"Physician", 11},
                                       {"ProcedureCode", 12}, {"MRN", 10}})
        cdsAdmissions->FieldByName(field).DisplayWidth = width;
    cvAdmissions->SetDataSet(cdsAdmissions);   // the columns just chosen
    // The charges of the current admission were read when the list opened (AfterScroll).
}

int TfmChargeSheetMain::CurrentAdmissionPK() const
{
    if (!cdsAdmissions->Active() || cdsAdmissions->IsEmpty()) return 0;
    return cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger();
}

void TfmChargeSheetMain::LoadCharges(int AAdmissionPK)
{
    cdsServiceEvents->Close();
    cdsServiceEvents->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsServiceEvents->Open();
    for (const char *joined : {"SERVICEDATE", "CODEID", "SHORTDESC", "MOD1", "MOD2", "MOD3", "MOD4", "MODSEPARATOR",
                               "CODETYPEPK", "PulledFrom"})
        cdsServiceEvents->FieldByName(joined).InUpdate = false;
    ShowColumns(*cdsServiceEvents, ChargeColumns());
    tvCharges->SetDataSet(cdsServiceEvents);   // the columns just chosen
    tvCharges->SetCheckColumn(tvCharges->ColumnOf("DeletedItem"), "1", "0");
}

// ---------------------------------------------------------------- charge lines

void TfmChargeSheetMain::ppmNewChargesPopup()
{
    // A line belongs to an admission: without one there is nothing to add to.
    const bool may = Level() == 2 && CurrentAdmissionPK() > 0;
    for (QAction *a : {ppmiProcedure, ppmiItem, ppmiDrug, ppmiAddGroup}) a->setEnabled(may);
}

void TfmChargeSheetMain::ShowSavedLine(int AServiceEventPK)
{
    LoadCharges(CurrentAdmissionPK());
    if (AServiceEventPK > 1) {
        cdsServiceEvents->First();
        cdsServiceEvents->Locate("SERVICEEVENTPK", TValue(AServiceEventPK));
    }
}

void TfmChargeSheetMain::NewLine(int ASearchType, const std::function<bool(int &, int, int)> &AEdit, bool AGoToLine)
{
    ppmNewChargesPopup();
    if (!ppmiItem->isEnabled()) return;
    TfmInventorySearchBasic search(this, TSearchType(ASearchType));
    if (ShowModal(search) == mrOk) {
        int line = -1;
        if (AEdit(line, CurrentAdmissionPK(), search.CodesetPK())) ShowSavedLine(AGoToLine ? line : 0);
    }
    btnNew->setFocus();
}

void TfmChargeSheetMain::ppmiProcedureClick() { NewLine(stProcedure, EditServiceItem, false); }
void TfmChargeSheetMain::ppmiItemClick() { NewLine(stInventory, EditHospitalItem, true); }
void TfmChargeSheetMain::ppmiDrugClick() { NewLine(stDrug, EditDrugItem, false); }

void TfmChargeSheetMain::ppmiAddGroupClick()
{
    ppmNewChargesPopup();
    if (!ppmiAddGroup->isEnabled()) return;
    const int picked = SelectCardOrGroup();
    if (picked > 0) AddCardOrGroup(picked, CurrentAdmissionPK());
}

int TfmChargeSheetMain::SelectCardOrGroup()
{
    if (LPreferenceCardType == 1) {
        TfmPreferenceCards cards(nullptr, 0, true);
        return ShowModal(cards) == mrOk ? cards.PreferenceCardPK() : -1;
    }
    ChargeSheet::TfmItemGroups groups(nullptr, 0);
    return ShowModal(groups) == mrOk ? groups.ItemGroupPK() : -1;
}

QStringList TfmChargeSheetMain::ChargedItemsOf(int APickedPK, int AAdmissionPK)
{
    const bool card = LPreferenceCardType == 1;
    const QString lines = card ? "SELECT CodesetPK, Qty FROM PreferenceCardDetail WHERE PreferenceCardPK = :K"
                               : "SELECT CODESETPK CodesetPK, QUANTITY Qty FROM GROUPITEMS WHERE ITEMGROUPPK = :K";
    TSQLQuery q(*cdsServiceEvents->Connection());
    q.SetSQL("SELECT DISTINCT CODESET.CODEID, CODESET.SHORTDESC FROM (" + lines
             + ") L, CODESET WHERE CODESET.CODESETPK = L.CodesetPK AND L.Qty > 0 AND EXISTS (SELECT 1 FROM SERVICEEVENT "
               "WHERE SERVICEEVENT.ADMISSIONPK = :A AND SERVICEEVENT.CODESETPK = L.CodesetPK) "
               "ORDER BY CODESET.SHORTDESC, CODESET.CODEID");
    q.ParamByName("K").SetAsInteger(APickedPK);
    q.ParamByName("A").SetAsInteger(AAdmissionPK);
    q.Open();
    QStringList items;
    for (; !q.Eof(); q.Next()) items << q.FieldByName("CODEID").AsString().trimmed() + "  " + q.FieldByName("SHORTDESC").AsString();
    return items;
}

void TfmChargeSheetMain::AddCardOrGroup(int APickedPK, int AAdmissionPK)
{
    const bool card = LPreferenceCardType == 1;
    // Items charged before are named, and added again only when the user says so.
    bool skipCharged = false;
    const QStringList charged = ChargedItemsOf(APickedPK, AAdmissionPK);
    if (!charged.isEmpty()) {
        const int answer = MessageDlg(QString("These items of the %1 are already charged to this admission:\n\n%2\n\n"
                                              "Add them again? Yes adds them again, No adds only the other items, "
                                              "Cancel adds nothing.")
                                          .arg(card ? "preference card" : "item group", charged.join('\n')),
                                      mtConfirmation, mbYesNoCancel, this);
        if (answer != mrYes && answer != mrNo) return;
        skipCharged = answer == mrNo;
    }
    TSQLStoredProc proc(*cdsServiceEvents->Connection(), card ? "Add_PreferenceCard" : "Add_ItemGroup");
    proc.Params().Add(card ? "@PreferenceCardPK" : "@ItemGroupPK", ftInteger).SetAsInteger(APickedPK);
    proc.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(AAdmissionPK);
    proc.Params().Add("@UserName", ftString).SetAsString(CurrentUserName);
    if (skipCharged) proc.Params().Add("@SkipCharged", ftInteger).SetAsInteger(1);
    proc.ExecProc();
    LoadCharges(CurrentAdmissionPK());
    MessageDlg("Prefrence Card was sucsefully added.", mtInformation, mbOK, this);
}

void TfmChargeSheetMain::btnEditChargeClick()
{
    if (!cdsServiceEvents->Active() || cdsServiceEvents->IsEmpty() || cdsServiceEvents->FieldByName("SERVICEEVENTPK").IsNull())
        return;
    if (Level() < 2) {
        ShowPermissionDenied(this);
        return;
    }
    int line = cdsServiceEvents->FieldByName("SERVICEEVENTPK").AsInteger();
    const int code = cdsServiceEvents->FieldByName("CODESETPK").AsInteger();
    bool saved = false;
    switch (cdsServiceEvents->FieldByName("LINEITEMTYPE").AsInteger()) {
    case 0: saved = EditServiceItem(line, CurrentAdmissionPK(), code); break;
    case 1: saved = EditHospitalItem(line, CurrentAdmissionPK(), code); break;
    case 2: saved = EditDrugItem(line, CurrentAdmissionPK(), code); break;
    default: return;
    }
    if (saved) ShowSavedLine(line);
}

void TfmChargeSheetMain::btnDeleteChargeClick()
{
    if (!cdsServiceEvents->Active() || cdsServiceEvents->IsEmpty() || cdsServiceEvents->FieldByName("SERVICEEVENTPK").IsNull())
        return;
    if (Level() < 2) {
        ShowPermissionDenied(this);
        return;
    }
    ConfirmDeleteRecord(*cdsServiceEvents);
}

// ---------------------------------------------------------------- other commands

void TfmChargeSheetMain::miPreferenceCardsClick()
{
    TfmPreferenceCards cards(nullptr, 1, !dmMain || dmMain->MySecurity.PreferenceCards < 2);
    ShowModal(cards);
}

void TfmChargeSheetMain::miDBDetailsClick()
{
    TfmDBConnection details(nullptr);
    ShowModal(details);
}

// ---------------------------------------------------------------- barcodes

void TfmChargeSheetMain::StartScanner()
{
    THourglass hourglass;
    QString why;
    ScannerAvailable = TScannerInterface::ScannerClassRegistered(&why);
    if (!ScannerAvailable) {
        WriteStartupLog("No barcode scanning: " + why);
        return;
    }
    try {
        FIntf = std::make_unique<TScannerInterface>();
        FIntf->Connect();
        FIntf->BarcodeEvent = [this](QObject *s, qint16 type, const QString &data) { BarcodeScanned(s, type, data); };
        if (TScannerServer *server = FIntf->ScannerServer())
            connect(server, &TScannerServer::DeviceStatusChanged, this, &TfmChargeSheetMain::ScannerStatusChanged);
    } catch (const EScannerError &e) {
        // The charge sheet works without its scanner.
        FIntf.reset();
        ScannerAvailable = false;
        WriteStartupLog("No barcode scanning: " + e.Message());
        MessageDlg("The barcode scanner could not be started: " + e.Message(), mtWarning, mbOK, this);
    }
}

int TfmChargeSheetMain::SelectItemForBarcode(const QString &ABarcode)
{
    TGs1Label gs1;
    return SelectItemForBarcode(ABarcode, gs1);
}

int TfmChargeSheetMain::SelectItemForBarcode(const QString &ABarcode, TGs1Label &AGs1)
{
    QStringList codes{ABarcode};
    const TGs1Reading reading = ReadGs1Label(ABarcode);
    if (reading.Kind == TGs1Reading::Unreadable) {
        MessageDlg("The barcode label does not read: " + reading.Error + ".", mtError, mbOK, this);
        return 0;
    }
    if (reading.Kind == TGs1Reading::Read) {
        if (reading.Label.Gtin.isEmpty()) {
            MessageDlg("The barcode label has no item number (01) to find its item by.", mtError, mbOK, this);
            return 0;
        }
        AGs1 = reading.Label;
        codes << GtinLookupCodes(reading.Label.Gtin);
    }
    TfmSelectFromBarcode select(nullptr, false, 1, ABarcode, codes);
    if (select.ItemCount() == 0) {
        MessageDlg("Barcode not found.", mtError, mbOK, this);
        return 0;
    }
    if (select.ItemCount() == 1) return select.CodeSetPK();
    return ShowModal(select) == mrOk ? select.CodeSetPK() : 0;
}

void TfmChargeSheetMain::BarcodeScanned(QObject *, qint16, const QString &pscanData)
{
    FWaitingScans.push_back(pscanData);
    HandleWaitingScans();
}

void TfmChargeSheetMain::HandleWaitingScans()
{
    while (!FWaitingScans.empty()) {
        // A scan never answers a dialog that is open: it waits until the last one closes.
        const bool dialogs = OpenModalDialogs() > 0;
        if (FScanning || dialogs || QApplication::activeModalWidget()) {
            if (!FDrainPending) {
                FDrainPending = true;
                const auto again = [this] {
                    FDrainPending = false;
                    HandleWaitingScans();
                };
                if (dialogs) WhenNoModalDialog(this, again);
                else QTimer::singleShot(100, this, again);
            }
            break;
        }
        const QString scan = FWaitingScans.front();
        FWaitingScans.pop_front();
        ShowWaitingScans();
        HandleScan(scan);
    }
    ShowWaitingScans();
}

void TfmChargeSheetMain::ShowWaitingScans()
{
    const int n = WaitingScans();
    lblScansWaiting->setText(n == 1 ? QString("1 scan waiting") : QString("%1 scans waiting").arg(n));
    lblScansWaiting->setVisible(n > 0);
}

void TfmChargeSheetMain::ScannerStatusChanged(bool AWorking, const QString &AText)
{
    WriteStartupLog(AText);
    lblScanner->setText(AText);
    lblScanner->setVisible(!AWorking);
    if (AWorking) statusBar()->showMessage(AText, 10000);
}

void TfmChargeSheetMain::HandleScan(const QString &pscanData)
{
    FScanning = true;
    RunGuarded([&] {
        struct TDone
        {
            bool &Flag;
            ~TDone() { Flag = false; }
        } done{FScanning};
        QString label;
        try {
            const std::unique_ptr<TBarcodeEventData> event = ReadBarcodeEvent(pscanData);
            if (!event) return;   // not a barcode event of a scanner
            label = event->GetLabel();
        } catch (const EScannerDataError &e) {
            WriteStartupLog(e.Message());
            MessageDlg("Barcode not readable.", mtError, mbOK, this);
            return;
        }
        if (label.isEmpty()) return;
        if (Level() != 2) {
            ShowPermissionDenied(this);
            return;
        }
        const int admission = CurrentAdmissionPK();
        if (admission <= 0) {
            MessageDlg("You must select an Admission.", mtError, mbOK, this);
            return;
        }
        TGs1Label gs1;
        const int code = SelectItemForBarcode(label, gs1);
        if (code <= 0) return;
        int line = -1;
        if (!EditHospitalItem(line, admission, code)) return;
        if (line > 0 && (!gs1.Lot.isEmpty() || gs1.Expiry.isValid() || !gs1.Serial.isEmpty())) {
            const auto text = [](const QString &v) { return v.isEmpty() ? NullValue() : TValue(v); };
            cdsServiceEvents->Connection()->ExecSQL(
                "UPDATE SERVICEEVENT SET LOTNUMBER = :L, EXPIRYDATE = :E, SERIALNUMBER = :S WHERE SERVICEEVENTPK = :PK",
                {{"L", text(gs1.Lot)},
                 {"E", gs1.Expiry.isValid() ? DateTimeValue(FromQDate(gs1.Expiry)) : NullValue()},
                 {"S", text(gs1.Serial)},
                 {"PK", line}});
        }
        ShowSavedLine(line);
    });
}
