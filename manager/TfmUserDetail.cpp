#include "TfmUserDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PasswordHash.h"
#include "RegistrationServices.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <map>

const char *const UserPINUniqueText = "PIN # must be unique.";
const char *const PasswordsDifferText = "Password and Confirm Password differ. Type the same password in both boxes.";

namespace {

// One control of a rights column: a check box (checked and unchecked value) or a list of levels.
struct TRightControl
{
    const char *Page;
    const char *Group;     // a group box on the page holding this control, or null
    const char *Caption;   // null: the list's caption is its group box's
    const char *Column;
    const char *Checked;   // check boxes
    const char *Unchecked;
    std::vector<std::pair<const char *, const char *>> Items;   // lists: text, stored value
    bool User1Only = false;
};

using TItems = std::vector<std::pair<const char *, const char *>>;
const TItems DeniedReadWrite = {{"Denied", "0"}, {"Read", "1"}, {"Write", "2"}};
const TItems NoAccessPrintEdit = {{"No Access", "0"}, {"Print", "1"}, {"Edit", "2"}};
const TItems NoAccessViewEdit = {{"No Access", "0"}, {"View", "1"}, {"Edit", "2"}};
const TItems NoAccessReadWrite = {{"No Access", "0"}, {"Read", "1"}, {"Write", "2"}};
const TItems NoAccessViewSave = {{"No Access", "0"}, {"View", "1"}, {"Save To File", "2"}};

TRightControl Check(const char *page, const char *caption, const char *column, const char *group = nullptr)
{
    return {page, group, caption, column, "2", "0", {}};
}
TRightControl List(const char *page, const char *caption, const char *column, const TItems &items,
                   const char *group = nullptr)
{
    return {page, group, caption, column, nullptr, nullptr, items};
}

const std::vector<TRightControl> &RightControls()
{
    static const std::vector<TRightControl> controls = [] {
        std::vector<TRightControl> c;
        const char *p = "User Details";
        c.push_back({p, nullptr, "Medical Admin", "MEDICALADMIN", "T", "F", {}});
        c.push_back({p, nullptr, "Requires Counter Sign", "RequiresCountersign", "-1", "0", {}});
        c.push_back({p, nullptr, "View Access Logs", "VIEWACCESSLOG", "2", "0", {}, true});
        c.push_back(Check(p, "Can Set Notitifications As Completed", "CompleteNotitification"));
        p = "Scheduler Access";
        c.push_back(List(p, "Event Acess", "APPOINTMENTACCESS", {{"Selected Locations", "0"}, {"All", "2"}}));
        c.push_back(Check(p, "Can Create Patients", "SCHED_PATIENT_CREATE"));
        c.push_back(Check(p, "Patient Notes", "SCHEDPATNOTE"));
        c.push_back(Check(p, "Scheduler", "SCHEDULER"));
        c.push_back(List(p, "Scheduler Events", "SCHEDULEREVENT", DeniedReadWrite));
        c.push_back(List(p, "Scheduler Reports", "SCHEDREPORT", NoAccessPrintEdit));
        c.push_back(List(p, "User Allowed To Schedule:", "SCHEDULINGTYPE",
                         {{"By Provider", "0"}, {"By Location", "1"}, {"Any", "2"}}));
        c.push_back(Check(p, "Schedule Patients In Collections", "SCHEDULECOLLECTIONS"));
        c.push_back(Check(p, "Show Improperly Scheduled", "SHOWBADSCHEDULE"));
        p = "Billing Access";
        c.push_back(List(p, "Billing Module Access", "BILLINGMODULE", DeniedReadWrite));
        // Its own column: the billing reports right, which the reports page sets as well.
        c.push_back(List(p, "Billing Module Reports", "BILLINGREPORTS", NoAccessPrintEdit));
        for (const auto &[caption, column] : std::vector<std::pair<const char *, const char *>>{
                 {"Provider Reimbursement", "PROVREIMBURSE"},
                 {"Add Billing Notes", "ADDBILLINGNOTES"},
                 {"Edit Billing Notes", "EDITBILLINGNOTES"},
                 {"Delete Billing Notes", "DELETEBILLINGNOTES"},
                 {"Show Cost Analysis", "SHOWCOSTS"},
                 {"Correct Rounding", "CORRECTROUNDING"},
                 {"Delete Admissions", "DELETEADMISSION"},
                 {"Invoices", "INVOICE"},
                 {"Receipts", "RECEIPT"},
                 {"Write Offs", "WRITEOFF"},
                 {"Adjustments", "ADJUSTMENT"},
                 {"Create Office Claims With No Primary Procedure", "OMITPRIMARY"},
                 {"Set Pricing", "SETPRICING"},
                 {"Show Improperly Scheduled", "SHOWBADSCHEDULE"}})
            c.push_back(Check(p, caption, column));
        c.push_back({p, nullptr, "Re-Roll Patients", "REROLL", "2", "0", {}, true});
        for (const auto &[caption, column] : std::vector<std::pair<const char *, const char *>>{
                 {"Credits", "CREDIT"},
                 {"Payment", "PAYMENT"},
                 {"Manage Claim Templates", "ManageClaimTemplates"},
                 {"Re-sync Invoice To Admission ", "InvoiceReSync"},
                 {"Set Collections", "SetCollections"},
                 {"Set Payment Plan", "SetPaymentPlan"},
                 {"Convert Admisison CPT <-> ICD10", "ConvertAdmission"}})
            c.push_back(Check(p, caption, column));
        p = "Case Manager Access";
        c.push_back(Check(p, "Medical Notes Edit", "CASEMANNOTEEDIT"));
        c.push_back(Check(p, "Print Follow Ups", "PRINTFOLLOWUPS"));
        c.push_back(List(p, "Patient Letters", "PATIENTLETTERS", NoAccessPrintEdit));
        c.push_back(List(p, "Case Manager Data", "CASEMANAGERDATA", {{"No Access", "0"}, {"Wiew", "1"}, {"Edit", "2"}}));
        p = "Registration Access";
        c.push_back(Check(p, "Enable Toolbar", "REGTOOLBAR"));
        c.push_back(Check(p, "Access Restricted Patient Records", "RESTRICTEDPATIENT"));
        c.push_back(Check(p, "Set Patient As Expired", "EXPIREDPATIENT"));
        c.push_back(List(p, "Registration Access", "REGISTRATION", DeniedReadWrite));
        c.push_back(Check(p, "Admit Patients In Collections", "ADMITCOLLECTIONS"));
        c.push_back(Check(p, "Add Duplicate Patient", "ADDSAMEPATIENT"));
        c.push_back(List(p, "PatientDocuments", "PATIENTDOCUMENT", {{"Read Only", "0"}, {"Write", "2"}}));
        for (const auto &[caption, column] : std::vector<std::pair<const char *, const char *>>{
                 {"Print Patient Documents", "PRINTPATIENTDOC"},
                 {"Print Wristbands", "PRINTWRISTBANDS"},
                 {"Print Consents", "PRINTCONSENTS"},
                 {"Direct Template Editing", "DIRECTTEMPLATEEDIT"},
                 {"Edit Patient Demographics And Admission Details", "REGDEMO"},
                 {"Set Admit Date Without Scheduling Permissions", "REGADMITDATE"},
                 {"Print Facesheet", "PRINTFACESHEET"},
                 {"Change Wristband Date", "WRISTBANDDATE"},
                 {"Edit Wristband Templates", "EDITWRISTBANDTEMPLATE"},
                 {"Edit/Delete Patient Notifications", "PATNOTIFY"},
                 {"Discharge Patients", "DischargePatient"}})
            c.push_back(Check(p, caption, column));
        p = "Hospital Chart";
        c.push_back(List(p, "Patient Orders", "PATIENTORDERACCESS", DeniedReadWrite));
        c.push_back(List(p, "Patient Notes", "PATIENTNOTEACCESS", DeniedReadWrite));
        c.push_back(List(p, "Note/Order Templates", "NOTETEMPLATEACCESS", DeniedReadWrite));
        p = "Caremon Module";
        c.push_back(Check(p, "Caremon Access", "CAREMONACCESS"));
        c.push_back(List(p, "Report Level Access", "CAREMONRPT1",
                         {{"None", "0"}, {"High Level Reports", "1"}, {"Mid Level Reports", "2"}, {"Low Level Reports", "3"}}));
        c.push_back(List(p, "Infection Control", "CAREMONIC", NoAccessReadWrite));
        c.push_back(Check(p, "Hard Copy Reports", "CAREMONRPTPRINT"));
        c.push_back(List(p, "Phone Survey", "CAREMONPHONESURVEY", NoAccessReadWrite));
        p = "Reports Module";
        c.push_back(List(p, "Reports Module Access", "REPORTACCESS", NoAccessViewEdit));
        c.push_back(List(p, nullptr, "BILLINGREPORTS", NoAccessViewEdit, "Billing Reports"));
        c.push_back(Check(p, "Print", "LEDGERPRINTPRINT", "Billing Reports"));
        c.push_back(List(p, nullptr, "PATIENTREPORTS", NoAccessViewEdit, "Patient Reports"));
        c.push_back(Check(p, "Print", "PATIENTRPTPRINT", "Patient Reports"));
        c.push_back(List(p, nullptr, "PROVIDERREPORTS", NoAccessViewEdit, "Provider Reports"));
        c.push_back(Check(p, "Print", "PROVIDERRPTPRINT", "Provider Reports"));
        c.push_back(List(p, nullptr, "SAMPLEREPORTS", NoAccessViewEdit, "Sample Reports"));
        c.push_back(Check(p, "Print", "SAMPLERPTPRINT", "Sample Reports"));
        c.push_back(Check(p, "Print", "PRINTREPORTS"));
        c.push_back(List(p, nullptr, "CAREMONREPORTS", NoAccessViewEdit, "Caremon Reports"));
        c.push_back(Check(p, "Print", "CAREMONRPTPRINT", "Caremon Reports"));
        c.push_back(Check(p, "Spreadsheets", "SPREADSHEETS"));
        c.push_back(Check(p, "Standard Reports", "STANDARDREPORTS"));
        c.push_back(List(p, nullptr, "BILLINGSPREADSHEETS", NoAccessViewSave,
                         "Allow Access To Billing Spreadsheets Menu Option"));
        c.push_back(List(p, nullptr, "PATIENTSPREADSHEETS", NoAccessViewSave, "Patient Spreadsheets"));
        c.push_back(List(p, nullptr, "SCHEDULEREPORTS", NoAccessViewEdit, "Schedule Reports"));
        c.push_back(Check(p, "Print", "SCHEDULERPTPRINT", "Schedule Reports"));
        c.push_back(List(p, nullptr, "AUDITREPORTACCESS", NoAccessViewEdit, "System Audit"));
        c.push_back(Check(p, "Print", "AUDITREPORTPRINT", "System Audit"));
        c.push_back(Check(p, "View Other Users Report Folders", "ALLUSERFOLDERS"));
        c.push_back(List(p, nullptr, "BUSINESSREPORTSACCESS", NoAccessViewEdit, "Business Reports"));
        c.push_back(Check(p, "Print", "BUSINESSREPORTSPRINT", "Business Reports"));
        p = "Stokvar";
        c.push_back(List(p, "Stokvar Access", "STOKVAR", DeniedReadWrite));
        c.push_back(Check(p, "Drug Inventory", "DRUGINVENTORY"));
        c.push_back(Check(p, "Edit Purchase Order Templates", "EDITPOTEMPLATES"));
        c.push_back(Check(p, "Undelete Items", "UNDELETEITEMS"));
        c.push_back(Check(p, "Set Pricing", "SETPRICING"));
        c.push_back(List(p, "Stokvar Reports Menu", "STOKVAR_REPORTS", {{"Denied", "0"}, {"Read", "1"}, {"Read & Export", "2"}}));
        c.push_back(Check(p, "Change Code", "STOKVARCHANGECODE"));
        c.push_back(Check(p, "Create Purchase Orders", "PURCHASEORDERS"));
        c.push_back(Check(p, "Order Instruments", "ORDERINSTRUMENTS"));
        c.push_back(List(p, "Vendor List Access", "VENDORLIST", DeniedReadWrite));
        c.push_back(Check(p, "Spreadsheets", "STOKVARSPREADSHEETS"));
        p = "Additional";
        c.push_back(List(p, "Patient Access", "PATIENTACCESS", {{"Selected Providers", "0"}, {"All", "2"}}));
        c.push_back(Check(p, "Charge Sheet", "CHARGESHEET"));
        c.push_back(Check(p, "Application Configuration", "APPCONFIG"));
        c.push_back(Check(p, "Management Module", "MANAGEMENTMODULE"));
        c.push_back(Check(p, "Charge Sheet View", "CHARGESHEETVIEW"));
        c.push_back(List(p, "User Control", "USERCONTROL", DeniedReadWrite));
        c.push_back(List(p, "Patient Reports", "PRINTPATIENTDATA", NoAccessPrintEdit));
        c.push_back(List(p, "Maintain Database", "DBMAINTAIN", DeniedReadWrite));
        c.push_back(Check(p, "Edit Document Templates", "DOCTEMPLATES"));
        c.push_back(Check("Lab Manager", "Lab Manager", "LABMANAGER"));
        p = "Mobile Apps";
        c.push_back(Check(p, "Show Prices", "Mbl_CS_ShowPrices", "Charge Sheet"));
        c.push_back(Check(p, "Charge Sheet Enabled", "Mbl_ChargeSheet", "Charge Sheet"));
        c.push_back(Check(p, "Billing Notes", "Mbl_CS_BillingNotes", "Charge Sheet"));
        c.push_back(Check(p, "Chart Enabled", "Mbl_Chart", "Chart"));
        c.push_back(Check(p, "Inventory Enabled", "Mbl_Stokvar", "Inventory"));
        p = "Hosp. Charge Sheet";
        c.push_back(List(p, "Charge Sheet Access", "WARDTALLY", DeniedReadWrite));
        c.push_back(List(p, "Preference Cards", "PREFERENCECARDS", DeniedReadWrite));
        return c;
    }();
    return controls;
}

const std::vector<std::pair<const char *, const char *>> &RightHints()
{
    static const std::vector<std::pair<const char *, const char *>> hints = {
        {"SHOWCOSTS", "Show Cost Analysis Menu Option On Admissions"},
        {"DELETEADMISSION", "Makes Delete Button Visible Under Admissions List In Billing Module"},
        {"INVOICE", "Allow User To Create/Edit Invoices"},
        {"RECEIPT", "Allow User To Create/Edit Receipts"},
        {"WRITEOFF", "Allow User To Create/Edit Write Offs"},
        {"ADJUSTMENT", "Allow User To Create/Edit Adjustments"},
        {"ManageClaimTemplates", "Add Edit And Delete Templates When Printing Claims"},
        {"REGDEMO", "Allows Users To Edit Patient Demographics, Insurance And Admission Information"},
        {"REGADMITDATE", "Allows User To Set Admit Date Even If They Do Not Have Write Permissions In Scheduler"},
        {"WRISTBANDDATE", "Allows User To Select A Date Other Than The Admission Date For Wristbands And Stickers"},
        {"PATNOTIFY", "User can edit or delete Patient Notifications other than their own"},
        {"BILLINGREPORTS", "Allow Access To Billing Reports Folder & Subfolders"},
        {"LEDGERPRINTPRINT", "Show Print Button On Billing Reports"},
        {"PRINTREPORTS", "General Print Functionality (Spreadsheets etc)"},
        {"CAREMONREPORTS", "Allow Access To Caremon Reports Folder"},
        {"CAREMONRPTPRINT", "Show Print Button On Caremon Reports"},
        {"SPREADSHEETS", "Show Export To Excell Button On Reports"},
        {"SCHEDULEREPORTS", "Allow Access To Schedule Reports Folder"},
        {"SCHEDULERPTPRINT", "Show Print Button On Schedule Reports"},
        {"AUDITREPORTACCESS", "Allow Access To System Audit Reports Folder"},
        {"AUDITREPORTPRINT", "Show Print Button On System Audit Reports"},
        {"BUSINESSREPORTSACCESS", "Allow Access To System Business Reports Folder"},
        {"BUSINESSREPORTSPRINT", "Show Print Button On System Audit Reports"},
        {"DRUGINVENTORY", "Allow User To Order And Reveive Drugs"},
        {"STOKVARCHANGECODE", "Allow User To Change Manufacurer #"},
    };
    return hints;
}

// Rights columns that keep a NULL when an existing row is opened.
const QStringList KeepNullColumns = {"SCHEDREPORT", "PATIENTORDERACCESS", "PATIENTNOTEACCESS", "NOTETEMPLATEACCESS",
                                     "CAREMONACCESS", "CAREMONRPT1", "CAREMONIC", "CAREMONPHONESURVEY",
                                     "WRISTBANDDATE", "OMITPRIMARY", "Mbl_CS_BillingNotes", "InvoiceReSync",
                                     "CompleteNotitification", "ConvertAdmission"};

const QStringList BillingStatuses = {"Open", "Paid In Full", "Attorney", "Collections", "Appeals", "Written Off", "Void"};

const QString PasswordStars(11, '*');
const QString PINStars(4, '*');

int UserControlLevel() { return dmMain ? int(dmMain->MySecurity.UserControl) : 0; }
int SignedInUserID() { return dmMain ? int(dmMain->MySecurity.UserID) : 0; }

// Every column the window reads, the rights columns once each.
QStringList RecordColumns()
{
    QStringList columns = {"UserID", "UserName", "FullName", "DEPARTMENTPK", "PINNO", "PINKEY", "Password",
                           "ProviderPK", "AllowedBillingStatuses", "IS_ROLE", "AccessLevel", "PrimaryGroup",
                           "MBL_ACCESS", "BUSINESSREPORTS"};
    for (const TRightControl &c : RightControls())
        if (!columns.contains(c.Column)) columns << c.Column;
    return columns;
}

} // namespace

QStringList TfmUserDetail::ZeroDefaultColumns(bool ANewRecord)
{
    QStringList columns;
    for (const TRightControl &c : RightControls()) {
        const QString column = c.Column;
        if (column == "MEDICALADMIN" || columns.contains(column) || KeepNullColumns.contains(column)) continue;
        columns << column;
    }
    if (ANewRecord) columns << "CAREMONPHONESURVEY" << "BUSINESSREPORTS";
    return columns;
}

namespace {

// The order of a right's stored values: "T" above "F", numbers as numbers, nothing as 0.
double RightRank(const QVariant &AValue)
{
    const QString text = AValue.toString().trimmed();
    if (text.compare("T", Qt::CaseInsensitive) == 0) return 1;
    if (text.compare("F", Qt::CaseInsensitive) == 0) return 0;
    return text.toDouble();
}

} // namespace

TfmUserDetail::TfmUserDetail(QWidget *AOwner, int AUserPK, bool AIsRole)
    // The system administrator's record is the system administrator's alone.
    : TfmSingleRecordEdit(AOwner, AUserPK, UserControlLevel() != 2 || (AUserPK == 1 && SignedInUserID() != 1)),
      FUserPK(AUserPK), FIsRole(AIsRole)
{
    setWindowTitle("User Detail");
    cdsDepartments = new TClientDataSet(MainConnection, this);
    cdsDepartments->SetCommandText("SELECT DEPARTMENTPK, DESCRIPT FROM DEPARTMENT ORDER BY DESCRIPT");
    cdsDepartments->Open();
    cdsRecord->SetCommandText("SELECT " + RecordColumns().join(", ") + " FROM TBL_SYSTEMUSERS WHERE UserID = :ID");
    cdsRecord->SetUpdateTableName("TBL_SYSTEMUSERS");
    cdsRecord->SetKeyFields("UserID");
    BuildPages();
    const bool user1 = SignedInUserID() == 1;
    cbViewAccessLog->setVisible(user1);
    cbReRoll->setVisible(user1);
    ReadOwnRights();
    LoadRecord();
    LimitRights();
}

void TfmUserDetail::ReadOwnRights()
{
    QStringList columns;
    for (const TRightControl &c : RightControls())
        if (!columns.contains(c.Column)) columns << c.Column;
    TClientDataSet own(cdsRecord->Connection());
    own.SetCommandText("SELECT " + columns.join(", ") + " FROM TBL_SYSTEMUSERS WHERE UserID = :ID");
    own.ParamByName("ID").SetAsInteger(SignedInUserID());
    own.Open();
    for (const QString &column : columns) FOwnRights[column.toUpper()] = own.IsEmpty() ? QVariant() : own.FieldByName(column).Value();
}

bool TfmUserDetail::OwnRecord() const { return FUserPK > 0 && FUserPK == SignedInUserID(); }

bool TfmUserDetail::AboveOwnLevel(const QString &AColumn, const QVariant &AValue) const
{
    if (SignedInUserID() == 1) return false;   // the system administrator grants any right
    return RightRank(AValue) > RightRank(FOwnRights.value(AColumn.toUpper()));
}

void TfmUserDetail::LimitRights()
{
    if (FReadOnly || !cdsRecord->Active()) return;
    FLoadedRights.clear();
    for (const auto &[column, control] : FColumnControls) {
        const QVariant loaded = cdsRecord->FieldByName(column).Value();
        FLoadedRights[column.toUpper()] = loaded;
        // One's own rights are changed by another user administrator only.
        if (OwnRecord()) {
            control->setEnabled(false);
            continue;
        }
        if (auto *check = qobject_cast<TDBCheckBox *>(control)) {
            if (AboveOwnLevel(column, check->ValueChecked()) && !check->isChecked()) check->setEnabled(false);
        } else if (auto *list = qobject_cast<TDBRadioGroup *>(control)) {
            for (int i = 0; i < list->Items().size(); ++i)
                if (AboveOwnLevel(column, list->Values().value(i)) && list->Values().value(i) != loaded.toString())
                    list->Button(i)->setEnabled(false);
        }
    }
}

bool TfmUserDetail::RightsChangesAllowed()
{
    for (const TRightControl &c : RightControls()) {
        const QVariant loaded = FLoadedRights.value(QString(c.Column).toUpper());
        const QVariant now = cdsRecord->FieldByName(c.Column).Value();
        if (RightRank(now) == RightRank(loaded) && now.isNull() == loaded.isNull()) continue;
        if (OwnRecord()) {
            MessageDlg("You cannot change your own rights.", mtError, mbOK, this);
            return false;
        }
        if (AboveOwnLevel(c.Column, now) && RightRank(now) > RightRank(loaded)) {
            MessageDlg(QString("You cannot grant a right above your own level (%1).").arg(c.Caption ? c.Caption : c.Group),
                       mtError, mbOK, this);
            return false;
        }
    }
    return true;
}

void TfmUserDetail::BuildPages()
{
    gbDetail->setTitle(QString());
    pcUser = new QTabWidget(gbDetail);
    pcUser->setObjectName("pcUser");
    (new QVBoxLayout(gbDetail))->addWidget(pcUser);

    // The user's own fields open the first page.
    auto *userPage = new QWidget(pcUser);
    pcUser->addTab(userPage, "User Details");
    auto *userLayout = new QHBoxLayout(userPage);
    auto *form = new QFormLayout;
    userLayout->addLayout(form, 1);
    ebUserName = AddFieldEdit(form, "User Name", cdsRecord, "UserName", true);
    ebFullName = AddFieldEdit(form, "Full Name", cdsRecord, "FullName", true);
    lcbDepartment = new TDBLookupComboBox(userPage);
    lcbDepartment->setObjectName("lcbDepartment");
    lcbDepartment->SetListSource(cdsDepartments, "DEPARTMENTPK", "DESCRIPT");
    lcbDepartment->Bind(cdsRecord, "DEPARTMENTPK");
    form->addRow(EntryCaption("Department", true), lcbDepartment);
    ebPIN = new QLineEdit(userPage);
    ebPIN->setObjectName("ebPIN");
    ebPIN->setEchoMode(QLineEdit::Password);
    ebPIN->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), ebPIN));
    form->addRow(EntryCaption("Pin #", false), ebPIN);
    lblPassword = EntryCaption("Password", false);
    ebPassword = new QLineEdit(userPage);
    ebPassword->setObjectName("ebPassword");
    ebPassword->setEchoMode(QLineEdit::Password);
    form->addRow(lblPassword, ebPassword);
    lblConfirmPassword = EntryCaption("Confirm Password", false);
    ebConfirmPassword = new QLineEdit(userPage);
    ebConfirmPassword->setObjectName("ebConfirmPassword");
    ebConfirmPassword->setEchoMode(QLineEdit::Password);
    form->addRow(lblConfirmPassword, ebConfirmPassword);
    auto *physician = new QHBoxLayout;
    ebPhysician = new QLineEdit(userPage);
    ebPhysician->setObjectName("ebPhysician");
    ebPhysician->setReadOnly(true);
    btnFindPhysician = new QToolButton(userPage);
    btnFindPhysician->setText("...");
    btnClearPhysician = new QToolButton(userPage);
    btnClearPhysician->setText("X");
    physician->addWidget(ebPhysician, 1);
    physician->addWidget(btnFindPhysician);
    physician->addWidget(btnClearPhysician);
    form->addRow(EntryCaption("Physician", false), physician);
    // The first key typed over the stars empties the confirmation, so it is typed afresh.
    connect(ebPassword, &QLineEdit::textEdited, this, [this] {
        if (!FUpdatePassword) ebConfirmPassword->clear();
        FUpdatePassword = true;
    });
    connect(ebConfirmPassword, &QLineEdit::textEdited, this, [this] { FUpdatePassword = true; });
    connect(ebPIN, &QLineEdit::textEdited, this, [this] { FUpdatePIN = true; });
    connect(btnFindPhysician, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFindPhysicianClick(); }); });
    connect(btnClearPhysician, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnClearPhysicianClick(); }); });

    // Each page: the lists and group boxes in two columns, the check boxes in a third.
    struct TPage
    {
        QGridLayout *Lists;
        QVBoxLayout *Checks;
        int ListCount = 0;
        std::map<QString, QGroupBox *> Groups;
        void AddList(QWidget *AList)
        {
            Lists->addWidget(AList, ListCount / 2, ListCount % 2);
            ++ListCount;
        }
    };
    std::map<QString, TPage> pages;
    auto *userChecks = new QVBoxLayout;
    userChecks->setAlignment(Qt::AlignTop);
    userLayout->addLayout(userChecks);
    const auto page = [&](const QString &name) -> TPage & {
        auto found = pages.find(name);
        if (found != pages.end()) return found->second;
        TPage &p = pages[name];
        if (name == "User Details") {
            p.Lists = nullptr;
            p.Checks = userChecks;
            return p;
        }
        auto *widget = new QWidget(pcUser);
        pcUser->addTab(widget, name);
        auto *columns = new QHBoxLayout(widget);
        p.Lists = new QGridLayout;
        p.Lists->setAlignment(Qt::AlignTop);
        p.Checks = new QVBoxLayout;
        p.Checks->setAlignment(Qt::AlignTop);
        columns->addLayout(p.Lists);
        columns->addLayout(p.Checks, 1);
        return p;
    };

    for (const TRightControl &c : RightControls()) {
        TPage &p = page(c.Page);
        QWidget *control;
        QBoxLayout *target = nullptr;
        if (c.Group) {
            QGroupBox *&box = p.Groups[c.Group];
            if (!box) {
                box = new QGroupBox(c.Group);
                // A list and its "Print" side by side; check boxes of a group one under the other.
                if (c.Items.empty()) {
                    new QVBoxLayout(box);
                    p.Checks->addWidget(box);
                } else {
                    new QHBoxLayout(box);
                    p.AddList(box);
                }
            }
            target = qobject_cast<QBoxLayout *>(box->layout());
        } else if (c.Items.empty()) {
            target = p.Checks;
        }
        if (c.Items.empty()) {
            auto *check = new TDBCheckBox(c.Caption);
            check->SetValues(c.Checked, c.Unchecked);
            check->Bind(cdsRecord, c.Column);
            if (QString(c.Column) == "VIEWACCESSLOG") cbViewAccessLog = check;
            if (QString(c.Column) == "REROLL") cbReRoll = check;
            control = check;
        } else {
            QStringList texts, values;
            for (const auto &[text, value] : c.Items) texts << text, values << value;
            auto *list = new TDBRadioGroup(c.Caption ? c.Caption : "", texts, values);
            list->SetColumns(int(texts.size()) > 3 ? 2 : int(texts.size()));
            if (!c.Caption) list->setFlat(true);
            list->Bind(cdsRecord, c.Column);
            control = list;
        }
        control->setObjectName(QString("rc") + c.Column);
        if (target) target->addWidget(control);
        else p.AddList(control);
        FColumnControls.emplace_back(c.Column, control);
    }
    for (const auto &[column, hint] : RightHints())
        for (QWidget *w : ControlsOf(column)) w->setToolTip(hint);

    // The billing statuses the user may use, on the billing page.
    auto *statuses = new QGroupBox("Allowed Billing Statuses");
    lbBillingStatuses = new QListWidget(statuses);
    lbBillingStatuses->setObjectName("lbBillingStatuses");
    for (const QString &status : BillingStatuses) {
        auto *item = new QListWidgetItem(status, lbBillingStatuses);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    (new QVBoxLayout(statuses))->addWidget(lbBillingStatuses);
    page("Billing Access").AddList(statuses);
    connect(lbBillingStatuses, &QListWidget::itemChanged, this, [this] { FStatusesChanged = true; });
    pcUser->setCurrentIndex(0);
}

std::vector<QWidget *> TfmUserDetail::ControlsOf(const QString &AColumn) const
{
    std::vector<QWidget *> found;
    for (const auto &[column, control] : FColumnControls)
        if (column.compare(AColumn, Qt::CaseInsensitive) == 0) found.push_back(control);
    return found;
}

void TfmUserDetail::SetDefaults(bool ANewRecord)
{
    const auto setIfNull = [this](const QString &column, const QVariant &value) {
        TField &f = cdsRecord->FieldByName(column);
        if (f.IsNull()) f.SetValue(value);
    };
    setIfNull("MEDICALADMIN", "F");
    setIfNull("AllowedBillingStatuses", "0");
    for (const QString &column : ZeroDefaultColumns(ANewRecord)) setIfNull(column, 0);
}

void TfmUserDetail::LoadRecord()
{
    cdsRecord->Close();
    cdsRecord->ParamByName("ID").SetAsInteger(FUserPK);
    cdsRecord->Open();
    const bool exists = !cdsRecord->IsEmpty();
    if (exists) {
        if (!FReadOnly) setWindowTitle("User Detail - " + cdsRecord->FieldByName("FullName").AsString());
        ShowPhysician();
        if (!FReadOnly) {
            cdsRecord->Edit();
            SetDefaults(false);
        }
    } else if (!FReadOnly) {
        cdsRecord->Append();
        cdsRecord->FieldByName("IS_ROLE").SetAsInteger(FIsRole ? -1 : 0);
        SetDefaults(true);
    }
    ebPassword->setText(exists && !cdsRecord->FieldByName("Password").IsNull() ? PasswordStars : QString());
    ebConfirmPassword->setText(ebPassword->text());
    ebPIN->setText(exists && !cdsRecord->FieldByName("PINNO").IsNull() ? PINStars : QString());

    const QStringList allowed = cdsRecord->IsEmpty() ? QStringList()
                                                     : cdsRecord->FieldByName("AllowedBillingStatuses").AsString().split(',');
    {
        QSignalBlocker quiet(lbBillingStatuses);
        for (int i = 0; i < lbBillingStatuses->count(); ++i)
            lbBillingStatuses->item(i)->setCheckState(allowed.contains(QString::number(i)) ? Qt::Checked : Qt::Unchecked);
    }

    if (FReadOnly) {
        btnOK->hide();
        btnCancel->setText("&Close");
        for (QWidget *w : std::initializer_list<QWidget *>{ebPIN, ebPassword, ebConfirmPassword, btnFindPhysician, btnClearPhysician})
            w->setEnabled(false);
        lbBillingStatuses->setEnabled(false);
        ShowReadOnly(this);
    }
}

void TfmUserDetail::ShowPhysician()
{
    const TField &provider = cdsRecord->FieldByName("ProviderPK");
    if (provider.IsNull()) {
        ebPhysician->clear();
        return;
    }
    TSQLConnection &conn = *cdsRecord->Connection();
    const QString name = TDialect(conn).Concat({"FNAME", "' '", "LASTORGNAME"});
    const QVariant value = conn.ExecScalar("SELECT " + name + " ProviderName FROM PROVIDER WHERE PROVIDERPK=:PK",
                                           {{"PK", provider.AsInteger()}});
    ebPhysician->setText(value.toString());
}

void TfmUserDetail::btnFindPhysicianClick()
{
    const int key = SelectPhysician(0, !CanEdit(dmMain ? int(dmMain->MySecurity.DBMaintain) : 0));
    if (key < 0) return;
    cdsRecord->Edit();
    cdsRecord->FieldByName("ProviderPK").SetAsInteger(key);
    ShowPhysician();
}

void TfmUserDetail::btnClearPhysicianClick()
{
    cdsRecord->Edit();
    cdsRecord->FieldByName("ProviderPK").Clear();
    ebPhysician->clear();
}

void TfmUserDetail::done(int AResult)
{
    const bool unbound = FUpdatePassword || FUpdatePIN || FStatusesChanged;
    if (AResult != mrOk && !FReadOnly && unbound && cdsRecord->Active()) {
        cdsRecord->CheckBrowseMode();
        // With changes of the row as well, the base asks the one question.
        if (cdsRecord->ChangeCount() == 0) {
            if (MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo, this) == mrNo) {
                if (!cdsRecord->IsEmpty()) cdsRecord->Edit();
                return;
            }
            FUpdatePassword = FUpdatePIN = FStatusesChanged = false;
        }
    }
    TfmSingleRecordEdit::done(AResult);
}

bool TfmUserDetail::ValidatePassword()
{
    if (!FUpdatePassword) return true;
    const QString password = ebPassword->text().trimmed();
    if (password.isEmpty()) {
        MessageDlg("Password cannot be blank.", mtError, mbOK, this);
        return false;
    }
    if (ebConfirmPassword->text().trimmed() != password) {
        ebConfirmPassword->clear();
        ebConfirmPassword->setFocus();
        MessageDlg(PasswordsDifferText, mtError, mbOK, this);
        return false;
    }
    // Only the salted hash is kept; the sign-in verifies it.
    cdsRecord->FieldByName("Password").SetAsString(HashPassword(password));
    return true;
}

bool TfmUserDetail::ValidatePIN()
{
    TField &pinNo = cdsRecord->FieldByName("PINNO");
    TField &pinKey = cdsRecord->FieldByName("PINKEY");
    // A PIN kept in the clear by an older version is hashed like a typed one.
    const bool legacy = !pinNo.IsNull() && !IsPasswordHash(pinNo.AsString());
    if (!FUpdatePIN && !legacy) return true;
    const QString pin = FUpdatePIN ? ebPIN->text().trimmed() : pinNo.AsString().trimmed();
    if (pin.isEmpty()) {
        pinNo.Clear();
        pinKey.Clear();
        return true;
    }
    QString keyed;
    if (!KeyedHash(pin, keyed)) {
        MessageDlg("The PIN cannot be stored: the installation's PIN key is not available.", mtError, mbOK, this);
        return false;
    }
    const TField &user = cdsRecord->FieldByName("UserID");
    const int others = cdsRecord->Connection()
                           ->ExecScalar("SELECT COUNT(*) USERCOUNT FROM TBL_SYSTEMUSERS WHERE ((PINKEY IS NOT NULL AND "
                                        "PINKEY=:PIN) OR PINNO=:PLAIN) AND USERID<>:USERID",
                                        {{"PIN", keyed}, {"PLAIN", pin}, {"USERID", user.IsNull() ? -1 : user.AsInteger()}})
                           .toInt();
    if (others > 0) {
        MessageDlg(UserPINUniqueText, mtError, mbOK, this);
        return false;
    }
    pinNo.SetAsString(HashPassword(pin));
    pinKey.SetAsString(keyed);
    return true;
}

int TfmUserDetail::SaveRecord()
{
    if (!cdsRecord->Active() || (cdsRecord->State() == dsBrowse && cdsRecord->IsEmpty())) return 0;
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    TField &userName = cdsRecord->FieldByName("UserName");
    userName.SetAsString(userName.AsString().trimmed());
    if (userName.AsString().isEmpty()) {
        MessageDlg("You must enter a User Name.", mtError, mbOK, this);
        return 0;
    }
    // A new row has no UserID yet: no other user has -1.
    const TField &user = cdsRecord->FieldByName("UserID");
    const int userID = user.IsNull() ? -1 : user.AsInteger();
    const int sameName = cdsRecord->Connection()
                             ->ExecScalar("SELECT COUNT(*) USERCOUNT FROM TBL_SYSTEMUSERS WHERE UserName=:USERNAME AND "
                                          "USERID<>:USERID",
                                          {{"USERNAME", userName.AsString()}, {"USERID", userID}})
                             .toInt();
    if (sameName > 0) {
        MessageDlg("User Name must be unique.", mtError, mbOK, this);
        return 0;
    }
    if (cdsRecord->FieldByName("FullName").AsString().trimmed().isEmpty()) {
        MessageDlg("You must enter a Full Name.", mtError, mbOK, this);
        return 0;
    }
    if (cdsRecord->FieldByName("DEPARTMENTPK").IsNull()) {
        MessageDlg("You select a Department.", mtError, mbOK, this);
        return 0;
    }
    if (!RightsChangesAllowed() || !ValidatePassword() || !ValidatePIN()) return 0;
    QStringList allowed;
    for (int i = 0; i < lbBillingStatuses->count(); ++i)
        if (lbBillingStatuses->item(i)->checkState() == Qt::Checked) allowed << QString::number(i);
    cdsRecord->FieldByName("AllowedBillingStatuses").SetAsString(allowed.join(','));

    if (!ConfirmApplyUpdates(*cdsRecord)) return 0;
    FUpdatePassword = FUpdatePIN = FStatusesChanged = false;
    FUserPK = cdsRecord->FieldByName("UserID").AsInteger();
    return FUserPK;
}
